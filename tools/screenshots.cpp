// Writes a PNG of every screen of the desktop game at the largest and the smallest window
// size, drawn by the real engine on SDL's dummy video driver, so a person can look at them.
// usage: karubin-screenshots <output folder>
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "family/engine/choice_game.h"
#include "karubin/constants.h"
#include "karubin/game.h"
#include "karubin/language.h"
#include "karubin/levels.h"
#include "karubin/resource_dir.h"
#include "platform/resource_paths.h"
#include "tests/support/engine_harness.h"
#include "tests/support/fixture_levels.h"

namespace {

family::EngineConfig config_for(int width, int height, const std::filesystem::path& logs) {
    return test_support::test_config(logs, width, height);
}

void save(family::ChoiceGame& game, const std::filesystem::path& file) {
    game.paint_frame();
    if (IMG_SavePNG(game.screen, file.c_str()) != 0) {
        std::fprintf(stderr, "cannot write %s: %s\n", file.c_str(), IMG_GetError());
    } else {
        std::printf("%s\n", file.c_str());
    }
}

// Starts levels until the current question is of the wanted kind.
void find_question(karubin::Game& game, int level, bool reverse) {
    for (int attempt = 0; attempt < 1000; ++attempt) {
        game.start_level(level);
        const bool is_reverse =
            game.level_manager->get_current_trial().prompt.starts_with(karubin::REVERSE_PROMPT);
        if (is_reverse == reverse) return;
    }
}

void proverb_screens(int width, int height, const std::filesystem::path& out,
                     const std::filesystem::path& logs) {
    const std::string size = std::to_string(width) + "x" + std::to_string(height);
    karubin::Game game(config_for(width, height, logs));
    save(game, out / ("menu-" + size + ".png"));

    game._start_new_game();
    find_question(game, 0, false);
    save(game, out / ("meaning-question-" + size + ".png"));
    game.keyboard_focus_index = 2;
    game._handle_choice(game.level_manager->get_current_trial().correct_index);
    save(game, out / ("feedback-right-" + size + ".png"));

    find_question(game, 19, true);
    save(game, out / ("reverse-question-" + size + ".png"));
    game._handle_choice((game.level_manager->get_current_trial().correct_index + 1) % 4);
    save(game, out / ("feedback-wrong-" + size + ".png"));

    game.feedback_timer = 0;
    game.summary_lines = {"이번 단계 점수 4 / 5"};
    game.state = family::GameState::LEVEL_COMPLETE;
    save(game, out / ("level-complete-" + size + ".png"));
    game.total_score = 87;
    game.total_trials = 100;
    game.state = family::GameState::GAME_COMPLETE;
    save(game, out / ("game-complete-" + size + ".png"));
    game.state = family::GameState::LICENSE;
    game.license_scroll_offset = 0;
    save(game, out / ("guide-offset0-" + size + ".png"));
    game.license_scroll_offset = 2;
    save(game, out / ("guide-offset2-" + size + ".png"));
    game._finish_session("stopped");
}

// Sibling games' pictures and study screens, with icons this tool draws itself.
void picture_screens(const std::filesystem::path& out, const std::filesystem::path& logs) {
    const std::filesystem::path base = logs / "resources";
    std::filesystem::create_directories(base / "assets" / "icons");
    const family::Color colours[] = {{215, 95, 95}, {73, 171, 112}, {250, 191, 96}, {90, 120, 200}};
    for (int i = 0; i < 4; ++i) {
        SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormat(0, 400, 300, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_FillRect(icon, nullptr, SDL_MapRGBA(icon->format, 0, 0, 0, 0));
        SDL_Rect disc{60, 20, 280, 260};
        SDL_FillRect(icon, &disc,
                     SDL_MapRGBA(icon->format, colours[i].r, colours[i].g, colours[i].b, 255));
        IMG_SavePNG(icon, (base / "assets" / "icons" / ("picture" + std::to_string(i) + ".png")).c_str());
        SDL_FreeSurface(icon);
    }
    const std::filesystem::path previous = platform::resource_base();
    platform::set_resource_base(base);

    family::Trial picture = test_support::text_trial("사과는 무슨 색일까요?");
    picture.image = "picture0.png";
    picture.option_images = {"picture0.png", "picture1.png", "picture2.png", "picture3.png"};
    family::Trial studied = test_support::text_trial("이 그림을 잘 보세요");
    studied.images = {"picture1.png", "picture2.png", "picture3.png"};
    studied.study_text = "정답은 첫 번째 그림입니다";
    auto levels = std::make_unique<test_support::FixtureLevels>(
        std::vector{picture, studied}, 2,
        std::vector<family::StudyScreen>{
            {"오늘 배울 그림", "picture3.png", {"파란 동그라미를 기억하세요", "다음 화면으로 넘어갑니다"}}});
    family::ChoiceGame game(config_for(1440, 900, logs), std::move(levels),
                            std::make_unique<karubin::LanguageManager>());
    game.start_level(0);
    save(game, out / "study-screen-1440x900.png");
    game._advance_study();
    save(game, out / "picture-question-1440x900.png");
    game.level_manager->next_trial();
    game._prepare_trial();
    save(game, out / "study-panel-1440x900.png");
    game._finish_session("stopped");
    platform::set_resource_base(previous);
}

}  // namespace

int main(int argc, char** argv) {
    const std::filesystem::path out = argc > 1 ? argv[1] : "screenshots";
    std::filesystem::create_directories(out);
    const std::filesystem::path logs = std::filesystem::temp_directory_path() / "karubin-screenshots";
    std::filesystem::create_directories(logs);
    platform::set_resource_base(karubin::game_resource_dir());
    proverb_screens(1440, 900, out, logs);
    proverb_screens(1306, 740, out, logs);
    picture_screens(out, logs);
    std::filesystem::remove_all(logs);
    return 0;
}
