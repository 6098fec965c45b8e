// The carer's teaching settings: the message for each kind of mistake, the right answer named
// and marked, how long the message stays, and the "다음" button of a message that waits, on
// 카루빈 and on the colour quiz; at default settings everything stays as the game always was.
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <cstring>
#include <optional>

#include "family/overlay/overlay_json.h"
#include "family/overlay/web_dom_overlay.h"
#include "family/screens/frame_painter.h"
#include "family/ui/ui_renderer.h"
#include "karubin/content.h"
#include "karubin/language.h"
#include "karubin/levels.h"
#include "sibling_game/colour_quiz_content.h"
#include "tests/support/colour_quiz_harness.h"
#include "tests/support/engine_harness.h"
#include "tests/support/fake_page.h"
#include "tests/support/fixture_levels.h"
#include "tests/support/recording_renderer.h"

using family::AnswerMark;
using family::CarerSettings;
using family::FeedbackTiming;
using family::GameState;
using namespace test_support;
using namespace std::chrono_literals;

namespace {

const std::string MEANING = "말을 곱게 해야 남도 나에게 곱게 말한다";
const std::string LITERAL = "가는 말이 고우면 오는 말도 고운 소리가 난다";
const std::string PROVERB = "가는 말이 고와야 오는 말이 곱다";

// A question of each kind the way the game makes them, the right answer not first: a meaning
// question (the literal reading, another meaning, the meaning, another meaning) and a reverse
// question (another proverb, the proverb, two others).
family::Trial meaning_question() {
    family::Trial trial;
    trial.kind = "meaning";
    trial.item = PROVERB;
    trial.prompt = PROVERB;
    trial.options = {LITERAL, "시작하기만 하면 절반은 이룬 셈이다", MEANING,
                     "욕심을 부리면 잃는다"};
    trial.option_kinds = {"literal", "other", "correct", "other"};
    trial.correct_index = 2;
    trial.answer = MEANING;
    return trial;
}

family::Trial reverse_question() {
    family::Trial trial;
    trial.kind = "reverse";
    trial.item = PROVERB;
    trial.prompt = "이런 뜻을 가진 속담은?\n" + MEANING;
    trial.options = {"시작이 반이다", PROVERB, "고래 싸움에 새우 등 터진다", "티끌 모아 태산"};
    trial.option_kinds = {"other", "correct", "other", "other"};
    trial.correct_index = 1;
    trial.answer = PROVERB;
    return trial;
}

CarerSettings settings_with(bool show_answer, bool messages,
                            FeedbackTiming feedback = FeedbackTiming::BRIEF) {
    CarerSettings settings;
    settings.show_answer = show_answer;
    settings.messages = messages;
    settings.feedback = feedback;
    return settings;
}

family::GameContent one_question(family::Trial trial) {
    return with_levels(karubin::game_content(),
                       std::make_shared<FixtureLevels>(std::vector<family::Trial>{trial, trial}));
}

// The frames the message shows for, counting the answer's own (nothing when it does not end).
std::optional<int> frames_shown(family::ChoiceGame& game) {
    for (int frame = 1; frame <= 1000; ++frame) {
        game.frame_passed();
        if (game.state() != GameState::FEEDBACK) return frame;
    }
    return std::nullopt;
}

bool overlap(core::Rect a, core::Rect b) {
    return a.x < b.right() && b.x < a.right() && a.y < b.bottom() && b.y < a.bottom();
}

std::vector<AnswerMark> marks_of(const family::FrameDescription& frame) {
    std::vector<AnswerMark> marks;
    for (const family::OptionBox& box : std::get<family::QuestionScreen>(frame.screen).options) {
        marks.push_back(box.mark);
    }
    return marks;
}

TEST(TeachingSettingsTest, MessageMarksAndTimeBySettingAndKindOfAnswer) {
    const family::TeachingTexts& teaching = karubin::teaching_texts();
    const std::string wrong = karubin::engine_texts().wrong.value;
    const std::string literal = teaching.wrong_by_chosen_kind.at(0).text;
    const std::string other = teaching.wrong_by_chosen_kind.at(1).text;
    const std::string reverse = teaching.wrong_by_question_kind.at(0).text;
    const std::string name_meaning = "\n정답은 ‘" + MEANING + "’입니다.";
    const std::string name_proverb = "\n정답은 ‘" + PROVERB + "’입니다.";
    constexpr auto N = AnswerMark::NONE;
    constexpr auto R = AnswerMark::RIGHT;
    constexpr auto W = AnswerMark::WRONG;
    struct Case {
        const char* name;
        CarerSettings settings;
        bool reverse;
        int chosen;
        std::string message;
        std::vector<AnswerMark> marks;
        std::optional<int> frames;
        std::string header;
    };
    const std::string meaning_header = "속담의 속뜻을 골라 주세요.";
    const std::string reverse_header = "뜻에 맞는 속담을 골라 주세요.";
    const Case cases[] = {
        {"default, literal", {}, false, 0, wrong, {N, N, N, N}, 72, meaning_header},
        {"default, other", {}, false, 1, wrong, {N, N, N, N}, 72, meaning_header},
        {"default, reverse", {}, true, 2, wrong, {N, N, N, N}, 72, meaning_header},
        {"messages, literal",
         settings_with(false, true),
         false,
         0,
         literal,
         {N, N, N, N},
         72,
         meaning_header},
        {"messages, other",
         settings_with(false, true),
         false,
         3,
         other,
         {N, N, N, N},
         72,
         meaning_header},
        {"messages, reverse",
         settings_with(false, true),
         true,
         0,
         reverse,
         {N, N, N, N},
         72,
         reverse_header},
        {"messages, right",
         settings_with(false, true),
         false,
         2,
         "맞았습니다.",
         {N, N, N, N},
         72,
         meaning_header},
        {"answer shown, literal",
         settings_with(true, false),
         false,
         0,
         wrong + name_meaning,
         {W, N, R, N},
         72,
         meaning_header},
        {"answer shown, reverse",
         settings_with(true, false),
         true,
         3,
         wrong + name_proverb,
         {N, R, N, W},
         72,
         meaning_header},
        {"answer shown, right",
         settings_with(true, false),
         false,
         2,
         "맞았습니다.",
         {N, N, N, N},
         72,
         meaning_header},
        {"both, other",
         settings_with(true, true),
         false,
         1,
         other + name_meaning,
         {N, W, R, N},
         72,
         meaning_header},
        {"both, reverse",
         settings_with(true, true),
         true,
         2,
         reverse + name_proverb,
         {N, R, W, N},
         72,
         reverse_header},
        {"three seconds",
         settings_with(false, false, FeedbackTiming::THREE_SECONDS),
         false,
         0,
         wrong,
         {N, N, N, N},
         180,
         meaning_header},
        {"three seconds, right",
         settings_with(false, false, FeedbackTiming::THREE_SECONDS),
         false,
         2,
         "맞았습니다.",
         {N, N, N, N},
         180,
         meaning_header},
        {"until next",
         settings_with(false, false, FeedbackTiming::UNTIL_NEXT),
         false,
         1,
         wrong,
         {N, N, N, N},
         std::nullopt,
         meaning_header},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir logs;
        family::ChoiceGame game(test_config(logs.path()),
                                one_question(c.reverse ? reverse_question() : meaning_question()));
        game.apply_settings(c.settings);
        game.start_new_game();
        EXPECT_EQ(family::describe_frame(game).top_bar()->center_line, c.header);
        game.answer(c.chosen);
        const family::FrameDescription frame = family::describe_frame(game);
        ASSERT_TRUE(frame.moving.message);
        EXPECT_EQ(frame.moving.message->text, c.message);
        EXPECT_EQ(marks_of(frame), c.marks);
        EXPECT_EQ(frame.moving.next_button.has_value(), !c.frames.has_value());
        // A message a setting shaped wraps inside the board; today's is one line.
        EXPECT_EQ(frame.moving.message->fitted_in.has_value(), !(c.settings == CarerSettings{}));
        EXPECT_EQ(frames_shown(game), c.frames);
    }
}

// The colour quiz brings its own texts for its kinds; a kind it names no text for falls back
// to its usual message and header.
TEST(TeachingSettingsTest, TheColourQuizGivesItsOwnTextsAndFallsBack) {
    family::Trial unknown = text_trial("무슨 색일까요?", 1);
    unknown.kind = "a_kind_without_texts";
    unknown.option_kinds = {"other_colour", "correct", "a_chosen_kind_without_texts", "x"};
    struct Case {
        const char* name;
        family::Trial trial;
        int chosen;
        std::string message;
        std::string header;
    };
    family::Trial picked = text_trial("빨강을 고르세요", 0);
    picked.kind = "pick_the_picture";
    const Case cases[] = {
        {"its question kind", picked, 2, "이름에 맞는 색을 다시 찾아 보세요.",
         "이름에 맞는 색을 고르세요."},
        {"its chosen kind", unknown, 0, "다른 색을 고르셨어요. 다시 한번 살펴보세요.",
         "알맞은 답을 고르세요."},
        {"neither", unknown, 2, "다시 한번 살펴보세요.", "알맞은 답을 고르세요."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir logs;
        family::ChoiceGame game(
            quiz_config(logs.path()),
            with_levels(colour_quiz::game_content(),
                        std::make_shared<FixtureLevels>(std::vector<family::Trial>{c.trial})));
        game.apply_settings(settings_with(false, true));
        game.start_new_game();
        EXPECT_EQ(family::describe_frame(game).top_bar()->center_line, c.header);
        game.answer(c.chosen);
        EXPECT_EQ(game.feedback_text(), c.message);
    }
}

// A message waiting for the player: every way of going on, nothing else changes the answer,
// and the time it stays is not the answer's.
class UntilNextTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0); }
    void TearDown() override {
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        SDL_Quit();
    }
};

TEST_F(UntilNextTest, EveryInputGoesOnAndNothingElseChangesTheAnswer) {
    struct Case {
        const char* name;
        std::function<void(family::ChoiceGame&, family::DesktopHost&, FakePage&,
                           family::WebDomOverlay&)>
            go_on;
    };
    const auto centre = [](core::Rect r) { return core::Point{r.centerx(), r.centery()}; };
    const Case cases[] = {
        {"Space", [](auto&, auto& host, auto&, auto&) { push_key(SDLK_SPACE), frame(host); }},
        {"Return", [](auto&, auto& host, auto&, auto&) { push_key(SDLK_RETURN), frame(host); }},
        {"click",
         [&](auto& game, auto& host, auto&, auto&) {
             const core::Point at = centre(game.next_button_rect());
             push_click(at.x, at.y);
             frame(host);
         }},
        {"tap",
         [&](auto& game, auto& host, auto&, auto&) {
             const core::Point at = centre(game.next_button_rect());
             push_finger(static_cast<float>(at.x) / game.config().screen_width,
                         static_cast<float>(at.y) / game.config().screen_height);
             frame(host);
         }},
        {"the page's action",
         [](auto&, auto&, auto& page, auto& overlay) {
             page.actions.push_back(family::NEXT_ACTION);
             overlay.update();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir logs;
        family::ChoiceGame::MonotonicClock::time_point now{};
        family::ChoiceGame game(test_config(logs.path(), 1100, 740),
                                one_question(meaning_question()), family::SessionLogger::Clock::now,
                                [&now] { return now; });
        game.apply_settings(settings_with(true, true, FeedbackTiming::UNTIL_NEXT));
        family::DesktopHost host(game);
        FakePage page;
        family::WebDomOverlay overlay(game, host.renderer(), &page);
        push_key(SDLK_SPACE);
        frame(host);
        now += 2345ms;
        game.answer(0);
        ASSERT_TRUE(game.awaiting_next());
        const std::string message = game.feedback_text();

        // A minute of frames, presses on every answer, arrows and a page "next": all in vain.
        now += 60s;
        frames(host, 3600);
        for (const core::Rect& button : game.option_rects()) {
            push_click(centre(button).x, centre(button).y);
        }
        push_key(SDLK_DOWN);
        frame(host);
        game.answer(2);
        page.actions.push_back("next");
        overlay.update();
        ASSERT_EQ(game.state(), GameState::FEEDBACK);
        EXPECT_EQ(game.feedback_text(), message);
        EXPECT_EQ(game.answered_index(), 0);
        EXPECT_EQ(game.total_trials(), 1);

        c.go_on(game, host, page, overlay);
        EXPECT_EQ(game.state(), GameState::PLAYING);
        EXPECT_EQ(game.level_info().question, 2);
        EXPECT_EQ(game.total_trials(), 1);
        game.close();
        const auto rows = read_rows(game.answer_logger().log_file_path());
        ASSERT_EQ(rows.size(), 2u);
        EXPECT_EQ(split_fields(rows[1]).at(11), "2345");
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
}

// Escape while the message waits leaves for the menu, and the message runs out there as any
// message left behind does.
TEST_F(UntilNextTest, EscapeLeavesAndTheMessageRunsOut) {
    TempDir logs;
    family::ChoiceGame game(test_config(logs.path()), one_question(meaning_question()));
    game.apply_settings(settings_with(false, false, FeedbackTiming::UNTIL_NEXT));
    game.start_new_game();
    game.answer(0);
    game.leave_game();
    EXPECT_EQ(game.state(), GameState::MENU);
    EXPECT_FALSE(game.awaiting_next());
    for (int i = 0; i < game.config().feedback_duration; ++i) game.frame_passed();
    EXPECT_EQ(game.feedback_timer(), 0);
    game.start_new_game();
    EXPECT_EQ(game.state(), GameState::PLAYING);
}

// The page gets the "다음" text as a block like the answers', the toast's place and the action
// in keys of their own, none of which a game at default settings sends.
TEST_F(UntilNextTest, ThePageGetsNewKeysOnlyWithASettingOn) {
    for (const bool on : {false, true}) {
        SCOPED_TRACE(on ? "on" : "off");
        TempDir logs;
        family::ChoiceGame game(test_config(logs.path(), 1440, 900, true),
                                one_question(meaning_question()));
        if (on) game.apply_settings(settings_with(true, true, FeedbackTiming::UNTIL_NEXT));
        family::GameWindow window(game, false);
        FakePage page;
        family::WebDomOverlay overlay(game, window.renderer(), &page);
        game.start_new_game();
        game.answer(0);
        overlay.draw();
        const family::OverlayPayload payload = overlay.build_payload();
        const std::string json = family::encode_payload(payload);
        EXPECT_EQ(json.find("\"toastBox\"") != std::string::npos, on);
        EXPECT_EQ(json.find("\"nextAction\": \"continue\"") != std::string::npos, on);
        EXPECT_EQ(payload.contentBlocks.size(), on ? 6u : 5u);
        if (!on) continue;
        EXPECT_EQ(payload.contentBlocks.back().text, "다음");
        const core::Rect next = game.next_button_rect();
        EXPECT_EQ(payload.contentBlocks.back().x, next.x);
        const core::Rect toast = *payload.toastBox;
        EXPECT_LE(toast.right(), next.x);
        for (const core::Rect& button : game.option_rects()) {
            EXPECT_FALSE(overlap(toast, button));
            EXPECT_FALSE(overlap(next, button));
        }
    }
}

// Drawn with the dummy driver at the smallest and largest window: the marks are on the chosen
// and the right buttons (a shape in each one's colour), the longest meaning named in the
// message stays inside the board and clear of "다음", and neither covers an answer.
TEST_F(UntilNextTest, MarksMessageAndNextButtonOnTheCanvasCoverNoAnswer) {
    std::string longest;
    for (const auto& meaning : karubin::ALL_MEANINGS()) {
        if (meaning.size() > longest.size()) longest = meaning;
    }
    family::Trial trial = meaning_question();
    trial.options[2] = trial.answer = longest;
    for (const auto& [w, h] : {std::pair{1100, 740}, std::pair{1440, 900}}) {
        SCOPED_TRACE(testing::Message() << w << " x " << h);
        TempDir logs;
        family::ChoiceGame game(test_config(logs.path(), w, h), one_question(trial));
        game.apply_settings(settings_with(true, true, FeedbackTiming::UNTIL_NEXT));
        game.start_new_game();
        game.answer(0);
        const auto surface = [&] {
            return family::SurfacePtr(
                SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGB888));
        };
        const family::SurfacePtr still = surface();
        const family::SurfacePtr whole = surface();
        family::UIRenderer renderer(still.get(), karubin::engine_texts(), game.config());
        const family::FrameDescription frame = family::describe_frame(game);
        family::paint_still_layer(frame, game.config(), renderer);
        renderer.set_screen(whole.get());
        family::paint_frame(frame, game.config(), renderer);

        const auto& colors = game.config().colors;
        const auto at = [](const SDL_Surface* s, int x, int y) {
            core::Color c;
            SDL_GetRGB(reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) +
                                                       y * s->pitch)[x],
                       s->format, &c.r, &c.g, &c.b);
            return c;
        };
        const auto count = [&](core::Rect area, core::Color color) {
            int n = 0;
            for (int y = area.y; y < area.bottom(); ++y) {
                for (int x = area.x; x < area.right(); ++x) {
                    const core::Color c = at(whole.get(), x, y);
                    n += c.r == color.r && c.g == color.g && c.b == color.b;
                }
            }
            return n;
        };
        const auto& buttons = game.option_rects();
        // The badge: a disc of the mark's colour with a white stroke in it, on the left.
        for (const auto& [index, color] :
             {std::pair{0, colors.error}, std::pair{2, colors.success}}) {
            const core::Rect b = buttons[static_cast<std::size_t>(index)];
            const core::Rect badge{b.x + 10, b.y + 10, b.h, b.h - 20};
            EXPECT_GT(count(badge, color), 300) << "the badge's disc on button " << index;
            EXPECT_GT(count(badge, colors.white), 50) << "the badge's stroke on button " << index;
        }
        EXPECT_EQ(count(buttons[1], colors.error) + count(buttons[1], colors.success), 0);
        // Tick and cross are different shapes, not the same shape in two colours.
        const auto shape = [&](int index, core::Color color) {
            const core::Rect b = buttons[static_cast<std::size_t>(index)];
            std::vector<bool> mask;
            for (int y = b.y; y < b.bottom(); ++y) {
                for (int x = b.x; x < b.x + b.h; ++x) {
                    const core::Color c = at(whole.get(), x, y);
                    mask.push_back(c.r == color.r && c.g == color.g && c.b == color.b);
                }
            }
            return mask;
        };
        EXPECT_NE(shape(0, colors.error), shape(2, colors.success));

        const auto row = [](const SDL_Surface* s, int y) {
            return reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) +
                                                   y * s->pitch);
        };
        for (const core::Rect& button : buttons) {
            for (int y = button.y; y < button.bottom(); ++y) {
                ASSERT_EQ(
                    std::memcmp(row(still.get(), y) + button.x, row(whole.get(), y) + button.x,
                                sizeof(Uint32) * static_cast<std::size_t>(button.w)),
                    0)
                    << "the button at y " << button.y << " is covered in row " << y;
            }
        }
        // The message's text (its colour) lies inside the board, above "다음".
        const core::Rect board = game.board_rect();
        const core::Rect next = game.next_button_rect();
        int message_rows = 0;
        for (int y = 0; y < h; ++y) {
            bool red = false;
            for (int x = 0; x < w && !red; ++x) {
                const core::Color c = at(whole.get(), x, y);
                red = c.r == colors.error.r && c.g == colors.error.g && c.b == colors.error.b &&
                      !buttons[0].inflate(12, 12).contains({x, y});
            }
            if (!red) continue;
            ++message_rows;
            EXPECT_TRUE(y >= board.y && y < board.bottom()) << "message ink in row " << y;
        }
        EXPECT_GT(message_rows, 3 * game.config().font_sizes.small / 2);
        EXPECT_EQ(count(next.inflate(8, 8), colors.error), 0) << "the message runs into 다음";
        EXPECT_GT(count(next, colors.panel), next.w * next.h / 3) << "the 다음 button's fill";
        EXPECT_TRUE(board.contains({next.x, next.y}) &&
                    board.contains({next.right() - 1, next.bottom() - 1}));
    }
}

}  // namespace
