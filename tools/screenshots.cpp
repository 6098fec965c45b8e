// Writes a PNG of every screen of the desktop game at the largest and the smallest window
// size, and of windows that show the picture scaled, drawn by the real engine and host on SDL's
// dummy video driver, so a person can look at them. Questions come from a fixed seed, so every
// run writes the same pictures.
// usage: karubin-screenshots <output folder>
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "family/hosts/desktop_host.h"
#include "family/logging/record_files.h"
#include "family/players/players_store.h"
#include "karubin/constants.h"
#include "karubin/content.h"
#include "karubin/levels.h"
#include "karubin/resource_dir.h"
#include "platform/resource_paths.h"
#include "platform/speech/speechd_voice.h"

namespace {

constexpr std::uint64_t QUESTION_SEED = 20261217;

// The game's settings at a window size, logging into `logs` and with a settings file there as the
// program has one, frames unpaced.
family::EngineConfig screen_config(const std::filesystem::path& logs, int width, int height) {
    family::EngineConfig config = karubin::engine_config_for_screen({width, height});
    config.session_log_dir = logs;
    config.settings_file = logs / "settings.ini";
    config.pace_frames = false;
    return family::with_record_files(std::move(config));
}

// Two levels of the same questions, opening with study screens: what a sibling game with
// pictures shows, drawn by the same engine.
class PictureLevels final : public family::LevelSource {
public:
    PictureLevels(std::vector<family::Trial> trials, std::vector<family::StudyScreen> screens)
        : m_trials(std::move(trials)), m_screens(std::move(screens)) {}
    int level_count() const override { return 2; }
    std::vector<family::Trial> level_trials(int, family::QuestionRandom&) const override {
        return m_trials;
    }
    std::vector<family::StudyScreen> study_screens(int) const override { return m_screens; }

private:
    std::vector<family::Trial> m_trials;
    std::vector<family::StudyScreen> m_screens;
};

family::Trial text_trial(std::string prompt) {
    family::Trial trial;
    trial.prompt = std::move(prompt);
    trial.options = {"하나", "둘", "셋", "넷"};
    trial.answer = trial.options[0];
    return trial;
}

void save(family::DesktopHost& host, const std::filesystem::path& file) {
    host.paint();
    if (IMG_SavePNG(host.screen(), file.c_str()) != 0) {
        std::fprintf(stderr, "cannot write %s: %s\n", file.c_str(), IMG_GetError());
    } else {
        std::printf("%s\n", file.c_str());
    }
}

// Every teaching setting on: a message for the kind of mistake, the right answer named and
// marked, and the message waiting for "다음".
family::CarerSettings teaching_settings() {
    family::CarerSettings settings;
    settings.show_answer = true;
    settings.messages = true;
    settings.feedback = family::FeedbackTiming::UNTIL_NEXT;
    return settings;
}

void let_feedback_run_out(family::ChoiceGame& game) {
    while (game.state() == family::GameState::FEEDBACK) game.frame_passed();
}

bool is_reverse(const family::ChoiceGame& game) {
    return game.current_trial().prompt.starts_with(karubin::REVERSE_PROMPT);
}

// A whole game played by rule: every eighth answer from the second on is wrong, and so is the
// first reverse question of the last level, which is shown before and after its answer.
void proverb_screens(int width, int height, const std::filesystem::path& out,
                     const std::filesystem::path& logs) {
    const std::string size = std::to_string(width) + "x" + std::to_string(height);
    family::EngineConfig config = screen_config(logs, width, height);
    config.question_seed = QUESTION_SEED;
    family::ChoiceGame game(std::move(config), karubin::game_content());
    family::DesktopHost host(game);
    save(host, out / ("menu-" + size + ".png"));
    // The carer's settings: the question first, then the screen with its first row focused.
    host.settings().key(SDLK_s);
    save(host, out / ("settings-confirm-" + size + ".png"));
    host.settings().key(SDLK_LEFT);
    host.settings().key(SDLK_RETURN);
    save(host, out / ("settings-" + size + ".png"));
    host.settings().key(SDLK_ESCAPE);

    game.start_new_game();
    save(host, out / ("meaning-question-" + size + ".png"));
    game.move_focus(family::FocusDirection::DOWN);
    game.move_focus(family::FocusDirection::DOWN);
    game.answer(game.current_trial().correct_index);
    save(host, out / ("feedback-right-" + size + ".png"));

    bool level_summary_saved = false;
    bool reverse_saved = false;
    while (game.state() != family::GameState::GAME_COMPLETE) {
        let_feedback_run_out(game);
        if (game.state() == family::GameState::LEVEL_COMPLETE) {
            if (!level_summary_saved) save(host, out / ("level-complete-" + size + ".png"));
            level_summary_saved = true;
            game.next_level();
            continue;
        }
        if (game.state() != family::GameState::PLAYING) break;
        const int right = game.current_trial().correct_index;
        const int wrong = (right + 1) % 4;
        if (!reverse_saved && game.level_info().level == karubin::TOTAL_LEVELS &&
            is_reverse(game)) {
            save(host, out / ("reverse-question-" + size + ".png"));
            game.answer(wrong);
            save(host, out / ("feedback-wrong-" + size + ".png"));
            reverse_saved = true;
            continue;
        }
        game.answer(game.total_trials() % 8 == 1 ? wrong : right);
    }
    save(host, out / ("game-complete-" + size + ".png"));
    game.press();
    game.open_guide();
    save(host, out / ("guide-offset0-" + size + ".png"));
    game.scroll_guide(-2);
    save(host, out / ("guide-offset2-" + size + ".png"));
    game.close();
}

// The carer's settings resume, stop_button and clear_colours on, with a log of their own: level 1
// played through, the menu offering level 2, a question there with the stop button, its message,
// the button in focus and the question whether to stop.
void play_settings_screens(int width, int height, const std::filesystem::path& out,
                           const std::filesystem::path& logs) {
    const std::string size = std::to_string(width) + "x" + std::to_string(height);
    const std::filesystem::path own_logs = logs / ("settings-" + size);
    std::filesystem::remove_all(own_logs);
    family::EngineConfig config = screen_config(own_logs, width, height);
    config.question_seed = QUESTION_SEED;
    family::ChoiceGame game(std::move(config), karubin::game_content());
    family::CarerSettings settings;
    settings.resume = true;
    settings.stop_button = true;
    settings.clear_colours = true;
    game.apply_settings(settings);
    family::DesktopHost host(game);

    game.start_new_game();
    while (game.level_info().level == 1 && game.state() == family::GameState::PLAYING) {
        game.answer(game.current_trial().correct_index);
        let_feedback_run_out(game);
    }
    game.back_to_menu();
    save(host, out / ("play-settings-menu-resume-" + size + ".png"));

    game.resume_game();
    save(host, out / ("play-settings-question-" + size + ".png"));
    game.answer(game.current_trial().correct_index);
    save(host, out / ("play-settings-feedback-right-" + size + ".png"));
    let_feedback_run_out(game);
    for (int i = 0; i < 8 && !game.stop_focused(); ++i) game.move_focus(family::FocusDirection::UP);
    save(host, out / ("play-settings-stop-focused-" + size + ".png"));
    game.press();
    save(host, out / ("play-settings-stop-confirm-" + size + ".png"));
    game.confirm_stop();
    game.close();
}

// A voice for pictures only: it has a Korean voice, or not and says why, and never makes a
// sound, so the pictures are the same on every machine.
class PictureVoice final : public family::SpeechVoice {
public:
    explicit PictureVoice(bool korean) : m_korean(korean) {}
    bool has_korean_voice() const override { return m_korean; }
    std::string unavailable_reason() const override {
        return m_korean ? std::string() : platform::SPEECHD_NO_KOREAN;
    }
    void speak(const std::string&) override {}
    void stop() override {}
    bool is_speaking() const override { return false; }

private:
    bool m_korean;
};

// The carer's `read_aloud` on: the "듣기" button on a study screen and a question, beside the
// stop button and in focus, and the settings screen's row saying why a machine without a Korean
// voice cannot read.
void read_aloud_screens(int width, int height, const std::filesystem::path& out,
                        const std::filesystem::path& logs) {
    const std::string size = std::to_string(width) + "x" + std::to_string(height);
    family::EngineConfig config = screen_config(logs, width, height);
    config.question_seed = QUESTION_SEED;
    family::ChoiceGame game(std::move(config), karubin::game_content());
    PictureVoice voice(true);
    game.set_voice(&voice);
    family::CarerSettings settings;
    settings.read_aloud = family::ReadAloud::ON_REQUEST;
    game.apply_settings(settings);
    family::DesktopHost host(game);
    game.start_new_game();
    save(host, out / ("read-aloud-question-" + size + ".png"));
    settings.stop_button = true;
    game.apply_settings(settings);
    save(host, out / ("read-aloud-stop-" + size + ".png"));
    for (int i = 0; i < 8 && !game.listen_focused(); ++i) {
        game.move_focus(family::FocusDirection::UP);
    }
    save(host, out / ("read-aloud-focused-" + size + ".png"));
    game.leave_game();

    PictureVoice silent(false);
    game.set_voice(&silent);
    host.settings().key(SDLK_s);
    host.settings().key(SDLK_LEFT);
    host.settings().key(SDLK_RETURN);
    save(host, out / ("read-aloud-settings-no-voice-" + size + ".png"));
    host.settings().key(SDLK_ESCAPE);
    game.set_voice(nullptr);
    game.close();
}

// Saves what the window shows (the picture scaled, bars included).
void save_window(family::DesktopHost& host, const std::filesystem::path& file) {
    host.repaint_whole();
    if (IMG_SavePNG(SDL_GetWindowSurface(host.window()), file.c_str()) != 0) {
        std::fprintf(stderr, "cannot write %s: %s\n", file.c_str(), IMG_GetError());
    } else {
        std::printf("%s\n", file.c_str());
    }
}

// The question who is playing: a centre's group of twelve (one long name, one with a comma),
// the ring moved to a name, then fifty players on their second page with "다음" focused, and
// the 1440 x 900 picture in windows of 1366 x 768 and 1280 x 1024 displays.
void chooser_screens(int width, int height, const std::filesystem::path& out,
                     const std::filesystem::path& logs) {
    const std::string size = std::to_string(width) + "x" + std::to_string(height);
    const std::vector<std::string> names = {"김영희",
                                            "박민수",
                                            "이순자",
                                            "최복남",
                                            "정말순",
                                            "강덕수",
                                            "윤옥자",
                                            "한만복",
                                            "오금례",
                                            "Park, Min-su",
                                            "서울 노인복지관 김정숙 할머니",
                                            "조영식"};
    std::vector<family::Player> players;
    for (int i = 0; i < family::MAX_PLAYERS; ++i) {
        const std::string name = names[static_cast<std::size_t>(i) % names.size()];
        players.push_back(
            {family::next_player_id(players),
             i < static_cast<int>(names.size()) ? name : name + " " + std::to_string(i + 1),
             false});
    }
    family::ChoiceGame game(screen_config(logs, width, height), karubin::game_content());
    family::DesktopHost host(game);
    game.set_players({players.begin(), players.begin() + static_cast<long>(names.size())});
    game.start_new_game();
    save(host, out / ("chooser-" + size + ".png"));
    game.move_focus(family::FocusDirection::RIGHT);
    game.move_focus(family::FocusDirection::DOWN);
    save(host, out / ("chooser-focus-" + size + ".png"));
    if (width == 1440) {
        for (const auto& [window_w, window_h] : {std::pair{1366, 697}, {1280, 985}}) {
            SDL_SetWindowSize(host.window(), window_w, window_h);
            save_window(host, out / ("chooser-" + size + "-in-" + std::to_string(window_w) + "x" +
                                     std::to_string(window_h) + ".png"));
        }
        SDL_SetWindowSize(host.window(), width, height);
    }
    game.leave_chooser();
    game.set_players(players);
    game.start_new_game();
    game.show_chooser_page(1);
    for (int i = 0; i < 6; ++i) game.move_focus(family::FocusDirection::DOWN);
    for (int i = 0; i < 4; ++i) game.move_focus(family::FocusDirection::RIGHT);
    save(host, out / ("chooser-page2-" + size + ".png"));
    game.leave_chooser();
    game.close();
}

// Sibling games' pictures and study screens, with icons this tool draws itself.
void picture_screens(const std::filesystem::path& out, const std::filesystem::path& logs) {
    const std::filesystem::path base = logs / "resources";
    std::filesystem::create_directories(base / "assets" / "icons");
    const core::Color colours[] = {{215, 95, 95}, {73, 171, 112}, {250, 191, 96}, {90, 120, 200}};
    for (int i = 0; i < 4; ++i) {
        SDL_Surface* icon =
            SDL_CreateRGBSurfaceWithFormat(0, 400, 300, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_FillRect(icon, nullptr, SDL_MapRGBA(icon->format, 0, 0, 0, 0));
        SDL_Rect disc{60, 20, 280, 260};
        SDL_FillRect(icon, &disc,
                     SDL_MapRGBA(icon->format, colours[i].r, colours[i].g, colours[i].b, 255));
        IMG_SavePNG(icon,
                    (base / "assets" / "icons" / ("picture" + std::to_string(i) + ".png")).c_str());
        SDL_FreeSurface(icon);
    }
    const std::filesystem::path previous = platform::resource_base();
    platform::set_resource_base(base);

    family::Trial picture = text_trial("사과는 무슨 색일까요?");
    picture.image = "picture0.png";
    picture.option_images = {"picture0.png", "picture1.png", "picture2.png", "picture3.png"};
    family::Trial studied = text_trial("이 그림을 잘 보세요");
    studied.images = {"picture1.png", "picture2.png", "picture3.png"};
    studied.study_text = "정답은 첫 번째 그림입니다";
    family::GameContent content = karubin::game_content();
    content.levels = std::make_shared<PictureLevels>(
        std::vector{picture, studied},
        std::vector<family::StudyScreen>{
            {"오늘 배울 그림",
             "picture3.png",
             {"파란 동그라미를 기억하세요", "다음 화면으로 넘어갑니다"}}});
    {
        family::ChoiceGame game(screen_config(logs, 1440, 900), content);
        family::DesktopHost host(game);
        game.start_new_game();
        save(host, out / "study-screen-1440x900.png");
        game.press();
        save(host, out / "picture-question-1440x900.png");
        game.answer(0);
        let_feedback_run_out(game);
        save(host, out / "study-panel-1440x900.png");
        game.close();
    }

    // The same with the "듣기" button: a study screen, and picture answers read by number.
    family::ChoiceGame reading(screen_config(logs, 1440, 900), content);
    PictureVoice voice(true);
    reading.set_voice(&voice);
    family::CarerSettings settings;
    settings.read_aloud = family::ReadAloud::ON_REQUEST;
    reading.apply_settings(settings);
    family::DesktopHost reading_host(reading);
    reading.start_new_game();
    save(reading_host, out / "read-aloud-study-screen-1440x900.png");
    reading.press();
    save(reading_host, out / "read-aloud-picture-question-1440x900.png");
    reading.set_voice(nullptr);
    reading.close();
    platform::set_resource_base(previous);
}

// With the teaching settings on: the literal reading chosen, a reverse question before and
// after a wrong answer, at the smallest and the largest window.
void teaching_screens(int width, int height, const std::filesystem::path& out,
                      const std::filesystem::path& logs) {
    const std::string size = std::to_string(width) + "x" + std::to_string(height);
    family::EngineConfig config = screen_config(logs, width, height);
    config.question_seed = QUESTION_SEED;
    family::ChoiceGame game(std::move(config), karubin::game_content());
    game.apply_settings(teaching_settings());
    family::DesktopHost host(game);
    game.start_new_game();
    bool literal_saved = false;
    bool reverse_saved = false;
    while (game.state() == family::GameState::PLAYING && !(literal_saved && reverse_saved)) {
        const family::Trial& trial = game.current_trial();
        const auto& kinds = trial.option_kinds;
        const auto literal = std::find(kinds.begin(), kinds.end(), "literal");
        int chosen = trial.correct_index;
        std::string file;
        if (!literal_saved && literal != kinds.end()) {
            chosen = static_cast<int>(literal - kinds.begin());
            file = "teaching-literal-" + size + ".png";
            literal_saved = true;
        } else if (!reverse_saved && is_reverse(game)) {
            save(host, out / ("teaching-reverse-question-" + size + ".png"));
            chosen = (trial.correct_index + 1) % static_cast<int>(trial.options.size());
            file = "teaching-reverse-" + size + ".png";
            reverse_saved = true;
        }
        game.answer(chosen);
        if (!file.empty()) save(host, out / file);
        game.go_on();
        if (game.state() == family::GameState::LEVEL_COMPLETE) game.next_level();
    }
    game.close();
}

// The teaching settings on picture buttons (the icons picture_screens drew): the wrong one
// crossed, the right one ticked.
void teaching_picture_screen(const std::filesystem::path& out, const std::filesystem::path& logs) {
    const std::filesystem::path previous = platform::resource_base();
    platform::set_resource_base(logs / "resources");
    family::Trial picture = text_trial("사과는 무슨 색일까요?");
    picture.image = "picture0.png";
    picture.option_images = {"picture0.png", "picture1.png", "picture2.png", "picture3.png"};
    family::GameContent content = karubin::game_content();
    content.levels =
        std::make_shared<PictureLevels>(std::vector{picture}, std::vector<family::StudyScreen>{});
    family::ChoiceGame game(screen_config(logs, 1440, 900), std::move(content));
    game.apply_settings(teaching_settings());
    family::DesktopHost host(game);
    game.start_new_game();
    game.answer(2);
    save(host, out / "teaching-picture-1440x900.png");
    game.close();
    platform::set_resource_base(previous);
}

// Windows that show the picture scaled: a maximised one on a 1920 x 1080 display under a title
// bar and a taskbar, and the window that fits a 1366 x 768 display above a taskbar. What the
// window shows is saved, bars included.
void scaled_screens(const std::filesystem::path& out, const std::filesystem::path& logs) {
    struct Shot {
        int picture_w, picture_h, window_w, window_h;
    };
    for (const Shot shot : {Shot{1440, 900, 1920, 1010}, Shot{1306, 740, 1230, 697}}) {
        family::EngineConfig config = screen_config(logs, shot.picture_w, shot.picture_h);
        config.question_seed = QUESTION_SEED;
        family::ChoiceGame game(std::move(config), karubin::game_content());
        family::DesktopHost host(game);
        game.start_new_game();
        game.answer(game.current_trial().correct_index);
        SDL_SetWindowSize(host.window(), shot.window_w, shot.window_h);
        host.repaint_whole();
        const std::filesystem::path file =
            out / ("feedback-right-" + std::to_string(shot.picture_w) + "x" +
                   std::to_string(shot.picture_h) + "-in-" + std::to_string(shot.window_w) + "x" +
                   std::to_string(shot.window_h) + ".png");
        if (IMG_SavePNG(SDL_GetWindowSurface(host.window()), file.c_str()) != 0) {
            std::fprintf(stderr, "cannot write %s: %s\n", file.c_str(), IMG_GetError());
        } else {
            std::printf("%s\n", file.c_str());
        }
        game.close();
    }
}

// The players list a day-care centre keeps: twelve names (more than a page at the smallest
// screen), one of them removed, the longest a name may be among them.
std::vector<family::Player> centre_players() {
    const char* names[] = {"김영희", "박철수", "이순자", "최말순",
                           "정복동", "강덕자", "윤옥순", "장만복",
                           "임정례", "한길수", "오금자", "서울 종로 주간보호센터 김영순 어르신"};
    std::vector<family::Player> players;
    for (const char* name : names) {
        players.push_back(
            {family::next_player_id(players), family::clean_player_name(name), false});
    }
    players[4].removed = true;
    return players;
}

// The carer's players list: the settings with whose they are, the list with a name chosen, a name
// being typed with the input method's composition, a name refused, and the removal's question.
void players_screens(int width, int height, const std::filesystem::path& out,
                     const std::filesystem::path& logs) {
    const std::string size = std::to_string(width) + "x" + std::to_string(height);
    const std::filesystem::path own_logs = logs / ("players-" + size);
    std::filesystem::remove_all(own_logs);
    std::filesystem::create_directories(own_logs);
    if (const auto reason = family::save_players(own_logs, centre_players())) {
        std::fprintf(stderr, "cannot write the players file: %s\n", reason->c_str());
        return;
    }
    family::ChoiceGame game(screen_config(own_logs, width, height), karubin::game_content());
    family::DesktopHost host(game);
    family::DesktopSettings& settings = host.settings();
    const family::SettingsLayout& layout = settings.screen().layout();
    const auto middle = [](core::Rect r) { return core::Point{r.centerx(), r.centery()}; };
    settings.key(SDLK_s);
    settings.key(SDLK_LEFT);
    settings.key(SDLK_RETURN);
    settings.key(SDLK_RIGHT);
    save(host, out / ("settings-whose-" + size + ".png"));
    settings.press_at(middle(layout.players_entrance));
    settings.press_at(middle(layout.name_slots[1]));
    save(host, out / ("players-" + size + ".png"));
    settings.press_at(middle(layout.actions[0]));
    settings.text_input("김영");
    settings.text_editing("자");
    save(host, out / ("players-typing-" + size + ".png"));
    settings.text_editing("");
    settings.key(SDLK_BACKSPACE);
    settings.text_input("영희");
    settings.key(SDLK_RETURN);
    save(host, out / ("players-refused-" + size + ".png"));
    settings.key(SDLK_ESCAPE);
    settings.press_at(middle(layout.actions[2]));
    save(host, out / ("players-remove-" + size + ".png"));
    settings.key(SDLK_ESCAPE);
    // Eleven names on the list: a second page where a page holds fewer.
    if (layout.name_slots.size() < 11) {
        settings.press_at(middle(layout.next_page));
        save(host, out / ("players-next-page-" + size + ".png"));
    }
    game.close();
}

}  // namespace

int main(int argc, char** argv) {
    const std::filesystem::path out = argc > 1 ? argv[1] : "screenshots";
    std::filesystem::create_directories(out);
    const std::filesystem::path logs =
        std::filesystem::temp_directory_path() / "karubin-screenshots";
    std::filesystem::create_directories(logs);
    platform::set_resource_base(karubin::game_resource_dir());
    proverb_screens(1440, 900, out, logs);
    proverb_screens(1306, 740, out, logs);
    picture_screens(out, logs);
    scaled_screens(out, logs);
    teaching_picture_screen(out, logs);
    teaching_screens(1440, 900, out, logs);
    teaching_screens(1100, 740, out, logs);
    for (const auto& [width, height] : {std::pair{1440, 900}, {1306, 740}, {1100, 740}}) {
        play_settings_screens(width, height, out, logs);
        read_aloud_screens(width, height, out, logs);
    }
    for (const auto& [width, height] : {std::pair{1440, 900}, {1306, 740}, {1100, 740}}) {
        chooser_screens(width, height, out, logs);
    }
    players_screens(1440, 900, out, logs);
    players_screens(1100, 740, out, logs);
    std::filesystem::remove_all(logs);
    return 0;
}
