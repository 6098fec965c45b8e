// The file operations behind the session log, one implementation per kind of system
// (log_file_posix.cpp, log_file_windows.cpp), chosen by the build.
#pragma once

#include <ctime>
#include <filesystem>
#include <string>

namespace family::log_file {

// Appends `row` to `file` in one write on a file opened for appending, flushed to the disk
// before returning, so that concurrent appenders never interleave inside a row. A file that
// does not exist yet comes into being already holding `header` and `row`: of several writers
// racing to create it exactly one header is written, before any row. Never throws; a row that
// cannot be written whole is lost.
void append_row(const std::filesystem::path& file, const std::string& header,
                const std::string& row);

// `stamp` as local wall-clock time; false when it cannot be converted.
bool to_local_time(std::time_t stamp, std::tm& local);

}  // namespace family::log_file
