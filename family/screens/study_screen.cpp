// A study screen a level opens with: its title, picture and lines on a tall board, and the hint
// to go on under it. The lines take the room the title and picture leave.
#include <optional>

#include "family/engine/board_layout.h"
#include "family/screens/screens.h"

namespace family {

void paint_study_screen(const StudyScreenView& study, const EngineConfig& config,
                        ScreenRenderer& renderer) {
    const FontSizes& sizes = config.font_sizes;
    paint_top_bar(study.top_bar, study.stop, study.listen, renderer);

    const core::Rect board = study.board;
    renderer.draw_panel(board, config.colors.white, 24, 2);

    constexpr int PICTURE_SIZE = 260;
    const std::optional<PictureSize> picture =
        study.image.empty() ? std::nullopt : renderer.picture_size(study.image, PICTURE_SIZE);
    const StudyScreenLayout layout =
        study_screen_layout(sizes, board.h, !study.title.empty(), picture ? picture->h : 0,
                            static_cast<int>(study.lines.size()));

    int y = board.y + 26;
    if (!study.title.empty()) {
        const core::Rect title{board.x + 24, y, board.w - 48, layout.text_line};
        renderer.draw_text_box(title, study.title, sizes.medium, 800);
        y = title.bottom() + 10;
    }
    if (picture) {
        const core::Rect place =
            core::Rect::with_midtop(board.centerx(), y, picture->w, picture->h);
        renderer.draw_picture(study.image, PICTURE_SIZE, place.x, place.y);
        y = place.bottom() + 14;
    }
    for (const auto& line : study.lines) {
        renderer.draw_text_box(core::Rect{board.x + 30, y, board.w - 60, layout.line_step}, line,
                               layout.line_size, 800);
        y += layout.line_step;
    }
    renderer.draw_text_box(study.hint.rect, study.hint.text, study.hint.font_size,
                           study.hint.weight);
    paint_listen_control(study.listen, renderer);
    paint_stop_control(study.stop, renderer);
}

}  // namespace family
