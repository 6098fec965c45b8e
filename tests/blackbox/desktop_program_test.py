#!/usr/bin/python3
"""The real desktop program in a real X window (Xvfb): banner, signals, window close, resizing.

The program is installed into a temporary prefix so that it keeps its session log in a
temporary per-user data folder (XDG_DATA_HOME), never in the checkout's own log.
usage: desktop_program_test.py <build dir>
"""
import os
import signal
import subprocess
import sys
import tempfile
import time
import unittest

from Xlib import X, XK, display, error, protocol
from Xlib.ext import xtest

BUILD_DIR = sys.argv.pop(1) if len(sys.argv) > 1 else "build"
LOG_NAME = "sorvel_58_proverb_meaning_sessions.csv"


def start_xvfb():
    read_fd, write_fd = os.pipe()
    server = subprocess.Popen(
        ["Xvfb", "-displayfd", str(write_fd), "-screen", "0", "1920x1080x24", "-nolisten", "tcp"],
        pass_fds=(write_fd,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_fd)
    with os.fdopen(read_fd) as pipe:
        number = pipe.readline().strip()
    return server, ":" + number


class DesktopProgramTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.server, cls.display_name = start_xvfb()
        cls.prefix = tempfile.mkdtemp(prefix="karubin-install-")
        subprocess.run(["cmake", "--install", BUILD_DIR, "--component", "game",
                        "--prefix", cls.prefix],
                       check=True, stdout=subprocess.DEVNULL)
        cls.x = display.Display(cls.display_name)

    @classmethod
    def tearDownClass(cls):
        cls.x.close()
        cls.server.terminate()
        cls.server.wait()
        subprocess.run(["rm", "-rf", cls.prefix], check=False)

    def setUp(self):
        self.data_home = tempfile.mkdtemp(prefix="karubin-data-")
        # Under AddressSanitizer the X11 and D-Bus client libraries leave a few allocations at
        # exit that are theirs, not the game's; leak checking of the game's own code is done by
        # the unit tests. Every other sanitizer check stays on.
        asan = os.environ.get("ASAN_OPTIONS", "")
        env = dict(os.environ, DISPLAY=self.display_name, XDG_DATA_HOME=self.data_home,
                   SDL_VIDEODRIVER="x11", SDL_AUDIODRIVER="dummy",
                   ASAN_OPTIONS=(asan + ":" if asan else "") + "detect_leaks=0")
        self.program = subprocess.Popen([os.path.join(self.prefix, "games", "karubin")], env=env,
                                        cwd="/", stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        self.window = self.wait_for_window()

    def tearDown(self):
        if self.program.poll() is None:
            self.program.kill()
            self.program.wait()
        subprocess.run(["rm", "-rf", self.data_home], check=False)

    def wait_for_window(self):
        deadline = time.monotonic() + 20
        while time.monotonic() < deadline:
            self.assertIsNone(self.program.poll(), "the program ended before opening its window")
            found = self.find_window(self.x.screen().root)
            if found is not None:
                time.sleep(0.5)
                return found
            time.sleep(0.1)
        self.fail("no window captioned 카루빈 appeared")

    def find_window(self, node):
        name_atom = self.x.intern_atom("_NET_WM_NAME")
        try:
            children = node.query_tree().children
        except error.BadWindow:  # a window of an earlier run going away meanwhile
            return None
        for child in children:
            try:
                prop = child.get_full_property(name_atom, 0)
            except error.BadWindow:
                continue
            if prop is not None and bytes(prop.value).decode("utf-8", "replace") == "카루빈":
                return child
            found = self.find_window(child)
            if found is not None:
                return found
        return None

    def press(self, keysym_name, times=1):
        self.window.set_input_focus(X.RevertToParent, X.CurrentTime)
        self.x.sync()
        code = self.x.keysym_to_keycode(XK.string_to_keysym(keysym_name))
        for _ in range(times):
            xtest.fake_input(self.x, X.KeyPress, code)
            xtest.fake_input(self.x, X.KeyRelease, code)
            self.x.sync()
            time.sleep(0.05)

    def close_window(self):
        protocols = self.x.intern_atom("WM_PROTOCOLS")
        delete = self.x.intern_atom("WM_DELETE_WINDOW")
        event = protocol.event.ClientMessage(window=self.window, client_type=protocols,
                                             data=(32, [delete, X.CurrentTime, 0, 0, 0]))
        self.window.send_event(event)
        self.x.sync()

    def finish(self, timeout=40):
        out, err = self.program.communicate(timeout=timeout)
        return self.program.returncode, out.decode("utf-8"), err.decode("utf-8")

    def rows(self):
        path = os.path.join(self.data_home, "karubin", "session_logs", LOG_NAME)
        if not os.path.exists(path):
            return []
        with open(path, "rb") as log:
            text = log.read().decode("utf-8")
        self.assertTrue(text.endswith("\r\n"), "the file ends in the middle of a row")
        return text.split("\r\n")[:-1]

    def start_game_and_answer_once(self):
        self.press("space")
        time.sleep(0.8)
        self.press("Return")
        time.sleep(0.8)  # the answer is handled before the signal arrives

    def assert_one_stopped_row(self):
        rows = self.rows()
        self.assertEqual(len(rows), 2, rows)
        self.assertTrue(rows[0].startswith("game,status,started_at"))
        fields = rows[1].split(",")
        self.assertEqual(fields[:2], ["sorvel_58_proverb_meaning", "stopped"])
        self.assertEqual(int(fields[7]) + int(fields[8]), 1)

    def test_banner_and_close_on_the_menu_writes_no_row(self):
        self.close_window()
        code, out, _ = self.finish()
        self.assertEqual(code, 0)
        rule = "=" * 60
        self.assertEqual(out.splitlines(), [rule, "카루빈", "속담을 보고 그 속뜻을 골라 보세요.",
                                            rule, "현재 플랫폼: Linux"])
        self.assertEqual(self.rows(), [])

    def test_sigterm_during_a_game_leaves_one_stopped_row(self):
        self.start_game_and_answer_once()
        self.program.send_signal(signal.SIGTERM)
        code, _, _ = self.finish()
        self.assertEqual(code, 0)
        self.assert_one_stopped_row()

    def test_sigint_during_a_game_leaves_one_stopped_row(self):
        self.start_game_and_answer_once()
        self.program.send_signal(signal.SIGINT)
        code, _, _ = self.finish()
        self.assertEqual(code, 0)
        self.assert_one_stopped_row()

    def test_closing_on_the_level_complete_screen_leaves_one_stopped_row(self):
        self.press("space")
        for _ in range(5):
            time.sleep(0.3)
            self.press("Return")
            time.sleep(3.0)  # the 72-frame feedback, with room for a slow (sanitizer) build
        self.close_window()
        code, _, _ = self.finish()
        self.assertEqual(code, 0)
        rows = self.rows()
        self.assertEqual(len(rows), 2, rows)
        fields = rows[1].split(",")
        self.assertEqual(fields[1], "stopped")
        self.assertEqual(int(fields[7]) + int(fields[8]), 5)

    def test_resizing_to_tiny_and_huge_sizes_changes_nothing(self):
        self.press("space")
        for width, height in [(1, 1), (50, 30), (4000, 3000), (1440, 900), (3, 2000)]:
            self.window.configure(width=width, height=height)
            self.x.sync()
            time.sleep(0.3)
            self.assertIsNone(self.program.poll(), f"the program ended at {width}x{height}")
        self.press("Down")
        self.press("Return")
        time.sleep(0.3)
        self.close_window()
        code, _, _ = self.finish()
        self.assertEqual(code, 0)
        self.assert_one_stopped_row()


if __name__ == "__main__":
    unittest.main(verbosity=2)
