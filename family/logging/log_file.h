// The file operations behind the session log, one implementation per kind of system
// (log_file_posix.cpp, log_file_windows.cpp), chosen by the build.
#pragma once

#include <ctime>
#include <filesystem>
#include <string>
#include <system_error>

namespace family::log_file {

// Appends `row` to `file` in one write on a file opened for appending, flushed to the disk
// before returning, so that concurrent appenders never interleave inside a row. A file that
// does not exist yet comes into being already holding `header` and `row`: of several writers
// racing to create it exactly one header is written, before any row. An existing empty file
// gets the header before the row, and a file whose last line lacks its line break gets one
// first, so that a row cut short spoils only itself. Never throws; returns what kept the row
// from the file (empty when it was written whole and flushed), a row never written in part.
std::error_code append_row(const std::filesystem::path& file, const std::string& header,
                           const std::string& row);

// What must go before a row appended to a file of `size` bytes whose last byte is `last`:
// the header in an empty file, the missing part of CR LF after a last line without it.
inline std::string lead_before_row(long long size, char last, const std::string& header) {
    if (size <= 0) return header;
    if (last == '\n') return {};
    // A CR alone ends a row cut between its CR and LF.
    return last == '\r' ? "\n" : "\r\n";
}

// `stamp` as local wall-clock time; false when it cannot be converted.
bool to_local_time(std::time_t stamp, std::tm& local);

}  // namespace family::log_file
