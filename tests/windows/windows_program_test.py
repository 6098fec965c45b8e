#!/usr/bin/python3
"""The Windows programs under Wine, in a real X window (Xvfb with openbox): the portable copy
unpacked into a Korean-named folder (banner, window size, keys, closing, its log beside it),
then the installer: silent install, the installed game's record in %LOCALAPPDATA%, the report,
and a silent uninstall that keeps the record.

usage: windows_program_test.py <build-windows dir>
"""
import getpass
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import unittest
import zipfile

BUILD_DIR = os.path.abspath(sys.argv.pop(1) if len(sys.argv) > 1 else "build-windows")
ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
WINE_RUN = os.path.join(ROOT, "scripts", "wine-run.sh")
WINEPREFIX = os.environ.get("KARUBIN_WINEPREFIX") or os.path.join(
    os.environ.get("XDG_CACHE_HOME") or os.path.expanduser("~/.cache"),
    "karubin-windows", "wineprefix")
LOG_NAME = "sorvel_58_proverb_meaning_sessions.csv"
ANSWER_LOG_NAME = "sorvel_58_proverb_meaning_answers.csv"
# Every wait is for something the game or Wine did; only a test that hangs waits this long (Wine
# on a loaded machine is slow to start a program).
HANG_SECONDS = 180
# 1280 x 1024 gives a window of 1220 x 900: the width from the display, unlike the 1440 x 900
# that a failed display query falls back to.
SCREEN, WINDOW = "1280x1024", "1220x900"
RULE = "=" * 60
BANNER = [RULE, "카루빈", "속담을 보고 그 속뜻을 골라 보세요.", RULE, "현재 플랫폼: Windows"]


def wait_until(condition, timeout, what):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        value = condition()
        if value:
            return value
        time.sleep(0.1)
    raise AssertionError("timed out waiting for " + what)


def windows_path(unix_path):
    return "Z:" + unix_path.replace("/", "\\")


class WineDesktop:
    """Xvfb, openbox and one Wine server kept alive for the whole run."""

    def __init__(self):
        read_fd, write_fd = os.pipe()
        self.xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_fd), "-screen", "0", SCREEN + "x24", "-nolisten",
             "tcp"], pass_fds=(write_fd,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_fd)
        with os.fdopen(read_fd) as pipe:
            self.display = ":" + pipe.readline().strip()
        self.env = dict(os.environ, DISPLAY=self.display, SDL_AUDIODRIVER="dummy",
                        KARUBIN_WINEPREFIX=WINEPREFIX)
        # Without a window manager Wine's windows cannot be closed from outside.
        self.openbox = subprocess.Popen(["openbox"], env=self.env, stdout=subprocess.DEVNULL,
                                        stderr=subprocess.DEVNULL)
        try:
            self.start_wine()
        except BaseException:
            self.close()
            raise

    def start_wine(self):
        wait_until(lambda: subprocess.run(["wmctrl", "-m"], env=self.env,
                                          capture_output=True).returncode == 0, HANG_SECONDS,
                   "openbox")
        # A persistent server (one may be running already); the warm-up's output goes nowhere,
        # so that Wine's background services never hold a test's pipes open. A missing prefix
        # is made first: making it waits for its server to end, which a persistent one never does.
        if not os.path.exists(os.path.join(WINEPREFIX, "system.reg")):
            subprocess.run([WINE_RUN, "cmd", "/c", "exit"], env=self.env,
                           stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL, check=True)
            subprocess.run(["/usr/lib/wine/wineserver", "-w"], env=self.wine_env())
        subprocess.run(["/usr/lib/wine/wineserver", "-p"], env=self.wine_env(),
                       stderr=subprocess.DEVNULL)
        subprocess.run([WINE_RUN, "cmd", "/c", "exit"], env=self.env, stdin=subprocess.DEVNULL,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)

    def wine_env(self):
        return dict(self.env, WINEPREFIX=WINEPREFIX)

    def close(self):
        subprocess.run(["/usr/lib/wine/wineserver", "-k"], env=self.wine_env(),
                       stderr=subprocess.DEVNULL)
        self.openbox.terminate()
        self.openbox.wait()
        self.xvfb.terminate()
        self.xvfb.wait()

    def xdotool(self, *args, timeout=HANG_SECONDS):
        return subprocess.run(["xdotool", *args], env=self.env, capture_output=True, text=True,
                              timeout=timeout)


class GameRun:
    """One run of karubin.exe with its window."""

    def __init__(self, desktop, exe):
        self.desktop = desktop
        self.program = subprocess.Popen([WINE_RUN, exe], env=desktop.env, cwd="/tmp",
                                        stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                                        stderr=subprocess.PIPE)
        found = desktop.xdotool("search", "--sync", "--onlyvisible", "--name", "^카루빈$")
        ids = found.stdout.split()
        if not ids:
            self.program.kill()
            raise AssertionError("no window captioned 카루빈 appeared")
        self.window = ids[0]
        desktop.xdotool("windowactivate", "--sync", self.window)

    def keys(self, *names):
        for name in names:
            self.desktop.xdotool("key", "--clearmodifiers", name)

    def geometry(self):
        out = self.desktop.xdotool("getwindowgeometry", self.window).stdout
        return out.split("Geometry:")[1].split()[0]

    def close_window(self):
        subprocess.run(["wmctrl", "-i", "-c", self.window], env=self.desktop.env, check=True)

    def finish(self, timeout=HANG_SECONDS):
        out, err = self.program.communicate(timeout=timeout)
        return self.program.returncode, out.decode("utf-8"), err.decode("utf-8")

    def kill(self):
        if self.program.poll() is None:
            self.program.kill()
            self.program.wait()


def answer_count(answer_log):
    """How many whole answer rows the answer log holds (0 while it does not exist)."""
    if not os.path.exists(answer_log):
        return 0
    with open(answer_log, "rb") as log:
        return max(log.read().count(b"\r\n") - 1, 0)


def read_rows(log_file):
    """The data rows, after checking the header and that the file ends with a whole row."""
    if not os.path.exists(log_file):
        return []
    with open(log_file, "rb") as log:
        text = log.read().decode("utf-8")
    assert text.endswith("\r\n"), "the file ends in the middle of a row"
    lines = text.split("\r\n")[:-1]
    assert lines[0].startswith("game,status,started_at,"), lines[0]
    return lines[1:]


class PortableCopyTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.desktop = WineDesktop()
        cls.parent = tempfile.mkdtemp(prefix="karubin-portable-")
        cls.folder = os.path.join(cls.parent, "카루빈 휴대용")
        with zipfile.ZipFile(os.path.join(BUILD_DIR, "karubin-windows.zip")) as archive:
            archive.extractall(cls.folder)
        cls.exe = windows_path(os.path.join(cls.folder, "Karubin", "karubin.exe"))
        cls.log = os.path.join(cls.folder, "Karubin", "session_logs", LOG_NAME)
        cls.answer_log = os.path.join(os.path.dirname(cls.log), ANSWER_LOG_NAME)

    @classmethod
    def tearDownClass(cls):
        cls.desktop.close()
        shutil.rmtree(cls.parent, ignore_errors=True)

    def remove_logs(self):
        for log in (self.log, self.answer_log):
            if os.path.exists(log):
                os.remove(log)

    def setUp(self):
        self.remove_logs()
        self.run_ = GameRun(self.desktop, self.exe)

    def tearDown(self):
        self.run_.kill()

    def assert_one_stopped_row(self):
        rows = read_rows(self.log)
        self.assertEqual(len(rows), 1, rows)
        self.assertEqual(rows[0].split(",")[:2], ["sorvel_58_proverb_meaning", "stopped"])

    def test_banner_window_size_and_closing_on_the_menu(self):
        self.assertEqual(self.run_.geometry(), WINDOW)
        self.run_.close_window()
        code, out, _ = self.run_.finish()
        self.assertEqual(code, 0)
        self.assertEqual(out.replace("\r", "").splitlines(), BANNER)
        self.assertFalse(os.path.exists(self.log), "closing on the menu writes no row")

    def test_space_starts_escape_leaves_with_one_stopped_row(self):
        self.run_.keys("space", "Return", "Escape")
        wait_until(lambda: read_rows(self.log), HANG_SECONDS, "the stopped row")
        self.run_.close_window()
        code, _, _ = self.run_.finish()
        self.assertEqual(code, 0)
        self.assert_one_stopped_row()
        fields = read_rows(self.log)[0].split(",")
        self.assertEqual(int(fields[7]) + int(fields[8]), 1, "the one answer is counted")

    def end_session(self):
        """What Windows sends the window at logoff: WM_QUERYENDSESSION, then WM_ENDSESSION."""
        sender = windows_path(os.path.join(BUILD_DIR, "tests", "windows", "end_session.exe"))
        subprocess.run([WINE_RUN, sender], env=self.desktop.env, stdin=subprocess.DEVNULL,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True,
                       timeout=HANG_SECONDS)

    def test_ways_of_ending_during_a_game_leave_one_stopped_row(self):
        ways = {
            "close button": self.run_.close_window,
            "Alt+F4": lambda: self.run_.keys("alt+F4"),
            "Ctrl+C": lambda: self.run_.program.send_signal(signal.SIGINT),
            "logoff": self.end_session,
        }
        for way, end in ways.items():
            with self.subTest(way=way):
                if self.run_.program.poll() is not None:
                    self.remove_logs()
                    self.run_ = GameRun(self.desktop, self.exe)
                # A game with one answer: its row in the answer log shows that the game took
                # both keys, however slowly Wine runs it.
                self.run_.keys("space", "Return")
                wait_until(lambda: answer_count(self.answer_log) == 1, HANG_SECONDS,
                           "the answer's row")
                end()
                code, _, _ = self.run_.finish()
                self.assertEqual(code, 0)
                self.assert_one_stopped_row()

    def test_report_launcher_writes_into_documents_and_says_it_cannot_open(self):
        """The Start-menu entry's launcher: karubin-report.exe --open reads the portable copy's
        log beside it and writes the page into the Documents known folder, here redirected to a
        Korean-named folder as Windows allows (a path that only arrives whole when it is handled
        as Unicode throughout). Wine here has no browser, so opening fails: the launcher must say
        so and end with the program's own exit code rather than close as if all went well."""
        self.run_.close_window()
        self.run_.finish()
        copy = os.path.join(self.folder, "Karubin")
        os.makedirs(os.path.dirname(self.log), exist_ok=True)
        shutil.copy(os.path.join(ROOT, "tests", "report", "data", "sample_sessions.csv"), self.log)
        documents = os.path.join(self.parent, "내 문서")
        os.makedirs(documents)
        self.redirect_documents(windows_path(documents))
        env = {k: v for k, v in self.desktop.env.items() if k != "DISPLAY"}
        launcher = subprocess.run(
            [WINE_RUN, "cmd", "/c", windows_path(os.path.join(copy, "karubin-report.cmd"))],
            env=env, stdin=subprocess.DEVNULL, capture_output=True, timeout=HANG_SECONDS)
        out = launcher.stdout.decode("utf-8", "replace").replace("\r", "")
        err = launcher.stderr.decode("utf-8", "replace").replace("\r", "")
        page = os.path.join(documents, LOG_NAME.replace(".csv", "_report.html"))
        self.assertEqual(launcher.returncode, 4, out + err)
        lines = out.splitlines()
        self.assertEqual(lines[0], windows_path(page), out)
        # What follows the page's path is the prompt to press a key (in Wine's language): the
        # window waits for the reader.
        self.assertEqual(len(lines), 2, out)
        self.assertTrue(lines[1].strip(), out)
        self.assertIn("보고서를 브라우저로 열지 못했습니다. 위의 파일을 직접 열어 주세요.", err)
        with open(page, encoding="utf-8") as html:
            text = html.read()
        self.assertIn("<html", text)
        self.assertIn(LOG_NAME, text)
        self.assertEqual(os.listdir(documents), [os.path.basename(page)])
        self.assertFalse([name for name in os.listdir(copy) if name.endswith(".html")])

    def redirect_documents(self, folder):
        """Points the user's Documents known folder at `folder` until the test ends, as a
        redirected Documents folder (a network share, OneDrive) is set."""
        key = r"HKCU\Software\Microsoft\Windows\CurrentVersion\Explorer\User Shell Folders"
        query = subprocess.run([WINE_RUN, "reg", "query", key, "/v", "Personal"],
                               env=self.desktop.env, stdin=subprocess.DEVNULL,
                               capture_output=True, timeout=HANG_SECONDS)
        old = [line.split(None, 2) for line in query.stdout.decode("utf-8", "replace").splitlines()
               if line.strip().startswith("Personal")]

        def reg(*args):
            subprocess.run([WINE_RUN, "reg", *args, "/f"], env=self.desktop.env,
                           stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, check=True,
                           timeout=HANG_SECONDS)

        if old:
            self.addCleanup(reg, "add", key, "/v", "Personal", "/t", old[0][1], "/d", old[0][2])
        else:
            self.addCleanup(reg, "delete", key, "/v", "Personal")
        reg("add", key, "/v", "Personal", "/t", "REG_EXPAND_SZ", "/d", folder)


class InstallerTest(unittest.TestCase):
    def test_silent_install_play_report_and_uninstall_keep_the_record(self):
        desktop = WineDesktop()
        self.addCleanup(desktop.close)
        profile = os.path.join(WINEPREFIX, "drive_c", "users", getpass.getuser())
        install_dir = os.path.join(profile, "AppData", "Local", "Programs", "Karubin")
        record_dir = os.path.join(profile, "AppData", "Local", "Karubin")
        menu = os.path.join(profile, "AppData", "Roaming", "Microsoft", "Windows", "Start Menu",
                            "Programs")
        for folder in (install_dir, record_dir):
            shutil.rmtree(folder, ignore_errors=True)

        subprocess.run([WINE_RUN, windows_path(os.path.join(BUILD_DIR, "karubin-setup.exe")), "/S"],
                       env=desktop.env, check=True, timeout=HANG_SECONDS, stdout=subprocess.DEVNULL)
        for name in ("karubin.exe", "karubin-report.exe", "uninstall.exe", "installed.txt"):
            self.assertTrue(os.path.isfile(os.path.join(install_dir, name)), name)
        self.assertTrue(os.path.isfile(os.path.join(menu, "카루빈.lnk")))
        self.assertTrue(any("보고서" in name for name in os.listdir(menu)), os.listdir(menu))

        exe = "C:\\users\\{}\\AppData\\Local\\Programs\\Karubin\\karubin.exe".format(
            getpass.getuser())
        game = GameRun(desktop, exe)
        self.addCleanup(game.kill)
        game.keys("space", "Escape")
        log = os.path.join(record_dir, "session_logs", LOG_NAME)
        wait_until(lambda: read_rows(log), HANG_SECONDS, "the stopped row in %LOCALAPPDATA%")
        game.close_window()
        self.assertEqual(game.finish()[0], 0)
        self.assertEqual([row.split(",")[1] for row in read_rows(log)], ["stopped"])
        self.assertFalse(os.path.exists(os.path.join(install_dir, "session_logs")))

        # The installed report reads the player's log by default.
        page = os.path.join(record_dir, "report.html")
        report = subprocess.run([WINE_RUN, exe.replace("karubin.exe", "karubin-report.exe"), "-o",
                                 windows_path(page)], env=desktop.env, capture_output=True,
                                timeout=HANG_SECONDS)
        self.assertEqual(report.returncode, 0, report.stderr.decode("utf-8", "replace"))
        with open(page, encoding="utf-8") as html:
            self.assertIn("<html", html.read())

        subprocess.run([WINE_RUN, exe.replace("karubin.exe", "uninstall.exe"), "/S"],
                       env=desktop.env, check=True, timeout=HANG_SECONDS)
        # The uninstaller runs on from a copy of itself in %TEMP%.
        wait_until(lambda: not os.path.exists(install_dir), HANG_SECONDS,
                   "the program folder to go")
        self.assertFalse(os.path.exists(os.path.join(menu, "카루빈.lnk")))
        self.assertEqual([row.split(",")[1] for row in read_rows(log)], ["stopped"])


if __name__ == "__main__":
    unittest.main(verbosity=2)
