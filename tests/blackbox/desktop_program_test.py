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

from Xlib import X, Xatom, display, protocol
from Xlib.ext import xtest

from game_window import (BANNER, HANG_SECONDS, POLL_SECONDS, GameWindowTestCase, install_game,
                         start_xvfb)

BUILD_DIR = sys.argv.pop(1) if len(sys.argv) > 1 else "build"


class DesktopProgramTest(GameWindowTestCase):
    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.prefix = install_game(BUILD_DIR)

    @classmethod
    def tearDownClass(cls):
        super().tearDownClass()
        subprocess.run(["rm", "-rf", cls.prefix], check=False)

    def setUp(self):
        super().setUp()
        if not self._testMethodName.startswith("test_without_a_display"):
            self.launch(os.path.join(self.prefix, "games", "karubin"))

    def test_without_a_display_the_program_says_why_and_fails(self):
        """No display (or a video driver that does not exist): one line on stderr with SDL's
        reason, exit code 1, no row; never a game running unseen."""
        cases = [
            ("no display", {}, "x11 not available"),
            ("unknown video driver", {"SDL_VIDEODRIVER": "nosuch"}, "nosuch not available"),
        ]
        for name, extra, reason in cases:
            with self.subTest(name):
                runtime = tempfile.mkdtemp(prefix="karubin-runtime-")
                env = {key: value for key, value in os.environ.items()
                       if key not in ("DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER")}
                env.update(XDG_DATA_HOME=self.data_home, XDG_RUNTIME_DIR=runtime,
                           TMPDIR=self.temp_home, SDL_AUDIODRIVER="dummy", **extra)
                done = subprocess.run([os.path.join(self.prefix, "games", "karubin")], env=env,
                                      cwd="/", capture_output=True, timeout=60)
                subprocess.run(["rm", "-rf", runtime], check=False)
                self.assertEqual(done.returncode, 1)
                self.assertEqual(done.stdout.decode("utf-8").splitlines(), BANNER)
                errors = done.stderr.decode("utf-8").splitlines()
                self.assertEqual(len(errors), 1, errors)
                self.assertTrue(errors[0].startswith("카루빈: 게임 창을 열 수 없습니다 ("), errors)
                self.assertIn(reason, errors[0])
                self.assertEqual(self.rows(), [])

    def start_game_and_answer_once(self):
        self.press("space")
        self.answer(1)  # its row is written: the answer was counted

    def assert_one_stopped_row(self):
        rows = self.rows()
        self.assertEqual(len(rows), 2, rows)
        self.assertTrue(rows[0].startswith("game,status,started_at"))
        fields = rows[1].split(",")
        self.assertEqual(fields[:2], ["sorvel_58_proverb_meaning", "stopped"])
        self.assertEqual(int(fields[7]) + int(fields[8]), 1)

    def test_banner_and_close_on_the_menu_writes_no_row(self):
        self.close_window()
        code, out, err = self.finish()
        self.assertEqual(code, 0)
        self.assertEqual(out.splitlines(), BANNER)
        self.assertEqual(err, "")
        self.assertEqual(self.rows(), [])

    def test_sigterm_during_a_game_leaves_one_stopped_row(self):
        self.start_game_and_answer_once()
        self.program.send_signal(signal.SIGTERM)
        code, _, _ = self.finish()
        self.assertEqual(code, 0)
        self.assert_one_stopped_row()

    def test_ending_signals_during_a_game_leave_one_stopped_row(self):
        """Ctrl+C and a closed terminal (SIGHUP) end the game as SIGTERM and the window's close
        button do: one stopped row, exit code 0, nothing on stderr."""
        for number, name in enumerate(["SIGINT", "SIGHUP"]):
            with self.subTest(name):
                if number > 0:
                    subprocess.run(["rm", "-rf", self.data_home], check=False)
                    self.launch(os.path.join(self.prefix, "games", "karubin"))
                self.start_game_and_answer_once()
                self.program.send_signal(getattr(signal, name))
                code, _, err = self.finish()
                self.assertEqual(code, 0)
                self.assertEqual(err, "")
                self.assert_one_stopped_row()

    def test_an_unwritable_record_is_told_on_stderr_on_the_menu_and_in_the_exit_code(self):
        """A file where the log's folder should be: play goes on, the menu shows a notice
        after the game, and at the end one Korean line names the file and the reason, and the
        exit code is 3."""
        # The program was started with a folder to write to; the folder becomes a file.
        folder = os.path.dirname(self.log_path())
        menu = self.wait_for_steady_image()
        subprocess.run(["rm", "-rf", folder], check=True)
        os.makedirs(os.path.dirname(folder), exist_ok=True)
        with open(folder, "w", encoding="utf-8") as blocker:
            blocker.write("not a folder")
        # No answer log can tell that the answer was taken: its message giving way to the next
        # question does.
        self.press("space")
        self.wait_for_message_end(self.answer())
        self.press("Escape")
        # The menu again, now with the notice over it.
        self.wait_for_steady_image(unlike=menu)
        self.close_window()
        code, _, err = self.finish()
        self.assertEqual(code, 3)
        self.assertEqual(err.splitlines(), [
            f"카루빈: 게임 기록을 저장하지 못했습니다: {self.log_path()} "
            "(기록 폴더 자리에 같은 이름의 파일이 있습니다)"])
        with open(folder, encoding="utf-8") as blocker:
            self.assertEqual(blocker.read(), "not a folder")

    def test_closing_on_the_level_complete_screen_leaves_one_stopped_row(self):
        self.press("space")
        for number in range(1, 6):
            # The message gives way to the next question (or, after the fifth, the summary).
            self.wait_for_message_end(self.answer(number))
        self.close_window()
        code, _, _ = self.finish()
        self.assertEqual(code, 0)
        rows = self.rows()
        self.assertEqual(len(rows), 2, rows)
        fields = rows[1].split(",")
        self.assertEqual(fields[1], "stopped")
        self.assertEqual(int(fields[7]) + int(fields[8]), 5)

    def test_the_window_is_shown_without_starting_opengl(self):
        """On X the window's pictures go to the X server as images, only the rectangles a frame
        changed: no OpenGL driver is started for them (SDL's default would start one, a
        software renderer on most of our players' machines, tens of megabytes)."""
        question = self.press("space")
        self.press("Down")  # a frame that changes only the focus ring
        self.assertNotEqual(self.window_image(), question)
        with open(f"/proc/{self.program.pid}/maps", encoding="utf-8") as maps:
            graphics = sorted({line.split()[-1] for line in maps
                               if "/dri/" in line or "libGLX_mesa" in line or "libEGL_mesa" in line})
        self.assertEqual(graphics, [])

    def test_resizing_to_tiny_and_huge_sizes_changes_nothing(self):
        question = self.press("space")
        original = self.window.get_geometry()
        for width, height in [(1, 1), (50, 30), (4000, 3000), (3, 2000)]:
            self.window.configure(width=width, height=height)
            self.x.sync()
            self.wait_until(lambda: (lambda g: (g.width, g.height))(
                self.window.get_geometry()) == (width, height), f"{width}x{height}")
            self.assertIsNone(self.program.poll(), f"the program ended at {width}x{height}")
        self.window.configure(width=original.width, height=original.height)
        self.x.sync()
        # Back at its size, the window shows the very question it showed before.
        self.wait_until(lambda: self.window_image() == question, "the question redrawn")
        self.press("Down")
        self.answer(1)
        self.close_window()
        code, _, _ = self.finish()
        self.assertEqual(code, 0)
        self.assert_one_stopped_row()


class WindowManagerTest(GameWindowTestCase):
    """A 1366 x 768 display with a window manager (openbox, which frames the window) and a
    40-pixel panel along the bottom: the window opens inside what the panel leaves, its frame
    included; maximised, it shows the whole picture scaled, and a click answers the button
    drawn under it."""

    SCREEN = (1366, 768)
    PANEL = 40
    PICTURE = (1306, 740)  # the game's picture for this display
    # The picture's four answer buttons (x, y, w, h) at 1306 x 740.
    BUTTONS = [(93, 328, 1120, 75), (93, 427, 1120, 75), (93, 526, 1120, 75),
               (93, 625, 1120, 75)]

    @classmethod
    def setUpClass(cls):
        cls.prefix = install_game(BUILD_DIR)
        cls.server, cls.display_name = start_xvfb("%dx%d" % cls.SCREEN)
        cls.x = display.Display(cls.display_name)
        cls.wm = subprocess.Popen(["openbox"], env=dict(os.environ, DISPLAY=cls.display_name),
                                  stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        root = cls.x.screen().root
        width, height = cls.SCREEN
        cls.panel = root.create_window(0, height - cls.PANEL, width, cls.PANEL, 0,
                                       cls.x.screen().root_depth)
        atom = cls.x.intern_atom
        cls.panel.change_property(atom("_NET_WM_WINDOW_TYPE"), Xatom.ATOM, 32,
                                  [atom("_NET_WM_WINDOW_TYPE_DOCK")])
        cls.panel.change_property(atom("_NET_WM_STRUT"), Xatom.CARDINAL, 32,
                                  [0, 0, 0, cls.PANEL])
        cls.panel.change_property(atom("_NET_WM_STRUT_PARTIAL"), Xatom.CARDINAL, 32,
                                  [0, 0, 0, cls.PANEL, 0, 0, 0, 0, 0, 0, 0, width - 1])
        cls.panel.map()
        cls.x.sync()

    @classmethod
    def tearDownClass(cls):
        super().tearDownClass()
        cls.wm.terminate()
        cls.wm.wait()
        subprocess.run(["rm", "-rf", cls.prefix], check=False)

    def cardinals(self, window, name):
        prop = window.get_full_property(self.x.intern_atom(name), Xatom.CARDINAL)
        return list(prop.value) if prop is not None else None

    def work_area(self):
        area = self.cardinals(self.x.screen().root, "_NET_WORKAREA")
        return tuple(area[:4]) if area else None

    def placement(self):
        """The window's drawing area on the screen and its frame (top, left, bottom, right)."""
        geometry = self.window.get_geometry()
        origin = self.window.translate_coords(self.x.screen().root, 0, 0)
        frame = self.cardinals(self.window, "_NET_FRAME_EXTENTS")
        return (-origin.x, -origin.y, geometry.width, geometry.height), frame

    def test_the_window_fits_above_the_panel_and_a_maximised_one_scales(self):
        # The window manager has taken the panel's room out of the work area.
        wanted = (0, 0, self.SCREEN[0], self.SCREEN[1] - self.PANEL)
        deadline = time.monotonic() + HANG_SECONDS
        while self.work_area() != wanted:
            self.assertLess(time.monotonic(), deadline, f"work area {self.work_area()}")
            time.sleep(POLL_SECONDS)
        self.launch(os.path.join(self.prefix, "games", "karubin"))
        (x, y, width, height), frame = self.wait_until(
            lambda: (lambda p: p if p[1] and any(p[1]) else None)(self.placement()),
            "the window's frame")
        left, right, top, bottom = frame
        self.assertGreaterEqual(x - left, 0)
        self.assertGreaterEqual(y - top, 0)
        self.assertLessEqual(x + width + right, self.SCREEN[0])
        self.assertLessEqual(y + height + bottom, self.SCREEN[1] - self.PANEL)
        self.assertLess(height, self.PICTURE[1], "shrunk to fit")
        self.assertAlmostEqual(width / height, self.PICTURE[0] / self.PICTURE[1], delta=0.01)

        self.press("space")
        state = self.x.intern_atom("_NET_WM_STATE")
        maximise = [self.x.intern_atom("_NET_WM_STATE_MAXIMIZED_VERT"),
                    self.x.intern_atom("_NET_WM_STATE_MAXIMIZED_HORZ")]
        event = protocol.event.ClientMessage(window=self.window, client_type=state,
                                             data=(32, [1, maximise[0], maximise[1], 1, 0]))
        self.x.screen().root.send_event(
            event, event_mask=X.SubstructureRedirectMask | X.SubstructureNotifyMask)
        self.x.sync()
        (x, y, width, height), _ = self.wait_until(
            lambda: (lambda p: p if p[0][2] > width else None)(self.placement()),
            "the maximised window")
        self.wait_for_steady_image()
        # Where the scaled picture lies: its shape kept, centred, one side filling the window.
        scale = min(width / self.PICTURE[0], height / self.PICTURE[1])
        shown_x = (width - int(self.PICTURE[0] * scale)) // 2
        shown_y = (height - int(self.PICTURE[1] * scale)) // 2
        bx, by, bw, bh = self.BUTTONS[2]
        target = (shown_x + int((bx + bw // 4) * scale), shown_y + int((by + bh // 2) * scale))
        xtest.fake_input(self.x, X.MotionNotify, x=x + target[0], y=y + target[1])
        xtest.fake_input(self.x, X.ButtonPress, 1)
        xtest.fake_input(self.x, X.ButtonRelease, 1)
        self.x.sync()
        answers = self.wait_until(lambda: self.log_rows(self.answer_log_path())[1:],
                                  "the answer in the answer log")
        self.assertEqual(answers[0].split(",")[8], "3", "the third answer, the one clicked")
        self.close_window()
        code, _, _ = self.finish()
        self.assertEqual(code, 0)
        DesktopProgramTest.assert_one_stopped_row(self)


class DisplayLostTest(GameWindowTestCase):
    """The X server going away (a logout, a crash): the open game's row is written before the
    program ends, with exit code 4 and one line on stderr. Each test has a server of its own,
    as it ends it."""

    @classmethod
    def setUpClass(cls):
        cls.prefix = install_game(BUILD_DIR)

    @classmethod
    def tearDownClass(cls):
        subprocess.run(["rm", "-rf", cls.prefix], check=False)

    def setUp(self):
        super().setUp()
        self.server, self.display_name = start_xvfb()
        self.x = display.Display(self.display_name)

    def tearDown(self):
        super().tearDown()
        if self.server.poll() is None:
            self.server.kill()
        self.server.wait()

    def test_a_killed_x_server_leaves_one_stopped_row(self):
        self.launch(os.path.join(self.prefix, "games", "karubin"))
        self.press("space")
        self.answer(1)
        self.server.kill()
        self.server.wait()
        code, _, err = self.finish()
        self.assertEqual(code, 4)
        self.assertEqual(err.splitlines(),
                         ["카루빈: 화면과의 연결이 끊겨 게임을 마쳤습니다 (X display connection lost)"])
        rows = self.rows()
        self.assertEqual(len(rows), 2, rows)
        fields = rows[1].split(",")
        self.assertEqual(fields[:2], ["sorvel_58_proverb_meaning", "stopped"])
        self.assertEqual(int(fields[7]) + int(fields[8]), 1)


if __name__ == "__main__":
    unittest.main(verbosity=2)
