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

from game_window import BANNER, GameWindowTestCase

BUILD_DIR = sys.argv.pop(1) if len(sys.argv) > 1 else "build"


class DesktopProgramTest(GameWindowTestCase):
    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.prefix = tempfile.mkdtemp(prefix="karubin-install-")
        subprocess.run(["cmake", "--install", BUILD_DIR, "--component", "game",
                        "--prefix", cls.prefix],
                       check=True, stdout=subprocess.DEVNULL)

    @classmethod
    def tearDownClass(cls):
        super().tearDownClass()
        subprocess.run(["rm", "-rf", cls.prefix], check=False)

    def setUp(self):
        super().setUp()
        self.launch(os.path.join(self.prefix, "games", "karubin"))
        self.wait_for_steady_image()  # the menu is up and takes keys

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
        self.assertEqual(out.splitlines(), BANNER)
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
