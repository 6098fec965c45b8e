// Fuzzes the page's state object encoder with arbitrary bytes in every text field and arbitrary
// numbers: the text is printable ASCII on one line, nlohmann::json reads it back key for key in
// the same order, every string comes back as its bytes with each malformed UTF-8 sequence
// replaced by one U+FFFD per maximal subpart, and every number comes back exactly.
#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "family/overlay/overlay_json.h"
#include "family/overlay/overlay_payload.h"

namespace {

using Json = nlohmann::ordered_json;

[[noreturn]] void fail(const std::string& what) {
    std::fprintf(stderr, "%s\n", what.c_str());
    std::abort();
}

// The reference for "valid UTF-8", written independently of the encoder: a sequence is well
// formed when it is the shortest encoding of a Unicode scalar value.
std::string encode_utf8(std::uint32_t cp) {
    std::string out;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
    return out;
}

// Sequence length announced by a lead byte's high bits; 0 for a byte that cannot lead.
std::size_t announced_length(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead & 0xE0) == 0xC0) return 2;
    if ((lead & 0xF0) == 0xE0) return 3;
    if ((lead & 0xF8) == 0xF0) return 4;
    return 0;
}

bool well_formed(std::string_view seq) {
    const auto lead = static_cast<unsigned char>(seq[0]);
    if (announced_length(lead) != seq.size()) return false;
    std::uint32_t cp = seq.size() == 1 ? lead : lead & (0x7F >> seq.size());
    for (std::size_t k = 1; k < seq.size(); ++k) {
        const auto byte = static_cast<unsigned char>(seq[k]);
        if ((byte & 0xC0) != 0x80) return false;
        cp = (cp << 6) | (byte & 0x3F);
    }
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    return encode_utf8(cp) == seq;
}

// Whether some well-formed sequence starts with the lead byte: one try per second byte.
bool can_lead(unsigned char lead) {
    const std::size_t length = announced_length(lead);
    if (length <= 1) return length == 1;
    for (int second = 0x80; second <= 0xBF; ++second) {
        std::string candidate{static_cast<char>(lead), static_cast<char>(second)};
        candidate.resize(length, static_cast<char>(0x80));
        if (well_formed(candidate)) return true;
    }
    return false;
}

// Whether some well-formed sequence starts with `prefix`. Only the lead and second byte carry
// constraints beyond "is a continuation byte", so completing with 0x80 bytes is exhaustive.
bool valid_prefix(std::string_view prefix) {
    static const std::vector<bool> LEADS = [] {
        std::vector<bool> leads(256);
        for (int byte = 0; byte < 256; ++byte)
            leads[byte] = can_lead(static_cast<unsigned char>(byte));
        return leads;
    }();
    const auto lead = static_cast<unsigned char>(prefix[0]);
    const std::size_t length = announced_length(lead);
    if (!LEADS[lead] || prefix.size() > length) return false;
    if (prefix.size() == 1) return true;
    std::string trial(prefix);
    trial.resize(length, static_cast<char>(0x80));
    return well_formed(trial);
}

// The text a reader should get back: the input with each maximal subpart of an ill-formed
// sequence replaced by U+FFFD.
std::string expected_text(std::string_view bytes) {
    std::string out;
    std::size_t i = 0;
    while (i < bytes.size()) {
        std::size_t longest = 0;
        for (std::size_t k = 1; k <= 4 && i + k <= bytes.size(); ++k) {
            if (!valid_prefix(bytes.substr(i, k))) break;
            longest = k;
        }
        if (longest > 0 && well_formed(bytes.substr(i, longest))) {
            out.append(bytes.substr(i, longest));
        } else {
            out += "\xEF\xBF\xBD";
        }
        i += longest > 0 ? longest : 1;
    }
    return out;
}

void check_string(const Json& value, const std::string& input, const char* key) {
    if (!value.is_string()) fail(std::string(key) + " is not a string");
    if (value.get_ref<const std::string&>() != expected_text(input)) {
        fail(std::string(key) + " does not read back as its text");
    }
}

void check_strings(const Json& value, const std::vector<std::string>& input, const char* key) {
    if (!value.is_array() || value.size() != input.size()) fail(std::string(key) + " length");
    for (std::size_t k = 0; k < input.size(); ++k) check_string(value[k], input[k], key);
}

void check_double(const Json& value, double input, const char* key) {
    if (!std::isfinite(input)) {
        if (!value.is_null()) fail(std::string(key) + ": a non-finite number is not null");
        return;
    }
    if (!value.is_number_float() || value.get<double>() != input ||
        std::signbit(value.get<double>()) != std::signbit(input)) {
        fail(std::string(key) + " does not read back as the same double");
    }
}

void check_int(const Json& value, int input, const char* key) {
    if (!value.is_number_integer() || value.get<long long>() != input) {
        fail(std::string(key) + " does not read back as the same integer");
    }
}

double consume_double(FuzzedDataProvider& input) {
    double value = 0.0;
    unsigned char bytes[sizeof value] = {};
    input.ConsumeData(bytes, sizeof bytes);
    std::memcpy(&value, bytes, sizeof value);
    return value;
}

std::vector<std::string> consume_lines(FuzzedDataProvider& input) {
    std::vector<std::string> lines(input.ConsumeIntegralInRange<std::size_t>(0, 3));
    for (std::string& line : lines) line = input.ConsumeRandomLengthString(48);
    return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    family::OverlayPayload p;
    p.menuVisible = input.ConsumeBool();
    p.hudVisible = input.ConsumeBool();
    p.modalVisible = input.ConsumeBool();
    p.blockPointer = input.ConsumeBool();
    p.leftLines = consume_lines(input);
    p.rightLines = consume_lines(input);
    p.centerLine = input.ConsumeRandomLengthString(48);
    p.contentBlocks.resize(input.ConsumeIntegralInRange<std::size_t>(0, 2));
    for (family::ContentBlock& b : p.contentBlocks) {
        b.x = input.ConsumeIntegral<int>();
        b.y = input.ConsumeIntegral<int>();
        b.w = input.ConsumeIntegral<int>();
        b.h = input.ConsumeIntegral<int>();
        b.text = input.ConsumeRandomLengthString(64);
        b.fontSize = input.ConsumeIntegral<int>();
        b.fontWeight = input.ConsumeIntegral<int>();
        b.color = input.ConsumeRandomLengthString(16);
        b.paddingX = input.ConsumeIntegral<int>();
        b.paddingY = input.ConsumeIntegral<int>();
        b.lineHeight = consume_double(input);
        if (input.ConsumeBool()) b.bgColor = input.ConsumeRandomLengthString(16);
        if (input.ConsumeBool()) b.borderColor = input.ConsumeRandomLengthString(16);
    }
    p.toastText = input.ConsumeRandomLengthString(48);
    p.modal.modalKicker = input.ConsumeRandomLengthString(48);
    p.modal.modalTitle = input.ConsumeRandomLengthString(48);
    p.modal.modalBody = input.ConsumeRandomLengthString(96);
    p.modal.modalLines = consume_lines(input);
    p.modal.primaryAction = input.ConsumeRandomLengthString(16);
    p.modal.primaryLabel = input.ConsumeRandomLengthString(16);
    p.modal.secondaryAction = input.ConsumeRandomLengthString(16);
    p.modal.secondaryLabel = input.ConsumeRandomLengthString(16);

    const std::string text = family::encode_payload(p);
    for (const char c : text) {
        if (c < 0x20 || c > 0x7E) fail("a byte outside printable ASCII in the JSON text");
    }
    Json root;
    try {
        root = Json::parse(text);
    } catch (const std::exception& error) {
        fail(std::string("not JSON: ") + error.what() + "\n" + text);
    }

    const char* const KEYS[] = {"menuVisible",   "hudVisible",    "modalVisible", "blockPointer",
                                "leftLines",     "rightLines",    "centerLine",   "contentBlocks",
                                "toastText",     "modalKicker",   "modalTitle",   "modalBody",
                                "modalLines",    "primaryAction", "primaryLabel", "secondaryAction",
                                "secondaryLabel"};
    if (!root.is_object() || root.size() != std::size(KEYS)) fail("not the state object's keys");
    std::size_t position = 0;
    for (auto item = root.begin(); item != root.end(); ++item, ++position) {
        if (item.key() != KEYS[position]) fail("key out of order: " + item.key());
    }
    if (root.at("menuVisible") != p.menuVisible || root.at("hudVisible") != p.hudVisible ||
        root.at("modalVisible") != p.modalVisible || root.at("blockPointer") != p.blockPointer) {
        fail("a flag does not read back");
    }
    check_strings(root.at("leftLines"), p.leftLines, "leftLines");
    check_strings(root.at("rightLines"), p.rightLines, "rightLines");
    check_string(root.at("centerLine"), p.centerLine, "centerLine");
    check_string(root.at("toastText"), p.toastText, "toastText");
    check_string(root.at("modalKicker"), p.modal.modalKicker, "modalKicker");
    check_string(root.at("modalTitle"), p.modal.modalTitle, "modalTitle");
    check_string(root.at("modalBody"), p.modal.modalBody, "modalBody");
    check_strings(root.at("modalLines"), p.modal.modalLines, "modalLines");
    check_string(root.at("primaryAction"), p.modal.primaryAction, "primaryAction");
    check_string(root.at("primaryLabel"), p.modal.primaryLabel, "primaryLabel");
    check_string(root.at("secondaryAction"), p.modal.secondaryAction, "secondaryAction");
    check_string(root.at("secondaryLabel"), p.modal.secondaryLabel, "secondaryLabel");

    const Json& blocks = root.at("contentBlocks");
    if (!blocks.is_array() || blocks.size() != p.contentBlocks.size()) fail("contentBlocks");
    for (std::size_t k = 0; k < p.contentBlocks.size(); ++k) {
        const family::ContentBlock& b = p.contentBlocks[k];
        const Json& block = blocks[k];
        if (block.size() != 11u + (b.bgColor ? 1 : 0) + (b.borderColor ? 1 : 0)) {
            fail("a content block has other keys");
        }
        check_int(block.at("x"), b.x, "x");
        check_int(block.at("y"), b.y, "y");
        check_int(block.at("w"), b.w, "w");
        check_int(block.at("h"), b.h, "h");
        check_string(block.at("text"), b.text, "text");
        check_int(block.at("fontSize"), b.fontSize, "fontSize");
        check_int(block.at("fontWeight"), b.fontWeight, "fontWeight");
        check_string(block.at("color"), b.color, "color");
        check_int(block.at("paddingX"), b.paddingX, "paddingX");
        check_int(block.at("paddingY"), b.paddingY, "paddingY");
        check_double(block.at("lineHeight"), b.lineHeight, "lineHeight");
        if (b.bgColor) check_string(block.at("bgColor"), *b.bgColor, "bgColor");
        if (b.borderColor) check_string(block.at("borderColor"), *b.borderColor, "borderColor");
    }

    // A number alone: the page tells floats from integers by a "." or an exponent.
    std::string number;
    family::append_json_double(
        number, p.contentBlocks.empty() ? consume_double(input) : p.contentBlocks[0].lineHeight);
    if (number != "null" && number.find_first_of(".e") == std::string::npos) {
        fail("a double written without \".\" or exponent: " + number);
    }
    return 0;
}
