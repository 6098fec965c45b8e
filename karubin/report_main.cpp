// karubin-report: writes the caregiver's one-page progress report from this game's session log.
#include <algorithm>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "family/logging/session_log_format.h"
#include "karubin/game_identity.h"
#include "karubin/report_texts.h"
#include "karubin/resource_dir.h"
#include "platform/command_line.h"
#include "platform/install_layout.h"
#include "report/desktop_open.h"
#include "report/local_clock.h"
#include "report/report_command.h"

int main(int argc, char** argv) {
    std::vector<std::string> args = platform::utf8_arguments(argc, argv);
    karubin::report::CommandEnvironment env;
    env.identity = karubin::report_identity();
    env.now = karubin::report::local_now();
    try {
        env.working_dir = std::filesystem::current_path();
        env.default_log_file =
            karubin::session_log_dir() / family::session_log_file_name(env.identity.game_key);
        const bool opening = std::find(args.begin(), args.end(), "--open") != args.end();
        if (opening) env.documents_dir = karubin::report::documents_folder();
        env.open_page = karubin::report::open_in_browser;
        env.kept_files = {platform::user_settings_file(karubin::APP_FOLDER)};
        return karubin::report::run_report_command(args, env, std::cout, std::cerr);
    } catch (const std::exception& error) {
        std::cerr << env.identity.program << ": 보고서를 만들지 못했습니다: " << error.what()
                  << "\n";
        return karubin::report::REPORT_BAD_INPUT;
    }
}
