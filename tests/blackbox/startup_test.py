#!/usr/bin/python3
"""The real desktop program's start (Xvfb): it never waits on a record that is not a file, and it
says when its records would go where the system empties by itself.

usage: startup_test.py <build dir>
"""
import os
import subprocess
import sys
import unittest

from game_window import BANNER, GameWindowTestCase, install_game

BUILD_DIR = sys.argv.pop(1) if len(sys.argv) > 1 else "build"
GAME = "sorvel_58_proverb_meaning"


class StartupTest(GameWindowTestCase):
    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.prefix = install_game(BUILD_DIR)

    @classmethod
    def tearDownClass(cls):
        super().tearDownClass()
        subprocess.run(["rm", "-rf", cls.prefix], check=False)

    def game(self):
        return os.path.join(self.prefix, "games", "karubin")

    def play_one_answer(self):
        """From the menu: a game, one answer and its message, then Escape back to the menu."""
        self.press("space")
        self.wait_for_message_end(self.answer())
        self.press("Escape")

    def test_an_answer_log_that_is_a_fifo_never_holds_up_the_start(self):
        """With `resume` on the game reads its answer log's end at start; a FIFO there would
        wait for a writer for ever. The window opens, the game plays, and one line says why
        no level can be offered."""
        config = os.path.join(self.data_home, "config")
        os.makedirs(os.path.join(config, "karubin"))
        with open(os.path.join(config, "karubin", "settings.ini"), "w", encoding="utf-8") as file:
            file.write("resume = on\n")
        logs = os.path.join(self.data_home, "karubin", "session_logs")
        os.makedirs(logs)
        answers = os.path.join(logs, GAME + "_answers.csv")
        os.mkfifo(answers)

        self.launch(self.game(), {"XDG_CONFIG_HOME": config})
        self.play_one_answer()
        self.close_window()
        code, out, err = self.finish()
        self.assertEqual(code, 0, err)
        self.assertEqual(out.splitlines(), BANNER)
        lines = err.splitlines()
        self.assertEqual(len(lines), 1, err)
        self.assertTrue(lines[0].startswith(f"카루빈: 답 기록 파일({answers})"), lines[0])
        self.assertEqual(len(self.rows()), 2)  # the header and the game left with Escape
        self.assertTrue(os.path.exists(answers) and not os.path.isfile(answers))

    def test_records_in_the_temporary_folder_are_said_once_at_start(self):
        """Without HOME and XDG_DATA_HOME the records fall into the temporary folder, which the
        system may empty: one line at start names the folders, and the game plays as always."""
        self.launch(self.game(), {"HOME": None, "XDG_DATA_HOME": None, "XDG_CONFIG_HOME": None})
        self.play_one_answer()
        self.close_window()
        code, out, err = self.finish()
        self.assertEqual(code, 0, err)
        self.assertEqual(out.splitlines(), BANNER)
        records = os.path.join(self.temp_home, "karubin", "session_logs")
        lines = err.splitlines()
        self.assertEqual(len(lines), 1, err)
        self.assertTrue(lines[0].startswith("카루빈: 기록을 임시 폴더 안("), lines[0])
        self.assertIn(records, lines[0])
        with open(os.path.join(records, GAME + "_sessions.csv"), "rb") as log:
            self.assertEqual(log.read().count(b"\r\n"), 2)


if __name__ == "__main__":
    unittest.main(verbosity=2)
