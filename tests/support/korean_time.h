// Local time fixed to Korean time (UTC+9) for as long as the object lives, so that a writer that
// uses UTC instead of local time shows up in a test.
#pragma once

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace test_support {

class KoreanTime {
public:
    KoreanTime() {
        if (const char* tz = std::getenv("TZ")) m_saved = tz;
        set("KST-9");
    }
    ~KoreanTime() {
        if (m_saved) {
            set(m_saved->c_str());
        } else {
            unset();
        }
    }
    KoreanTime(const KoreanTime&) = delete;
    KoreanTime& operator=(const KoreanTime&) = delete;

private:
    static void set(const char* value) {
#ifdef _WIN32
        _putenv_s("TZ", value);
        _tzset();
#else
        setenv("TZ", value, 1);
        tzset();
#endif
    }
    static void unset() {
#ifdef _WIN32
        _putenv_s("TZ", "");  // an empty value removes the variable there
        _tzset();
#else
        unsetenv("TZ");
        tzset();
#endif
    }

    std::optional<std::string> m_saved;
};

}  // namespace test_support
