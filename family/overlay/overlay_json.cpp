// JSON text of the overlay's state object; see overlay_json.h for the exact form.
#include "family/overlay/overlay_json.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace family {

namespace {

constexpr char HEX_DIGITS[] = "0123456789abcdef";
constexpr char32_t REPLACEMENT_CHARACTER = 0xFFFD;

void append_u_escape(std::string& out, unsigned unit) {
    const char escape[6] = {'\\',
                            'u',
                            HEX_DIGITS[(unit >> 12) & 0xF],
                            HEX_DIGITS[(unit >> 8) & 0xF],
                            HEX_DIGITS[(unit >> 4) & 0xF],
                            HEX_DIGITS[unit & 0xF]};
    out.append(escape, sizeof escape);
}

void append_code_point(std::string& out, char32_t cp) {
    if (cp > 0xFFFF) {
        const char32_t v = cp - 0x10000;
        append_u_escape(out, 0xD800 + (v >> 10));
        append_u_escape(out, 0xDC00 + (v & 0x3FF));
    } else {
        append_u_escape(out, cp);
    }
}

// Decodes one UTF-8 sequence starting at text[i] (not ASCII) and advances i past it. A broken
// sequence becomes U+FFFD and consumes its longest valid-looking prefix, so the next character
// still decodes; this is the substitution Unicode recommends for malformed input.
char32_t decode_multibyte(std::string_view text, std::size_t& i) {
    const auto lead = static_cast<unsigned char>(text[i++]);
    int continuation_count;
    char32_t cp;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        continuation_count = 1;
        cp = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        continuation_count = 2;
        cp = lead & 0x0F;
        if (lead == 0xE0) low = 0xA0;   // no overlong forms
        if (lead == 0xED) high = 0x9F;  // no UTF-16 surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        continuation_count = 3;
        cp = lead & 0x07;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;  // nothing above U+10FFFF
    } else {
        return REPLACEMENT_CHARACTER;
    }
    for (int k = 0; k < continuation_count; ++k) {
        if (i >= text.size()) return REPLACEMENT_CHARACTER;
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte < low || byte > high) return REPLACEMENT_CHARACTER;
        cp = (cp << 6) | (byte & 0x3F);
        ++i;
        low = 0x80;
        high = 0xBF;
    }
    return cp;
}

void append_int(std::string& out, long long value) {
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr);
}

void append_bool(std::string& out, bool value) {
    out.append(value ? "true" : "false");
}

void append_string_array(std::string& out, const std::vector<std::string>& items) {
    out.push_back('[');
    for (std::size_t k = 0; k < items.size(); ++k) {
        if (k > 0) out.append(", ");
        append_json_string(out, items[k]);
    }
    out.push_back(']');
}

void append_key(std::string& out, std::string_view key, bool first = false) {
    if (!first) out.append(", ");
    out.push_back('"');
    out.append(key);
    out.append("\": ");
}

void append_content_block(std::string& out, const ContentBlock& block) {
    out.push_back('{');
    append_key(out, "x", true);
    append_int(out, block.x);
    append_key(out, "y");
    append_int(out, block.y);
    append_key(out, "w");
    append_int(out, block.w);
    append_key(out, "h");
    append_int(out, block.h);
    append_key(out, "text");
    append_json_string(out, block.text);
    append_key(out, "fontSize");
    append_int(out, block.fontSize);
    append_key(out, "fontWeight");
    append_int(out, block.fontWeight);
    append_key(out, "color");
    append_json_string(out, block.color);
    append_key(out, "paddingX");
    append_int(out, block.paddingX);
    append_key(out, "paddingY");
    append_int(out, block.paddingY);
    append_key(out, "lineHeight");
    append_json_double(out, block.lineHeight);
    if (block.bgColor) {
        append_key(out, "bgColor");
        append_json_string(out, *block.bgColor);
    }
    if (block.borderColor) {
        append_key(out, "borderColor");
        append_json_string(out, *block.borderColor);
    }
    out.push_back('}');
}

}  // namespace

std::size_t shortest_scientific_by_printf(double value, char* buffer, std::size_t size) {
    // The first precision whose text reads back as the same double; 17 digits always do.
    int length = 0;
    for (int precision = 0; precision <= 16; ++precision) {
        length = std::snprintf(buffer, size, "%.*e", precision, value);
        if (std::strtod(buffer, nullptr) == value) break;
    }
    return static_cast<std::size_t>(length);
}

std::size_t shortest_scientific(double value, char* buffer, std::size_t size) {
#if defined(__cpp_lib_to_chars)
    const auto result = std::to_chars(buffer, buffer + size, value, std::chars_format::scientific);
    return static_cast<std::size_t>(result.ptr - buffer);
#else
    return shortest_scientific_by_printf(value, buffer, size);
#endif
}

void append_json_string(std::string& out, std::string_view utf8) {
    out.push_back('"');
    std::size_t i = 0;
    while (i < utf8.size()) {
        const auto byte = static_cast<unsigned char>(utf8[i]);
        if (byte >= 0x80) {
            append_code_point(out, decode_multibyte(utf8, i));
            continue;
        }
        ++i;
        switch (byte) {
            case '"':
                out.append("\\\"");
                break;
            case '\\':
                out.append("\\\\");
                break;
            case '\b':
                out.append("\\b");
                break;
            case '\f':
                out.append("\\f");
                break;
            case '\n':
                out.append("\\n");
                break;
            case '\r':
                out.append("\\r");
                break;
            case '\t':
                out.append("\\t");
                break;
            default:
                if (byte < 0x20 || byte == 0x7F) {
                    append_u_escape(out, byte);
                } else {
                    out.push_back(static_cast<char>(byte));
                }
        }
    }
    out.push_back('"');
}

void append_json_double(std::string& out, double value) {
    if (!std::isfinite(value)) {
        out.append("null");
        return;
    }
    // The shortest round-trip digits, then laid out the way Python's repr lays them out.
    char sci[40];
    std::string_view text(sci, shortest_scientific(value, sci, sizeof sci));
    const bool negative = text.front() == '-';
    if (negative) text.remove_prefix(1);
    const std::size_t e_pos = text.find('e');
    const int exponent = std::atoi(std::string(text.substr(e_pos + 1)).c_str());
    std::string digits;
    for (const char c : text.substr(0, e_pos)) {
        if (c != '.') digits.push_back(c);
    }
    if (negative) out.push_back('-');
    if (exponent < -4 || exponent >= 16) {
        out.push_back(digits[0]);
        if (digits.size() > 1) {
            out.push_back('.');
            out.append(digits, 1);
        }
        out.push_back('e');
        out.push_back(exponent < 0 ? '-' : '+');
        const int magnitude = std::abs(exponent);
        if (magnitude < 10) out.push_back('0');
        append_int(out, magnitude);
    } else if (exponent < 0) {
        out.append("0.");
        out.append(static_cast<std::size_t>(-exponent - 1), '0');
        out.append(digits);
    } else {
        const auto integer_digits = static_cast<std::size_t>(exponent) + 1;
        if (digits.size() <= integer_digits) {
            out.append(digits);
            out.append(integer_digits - digits.size(), '0');
            out.append(".0");
        } else {
            out.append(digits, 0, integer_digits);
            out.push_back('.');
            out.append(digits, integer_digits);
        }
    }
}

namespace {

void append_page_buttons(std::string& out, const std::vector<PageButton>& buttons) {
    out.push_back('[');
    for (std::size_t k = 0; k < buttons.size(); ++k) {
        if (k > 0) out.append(", ");
        out.push_back('{');
        append_key(out, "label", true);
        append_json_string(out, buttons[k].label);
        append_key(out, "action");
        append_json_string(out, buttons[k].action);
        out.push_back('}');
    }
    out.push_back(']');
}

void append_chooser(std::string& out, const ChooserPayload& chooser) {
    append_key(out, "chooser");
    out.push_back('{');
    append_key(out, "heading", true);
    append_json_string(out, chooser.heading);
    append_key(out, "pageLine");
    append_json_string(out, chooser.pageLine);
    append_key(out, "names");
    append_page_buttons(out, chooser.names);
    append_key(out, "buttons");
    append_page_buttons(out, chooser.buttons);
    append_key(out, "focus");
    append_int(out, chooser.focus);
    out.push_back('}');
}

}  // namespace

std::string encode_payload(const OverlayPayload& p) {
    std::string out;
    out.reserve(1024 + 512 * p.contentBlocks.size());
    out.push_back('{');
    append_key(out, "menuVisible", true);
    append_bool(out, p.menuVisible);
    append_key(out, "hudVisible");
    append_bool(out, p.hudVisible);
    append_key(out, "modalVisible");
    append_bool(out, p.modalVisible);
    append_key(out, "blockPointer");
    append_bool(out, p.blockPointer);
    append_key(out, "leftLines");
    append_string_array(out, p.leftLines);
    append_key(out, "rightLines");
    append_string_array(out, p.rightLines);
    append_key(out, "centerLine");
    append_json_string(out, p.centerLine);
    append_key(out, "contentBlocks");
    out.push_back('[');
    for (std::size_t k = 0; k < p.contentBlocks.size(); ++k) {
        if (k > 0) out.append(", ");
        append_content_block(out, p.contentBlocks[k]);
    }
    out.push_back(']');
    append_key(out, "toastText");
    append_json_string(out, p.toastText);
    append_key(out, "modalKicker");
    append_json_string(out, p.modal.modalKicker);
    append_key(out, "modalTitle");
    append_json_string(out, p.modal.modalTitle);
    append_key(out, "modalBody");
    append_json_string(out, p.modal.modalBody);
    append_key(out, "modalLines");
    append_string_array(out, p.modal.modalLines);
    append_key(out, "primaryAction");
    append_json_string(out, p.modal.primaryAction);
    append_key(out, "primaryLabel");
    append_json_string(out, p.modal.primaryLabel);
    append_key(out, "secondaryAction");
    append_json_string(out, p.modal.secondaryAction);
    append_key(out, "secondaryLabel");
    append_json_string(out, p.modal.secondaryLabel);
    if (p.toastBox) {
        append_key(out, "toastBox");
        out.push_back('{');
        append_key(out, "x", true);
        append_int(out, p.toastBox->x);
        append_key(out, "y");
        append_int(out, p.toastBox->y);
        append_key(out, "w");
        append_int(out, p.toastBox->w);
        append_key(out, "h");
        append_int(out, p.toastBox->h);
        out.push_back('}');
    }
    if (!p.nextAction.empty()) {
        append_key(out, "nextAction");
        append_json_string(out, p.nextAction);
    }
    if (p.resumeLabel) {
        append_key(out, "resumeLabel");
        append_json_string(out, *p.resumeLabel);
    }
    if (p.stopLabel) {
        append_key(out, "stopLabel");
        append_json_string(out, *p.stopLabel);
    }
    if (p.clearColours) {
        append_key(out, "clearColours");
        append_bool(out, true);
    }
    if (p.listenLabel) {
        append_key(out, "listenLabel");
        append_json_string(out, *p.listenLabel);
    }
    if (p.topBarFocus) {
        append_key(out, "topBarFocus");
        append_json_string(out, *p.topBarFocus);
    }
    if (p.chooser) append_chooser(out, *p.chooser);
    out.push_back('}');
    return out;
}

}  // namespace family
