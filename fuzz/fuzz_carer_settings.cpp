// Fuzzes the carer's settings reader: any file text gives settings without a crash, every
// warning is one line free of control characters, and what the settings write reads back as
// the same settings without a warning.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "family/settings/carer_settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const family::SettingsReading reading = family::parse_carer_settings(text);
    for (const std::string& warning : reading.warnings) {
        for (char c : warning) {
            const auto byte = static_cast<unsigned char>(c);
            if (byte < 0x20 || byte == 0x7F) std::abort();
        }
    }
    const family::SettingsReading again =
        family::parse_carer_settings(family::format_carer_settings(reading.settings));
    if (!(again.settings == reading.settings) || !again.warnings.empty()) std::abort();
    return 0;
}
