// Reading and changing the settings file. A settings file is a few hundred bytes; anything much
// larger is not one, and reading it whole would only hold up the start.
#include "family/settings/settings_file.h"

#include <system_error>

#include "platform/atomic_file.h"
#include "platform/record_file.h"
#include "platform/utf8_path.h"

namespace family {

namespace {

constexpr std::size_t LARGEST_FILE = 64 * 1024;

constexpr std::string_view NOT_A_FILE = "보통 파일이 아닙니다";
constexpr std::string_view TOO_LARGE = "설정 파일이라기에는 너무 큽니다";

std::string named(const std::filesystem::path& file) {
    return "설정 파일(" + platform::utf8_of(file) + ")";
}

std::string unreadable(const std::filesystem::path& file, std::string_view reason) {
    return named(file) + "을 읽지 못해 기본 설정으로 시작합니다: " + std::string(reason) + ".";
}

// Why a file there could not be read, for the screen and standard error.
std::string reason_not_read(const platform::RecordText& text) {
    switch (text.outcome) {
        case platform::RecordRead::NotAFile:
            return std::string(NOT_A_FILE);
        case platform::RecordRead::TooLarge:
            return std::string(TOO_LARGE);
        case platform::RecordRead::Unreadable:
            return "읽을 수 없습니다 (" + text.reason + ")";
        case platform::RecordRead::Read:
        case platform::RecordRead::Absent:
            break;
    }
    return {};
}

}  // namespace

SettingsFileReading read_settings_file(const std::filesystem::path& file) {
    SettingsFileReading reading;
    const platform::RecordText text = platform::read_record_file(file, LARGEST_FILE);
    if (text.outcome == platform::RecordRead::Absent) return reading;
    reading.found = true;
    if (text.outcome != platform::RecordRead::Read) {
        reading.complaints.push_back(unreadable(file, reason_not_read(text)));
        return reading;
    }
    SettingsReading parsed = parse_carer_settings(text.bytes);
    reading.settings = parsed.settings;
    for (const std::string& warning : parsed.warnings) {
        reading.complaints.push_back(named(file) + " " + warning);
    }
    return reading;
}

SettingsFileSave save_settings_file(const std::filesystem::path& file, const CarerSettings& before,
                                    const CarerSettings& after) {
    SettingsFileSave save{std::nullopt, after};
    std::error_code error;
    std::filesystem::create_directories(file.parent_path(), error);
    if (error == std::errc::permission_denied || error == std::errc::read_only_file_system) {
        save.failure = platform::write_failure_reason(platform::WriteFailure::NoPermission);
        return save;
    }
    const platform::WriteFailure failure = platform::update_record_file(
        file, LARGEST_FILE, [&](const platform::RecordText& now) -> std::optional<std::string> {
            if (now.outcome == platform::RecordRead::Absent) return format_carer_settings(after);
            if (now.outcome != platform::RecordRead::Read) {
                // What cannot be read cannot be changed without losing it.
                save.failure = reason_not_read(now);
                return std::nullopt;
            }
            const std::string changed = change_carer_settings(now.bytes, before, after);
            save.settings = parse_carer_settings(changed).settings;
            if (changed == now.bytes) return std::nullopt;
            return changed;
        });
    if (failure != platform::WriteFailure::None) {
        save.failure = platform::write_failure_reason(failure);
    }
    return save;
}

}  // namespace family
