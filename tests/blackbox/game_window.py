"""Driving the real desktop program in an X server of its own (Xvfb), for the black-box tests.

GameWindowTestCase starts a program, finds its window by the caption 카루빈, presses keys in it,
looks at its picture and reads the session log it writes under a temporary XDG_DATA_HOME.

Every wait is for something the game did (a row in its logs, a picture it drew); none counts on
how long the game takes, which a loaded machine stretches. Their time limits only end a test
that hangs.
"""
import os
import subprocess
import tempfile
import time
import unittest

from Xlib import X, XK, display, error, protocol
from Xlib.ext import xtest

LOG_NAME = "sorvel_58_proverb_meaning_sessions.csv"
ANSWER_LOG_NAME = "sorvel_58_proverb_meaning_answers.csv"
BANNER = ["=" * 60, "카루빈", "속담을 보고 그 속뜻을 골라 보세요.", "=" * 60, "현재 플랫폼: Linux"]
POLL_SECONDS = 0.05
# Only a test that hangs waits this long.
HANG_SECONDS = 120
# The answer buttons lie in the lower half of the picture, below the question board over which
# the message after an answer shows.
ANSWERS_FROM = 0.5


def install_game(build_dir):
    """Installs the game built in `build_dir` into a new temporary prefix, which is returned; the
    installed copy keeps its logs in the per-user data folder (the test's XDG_DATA_HOME), never
    in the checkout."""
    prefix = tempfile.mkdtemp(prefix="karubin-install-")
    subprocess.run(["cmake", "--install", build_dir, "--component", "game", "--prefix", prefix],
                   check=True, stdout=subprocess.DEVNULL)
    return prefix


def start_xvfb(size="1920x1080"):
    read_fd, write_fd = os.pipe()
    server = subprocess.Popen(
        ["Xvfb", "-displayfd", str(write_fd), "-screen", "0", size + "x24", "-nolisten", "tcp"],
        pass_fds=(write_fd,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_fd)
    with os.fdopen(read_fd) as pipe:
        number = pipe.readline().strip()
    return server, ":" + number


class GameWindowTestCase(unittest.TestCase):
    """One X server for the class; one program and one scratch data folder for each test."""

    @classmethod
    def setUpClass(cls):
        cls.server, cls.display_name = start_xvfb()
        cls.x = display.Display(cls.display_name)

    @classmethod
    def tearDownClass(cls):
        cls.x.close()
        cls.server.terminate()
        cls.server.wait()

    def setUp(self):
        self.data_home = tempfile.mkdtemp(prefix="karubin-data-")
        # The program's own temporary folder: the data folder above lies in the system's, where
        # the game would say on start that records may be lost.
        self.temp_home = tempfile.mkdtemp(prefix="karubin-tmp-")
        self.program = None

    def tearDown(self):
        if self.program is not None and self.program.poll() is None:
            self.program.kill()
            self.program.wait()
        subprocess.run(["rm", "-rf", self.data_home, self.temp_home], check=False)

    def program_env(self, changes=None):
        """The environment the program runs in: this test's data and temporary folders, and
        `changes` (a value of None removes the variable)."""
        # Under AddressSanitizer the X11 and D-Bus client libraries leave a few allocations at
        # exit that are theirs, not the game's; leak checking of the game's own code is done by
        # the unit tests. Every other sanitizer check stays on.
        asan = os.environ.get("ASAN_OPTIONS", "")
        env = dict(os.environ, DISPLAY=self.display_name, XDG_DATA_HOME=self.data_home,
                   TMPDIR=self.temp_home, SDL_VIDEODRIVER="x11", SDL_AUDIODRIVER="dummy",
                   ASAN_OPTIONS=(asan + ":" if asan else "") + "detect_leaks=0")
        for name, value in (changes or {}).items():
            if value is None:
                env.pop(name, None)
            else:
                env[name] = value
        return env

    def launch(self, program_path, env_changes=None):
        """Starts the program with its log in this test's data folder and finds its window."""
        env = self.program_env(env_changes)
        self.program = subprocess.Popen([program_path], env=env, cwd="/",
                                        stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        self.window = self.wait_until(lambda: self.find_window(self.x.screen().root),
                                      "a window captioned 카루빈")
        # Its first picture, so that what a key changes can be told from the first drawing.
        self.wait_for_steady_image()

    def wait_until(self, condition, what, timeout=HANG_SECONDS):
        """Polls condition until it gives a true value, which is returned."""
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            self.assertIsNone(self.program.poll(), f"the program ended while waiting for {what}")
            value = condition()
            if value:
                return value
            time.sleep(POLL_SECONDS)
        self.fail(f"waited {timeout} s for {what} in vain")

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

    def window_image(self):
        """The window's pixels as the X server holds them now; empty while they cannot be read
        (a window being resized)."""
        try:
            geometry = self.window.get_geometry()
            return self.window.get_image(0, 0, geometry.width, geometry.height, X.ZPixmap,
                                         0xFFFFFFFF).data
        except (error.BadMatch, error.BadDrawable, error.BadWindow):
            return b""

    def wait_for_steady_image(self, unlike=None, accept=None, what=None):
        """Waits for a drawn picture (not one flat colour, not `unlike`, one that `accept` takes
        if given) that stays unchanged over two looks in a row, and returns it."""
        last = [None]

        def steady():
            image = self.window_image()
            flat = not image or image.count(image[:4]) * 4 == len(image)
            settled = (image == last[0] and not flat and image != unlike and
                       (accept is None or accept(image)))
            last[0] = image
            return image if settled else None

        return self.wait_until(
            steady, what or ("a steady picture" if unlike is None else "a new picture"))

    def key(self, keysym_name):
        """Presses and releases a key in the window, without waiting for the game to take it."""
        self.window.set_input_focus(X.RevertToParent, X.CurrentTime)
        self.x.sync()
        code = self.x.keysym_to_keycode(XK.string_to_keysym(keysym_name))
        xtest.fake_input(self.x, X.KeyPress, code)
        xtest.fake_input(self.x, X.KeyRelease, code)
        self.x.sync()

    def press(self, keysym_name):
        """Presses a key and waits until the window's picture changed in answer to it; returns
        the new picture once it stands still. Only for a key pressed on a screen that changes
        by keys alone (not while a message counts down its frames)."""
        before = self.window_image()
        self.key(keysym_name)
        return self.wait_for_steady_image(unlike=before)

    def answer(self, count=None):
        """Answers the question shown with Return (the option with the ring) and returns the
        question's picture, for wait_for_message_end. With `count`, first waits for the game's
        `count`th row in the answer log beside the session log: the game took the answer."""
        question = self.wait_for_steady_image()
        self.key("Return")
        if count is not None:
            self.wait_until(lambda: len(self.log_rows(self.answer_log_path())) > count,
                            f"answer {count} in the answer log")
        return question

    def wait_for_message_end(self, question):
        """Waits until the message after the answer to `question` (its picture) has given way to
        what follows, the next question or the level's summary, and returns that picture. The
        message covers the question board only, so the answers showing something else is the
        game's own sign that the message's frames have run out, however long they took."""
        def answers(image):
            return image[int(len(image) * ANSWERS_FROM):]

        return self.wait_for_steady_image(accept=lambda now: answers(now) != answers(question),
                                          what="the end of the message after the answer")

    def close_window(self):
        protocols = self.x.intern_atom("WM_PROTOCOLS")
        delete = self.x.intern_atom("WM_DELETE_WINDOW")
        event = protocol.event.ClientMessage(window=self.window, client_type=protocols,
                                             data=(32, [delete, X.CurrentTime, 0, 0, 0]))
        self.window.send_event(event)
        self.x.sync()

    def finish(self, timeout=HANG_SECONDS):
        out, err = self.program.communicate(timeout=timeout)
        return self.program.returncode, out.decode("utf-8"), err.decode("utf-8")

    def log_path(self):
        return os.path.join(self.data_home, "karubin", "session_logs", LOG_NAME)

    def answer_log_path(self):
        return os.path.join(os.path.dirname(self.log_path()), ANSWER_LOG_NAME)

    def log_rows(self, path):
        """The whole rows of a log (its header included); none while it does not exist. A row
        being written is left out until its end is there."""
        try:
            with open(path, "rb") as log:
                text = log.read()
        except FileNotFoundError:
            return []
        end = text.rfind(b"\r\n")
        return text[:end].decode("utf-8").split("\r\n") if end >= 0 else []

    def rows(self):
        path = self.log_path()
        if not os.path.exists(path):
            return []
        with open(path, "rb") as log:
            text = log.read().decode("utf-8")
        self.assertTrue(text.endswith("\r\n"), "the file ends in the middle of a row")
        return text.split("\r\n")[:-1]

    def wait_for_rows(self, count):
        """Waits until the session log holds `count` whole rows (the header included)."""
        def written():
            try:
                with open(self.log_path(), "rb") as log:
                    text = log.read()
            except FileNotFoundError:
                return False
            return text.endswith(b"\r\n") and text.count(b"\r\n") >= count

        self.wait_until(written, f"{count} rows in the session log")
        return self.rows()
