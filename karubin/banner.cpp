// The start-up banner: title, subtitle and platform between two rules, in UTF-8.
#include "karubin/banner.h"

#include <string>

#include "karubin/language.h"
#include "platform/platform_info.h"

namespace karubin {

void print_banner(std::ostream& out) {
    const std::string rule(60, '=');
    out << rule << '\n'
        << GAME_TITLE << '\n'
        << GAME_SUBTITLE << '\n'
        << rule << '\n'
        << "현재 플랫폼: " << platform::get_platform() << '\n';
    out.flush();
}

}  // namespace karubin
