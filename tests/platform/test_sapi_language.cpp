// Which SAPI voice tokens speak Korean, by their "Language" attribute.
#include <gtest/gtest.h>

#include "platform/speech/sapi_language.h"

TEST(SapiLanguageTest, KoreanIsFoundInAnyLanguageList) {
    struct Case {
        const char* attribute;
        bool korean;
    };
    const Case cases[] = {
        {"412", true},                          // Microsoft Heami
        {"409;412", true},                      // a voice that speaks two languages
        {" 409 ; 0412 ", true},                 // spaces and a leading zero
        {"0x412", true},        {"812", true},  // Korean with another sublanguage (Johab)
        {"409", false},                         // English (United States)
        {"411", false},                         // Japanese
        {"4120", false},                        // not 0x412 with a digit lost
        {"12x", false},         {"", false},   {";;", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(platform::lists_korean(c.attribute), c.korean) << '"' << c.attribute << '"';
    }
}
