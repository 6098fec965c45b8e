// The documents folder from xdg-user-dir and the browser through xdg-open, the desktop's own
// tools, so that the carer's chosen folder and browser are used.
#include <spawn.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "report/desktop_open.h"

extern char** environ;

namespace karubin::report {

namespace {

std::filesystem::path home_folder() {
    const char* home = std::getenv("HOME");
    return home && *home ? std::filesystem::path(home) : std::filesystem::current_path();
}

}  // namespace

std::filesystem::path documents_folder() {
    std::string folder;
    if (FILE* pipe = ::popen("xdg-user-dir DOCUMENTS 2>/dev/null", "r")) {
        char buffer[4096];
        while (std::fgets(buffer, sizeof buffer, pipe)) folder += buffer;
        ::pclose(pipe);
    }
    while (!folder.empty() && (folder.back() == '\n' || folder.back() == '\r')) folder.pop_back();
    std::error_code error;
    if (folder.empty() || !std::filesystem::path(folder).is_absolute()) return home_folder();
    // xdg-user-dir names the folder even before it exists.
    std::filesystem::create_directories(folder, error);
    return std::filesystem::is_directory(folder, error) ? std::filesystem::path(folder)
                                                        : home_folder();
}

bool open_in_browser(const std::filesystem::path& page) {
    std::string target = page.string();
    char program[] = "xdg-open";
    char* argv[] = {program, target.data(), nullptr};
    pid_t child = 0;
    if (::posix_spawnp(&child, program, nullptr, nullptr, argv, environ) != 0) return false;
    int status = 0;
    if (::waitpid(child, &status, 0) != child) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace karubin::report
