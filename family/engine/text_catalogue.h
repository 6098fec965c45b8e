// The text lookup a game supplies: interface texts by key, the title lines and the guide.
#pragma once

#include <string>
#include <string_view>

namespace family {

class TextCatalogue {
public:
    virtual ~TextCatalogue() = default;

    // The text shown for a key; a key the catalogue lacks comes back unchanged.
    virtual std::string get_text(std::string_view key) const = 0;
    // The language code handed to the session log.
    virtual std::string get_current_language() const = 0;
    virtual std::string get_title() const = 0;
    virtual std::string get_subtitle() const = 0;
    virtual std::string get_license_text() const = 0;
};

}  // namespace family
