// The voices Windows offers to SAPI 5, as the Windows voice finds them; its tests list them too.
#pragma once

#include <string>
#include <vector>

namespace platform {

struct SapiVoiceToken {
    std::string id;         // the token's registry path, UTF-8
    std::string name;       // its "Name" attribute ("Microsoft Heami Desktop"), may be empty
    std::string languages;  // its "Language" attribute ("412"), may be empty
};

// SAPI's own voices, then those of the system's newer speech (Speech_OneCore), which SAPI can
// speak with too; a Korean voice added in Windows' settings often lies only there. Empty when
// COM or SAPI cannot be used.
std::vector<SapiVoiceToken> list_sapi_voices();

}  // namespace platform
