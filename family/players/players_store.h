// The players file on disk. Reading it never changes it: the rows understood are used and what
// was not understood is said. Each change the carer makes is made on what the file holds at that
// moment, in the record's turn (platform/record_file.h), and written whole in one step; a file
// with anything in it the reader did not understand is first copied aside, so that nothing a
// carer typed is lost, and a file that cannot be read is never replaced.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "family/players/players_file.h"
#include "family/players/players_list.h"
#include "platform/record_file.h"

namespace family {

struct PlayersLoad {
    // The players understood, removed ones included, in the carer's order.
    std::vector<Player> players;
    // One line for each thing worth telling the carer on stderr (a row not understood, a file
    // that could not be read).
    std::vector<std::string> warnings;
    // For the carer's screen beside the list, in Korean: why the list may not be all the file
    // holds, or why it cannot be changed. Empty when the file was understood whole (or is absent).
    std::string notice;
};

// Reads `log_dir`/players.csv. No file: no players and no warning (the game as it always was).
// Never writes, renames or throws.
PlayersLoad load_players(const std::filesystem::path& log_dir);

struct PlayersChangeOutcome {
    enum class Result {
        CHANGED,  // written
        REFUSED,  // not possible on the list as it is now (the player gone, the name taken)
        FAILED,   // the file could not be read, kept aside or written; it is as it was
    };
    Result result = Result::FAILED;
    // What the file holds now (after the change when it was written); none when it could not
    // be read.
    std::optional<std::vector<Player>> on_file;
    // In Korean, one sentence without its full stop for a failure: what was done, why it was
    // refused, or why it failed.
    std::string message;
    // The player the change was about: the new player's id after an ADD.
    std::string id;
    // Where the file's earlier text was copied, when it held something not understood, and the
    // carer's notice naming it.
    std::optional<std::filesystem::path> kept_copy;
    std::string notice;
    // Lines for stderr: a copy kept, a failure with the file's name.
    std::vector<std::string> warnings;
};

// Makes `change` on the players file as it is now, in the record's turn, and writes the result
// in one step. A new id is past every id in the file (rows not understood too), in its kept
// copies (players.csv.damaged-*), among the folders in `log_dir` and in `known` (the ids of the
// list the carer was shown, should the file have gone since). Never throws.
PlayersChangeOutcome change_players(const std::filesystem::path& log_dir,
                                    const PlayersChange& change,
                                    const std::vector<std::string>& known = {});

// What change_players makes of the file's text `now`, as read in the record's turn: the bytes to
// write, or none; `outcome` says why, but for the writing itself. Kept copies are written here.
// Apart so that every outcome of a read can be tried, an unreadable file too.
std::optional<std::string> players_text_after(const std::filesystem::path& log_dir,
                                              const platform::RecordText& now,
                                              const PlayersChange& change,
                                              PlayersChangeOutcome& outcome);

// Writes `players` as the whole list, on the same terms (a file not understood is copied aside
// first, one that cannot be read is left alone): a list made at once, as the tests and the
// screenshots make one. The reason in the carer's words when it could not.
std::optional<std::string> save_players(const std::filesystem::path& log_dir,
                                        const std::vector<Player>& players);

// The folder names in `log_dir` that have the form of player ids (so a new id never takes one).
std::vector<std::string> player_folders_in(const std::filesystem::path& log_dir);

// A player's own carer settings file: `log_dir`/id/settings.ini. A player without one plays
// with the device's settings.
std::filesystem::path player_settings_file(const std::filesystem::path& log_dir,
                                           const Player& player);

}  // namespace family
