// Replacing a file all at once, one implementation per kind of system (atomic_file_posix.cpp,
// atomic_file_windows.cpp), chosen by the build.
#pragma once

#include <filesystem>
#include <string_view>

namespace karubin::report {

enum class WriteFailure { None, NoSpace, NoPermission, NoFolder, NotAFile, Other };

// Writes `bytes` to a new file in `path`'s folder, flushes it to the disk and renames it over
// `path`. Whatever fails, `path` keeps its old bytes (or stays absent) and the new file is
// removed. An existing `path` that is not a regular file is left alone (NotAFile).
WriteFailure replace_file(const std::filesystem::path& path, std::string_view bytes);

}  // namespace karubin::report
