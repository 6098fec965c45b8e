// The engine reads a player's records and stores its rows only through the records its host gives
// it: here an in-memory double of that interface, with the log folder an empty temporary folder
// that must stay empty.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "family/engine/player_records.h"
#include "family/logging/answer_log_format.h"
#include "tests/support/colour_quiz_harness.h"

using family::GameState;
using family::LastAnswer;
using family::SessionLogFailure;
using family::SettingsFileReading;
using namespace test_support;

namespace {

struct StoredRow {
    std::string player;
    std::string game;
    std::string header;
    std::string row;
};

class MemoryRecords final : public family::PlayerRecords {
public:
    SettingsFileReading own_settings(const std::string& player_id) override {
        const auto found = settings.find(player_id);
        return found == settings.end() ? SettingsFileReading{} : found->second;
    }
    LastAnswer last_answer(const std::string& player_id, const std::string& game_key) override {
        asked_last_answer.push_back(player_id + "/" + game_key);
        const auto found = last.find(player_id);
        return found == last.end() ? LastAnswer{} : found->second;
    }
    std::optional<SessionLogFailure> add_session_row(const std::string& player_id,
                                                     const std::string& game_key,
                                                     const std::string& header,
                                                     const std::string& row) override {
        session_rows.push_back({player_id, game_key, header, row});
        return refusal;
    }
    std::optional<SessionLogFailure> add_answer_row(const std::string& player_id,
                                                    const std::string& game_key,
                                                    const std::string& header,
                                                    const std::string& row) override {
        answer_rows.push_back({player_id, game_key, header, row});
        return refusal;
    }
    std::filesystem::path session_log_name(const std::string& player_id,
                                           const std::string& game_key) const override {
        return "memory:" + player_id + "/" + game_key + "/sessions";
    }
    std::filesystem::path answer_log_name(const std::string& player_id,
                                          const std::string& game_key) const override {
        return "memory:" + player_id + "/" + game_key + "/answers";
    }

    std::map<std::string, SettingsFileReading> settings;
    std::map<std::string, LastAnswer> last;
    std::optional<SessionLogFailure> refusal;
    std::vector<std::string> asked_last_answer;
    std::vector<StoredRow> session_rows;
    std::vector<StoredRow> answer_rows;
};

class PlayerRecordsTest : public ::testing::Test {
protected:
    void SetUp() override {
        family::EngineConfig config = quiz_config(logs.path());
        config.records = records;
        game = std::make_unique<family::ChoiceGame>(std::move(config), colour_quiz::game_content());
    }
    // Past level 1's study screens, one answer, its message, then Escape.
    void answer_one_and_leave() {
        game->start_new_game();
        while (game->level_study_active() || game->study_phase()) game->press();
        ASSERT_EQ(game->state(), GameState::PLAYING);
        game->answer(game->current_trial().correct_index);
        game->leave_game();
    }
    bool folder_empty() const { return std::filesystem::is_empty(logs.path()); }

    TempDir logs;
    std::shared_ptr<MemoryRecords> records = std::make_shared<MemoryRecords>();
    std::unique_ptr<family::ChoiceGame> game;
};

TEST_F(PlayerRecordsTest, APlayersOwnSettingsAndLevelReachedComeThroughTheRecords) {
    family::CarerSettings own;
    own.resume = true;
    own.stop_button = true;
    records->settings["p0001"] = {own, {"그분 설정의 한 줄을 알아보지 못했습니다."}, true};
    // Level 2's last question: the player goes on at level 3.
    records->last["p0001"] = {family::AnswerPlace{2, 4}, std::nullopt};
    records->last[""] = {std::nullopt, std::string("기록의 끝을 읽지 못했습니다.")};
    std::vector<std::string> said;
    const auto warn = [&said](const std::string& line) { said.push_back(line); };

    game->set_players({{"p0001", "김순자", false}}, warn);

    EXPECT_EQ(game->settings(), own);
    EXPECT_EQ(game->resume_level(), 3);
    EXPECT_EQ(records->asked_last_answer, std::vector<std::string>{"p0001/colour_quiz"});
    EXPECT_EQ(said, std::vector<std::string>{"그분 설정의 한 줄을 알아보지 못했습니다."});

    // Without players, the device's settings and the records from before players; what the
    // records say of them reaches the carer.
    game->set_players({}, warn);
    game->apply_settings(own);
    EXPECT_EQ(game->resume_level(), 0);
    EXPECT_EQ(records->asked_last_answer.back(), "/colour_quiz");
    EXPECT_EQ(said.back(), "기록의 끝을 읽지 못했습니다.");
    EXPECT_TRUE(folder_empty());
}

TEST_F(PlayerRecordsTest, RowsGoToTheRecordsOfWhoPlaysAndNoFileIsMade) {
    game->set_players({{"p0001", "김순자", false}});
    answer_one_and_leave();

    ASSERT_EQ(records->answer_rows.size(), 1u);
    const StoredRow& answer = records->answer_rows.front();
    EXPECT_EQ(answer.player, "p0001");
    EXPECT_EQ(answer.game, "colour_quiz");
    EXPECT_EQ(answer.header, family::ANSWER_LOG_HEADER);
    EXPECT_EQ(split_fields(answer.row.substr(0, answer.row.size() - 2)).at(1), "p0001");
    EXPECT_TRUE(answer.row.ends_with("\r\n"));

    ASSERT_EQ(records->session_rows.size(), 1u);
    const StoredRow& session = records->session_rows.front();
    EXPECT_EQ(session.player, "p0001");
    EXPECT_TRUE(session.header.starts_with("game,")) << session.header;
    EXPECT_TRUE(session.row.starts_with("colour_quiz,stopped,")) << session.row;
    EXPECT_FALSE(game->record_failure());
    EXPECT_TRUE(folder_empty());
}

TEST_F(PlayerRecordsTest, ARowTheRecordsRefuseIsTheGamesRecordFailure) {
    records->refusal =
        SessionLogFailure{"memory:/colour_quiz/answers", SessionLogFailure::Cause::NO_SPACE, {}};
    answer_one_and_leave();

    EXPECT_EQ(records->answer_rows.size(), 1u);
    EXPECT_EQ(records->answer_rows.front().player, "");
    ASSERT_TRUE(game->record_failure());
    EXPECT_EQ(game->record_failure()->cause, SessionLogFailure::Cause::NO_SPACE);
    EXPECT_TRUE(folder_empty());
}

TEST(PlayerRecordsRequired, AGameWithoutRecordsIsRefused) {
    TempDir logs;
    family::EngineConfig config = quiz_config(logs.path());
    config.records.reset();
    EXPECT_THROW(family::ChoiceGame(std::move(config), colour_quiz::game_content()),
                 std::invalid_argument);
}

}  // namespace
