// Replacing a file all at once, one implementation per kind of system (atomic_file_posix.cpp,
// atomic_file_windows.cpp), chosen by the build: the report's page and the settings file.
#pragma once

#include <filesystem>
#include <string_view>

namespace platform {

enum class WriteFailure { None, NoSpace, NoPermission, NoFolder, NotAFile, Other };

// Writes `bytes` to a new file in `path`'s folder, flushes it to the disk and renames it over
// `path`. Whatever fails, `path` keeps its old bytes (or stays absent) and the new file is
// removed. An existing `path` that is not a regular file is left alone (NotAFile). A link is
// followed: the file it points to is replaced and the link stays.
WriteFailure replace_file(const std::filesystem::path& path, std::string_view bytes);

// Why a replacement failed, in Korean for the person who reads it (the report's stderr line,
// the settings screen).
constexpr std::string_view write_failure_reason(WriteFailure failure) {
    switch (failure) {
        case WriteFailure::NoSpace:
            return "디스크에 남은 공간이 모자랍니다";
        case WriteFailure::NoPermission:
            return "그곳에 쓸 권한이 없습니다";
        case WriteFailure::NoFolder:
            return "그런 폴더가 없습니다";
        case WriteFailure::NotAFile:
            return "보통 파일이 아닙니다";
        case WriteFailure::Other:
        case WriteFailure::None:
            break;
    }
    return "쓰는 중에 문제가 생겼습니다";
}

}  // namespace platform
