// The state object's JSON text: the exact form the page receives.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "family/overlay/overlay_json.h"
#include "family/overlay/overlay_payload.h"

namespace {

using family::ContentBlock;
using family::OverlayPayload;

std::string json_quoted(std::string_view text) {
    std::string out;
    family::append_json_string(out, text);
    return out;
}

std::string double_text(double value) {
    std::string out;
    family::append_json_double(out, value);
    return out;
}

TEST(OverlayJson, ContentBlocksKeepTheirKeyOrderAndOptionalColours) {
    OverlayPayload payload;
    payload.hudVisible = true;
    payload.leftLines = {"a", "b"};
    ContentBlock prompt{10, 20, 300, 40, "x", 49, 800, "#30323e", 16, 10, 1.25, {}, {}};
    ContentBlock answer{1, 2, 3, 4, "y", 49, 700, "#30323e", 14, 8, 1.15, "#ffffff", "#000000"};
    payload.contentBlocks = {prompt, answer};
    const std::string text = family::encode_payload(payload);
    EXPECT_NE(text.find(R"("leftLines": ["a", "b"], "rightLines": [])"), std::string::npos);
    EXPECT_NE(text.find(R"("contentBlocks": [{"x": 10, "y": 20, "w": 300, "h": 40, "text": "x", )"
                        R"("fontSize": 49, "fontWeight": 800, "color": "#30323e", "paddingX": 16, )"
                        R"("paddingY": 10, "lineHeight": 1.25}, {"x": 1, "y": 2, "w": 3, "h": 4, )"
                        R"("text": "y", "fontSize": 49, "fontWeight": 700, "color": "#30323e", )"
                        R"("paddingX": 14, "paddingY": 8, "lineHeight": 1.15, )"
                        R"("bgColor": "#ffffff", "borderColor": "#000000"}], "toastText": "")"),
              std::string::npos)
        << text;
}

// The question who is playing comes last, only while it shows, so that every other state
// object stays as it was.
TEST(OverlayJson, TheChooserIsTheLastKeyAndOnlyWhileItShows) {
    OverlayPayload payload;
    payload.blockPointer = true;
    const std::string without = family::encode_payload(payload);
    EXPECT_EQ(without.find("chooser"), std::string::npos) << without;
    payload.chooser = family::ChooserPayload{
        "누가", "1/2", {{"김 \"영희\"", "choose:0"}}, {{"돌아가기", "chooser-back"}}, 1};
    const std::string text = family::encode_payload(payload);
    EXPECT_EQ(text.substr(0, without.size() - 1), without.substr(0, without.size() - 1));
    EXPECT_EQ(text.substr(without.size() - 1),
              R"(, "chooser": {"heading": "\ub204\uac00", "pageLine": "1/2", "names": [{"label": )"
              R"("\uae40 \"\uc601\ud76c\"", "action": "choose:0"}], "buttons": [{"label": )"
              R"("\ub3cc\uc544\uac00\uae30", "action": "chooser-back"}], "focus": 1}})");
}

TEST(OverlayJson, StringEscapes) {
    struct Case {
        std::string input;
        std::string expected;
    };
    const Case cases[] = {
        {"plain / text", R"("plain / text")"},
        {"say \"hi\" \\ back", R"("say \"hi\" \\ back")"},
        {"\b\f\n\r\t", R"("\b\f\n\r\t")"},
        {std::string("\x00\x01\x1f", 3), R"("\u0000\u0001\u001f")"},
        {"\x7f", R"("\u007f")"},
        {"\xc2\x80\xc3\xa9", R"("\u0080\u00e9")"},
        {"점수", R"("\uc810\uc218")"},
        {"\xef\xbb\xbf", R"("\ufeff")"},
        // Outside the Basic Multilingual Plane: a UTF-16 surrogate pair.
        {"😀", R"("\ud83d\ude00")"},
        {"\xf4\x8f\xbf\xbf", R"("\udbff\udfff")"},
        // Malformed UTF-8 becomes U+FFFD and the text after it still decodes.
        {"a\xff"
         "b",
         R"("a\ufffdb")"},
        {"\xe2\x82", R"("\ufffd")"},
        {"\xe2\x82z", R"("\ufffdz")"},
        {"\xc0\xaf", R"("\ufffd\ufffd")"},
        {"\xed\xa0\x80", R"("\ufffd\ufffd\ufffd")"},
        {"\xf5\x80", R"("\ufffd\ufffd")"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(json_quoted(c.input), c.expected) << c.expected;
    }
}

TEST(OverlayJson, OutputIsAlwaysAscii) {
    std::string all_bytes;
    for (int b = 0; b < 256; ++b) all_bytes.push_back(static_cast<char>(b));
    for (const char c : json_quoted(all_bytes + "한글😀")) {
        EXPECT_GE(static_cast<unsigned char>(c), 0x20);
        EXPECT_LT(static_cast<unsigned char>(c), 0x7f);
    }
}

TEST(OverlayJson, DoublesInShortestRoundTripForm) {
    struct Case {
        double value;
        const char* expected;
    };
    const Case cases[] = {
        {1.25, "1.25"},        {1.15, "1.15"},
        {0.1, "0.1"},          {1.0, "1.0"},
        {-2.5, "-2.5"},        {0.0, "0.0"},
        {100.0, "100.0"},      {1.0 / 3.0, "0.3333333333333333"},
        {0.0001, "0.0001"},    {0.00001, "1e-05"},
        {1e16, "1e+16"},       {123456789012345.6, "123456789012345.6"},
        {1.5e300, "1.5e+300"}, {5e-324, "5e-324"},
    };
    for (const Case& c : cases) {
        const std::string text = double_text(c.value);
        EXPECT_EQ(text, c.expected);
        EXPECT_EQ(std::strtod(text.c_str(), nullptr), c.value) << text;
    }
    EXPECT_EQ(double_text(std::numeric_limits<double>::quiet_NaN()), "null");
}

// The browser build's standard library has no std::to_chars for doubles and searches with
// printf instead; both must give the same digits.
TEST(OverlayJson, PrintfSearchAgreesWithToChars) {
    std::mt19937_64 random(58);
    std::vector<double> values = {1.25,        1.15,     0.1, 1e23, 5e-324, 1.7976931348623157e308,
                                  123456789.0, 2.0 / 3.0};
    std::uniform_real_distribution<double> unit(0.0, 10.0);
    for (int k = 0; k < 2000; ++k) {
        values.push_back(unit(random));
        std::uint64_t bits = random();
        double any;
        std::memcpy(&any, &bits, sizeof any);
        if (std::isfinite(any)) values.push_back(any);
    }
    for (const double value : values) {
        char a[40];
        char b[40];
        const std::string to_chars(a, family::shortest_scientific(value, a, sizeof a));
        const std::string by_printf(b, family::shortest_scientific_by_printf(value, b, sizeof b));
        ASSERT_EQ(to_chars, by_printf) << value;
    }
}

}  // namespace
