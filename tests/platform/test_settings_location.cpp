// Where the user's settings file lies for each state of the environment a desktop may have.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/install_layout.h"
#include "tests/support/scoped_variable.h"

namespace {

using test_support::ScopedVariable;

TEST(SettingsLocationTest, FollowsXdgConfigHomeThenHome) {
    const std::filesystem::path temp = std::filesystem::temp_directory_path();
    struct Case {
        const char* xdg;
        const char* home;
        const char* game;
        std::filesystem::path expected;
    };
    const Case cases[] = {
        {"/srv/config", "/home/kim", "karubin", "/srv/config/karubin/settings.ini"},
        {nullptr, "/home/kim", "karubin", "/home/kim/.config/karubin/settings.ini"},
        {"", "/home/kim", "karubin", "/home/kim/.config/karubin/settings.ini"},
        // A relative value is not to be used, as the XDG rules say.
        {"config", "/home/kim", "karubin", "/home/kim/.config/karubin/settings.ini"},
        {"/srv/config", "/home/kim", "colour_quiz", "/srv/config/colour_quiz/settings.ini"},
        {nullptr, nullptr, "karubin", temp / "karubin" / "settings.ini"},
        {nullptr, "", "karubin", temp / "karubin" / "settings.ini"},
    };
    for (const Case& c : cases) {
        const ScopedVariable xdg("XDG_CONFIG_HOME", c.xdg);
        const ScopedVariable home("HOME", c.home);
        EXPECT_EQ(platform::user_settings_file(c.game), c.expected)
            << (c.xdg ? c.xdg : "(unset)") << " " << (c.home ? c.home : "(unset)");
    }
}

}  // namespace
