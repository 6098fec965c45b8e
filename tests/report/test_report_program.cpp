// The karubin-report program itself, run as a caregiver would: exit codes, Korean messages on
// stderr, the page's path on stdout, never a crash on bad input, and an old page kept whole
// when the new one cannot be written.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/file_text.h"
#include "tests/support/log_rows.h"

namespace {

namespace fs = std::filesystem;
using test_support::read_file;
using test_support::write_file;

using test_support::HEADER;
const std::string GOOD =
    "sorvel_58_proverb_meaning,completed,2025-05-01T10:00:00,2025-05-01T10:20:30,1229,ko,0,87,13,"
    "0,0,87\r\n";

std::string quoted(const std::string& arg) {
    std::string out = "'";
    for (char c : arg) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

struct ProgramRun {
    int exit_code = -1;
    std::string out;
    std::string err;
};

class ReportProgram : public testing::Test {
protected:
    void SetUp() override {
        m_dir = fs::temp_directory_path() /
                ("karubin_report_program_" + std::to_string(::getpid()) + "_" +
                 testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
    }
    void TearDown() override { fs::remove_all(m_dir); }

    // `shell_setup` runs in the same shell first (a resource limit, a trap).
    ProgramRun run_report(const std::vector<std::string>& args,
                          const std::string& shell_setup = "") {
        std::string command =
            "cd " + quoted(m_dir.string()) + " && " + shell_setup + quoted(KARUBIN_REPORT_BINARY);
        for (const std::string& arg : args) command += " " + quoted(arg);
        command += " >stdout.txt 2>stderr.txt";
        int status = std::system(command.c_str());
        ProgramRun result;
        result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        result.out = read_file(m_dir / "stdout.txt");
        result.err = read_file(m_dir / "stderr.txt");
        return result;
    }

    fs::path m_dir;
};

TEST_F(ReportProgram, RefusesBadInputWithAKoreanMessageAndACode) {
    struct Case {
        const char* name;
        std::optional<std::string> csv;  // written as log.csv; nothing means no file
        std::vector<std::string> args;
        int exit_code;
        const char* message;
        bool usage = false;  // the arguments were wrong: the usage follows the message
    };
    const std::string torn = "sorvel_58_proverb_meaning,completed,2025-05-01T10:00";
    std::vector<Case> cases = {
        {"missing file", std::nullopt, {"log.csv"}, 1, "기록 파일이 없습니다: "},
        {"a folder without the game's log", std::nullopt, {"."}, 1, "기록 파일이 없습니다"},
        {"a device", std::nullopt, {"/dev/zero"}, 1, "보통 파일이 아닙니다: /dev/zero"},
        {"empty file", "", {"log.csv"}, 1, "기록 파일이 비어 있습니다"},
        {"header only", HEADER, {"log.csv"}, 1, "머리글 줄만 있고 세션 기록이 없습니다"},
        {"only unreadable rows",
         HEADER + torn + "\r\n" + torn,
         {"log.csv"},
         1,
         "읽을 수 있는 세션 기록이 없습니다. 읽지 못한 행 2개 (파일의 첫 줄이 1행):\n  칸이 "
         "모자람: 2, 3행"},
        {"not a session log",
         "name,age\r\nkim,80\r\n",
         {"log.csv"},
         1,
         "세션 기록 파일이 아닌 것 같습니다. 머리글 줄이 없고"},
        // Never read in a guessed order of columns.
        {"a header the report does not know",
         "Game,Status,Started_At,Ended_At,Duration_Seconds,Language,Levels_Cleared,"
         "Correct_Actions,Wrong_Actions,Hints_Used,Restarts,Score\r\n" +
             GOOD,
         {"log.csv"},
         1,
         "세션 기록 파일이 아닌 것 같습니다. 머리글 줄에 없는 칸: game status started_at"},
        {"a header without the columns read",
         "game,started_at,score\r\n" + GOOD,
         {"log.csv"},
         1,
         "세션 기록 파일이 아닌 것 같습니다. 머리글 줄에 없는 칸: status ended_at duration_seconds "
         "correct_actions wrong_actions"},
        {"a game the file lacks",
         HEADER + GOOD,
         {"-g", "nope", "log.csv"},
         1,
         "이 파일에는 'nope' 게임의 기록이 없습니다."},
        {"unknown option",
         HEADER + GOOD,
         {"--colour", "log.csv"},
         2,
         "모르는 옵션입니다: --colour",
         true},
        {"option without its value",
         HEADER + GOOD,
         {"log.csv", "-o"},
         2,
         "-o 뒤에 값이 필요합니다.",
         true},
        {"page over the log",
         HEADER + GOOD,
         {"log.csv", "-o", "./log.csv"},
         2,
         "보고서를 기록 파일 위에 쓸 수는 없습니다"},
        {"page in a missing folder",
         HEADER + GOOD,
         {"log.csv", "-o", "no/such/folder/r.html"},
         3,
         "보고서를 쓸 수 없습니다 (그런 폴더가 없습니다)"},
        // Renaming a page over a device would replace the device itself.
        {"page over a device",
         HEADER + GOOD,
         {"log.csv", "-o", "/dev/null"},
         3,
         "보고서를 쓸 수 없습니다 (보통 파일이 아닙니다): /dev/null"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(m_dir / "log.csv");
        if (c.csv) write_file(m_dir / "log.csv", *c.csv);
        ProgramRun result = run_report(c.args);
        EXPECT_EQ(result.exit_code, c.exit_code);
        EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.err.find("사용법: karubin-report") != std::string::npos, c.usage);
        if (c.csv) {
            EXPECT_EQ(read_file(m_dir / "log.csv"), *c.csv);  // the log is never touched
        }
        EXPECT_FALSE(fs::exists(m_dir / "log_report.html"));
    }
}

TEST_F(ReportProgram, WritesThePageInTheCurrentFolderAndPrintsItsPath) {
    write_file(m_dir / "log.csv",
               HEADER + GOOD + GOOD + "sorvel_58_proverb_meaning,completed,2025");
    ProgramRun result = run_report({"log.csv"});
    EXPECT_EQ(result.exit_code, 0) << result.err;
    fs::path page = fs::canonical(m_dir) / "log_report.html";
    EXPECT_EQ(result.out, page.string() + "\n");
    std::string html = read_file(page);
    EXPECT_EQ(html.rfind("<!DOCTYPE html>\n<html lang=\"ko\">", 0), 0u);
    EXPECT_NE(html.find("칸이 모자람: 4행"), std::string::npos);
    EXPECT_NE(html.find("기록 파일: log.csv"), std::string::npos);
    // Rows left out are said on stderr too, while the page is still written.
    EXPECT_NE(result.err.find("읽지 못한 행 1개"), std::string::npos) << result.err;
}

TEST_F(ReportProgram, WritesWhereAskedAndReportsAnotherGameByName) {
    fs::create_directories(m_dir / "out");
    write_file(m_dir / "words.csv",
               HEADER +
                   "sorvel_12_word_recall,stopped,2025-05-01T10:00:00,2025-05-01T10:01:00,60,ko,0,"
                   "2,2,0,0,2\r\n" +
                   GOOD);
    ProgramRun result =
        run_report({"--game", "sorvel_12_word_recall", "--output", "out/r.html", "words.csv"});
    EXPECT_EQ(result.exit_code, 0) << result.err;
    EXPECT_EQ(result.out, (fs::canonical(m_dir) / "out" / "r.html").string() + "\n");
    std::string html = read_file(m_dir / "out" / "r.html");
    EXPECT_NE(html.find("sorvel_12_word_recall 게임 기록"), std::string::npos);
    EXPECT_NE(html.find("다른 게임의 기록 1행"), std::string::npos);
    EXPECT_NE(result.err.find("다른 게임의 기록 1행은 넣지 않았습니다"), std::string::npos);
}

// A stray quote spoils its own line only, and rows no game could write are named with their
// line numbers instead of being counted.
TEST_F(ReportProgram, NamesStrayQuotesAndImpossibleRowsByTheirLine) {
    const std::string g = "sorvel_58_proverb_meaning,completed,";
    write_file(m_dir / "log.csv",
               HEADER + GOOD + g +
                   "\"2025-05-01T10:00:00,2025-05-01T10:20:30,1229,ko,0,87,13,0,0,87\r\n" + GOOD +
                   g + "2999-01-01T10:00:00,2999-01-01T10:20:30,1230,ko,0,87,13,0,0,87\r\n" + g +
                   "2025-05-02T10:00:00,2025-05-02T10:20:30,999999999,ko,0,87,13,0,0,87\r\n" + g +
                   "2025-05-03T10:20:30,2025-05-03T10:00:00,1230,ko,0,87,13,0,0,87\r\n" + GOOD);
    ProgramRun result = run_report({"log.csv"});
    EXPECT_EQ(result.exit_code, 0) << result.err;
    for (const char* listed :
         {"읽지 못한 행 4개", "따옴표가 짝이 맞지 않음: 3행",
          "걸린 시간이 시작·끝 시각과 맞지 않음: 6행", "시작 시각이 보고서를 만든 때보다 늦음: 5행",
          "끝난 시각이 시작한 시각보다 앞섬: 7행"}) {
        EXPECT_NE(result.err.find(listed), std::string::npos) << listed << "\n" << result.err;
    }
    const std::string html = read_file(m_dir / "log_report.html");
    EXPECT_NE(html.find(">3회<"), std::string::npos);  // rows 2, 4 and 8
    EXPECT_NE(html.find("답 300개 중 261개 맞힘"), std::string::npos);
    EXPECT_NE(html.find("따옴표가 짝이 맞지 않음: 3행"), std::string::npos);
}

// Sessions the game writes are read however fast they were played ("다음" pressed at once after
// each answer) or however the clock moved while they were played (set back a minute).
TEST_F(ReportProgram, ReadsFastSessionsAndClocksSetBack) {
    const std::string g = "sorvel_58_proverb_meaning,completed,";
    write_file(m_dir / "log.csv",
               HEADER + g + "2025-05-01T10:00:00,2025-05-01T10:01:10,70,ko,0,90,10,0,0,90\r\n" + g +
                   "2025-05-02T10:00:00,2025-05-02T09:59:10,-50,ko,0,20,0,0,0,20\r\n");
    ProgramRun result = run_report({"log.csv"});
    EXPECT_EQ(result.exit_code, 0) << result.err;
    EXPECT_EQ(result.err, "");
    const std::string html = read_file(m_dir / "log_report.html");
    EXPECT_NE(html.find("답 120개 중 110개 맞힘"), std::string::npos);
    EXPECT_EQ(html.find("읽지 못한 행"), std::string::npos);
}

// An answer log that is there but cannot be read is named as the answer log, on stderr and on
// the page, with the reason; the session log's figures stay and the page is written.
TEST_F(ReportProgram, NamesAnAnswerLogItCannotRead) {
    const fs::path answers = m_dir / "sorvel_58_proverb_meaning_answers.csv";
    const std::string header =
        "game,player,session_started_at,answered_at,level,question,kind,item,chosen,chosen_kind,"
        "correct,response_ms\r\n";
    const std::string row =
        "sorvel_58_proverb_meaning,,2025-05-01T10:00:00,2025-05-01T10:00:09,1,1,meaning,무소식이 "
        "희소식,2,correct,1,4000\r\n";
    // Run as somebody else than root, who may read anything.
    const std::string not_root =
        ::geteuid() == 0 ? "setpriv --reuid=65534 --regid=65534 --clear-groups " : "";
    struct Case {
        const char* name;
        std::function<void()> make;
        std::string as;  // the shell's words before the program
        const char* reason;
    };
    const std::vector<Case> cases = {
        {"a header lacking a column",
         [&] { write_file(answers, "game,player,session_started_at,answered_at\r\n" + row); }, "",
         "머리글 줄에 없는 칸: level question kind item chosen chosen_kind correct response_ms"},
        {"no right to read it",
         [&] {
             write_file(answers, header + row);
             fs::permissions(answers, fs::perms::none);
         },
         not_root, "읽을 권한이 없습니다"},
        {"an error while reading", [&] { fs::create_symlink("/proc/self/mem", answers); }, "",
         "읽는 중에 문제가 생겼습니다"},
        {"a folder in its place", [&] { fs::create_directory(answers); }, "",
         "보통 파일이 아닙니다"},
    };
    write_file(m_dir / "log.csv", HEADER + GOOD);
    fs::create_directories(m_dir / "out");
    fs::permissions(m_dir / "out", fs::perms::all);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(answers);
        fs::remove_all(m_dir / "out" / "r.html");
        c.make();
        ProgramRun result = run_report({"log.csv", "-o", "out/r.html"}, c.as);
        EXPECT_EQ(result.exit_code, 0) << result.err;
        EXPECT_NE(result.err.find(std::string("답 기록 파일을 읽지 못해 답 하나하나의 모습은 넣지 "
                                              "않았습니다 (") +
                                  c.reason + "): " + answers.string() + "\n"),
                  std::string::npos)
            << result.err;
        EXPECT_EQ(result.err.find("log.csv"), std::string::npos) << result.err;
        const std::string html = read_file(m_dir / "out" / "r.html");
        EXPECT_NE(html.find(std::string("답 기록 파일을 읽지 못했습니다 (") + c.reason +
                            "): sorvel_58_proverb_meaning_answers.csv"),
                  std::string::npos);
        EXPECT_NE(html.find("답 100개 중 87개 맞힘"), std::string::npos);
        EXPECT_EQ(html.find("앞으로 하는 게임부터"), std::string::npos);
    }
}

// Several logs of which one has a header the report does not know: the others make the page, and
// that one is named with the reason on stderr and on the page.
TEST_F(ReportProgram, NamesAMergedLogWhoseHeaderItDoesNotKnow) {
    fs::create_directories(m_dir / "one");
    fs::create_directories(m_dir / "two");
    write_file(m_dir / "one" / "sorvel_58_proverb_meaning_sessions.csv", HEADER + GOOD);
    write_file(m_dir / "two" / "sorvel_58_proverb_meaning_sessions.csv",
               "Game,Status,Started_At\r\n" + GOOD);
    ProgramRun result = run_report({"one", "two", "-o", "r.html"});
    EXPECT_EQ(result.exit_code, 0) << result.err;
    const std::string named = (m_dir / "two" / "sorvel_58_proverb_meaning_sessions.csv").string();
    EXPECT_NE(result.err.find("세션 기록 파일이 아닌 것 같아 넣지 않았습니다 (머리글 줄에 없는 칸: "
                              "game status started_at"),
              std::string::npos)
        << result.err;
    EXPECT_NE(result.err.find(named), std::string::npos) << result.err;
    const std::string html = read_file(m_dir / "r.html");
    EXPECT_NE(html.find("세션 기록 파일을 읽지 않았습니다 (머리글 줄에 없는 칸: game status"),
              std::string::npos);
    EXPECT_NE(html.find(named), std::string::npos);
}

// The page is written beside the old one and renamed over it: when the disk is full the old
// page stays byte for byte and no unfinished file is left in the folder.
TEST_F(ReportProgram, AFailedWriteLeavesTheOldPageAsItWas) {
    write_file(m_dir / "log.csv", HEADER + GOOD + GOOD);
    const std::string old_page = "<!DOCTYPE html>\n<p>last week's report</p>\n";
    auto files_in = [](const fs::path& dir) {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir)) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    };

    // A file size limit far below the page: each write beyond it fails as on a full disk.
    fs::create_directories(m_dir / "limited");
    write_file(m_dir / "limited" / "r.html", old_page);
    ProgramRun limited =
        run_report({"log.csv", "-o", "limited/r.html"}, "trap '' XFSZ; ulimit -f 4; ");
    EXPECT_EQ(limited.exit_code, 3);
    EXPECT_NE(limited.err.find("보고서를 쓸 수 없습니다 (디스크에 남은 공간이 모자랍니다): "),
              std::string::npos)
        << limited.err;
    EXPECT_EQ(limited.out, "");
    EXPECT_EQ(read_file(m_dir / "limited" / "r.html"), old_page);
    EXPECT_EQ(files_in(m_dir / "limited"), std::vector<std::string>{"r.html"});

    // A really full disk: a small tmpfs, which needs root to mount.
    const fs::path disk = m_dir / "disk";
    fs::create_directories(disk);
    if (::geteuid() != 0 || ::mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=16k") != 0) {
        std::cout << "full disk not tried: mounting a tmpfs needs root\n";
        return;
    }
    write_file(disk / "r.html", old_page);
    write_file(disk / "filler", std::string(16 * 1024, 'x'));  // fills what is left
    ProgramRun full = run_report({"log.csv", "-o", "disk/r.html"});
    const std::string kept = read_file(disk / "r.html");
    const std::vector<std::string> names = files_in(disk);
    ::umount(disk.c_str());
    EXPECT_EQ(full.exit_code, 3);
    EXPECT_NE(full.err.find("디스크에 남은 공간이 모자랍니다"), std::string::npos) << full.err;
    EXPECT_EQ(kept, old_page);
    EXPECT_EQ(names, (std::vector<std::string>{"filler", "r.html"}));
}

// A page that can be written replaces the old one whole.
TEST_F(ReportProgram, ReplacesAnOldPage) {
    write_file(m_dir / "log.csv", HEADER + GOOD);
    write_file(m_dir / "r.html", std::string(200 * 1024, 'x'));
    ProgramRun result = run_report({"log.csv", "-o", "r.html"});
    EXPECT_EQ(result.exit_code, 0) << result.err;
    const std::string html = read_file(m_dir / "r.html");
    EXPECT_EQ(html.rfind("<!DOCTYPE html>", 0), 0u);
    EXPECT_EQ(html.substr(html.size() - 8), "</html>\n");
}

TEST_F(ReportProgram, HelpNamesTheGamesOwnLog) {
    ProgramRun result = run_report({"--help"});
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_NE(result.out.find("사용법: karubin-report"), std::string::npos);
    EXPECT_NE(result.out.find("sorvel_58_proverb_meaning_sessions.csv"), std::string::npos);
    EXPECT_EQ(result.err, "");
}

}  // namespace

namespace {

// Stand-ins for the desktop's tools, first on PATH: the documents folder they name, and the file
// they were asked to open.
void fake_desktop_tools(const fs::path& dir, const std::string& open_exit_code) {
    fs::create_directories(dir / "bin");
    write_file(dir / "bin" / "xdg-user-dir", "#!/bin/sh\n[ \"$1\" = DOCUMENTS ] && echo " +
                                                 quoted((dir / "문서").string()) + "\n");
    write_file(dir / "bin" / "xdg-open", "#!/bin/sh\nprintf %s \"$1\" > " +
                                             quoted((dir / "opened.txt").string()) + "\nexit " +
                                             open_exit_code + "\n");
    fs::permissions(dir / "bin" / "xdg-user-dir", fs::perms::owner_all);
    fs::permissions(dir / "bin" / "xdg-open", fs::perms::owner_all);
}

}  // namespace

// What the menu's "카루빈 기록 보기" runs: the page goes into the documents folder (made when it
// is missing) and the browser is handed that page; a browser that cannot start is said, and its
// own exit code keeps a launcher's window open to show why.
TEST_F(ReportProgram, OpenWritesIntoTheDocumentsFolderAndOpensThePage) {
    write_file(m_dir / "log.csv", HEADER + GOOD);
    for (const std::string code : {"0", "3"}) {
        fake_desktop_tools(m_dir, code);
        ProgramRun run = run_report({"--open", "log.csv"},
                                    "PATH=" + quoted((m_dir / "bin").string()) + ":$PATH ");
        const fs::path page = m_dir / "문서" / "log_report.html";
        EXPECT_EQ(run.exit_code, code == "0" ? 0 : 4) << run.err;
        EXPECT_EQ(run.out, page.string() + "\n");
        EXPECT_TRUE(fs::is_regular_file(page));
        EXPECT_EQ(read_file(m_dir / "opened.txt"), page.string());
        EXPECT_EQ(run.err.find("브라우저로 열지 못했습니다") != std::string::npos, code != "0")
            << run.err;
    }
}
