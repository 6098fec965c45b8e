// Reading and writing the settings file. A settings file is a few hundred bytes; anything much
// larger is not one, and reading it whole would only hold up the start.
#include "family/settings/settings_file.h"

#include <cerrno>
#include <fstream>
#include <iterator>
#include <system_error>

#include "platform/atomic_file.h"
#include "platform/utf8_path.h"

namespace family {

namespace {

constexpr std::uintmax_t LARGEST_FILE = 64 * 1024;

std::string named(const std::filesystem::path& file) {
    return "설정 파일(" + platform::utf8_of(file) + ")";
}

std::string unreadable(const std::filesystem::path& file, std::string_view reason) {
    return named(file) + "을 읽지 못해 기본 설정으로 시작합니다: " + std::string(reason) + ".";
}

}  // namespace

SettingsFileReading read_settings_file(const std::filesystem::path& file) {
    SettingsFileReading reading;
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(file, error);
    if (status.type() == std::filesystem::file_type::not_found) return reading;
    if (error) {
        reading.complaints.push_back(unreadable(file, "파일을 찾아볼 수 없습니다"));
        return reading;
    }
    // A folder, a pipe or a device would block or mean nothing.
    if (status.type() != std::filesystem::file_type::regular) {
        reading.complaints.push_back(unreadable(file, "보통 파일이 아닙니다"));
        return reading;
    }
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    if (!error && size > LARGEST_FILE) {
        reading.complaints.push_back(unreadable(file, "설정 파일이라기에는 너무 큽니다"));
        return reading;
    }
    errno = 0;
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        reading.complaints.push_back(unreadable(file, errno == EACCES || errno == EPERM
                                                          ? "읽을 권한이 없습니다"
                                                          : "파일을 열 수 없습니다"));
        return reading;
    }
    std::string text(std::istreambuf_iterator<char>(in), {});
    if (in.bad()) {
        reading.complaints.push_back(unreadable(file, "읽는 중에 문제가 생겼습니다"));
        return reading;
    }
    SettingsReading parsed = parse_carer_settings(text);
    reading.settings = parsed.settings;
    for (const std::string& warning : parsed.warnings) {
        reading.complaints.push_back(named(file) + " " + warning);
    }
    return reading;
}

std::optional<std::string> save_settings_file(const std::filesystem::path& file,
                                              const CarerSettings& settings) {
    std::error_code error;
    std::filesystem::create_directories(file.parent_path(), error);
    if (error == std::errc::permission_denied || error == std::errc::read_only_file_system) {
        return std::string(platform::write_failure_reason(platform::WriteFailure::NoPermission));
    }
    const platform::WriteFailure failure =
        platform::replace_file(file, format_carer_settings(settings));
    if (failure == platform::WriteFailure::None) return std::nullopt;
    return std::string(platform::write_failure_reason(failure));
}

}  // namespace family
