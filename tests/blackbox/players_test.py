#!/usr/bin/python3
"""Players in the real desktop program's window (Xvfb): with two players on the carer's list each
plays a short game and each record lands in that player's folder with `player` = the id; with
no list, or a damaged one (read and left as it is), the records stay where they always were.

usage: players_test.py <build dir>
"""
import os
import subprocess
import sys
import unittest

from game_window import GameWindowTestCase, install_game

BUILD_DIR = sys.argv.pop(1) if len(sys.argv) > 1 else "build"
GAME = "sorvel_58_proverb_meaning"
SESSIONS = GAME + "_sessions.csv"
ANSWERS = GAME + "_answers.csv"


class PlayersTest(GameWindowTestCase):
    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.prefix = install_game(BUILD_DIR)

    @classmethod
    def tearDownClass(cls):
        super().tearDownClass()
        subprocess.run(["rm", "-rf", cls.prefix], check=False)

    def logs(self, *parts):
        return os.path.join(self.data_home, "karubin", "session_logs", *parts)

    def write_players(self, text):
        os.makedirs(self.logs(), exist_ok=True)
        with open(self.logs("players.csv"), "wb") as players:
            players.write(text.encode("utf-8"))

    def read_rows(self, *parts):
        with open(self.logs(*parts), "rb") as log:
            text = log.read().decode("utf-8")
        self.assertTrue(text.endswith("\r\n"), "the file ends in the middle of a row")
        return [line.split(",") for line in text.split("\r\n")[:-1]]

    def play_one_answer(self, *keys_to_choose):
        """From the menu: Space, the keys that choose a player (if asked), one answer given with
        Return, its message run out, then Escape back to the menu."""
        self.press("space")
        for key in keys_to_choose:
            self.press(key)
        self.wait_for_message_end(self.answer())
        self.press("Escape")

    def launch_game(self):
        self.launch(os.path.join(self.prefix, "games", "karubin"))

    def finish_cleanly(self):
        self.close_window()
        code, _, err = self.finish()
        return code, err

    def test_two_players_each_leave_their_record_in_their_own_folder(self):
        self.write_players("id,name,status\r\np0001,김영희,active\r\n"
                           "p0002,\"Park, \"\"Min\"\"\",active\r\np0003,박옛날,removed\r\n")
        self.launch_game()
        menu = self.window_image()
        # The chooser first: Escape goes back to the very same menu and writes nothing.
        self.press("space")
        self.assertEqual(self.press("Escape"), menu)
        self.play_one_answer("Return")  # the first name has the ring
        self.play_one_answer("Right", "Return")
        self.assertEqual((self.finish_cleanly()), (0, ""))

        for player in ("p0001", "p0002"):
            with self.subTest(player=player):
                sessions = self.read_rows(player, SESSIONS)
                self.assertEqual(len(sessions), 2, sessions)
                self.assertEqual(sessions[1][:2], [GAME, "stopped"])
                answers = self.read_rows(player, ANSWERS)
                self.assertEqual(len(answers), 2, answers)
                self.assertEqual(answers[1][:3], [GAME, player, sessions[1][2]])
        self.assertFalse(os.path.exists(self.logs(SESSIONS)))
        self.assertFalse(os.path.exists(self.logs(ANSWERS)))
        self.assertFalse(os.path.exists(self.logs("p0003")))

    def test_without_players_the_records_are_where_they_always_were(self):
        for players in (None, "id,name,status\r\n"):
            with self.subTest(players=players):
                if players is not None:
                    self.write_players(players)
                self.launch_game()
                self.play_one_answer()
                self.assertEqual(self.finish_cleanly(), (0, ""))
        sessions = self.read_rows(SESSIONS)
        answers = self.read_rows(ANSWERS)
        self.assertEqual(len(sessions), 3)
        self.assertEqual([row[1] for row in answers[1:]], ["", ""])
        self.assertEqual(sorted(os.listdir(self.logs())), sorted(["players.csv", SESSIONS, ANSWERS]))

    def test_a_damaged_players_file_is_left_as_it_is_and_the_game_starts(self):
        damaged = "이름;번호\r\n김영희;1\r\n"
        self.write_players(damaged)
        self.launch_game()
        self.play_one_answer()
        code, err = self.finish_cleanly()
        self.assertEqual(code, 0)
        # Read, never renamed or written: a copy is kept only when the carer changes the list.
        with open(self.logs("players.csv"), "rb") as kept:
            self.assertEqual(kept.read().decode("utf-8"), damaged)
        aside = [name for name in os.listdir(self.logs())
                 if name.startswith("players.csv.damaged-")]
        self.assertEqual(aside, [])
        self.assertIn(self.logs("players.csv"), err)
        self.assertTrue(all(line.startswith("카루빈: ") for line in err.splitlines()), err)
        self.assertEqual(len(self.read_rows(SESSIONS)), 2)


if __name__ == "__main__":
    unittest.main(verbosity=2)
