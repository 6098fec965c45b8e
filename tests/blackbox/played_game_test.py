#!/usr/bin/python3
"""A whole game played in the real desktop program's window (Xvfb): the answer log it leaves
beside the session log holds one row per answer, and the rows agree with the session's row.

usage: played_game_test.py <build dir>
"""
import os
import re
import subprocess
import sys
import unittest

from game_window import GameWindowTestCase, install_game

BUILD_DIR = sys.argv.pop(1) if len(sys.argv) > 1 else "build"
GAME = "sorvel_58_proverb_meaning"
ANSWER_COLUMNS = ["game", "player", "session_started_at", "answered_at", "level", "question",
                  "kind", "item", "chosen", "chosen_kind", "correct", "response_ms"]
DATE_TIME = re.compile(r"\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d")


class PlayedGameTest(GameWindowTestCase):
    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.prefix = install_game(BUILD_DIR)

    @classmethod
    def tearDownClass(cls):
        super().tearDownClass()
        subprocess.run(["rm", "-rf", cls.prefix], check=False)

    def answer_rows(self):
        path = os.path.join(os.path.dirname(self.log_path()), GAME + "_answers.csv")
        with open(path, "rb") as log:
            text = log.read().decode("utf-8")
        self.assertFalse(text.startswith("\ufeff"), "no byte-order mark")
        self.assertTrue(text.endswith("\r\n"), "the file ends in the middle of a row")
        return [line.split(",") for line in text.split("\r\n")[:-1]]

    def test_a_whole_game_leaves_an_answer_row_for_each_answer(self):
        self.launch(os.path.join(self.prefix, "games", "karubin"))
        self.press("space")
        for level in range(20):
            if level > 0:
                self.press("Return")  # from the level's summary to the next level
            for question in range(5):
                # Return answers the first option; the message's frames run out before the next.
                self.wait_for_message_end(self.answer(level * 5 + question + 1))
        # The game's end writes its row.
        self.wait_for_rows(2)
        self.close_window()
        code, _, err = self.finish()
        self.assertEqual((code, err), (0, ""))

        sessions = self.rows()
        self.assertEqual(len(sessions), 2, sessions)
        session = sessions[1].split(",")
        self.assertEqual(session[:2], [GAME, "completed"])
        started_at, ended_at, duration = session[2], session[3], int(session[4])
        right, wrong = int(session[7]), int(session[8])

        rows = self.answer_rows()
        self.assertEqual(rows[0], ANSWER_COLUMNS)
        answers = rows[1:]
        self.assertEqual(len(answers), 100)
        self.assertEqual(right + wrong, 100)
        previous = started_at
        for number, row in enumerate(answers):
            with self.subTest(answer=number + 1):
                self.assertEqual(len(row), 12, row)
                (game, player, session_started_at, answered_at, level, question, kind, item,
                 chosen, chosen_kind, correct, response_ms) = row
                self.assertEqual((game, player, session_started_at), (GAME, "", started_at))
                self.assertRegex(answered_at, DATE_TIME)
                self.assertTrue(previous <= answered_at <= ended_at, (previous, answered_at))
                previous = answered_at
                self.assertEqual((int(level), int(question)), (number // 5 + 1, number % 5 + 1))
                self.assertIn(kind, ("meaning", "reverse"))
                self.assertNotEqual(item, "")
                self.assertEqual(chosen, "1", "Return answers the first option, in focus")
                self.assertIn(chosen_kind, ("correct", "literal", "other"))
                self.assertEqual(correct, "1" if chosen_kind == "correct" else "0")
                if kind == "reverse":
                    self.assertNotEqual(chosen_kind, "literal")
                self.assertGreaterEqual(int(response_ms), 0)
        self.assertEqual(sum(row[10] == "1" for row in answers), right)
        # The answers' times lie within the session's, which also holds the feedback messages.
        self.assertLessEqual(sum(int(row[11]) for row in answers), (duration + 1) * 1000)


if __name__ == "__main__":
    unittest.main(verbosity=2)
