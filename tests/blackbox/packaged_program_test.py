#!/usr/bin/python3
"""The Debian package's own copy of the game at work: unpacked with dpkg -x into a scratch
folder (no root install), run in a real X window (Xvfb), its session row read by the packaged
karubin-report. Both programs must find the unpacked data folder, so that the log goes to the
per-user folder (XDG_DATA_HOME, here a scratch one) and never to the checkout.
usage: packaged_program_test.py <karubin_*.deb>
"""
import os
import subprocess
import sys
import tempfile
import unittest

from game_window import BANNER, LOG_NAME, GameWindowTestCase

DEB = os.path.abspath(sys.argv.pop(1)) if len(sys.argv) > 1 else None


class PackagedProgramTest(GameWindowTestCase):
    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.root = tempfile.mkdtemp(prefix="karubin-deb-")
        subprocess.run(["dpkg", "-x", DEB, cls.root], check=True)

    @classmethod
    def tearDownClass(cls):
        super().tearDownClass()
        subprocess.run(["rm", "-rf", cls.root], check=False)

    def test_a_game_left_with_escape_is_one_stopped_row_that_the_report_reads(self):
        self.launch(os.path.join(self.root, "usr", "games", "karubin"))
        menu = self.wait_for_steady_image()
        self.press("space")
        self.wait_for_steady_image(unlike=menu)
        self.assertEqual(self.rows(), [], "a row was written before the game ended")
        self.press("Escape")
        rows = self.wait_for_rows(2)
        self.wait_until(lambda: self.window_image() == menu, "the menu again after Escape")
        self.close_window()
        code, out, err = self.finish()
        self.assertEqual((code, err), (0, ""))
        self.assertEqual(out.splitlines(), BANNER)
        self.assertEqual(self.rows(), rows, "closing on the menu changed the log")
        self.assertTrue(rows[0].startswith("game,status,started_at,"), rows[0])
        fields = rows[1].split(",")
        self.assertEqual(fields[:2], ["sorvel_58_proverb_meaning", "stopped"])
        self.assertEqual(fields[6:], ["0", "0", "0", "0", "0", "0"])

        # With no file named, the report program reads the game's log from the per-user folder.
        workdir = tempfile.mkdtemp(prefix="karubin-report-", dir=self.data_home)
        report = subprocess.run(
            [os.path.join(self.root, "usr", "bin", "karubin-report")],
            env=dict(os.environ, XDG_DATA_HOME=self.data_home), cwd=workdir,
            capture_output=True, text=True, timeout=60)
        self.assertEqual((report.returncode, report.stderr), (0, ""))
        page = os.path.join(workdir, LOG_NAME.replace(".csv", "_report.html"))
        self.assertEqual(os.path.realpath(report.stdout.strip()), os.path.realpath(page))
        with open(page, encoding="utf-8") as html:
            text = html.read()
        self.assertIn("끝까지 함 0 · 중간에 멈춤 1", text)


if __name__ == "__main__":
    if DEB is None:
        sys.exit("usage: packaged_program_test.py <karubin_*.deb>")
    unittest.main(verbosity=2)
