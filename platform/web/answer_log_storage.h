// Keeps the answer log in the page's IndexedDB, which holds far more than localStorage. The
// logger appends a row per answer to a file of the module's in-memory file system; the rows are
// taken from there and handed to the page's answer record (window.__breloAnswerLog), which adds
// them to the database, keeps them in memory while storage refuses, and never rewrites a record.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace platform {

class AnswerLogStorage {
public:
    // `header` is the log's first line (with its line break): stripped from what the logger
    // writes, and put before the stored rows when the record is read back.
    AnswerLogStorage(std::filesystem::path log_file, std::string header)
        : m_log_file(std::move(log_file)), m_header(std::move(header)) {}

    // Sets up the page's answer record (its database is named after the file) and starts the
    // in-memory file empty.
    void open();
    // From now on the logger writes to `log_file`, whose answers belong to the player
    // `player_id` (empty: no player, the log as it always was). The answers written before go to
    // the record they were written for first.
    void use_player(const std::string& player_id, std::filesystem::path log_file);
    // Hands the rows the logger appended since the last call to the page's record and empties
    // the file; the record then stores them with any it could not store before.
    void store_new_rows();

private:
    std::filesystem::path m_log_file;
    std::string m_header;
};

// The answer record as the page last read it (the page reads the database again before a
// download or a report) followed by the rows not stored yet, as UTF-8; nothing when the record
// holds no row.
std::optional<std::string> page_answer_log();

// The record's last batch of rows (the rows of one store, each ended by a line break), or of
// the rows not stored yet when there are any; empty when the record holds none, nothing until the
// page has read its record.
std::optional<std::string> page_answer_log_last_rows();

// The same for a player's record (`player_id` empty: the one made before players existed); the
// record is opened and read when it was not yet, and nothing is given until it has been read.
std::optional<std::string> page_player_answer_log_last_rows(const std::string& player_id);

}  // namespace platform
