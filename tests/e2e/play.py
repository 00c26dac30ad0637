#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
"""Plays the real vexmoor program in a private Xvfb server, as a person would, with xdotool.

Each scenario starts the program from a fresh temporary folder (FIGURE.pref and the songs
copied in), drives it with key and mouse input, photographs the screen with ImageMagick and
checks what a player would see. Exit code 0 passes, 1 fails, 77 skips (no X server could be
started). Screenshots of a failing run are kept in the artefacts folder.

Scenarios: escape (Escape ends it with the "Kills" box), fifo_pref (a FIFO as FIGURE.pref
does not stop the start), play (the room, HUD and figure show,
D walks, shots at the horde raise the kill field), lose (the horde wins; the frame freezes under
the overlay while the music plays on), fullscreen (Alt+Enter to a window and back on a larger
display), desktop (started from a folder without songs: the settings file, --window, M,
whole-factor scaling and the music volume), aim (on a 1920x1080 screen the mouse moves the aim
one game pixel per device unit), tap (a click whose press and release come between two frames
fires one shot), away (under the openbox window manager, Alt+Tab away and back: play waits
meanwhile), close (Alt+F4 under openbox ends the game as Escape does), nodisplay (without a
reachable X server the program says why on one line and ends at once) and demo (a game
recorded with --record verifies with --verify and shows with --play until Escape).
"--scenario screenshot --output docs/screenshot.png" is no test: it photographs a moment of
firing into the horde for the README ("--candidates DIR" keeps every moment seen).
"""

import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import threading
import time

SKIP = 77
# Frames between xdotool sending a key or button and the game seeing it, at most: the X
# server passes it on while the game draws a frame or two.
KEY_LATENCY_FRAMES = 10


class Failure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


class Picture:
    """An RGB screenshot, read from ImageMagick's PPM output."""

    def __init__(self, data):
        parts = data.split(maxsplit=4)
        check(parts[0] == b"P6", "screenshot is not a PPM image")
        self.width, self.height = int(parts[1]), int(parts[2])
        self.pixels = parts[4][: self.width * self.height * 3]

    def rgb(self, x, y):
        i = (y * self.width + x) * 3
        return tuple(self.pixels[i : i + 3])

    def region(self, x, y, w, h):
        rows = []
        for row in range(y, y + h):
            start = (row * self.width + x) * 3
            rows.append(self.pixels[start : start + w * 3])
        return b"".join(rows)

    def differing_pixels(self, other, x=0, y=0, w=None, h=None):
        w = self.width if w is None else w
        h = self.height if h is None else h
        a, b = self.region(x, y, w, h), other.region(x, y, w, h)
        return sum(1 for i in range(0, len(a), 3) if a[i : i + 3] != b[i : i + 3])

    def crop(self, x, y, w, h):
        return Picture(b"P6 %d %d 255 " % (w, h) + self.region(x, y, w, h))

    def mean_brightness(self):
        step = 97  # a sparse sample is plenty to tell a dark frame from a lit one
        values = self.pixels[::step]
        return sum(values) / max(1, len(values))


# --- pictures of our own: the shipped BMPs and the built-in font ---------------------------
class Image:
    """A 24-bit BMP from assets/, as RGB rows from the top."""

    def __init__(self, path):
        data = open(path, "rb").read()
        check(data[:2] == b"BM", "%s is not a BMP file" % path)
        offset = int.from_bytes(data[10:14], "little")
        self.width = int.from_bytes(data[18:22], "little", signed=True)
        height = int.from_bytes(data[22:26], "little", signed=True)
        check(int.from_bytes(data[28:30], "little") == 24, "%s is not 24-bit" % path)
        self.height = abs(height)
        stride = (self.width * 3 + 3) // 4 * 4
        rows = []
        for row in range(self.height):
            stored = self.height - 1 - row if height > 0 else row
            bgr = data[offset + stored * stride : offset + stored * stride + self.width * 3]
            rgb = bytearray(len(bgr))
            rgb[0::3], rgb[1::3], rgb[2::3] = bgr[2::3], bgr[1::3], bgr[0::3]
            rows.append(bytes(rgb))
        self.pixels = b"".join(rows)

    def rgb(self, x, y):
        i = (y * self.width + x) * 3
        return tuple(self.pixels[i : i + 3])

    def inked(self):
        """The positions of the pixels that a keyed draw shows (all but pure black)."""
        return [(x, y) for y in range(self.height) for x in range(self.width)
                if self.rgb(x, y) != (0, 0, 0)]


def read_digit_glyphs(font_source):
    """The 8 x 16 pictures of '0'..'9' from runtime/drawing/font.cpp, as sets of ink cells."""
    lines = open(font_source).read().splitlines()
    glyphs = {}
    for i, line in enumerate(lines):
        parts = line.split()
        if len(parts) == 2 and parts[0] in ["%x" % c for c in range(0x30, 0x3A)]:
            rows = lines[i + 1 : i + 17]
            check(all(len(r) == 8 and set(r) <= set("#.") for r in rows),
                  "glyph %s in %s is not an 8 x 16 picture" % (parts[1], font_source))
            glyphs[chr(int(parts[0], 16))] = frozenset(
                (x, y) for y, r in enumerate(rows) for x, c in enumerate(r) if c == "#")
    check(sorted(glyphs) == list("0123456789"), "font.cpp lacks some of the digits 0..9")
    return glyphs


GREEN = (0, 255, 0)
YELLOW = (255, 255, 0)
RED = (255, 0, 0)
GREY = (22, 22, 24)


def read_field(picture, glyphs, x, y, digits, colour):
    """Reads a HUD number: each 8 x 16 cell's pixels of exactly that colour against the glyphs."""
    text = ""
    for k in range(digits):
        ink = frozenset((cx, cy) for cy in range(16) for cx in range(8)
                        if picture.rgb(x + 8 * k + cx, y + cy) == colour)
        matches = [d for d, cells in glyphs.items() if cells == ink]
        text += matches[0] if matches else "?"
    return text


def read_health(picture, glyphs):
    """The health field in whichever of its three colours it is drawn."""
    for colour in (GREEN, YELLOW, RED):
        text = read_field(picture, glyphs, 15, 15, 3, colour)
        if text.isdigit():
            return text
    return None


def find_pointer(picture):
    """The top-left corner of the red 10 x 10 pointer square, or None."""
    for y in range(picture.height - 9):
        row = picture.region(0, y, picture.width, 1)
        start = row.find(bytes(RED) * 10)
        while start >= 0:
            if start % 3 == 0:
                x = start // 3
                if all(picture.region(x, y + j, 10, 1) == bytes(RED) * 10 for j in range(10)):
                    return x, y
            start = row.find(bytes(RED) * 10, start + 1)
    return None


class Figure:
    """Finds the player's figure by its head picture, drawn at (PlayerX + 20, PlayerY - 100)."""

    def __init__(self, source, head):
        self.heads = []
        for side in ("right", "left"):
            image = Image(os.path.join(source, "assets", "head%s_%s.bmp" % (head, side)))
            inked = image.inked()
            sample = inked[:: max(1, len(inked) // 300)]
            self.heads.append((side, image, [(x, y, image.rgb(x, y)) for x, y in sample]))

    def find(self, picture, player_y=450):
        """(PlayerX, side) where the head shows best, or None if it shows nowhere."""
        top = player_y - 100
        best = (0, None, None)
        for side, image, sample in self.heads:
            for left in range(-image.width + 1, picture.width):
                seen = total = 0
                for x, y, colour in sample:
                    if 0 <= left + x < picture.width:
                        total += 1
                        seen += picture.rgb(left + x, top + y) == colour
                if total >= len(sample) // 2 and seen / total > best[0]:
                    best = (seen / total, left - 20, side)
        return (best[1], best[2]) if best[0] >= 0.9 else None


# --- reading the game's screen ---------------------------------------------------------------
def shipped_head(source):
    """The head number (KOPF) of the shipped FIGURE.pref, which the scenarios play with."""
    try:
        for line in open(os.path.join(source, "FIGURE.pref"), encoding="latin-1"):
            key, _, value = line.partition("=")
            if key.strip().upper() == "KOPF":
                return int(value.strip())
    except (OSError, ValueError):
        pass
    return 1


class Room:
    """What the game's screen is made of: the room, the HUD panel, the digits, the figure."""

    KILLS = (150, 15, 5)   # x, y, digits
    HEALTH = (15, 15, 3)

    def __init__(self, source):
        assets = os.path.join(source, "assets")
        self.background = Image(os.path.join(assets, "background.bmp"))
        self.hud = Image(os.path.join(assets, "hud.bmp"))
        self.gameover = Image(os.path.join(assets, "gameover.bmp"))
        self.glyphs = read_digit_glyphs(os.path.join(source, "runtime", "drawing", "font.cpp"))
        self.figure = Figure(source, shipped_head(source))

    def background_share(self, picture, x0, y0, x1, y1):
        """The share of pixels in [x0, x1) x [y0, y1) that show the bare room."""
        same = sum(picture.rgb(x, y) == self.background.rgb(x, y)
                   for y in range(y0, y1) for x in range(x0, x1))
        return same / ((x1 - x0) * (y1 - y0))

    def hud_share(self, picture):
        """The share of the HUD panel's inked pixels that show, outside the two number fields
        and the pointer square's corner at the start."""
        fields = [(x - 1, y - 1, x + 8 * n + 1, y + 17) for x, y, n in (self.KILLS, self.HEALTH)]
        fields.append((0, 0, 12, 17))
        cells = [(x, y) for x, y in self.hud.inked()
                 if not any(a <= x < c and b <= y < d for a, b, c, d in fields)]
        same = sum(picture.rgb(x, y) == self.hud.rgb(x, y) for x, y in cells)
        return same / len(cells)

    def kills(self, picture):
        x, y, n = self.KILLS
        return read_field(picture, self.glyphs, x, y, n, GREEN)

    def health(self, picture):
        return read_health(picture, self.glyphs)

    def horde_pixels(self, picture, player_x):
        """Pixels off the bare room at the zombies' torso height, left and right of the figure
        (whose own columns, gun included, are left out)."""
        left = right = 0
        for y in range(440, 500, 3):
            for x in range(0, picture.width, 2):
                if player_x - 60 <= x < player_x + 200:
                    continue
                if picture.rgb(x, y) != self.background.rgb(x, y):
                    if x < player_x:
                        left += 1
                    else:
                        right += 1
        return left, right

    def overlay_grey(self, picture):
        """How many of the overlay's grey (22, 22, 24) pixels show exactly."""
        return sum(picture.rgb(x, y) == GREY for x, y in self.SAMPLE
                   if self.gameover.rgb(x, y) == GREY)

    # Every 3rd pixel both ways: both the overlay's grey and its see-through cells.
    SAMPLE = [(x, y) for y in range(0, 600, 3) for x in range(0, 800, 3)]

    def frame_under_overlay(self, picture):
        """How many of the overlay's see-through cells show something other than black."""
        return sum(picture.rgb(x, y) != (0, 0, 0) for x, y in self.SAMPLE
                   if self.gameover.rgb(x, y) == (0, 0, 0))


class Frames:
    """The frames one run of the program reports presenting (runtime/screen/frame_report.h):
    a FIFO named by VEXMOOR_FRAME_REPORT, read on a thread of its own. The waits below count
    the program's own frames; their deadlines only end a run that hangs (at most a tenth of
    the game's pace, plus a minute)."""

    def __init__(self, folder, run):
        self.path = os.path.join(folder, "frames-%d.fifo" % run)
        os.mkfifo(self.path)
        # Read and write: the FIFO never reads as ended, and the program's open never waits.
        self.fd = os.open(self.path, os.O_RDWR)
        self.presents = 0
        self.counts = {"shown": 0, "held": 0, "again": 0}  # presents by what they did
        self.closed = False
        self.changed = threading.Condition()
        threading.Thread(target=self._read, daemon=True).start()

    def _read(self):
        pending = b""
        while True:
            try:
                chunk = os.read(self.fd, 4096)
            except OSError:
                return
            if not chunk:
                return
            pending += chunk
            *lines, pending = pending.split(b"\n")
            with self.changed:
                for line in lines:
                    number, what = line.decode().split()
                    self.presents = int(number)
                    if what in self.counts:
                        self.counts[what] += 1
                    self.closed = self.closed or what == "closed"
                self.changed.notify_all()

    def wait(self, condition, what, frames):
        """Waits until condition() holds (checked whenever a present is reported); fails as a
        hung run when `frames` frames' worth of time, ten times over, and a minute more passed."""
        deadline = time.time() + 60 + frames / 6
        with self.changed:
            while not condition():
                left = deadline - time.time()
                check(left > 0, "the program hung: %s (%d frames presented)" % (what, self.presents))
                self.changed.wait(min(left, 1.0))

    def until(self, number, what="frame %d"):
        """Waits until the program has presented `number` frames in all."""
        self.wait(lambda: self.presents >= number, what % number if "%d" in what else what,
                  number - self.presents)

    def more(self, count):
        """Waits until `count` more frames were presented; the number reached."""
        target = self.presents + count
        self.until(target, "%d more frames" % count)
        return target

    @property
    def shown(self):
        """Presents that showed a new frame (not held while away)."""
        return self.counts["shown"]

    def more_of(self, what, count):
        """Waits until `count` more presents did `what` ("shown", "held" or "again")."""
        target = self.counts[what] + count
        self.wait(lambda: self.counts[what] >= target, "%d more frames %s" % (count, what), count)

    def more_shown(self, count):
        self.more_of("shown", count)

    def until_closed(self):
        """Waits until the program closed its screen (after Escape or a close request)."""
        self.wait(lambda: self.closed, "the screen did not close", 60)


class Session:
    """One Xvfb server with one run of the program in it."""

    def __init__(self, program, source, artefacts, name):
        self.program = program
        self.source = source
        self.artefacts = os.path.join(artefacts, name)
        self.folder = tempfile.mkdtemp(prefix="vexmoor-e2e-")
        self.shots = []
        self.xvfb = None
        self.game = None
        self.env = None
        self.helpers = []  # the window manager and other programs on the display
        self.runs = 0
        self.frames = None  # the frames the program's current run reports

    # --- the X server -------------------------------------------------------------------
    def start_x(self, size="800x600"):
        if shutil.which("Xvfb") is None or shutil.which("xdotool") is None:
            return False
        read_end, write_end = os.pipe()
        self.xvfb = subprocess.Popen(
            # -noreset: without it the server resets whenever its last client leaves (each
            # xdotool call), and a program connecting just then fails to reach the display.
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", size + "x24", "-nolisten", "tcp",
             "-noreset"],
            pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        number = b""
        deadline = time.time() + 20
        while not number.endswith(b"\n") and time.time() < deadline:
            chunk = os.read(read_end, 16)
            if not chunk:
                break
            number += chunk
        os.close(read_end)
        if not number.strip():
            return False
        self.env = dict(os.environ, DISPLAY=":" + number.decode().strip())
        self.env.setdefault("SDL_AUDIODRIVER", "dummy")
        self.env.pop("SDL_VIDEODRIVER", None)
        # The player's settings folder of the run's own, so that no home folder is read or
        # written and every run starts from the defaults.
        self.env["XDG_CONFIG_HOME"] = os.path.join(self.folder, "config")
        self.env["XDG_PICTURES_DIR"] = os.path.join(self.folder, "pictures")  # F12 writes here
        return True

    def start_window_manager(self):
        """Starts openbox on the session's display and waits until it manages the screen.
        False if openbox is not installed."""
        if shutil.which("openbox") is None:
            return False
        home = os.path.join(self.folder, "home")
        os.makedirs(home, exist_ok=True)
        env = dict(self.env, HOME=home, XDG_CONFIG_HOME=os.path.join(home, ".config"))
        self.helpers.append(subprocess.Popen(["openbox"], env=env, stdout=subprocess.DEVNULL,
                                             stderr=subprocess.DEVNULL))
        deadline = time.time() + 20
        while time.time() < deadline:
            root = subprocess.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], env=self.env,
                                  capture_output=True, text=True, timeout=10).stdout
            if "window id" in root:
                return True
            time.sleep(0.2)
        raise Failure("openbox did not take the screen within 20 s")

    def start_other_window(self, title, place="+20+500"):
        """A small window of another program to switch to, at `place`; its window id."""
        self.helpers.append(subprocess.Popen(
            ["xmessage", "-name", title, "-title", title, "-geometry", "260x80" + place, title],
            env=self.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
        window = self.find_window(title, timeout=20)
        check(window is not None, "the window %r of another program did not appear" % title)
        return window

    def active_window(self):
        return self.xdotool("getactivewindow", check_rc=False)

    def xdotool(self, *args, check_rc=True, timeout=30):
        result = subprocess.run(["xdotool", *map(str, args)], env=self.env, capture_output=True,
                                text=True, timeout=timeout)
        if check_rc and result.returncode != 0:
            raise Failure("xdotool %s failed: %s" % (" ".join(map(str, args)), result.stderr.strip()))
        return result.stdout.strip()

    # --- the program --------------------------------------------------------------------
    def prepare_folder(self, figure_pref=None, songs=True):
        shipped = os.path.join(self.source, "FIGURE.pref")
        if figure_pref is None and os.path.exists(shipped):
            figure_pref = open(shipped, "rb").read()
        if figure_pref is not None:
            with open(os.path.join(self.folder, "FIGURE.pref"), "wb") as f:
                f.write(figure_pref)
        if songs and os.path.isdir(os.path.join(self.source, "SFX")):
            shutil.copytree(os.path.join(self.source, "SFX"), os.path.join(self.folder, "SFX"))

    def start_game(self, *options):
        self.log = open(os.path.join(self.folder, "program.log"), "a")
        self.runs += 1
        self.frames = Frames(self.folder, self.runs)
        env = dict(self.env, VEXMOOR_FRAME_REPORT=self.frames.path)
        self.game = subprocess.Popen([self.program, *options], cwd=self.folder, env=env,
                                     stdout=self.log, stderr=subprocess.STDOUT)

    def find_window(self, title, timeout):
        deadline = time.time() + timeout
        while time.time() < deadline:
            if self.game is not None and self.game.poll() is not None:
                raise Failure("the program ended (code %s) before showing %r" % (self.game.returncode, title))
            # The message box's name is UTF8_STRING-typed, which "search --name" skips, so
            # every visible window is asked for its name instead.
            for window in self.visible_windows():
                if self.xdotool("getwindowname", window, check_rc=False) == title:
                    return window
            time.sleep(0.1)
        return None

    def visible_windows(self):
        return self.xdotool("search", "--onlyvisible", "--class", ".*", check_rc=False).split()

    def focus(self, window):
        self.xdotool("windowfocus", "--sync", window, check_rc=False, timeout=10)

    def screenshot(self, label, keep=True):
        """Photographs the screen. Kept shots are numbered; polling shots (keep=False) share
        one file per label, so a failing run keeps the last one seen."""
        data = subprocess.run(["import", "-window", "root", "-depth", "8", "ppm:-"], env=self.env,
                              capture_output=True, timeout=60).stdout
        if keep:
            path = os.path.join(self.folder, "%02d-%s.ppm" % (len(self.shots), label))
        else:
            path = os.path.join(self.folder, "last-%s.ppm" % label)
        with open(path, "wb") as f:
            f.write(data)
        if path not in self.shots:
            self.shots.append(path)
        return Picture(data)

    def record_state(self):
        """After a failure: the last screen, the windows there are and where the program's
        threads stand, kept with the artefacts."""
        notes = ["DISPLAY=%s, the program %s" % (self.env.get("DISPLAY") if self.env else None,
                 "running" if self.game and self.game.poll() is None else "not running")]
        try:
            self.screenshot("at-failure")
            for window in self.xdotool("search", "--class", ".*", check_rc=False).split():
                notes.append("window %s %r %s" % (
                    window, self.xdotool("getwindowname", window, check_rc=False),
                    " ".join(self.xdotool("getwindowgeometry", window, check_rc=False).split())))
        except (Failure, subprocess.SubprocessError, OSError) as error:
            notes.append("no picture or window list: %s" % error)
        if self.game is not None and self.game.poll() is None and shutil.which("gdb"):
            stacks = subprocess.run(["gdb", "-p", str(self.game.pid), "-batch", "-ex",
                                     "thread apply all bt"], capture_output=True, text=True,
                                    timeout=60)
            notes.append(stacks.stdout)
        with open(os.path.join(self.folder, "state-at-failure.txt"), "w") as f:
            f.write("\n".join(notes) + "\n")
        self.shots.append(os.path.join(self.folder, "state-at-failure.txt"))

    def wait_exit(self, timeout):
        try:
            return self.game.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            raise Failure("the program did not end within %d s" % timeout)

    def close(self, failed):
        if self.game is not None and self.game.poll() is None:
            self.game.kill()
            self.game.wait()
        for helper in self.helpers:
            helper.terminate()
            helper.wait()
        if self.xvfb is not None:
            self.xvfb.terminate()
            self.xvfb.wait()
        if failed:
            os.makedirs(self.artefacts, exist_ok=True)
            for path in self.shots + [os.path.join(self.folder, "program.log")]:
                if os.path.exists(path):
                    shutil.copy(path, self.artefacts)
            print("screenshots and log kept in", self.artefacts)
        shutil.rmtree(self.folder, ignore_errors=True)


def end_with_escape(s, game_window):
    """Holds Escape until the game closes its screen, waits for the "Kills" box about 5 s
    later, confirms it, checks exit 0."""
    s.focus(game_window)
    pressed = time.time()
    s.xdotool("keydown", "Escape")
    s.frames.until_closed()
    s.xdotool("keyup", "Escape")
    return confirm_kills_box(s, pressed, "Escape")


def confirm_kills_box(s, ended, how):
    """Waits for the "Kills" box about 5 s after the game was ended (by `how`), confirms it
    and checks the exit code 0."""
    box = s.find_window("Kills", timeout=30)
    check(box is not None, "no message box titled 'Kills' appeared after %s" % how)
    waited = time.time() - ended
    print("the 'Kills' box appeared %.1f s after %s" % (waited, how))
    check(waited >= 4.5, "the 'Kills' box came after %.1f s, before the 5 s pause" % waited)
    s.screenshot("kills-box")
    s.focus(box)
    s.xdotool("key", "--clearmodifiers", "Return")
    code = s.wait_exit(timeout=20)
    check(code == 0, "the program ended with code %d, not 0" % code)
    return waited


def scenario_escape(s):
    s.prepare_folder()
    window = start_playing(s)
    s.screenshot("first-frame")
    end_with_escape(s, window)


def scenario_fifo_pref(s):
    """FIGURE.pref is a FIFO that nobody writes: the game must not wait on it, and plays
    with the default figure (head 1) until Escape ends it."""
    s.prepare_folder()
    pref = os.path.join(s.folder, "FIGURE.pref")
    if os.path.exists(pref):
        os.remove(pref)
    os.mkfifo(pref)
    window = start_playing(s)
    player = Figure(s.source, 1).find(s.screenshot("first-frame"))
    print("FIGURE.pref is a FIFO: the first frame shows head 1 at %s" % (player,))
    check(player is not None and player[0] == 250, "the default figure is not at its start")
    end_with_escape(s, window)


def start_playing(s, *options):
    """Starts the game in a prepared folder and waits for its window and first frames."""
    s.start_game(*options)
    window = s.find_window("Vexmoor 2", timeout=30)
    check(window is not None, "no window titled 'Vexmoor 2' appeared")
    s.focus(window)
    s.frames.more_shown(2)
    check(s.screenshot("starting").mean_brightness() >= 20,
          "the screen is dark after the game showed its first frames")
    # The window may be made anew while the screen opens (for its renderer): ask again.
    window = s.find_window("Vexmoor 2", timeout=10)
    check(window is not None, "the window titled 'Vexmoor 2' went away")
    s.focus(window)
    return window


def watch(s, label, wanted, what, frames, every=5):
    """Photographs the screen every `every` presented frames until wanted(picture) holds, and
    returns that picture; fails when `frames` frames were presented without it."""
    until = s.frames.presents + frames
    while True:
        picture = s.screenshot(label, keep=False)
        if wanted(picture):
            return picture
        check(s.frames.presents < until, "%s within %d frames" % (what, frames))
        s.frames.more(every)


def pointer_at(picture):
    """The game's mouse position read from the pointer square (drawn at the mouse x minus
    100), or None."""
    pointer = find_pointer(picture)
    return None if pointer is None else (pointer[0] + 100, pointer[1])


def place_mouse(s, x, y):
    """Moves the game's own cursor to mouse position (x, y) with one relative motion, and
    waits for the game to draw the pointer square there."""
    now = pointer_at(s.screenshot("aim", keep=False))
    check(now is not None, "the red pointer square is nowhere on the screen")
    if now != (x, y):
        s.xdotool("mousemove_relative", "--", x - now[0], y - now[1])
        watch(s, "aim", lambda p: pointer_at(p) == (x, y),
              "the pointer square did not come to mouse position (%d, %d)" % (x, y), 120, every=2)


def fire(s):
    """One press of the left button, held for two frames; the gun takes one shot per press."""
    s.xdotool("mousedown", 1)
    s.frames.more_shown(2)
    s.xdotool("mouseup", 1)


def aim_beside(player_x, side):
    """A mouse position level with the gun, well to one side of the aim origin
    (PlayerX / 2 + 400, PlayerY / 2 + 300), so that the figure faces that side."""
    origin = int(player_x / 2) + 400
    x = origin + 250 if side == "right" else origin - 250
    return max(100, min(799, x)), 450


def scenario_play(s):
    room = Room(s.source)
    s.prepare_folder()
    window = start_playing(s)

    first = s.screenshot("first-frame")
    wall = room.background_share(first, 600, 60, 790, 100)
    hud = room.hud_share(first)
    player = room.figure.find(first)
    figure_off = 1 - room.background_share(first, 270, 350, 360, 545)
    print("first frame: wall %.1f%% as the room, HUD panel %.1f%%, figure area %.1f%% off the "
          "room, figure at x %s, kills %s, health %s" % (100 * wall, 100 * hud, 100 * figure_off,
          player, room.kills(first), room.health(first)))
    check(wall >= 0.95, "the wall at the upper right does not show the room")
    check(hud >= 0.99, "the HUD panel is not at the top left")
    check(figure_off >= 0.3, "the figure's area shows the bare room")
    check(player is not None and player[0] == 250, "the figure's head is not at its start")
    check(room.kills(first) == "00000", "the kill field reads %s, not 00000" % room.kills(first))
    check(room.health(first) == "200", "the health field reads %s, not 200" % room.health(first))

    # Walking: D held moves the figure 2 pixels per frame to the right. The key reaches the
    # game a few frames after it was pressed, and so does its release.
    s.xdotool("keydown", "d")
    held = s.frames.shown
    s.frames.more_shown(90)
    s.xdotool("keyup", "d")
    held = s.frames.shown - held
    s.frames.more_shown(KEY_LATENCY_FRAMES)
    walked = room.figure.find(s.screenshot("walked-right"))
    check(walked is not None, "the figure's head is not on the screen after walking")
    moved = walked[0] - player[0]
    print("holding D for %d frames moved the figure %d px (%.0f frames at 2 px)" % (held, moved, moved / 2))
    check(moved % 2 == 0 and moved > 0, "the figure moved %d px, not a whole number of 2 px steps" % moved)
    check(2 * (held - KEY_LATENCY_FRAMES) <= moved <= 2 * (held + KEY_LATENCY_FRAMES),
          "the figure moved %d px while D was held for %d frames, not 2 px per frame" % (moved, held))

    # Firing at the horde until the kill field counts.
    started = s.frames.presents
    seen_horde = None
    side = "right"
    shots = 0
    while s.frames.presents - started < 150 * 60:
        picture = s.screenshot("playing", keep=False)
        kills = room.kills(picture)
        check(kills.isdigit(), "the kill field cannot be read (%s)" % kills)
        if int(kills) > 0:
            s.screenshot("killed")
            print("kill field read %s after %d frames of play and %d shots"
                  % (kills, s.frames.presents - started, shots))
            break
        check(room.overlay_grey(picture) < 1000, "the game was lost before a kill was counted")
        found = room.figure.find(picture)
        player_x = found[0] if found else walked[0]
        left, right = room.horde_pixels(picture, player_x)
        if left + right > 200:
            if seen_horde is None:
                seen_horde = s.frames.presents - started
                print("zombies in view after %d frames (left %d, right %d pixels)" % (seen_horde, left, right))
                s.screenshot("horde-in-view")
            side = "left" if left > right else "right"
        else:
            side = "left" if side == "right" else "right"
        place_mouse(s, *aim_beside(player_x, side))
        fire(s)
        shots += 1
        s.frames.more_shown(60)  # ready again 55 frames after the release
    else:
        raise Failure("no kill was counted within 9000 frames (%d shots)" % shots)
    end_with_escape(s, window)


AUDIO_RATE = 44100 * 2 * 2  # bytes per second of the mixer's 44100 Hz 16-bit stereo stream


def loudness(path, seconds=1.0):
    """The root mean square of the last seconds of a raw 16-bit stereo file (0 for silence)."""
    size = os.path.getsize(path)
    length = int(AUDIO_RATE * seconds) // 4 * 4
    with open(path, "rb") as f:
        f.seek(max(0, size - length))
        data = f.read(length)
    samples = memoryview(data[: len(data) // 2 * 2]).cast("h")
    return (sum(v * v for v in samples) / max(1, len(samples))) ** 0.5


def stand_until_lost(s, room, started, seen_health):
    """Photographs the screen every 30 frames until the game-over overlay covers it (at most
    12,000 frames after frame `started`), handing each health read to seen_health; returns
    the overlay's grey count of the game-over picture itself."""
    expected_grey = room.overlay_grey(Picture(b"P6 800 600 255 " + room.gameover.pixels))
    while True:
        check(s.frames.presents - started < 12000, "the game was not lost within 12,000 frames")
        picture = s.screenshot("standing", keep=False)
        if room.overlay_grey(picture) >= 0.95 * expected_grey:
            return expected_grey
        seen_health(room.health(picture))
        s.frames.more(30)


def scenario_lose(s):
    room = Room(s.source)
    s.prepare_folder()
    audio = os.path.join(s.folder, "audio.raw")
    s.env.update(SDL_AUDIODRIVER="disk", SDL_DISKAUDIOFILE=audio)
    window = start_playing(s)
    started = s.frames.presents
    s.screenshot("first-frame")
    # Standing still: the horde comes from both sides and bites until health runs out.
    last_health = None

    def seen(health):
        nonlocal last_health
        if health is not None and (last_health is None or int(health) // 50 < int(last_health) // 50):
            print("health %s after %d frames" % (health, s.frames.presents - started))
            s.screenshot("health-%s" % health)
        last_health = health or last_health

    expected_grey = stand_until_lost(s, room, started, seen)
    lost = s.frames.presents - started
    print("the game-over overlay appeared after %d frames (last health read %s)" % (lost, last_health))

    # The frame under the overlay is frozen: the overlay's black lets the last frame through.
    before = s.screenshot("game-over")
    shown = room.frame_under_overlay(before)
    print("the overlay's grey shows at %d of %d sampled points; the frozen frame at %d points"
          % (room.overlay_grey(before), expected_grey, shown))
    check(shown > 5000, "the overlay shows no frame under it")
    # 120 frames on, and until the stream has grown by a second of sound: the disk driver
    # writes no faster than the sound plays, so the growth against the clock tells the
    # stream's format.
    size_before = os.path.getsize(audio)
    clock, frame = time.time(), s.frames.presents
    s.frames.more(120)
    s.frames.wait(lambda: os.path.getsize(audio) - size_before >= AUDIO_RATE,
                  "the audio stream stopped after the game was lost", 600)
    after = s.screenshot("game-over-later")
    size_after = os.path.getsize(audio)
    clock = time.time() - clock
    changed = after.differing_pixels(before)
    print("%d frames later: %d pixels changed; the audio stream grew by %d bytes (%.2f s of sound "
          "in %.2f s)" % (s.frames.presents - frame, changed, size_after - size_before,
                           (size_after - size_before) / AUDIO_RATE, clock))
    check(changed == 0, "the frame under the game-over overlay still changes (%d pixels)" % changed)
    check(size_after - size_before <= 1.5 * AUDIO_RATE * clock,
          "the audio stream is not the 44100 Hz 16-bit stereo stream it is read as")

    # The music step keeps running: the stream's last second is not silent (perhaps after
    # the gap between two songs).
    s.frames.more(120)  # past the last bite's sound
    level = wait_loudness(s, audio, lambda v: v >= 100, "music after game over", 1800)
    print("music level of the last second after game over: RMS %.0f" % level)
    end_with_escape(s, window)


def window_geometry(s, window):
    """(x, y, width, height) of a window, as xdotool reports it."""
    lines = s.xdotool("getwindowgeometry", window).splitlines()
    x, y = lines[1].split(":")[1].split("(")[0].strip().split(",")
    w, h = lines[2].split(":")[1].strip().split("x")
    return int(x), int(y), int(w), int(h)


def client_origin(s, window):
    """Where a window's own picture starts on the screen. (xdotool's position counts the
    frame a window manager adds twice.)"""
    info = subprocess.run(["xwininfo", "-id", str(window)], env=s.env, capture_output=True,
                          text=True, timeout=10).stdout
    corner = {line.split(":")[0].strip(): int(line.split(":")[1])
              for line in info.splitlines() if "Absolute upper-left" in line}
    check(len(corner) == 2, "xwininfo does not say where window %s is" % window)
    return corner["Absolute upper-left X"], corner["Absolute upper-left Y"]


def poll_until(read, wanted, timeout, every):
    """Calls read() every `every` seconds until wanted(value) holds: (value, True), or the last
    value read and False once `timeout` seconds went by."""
    deadline = time.time() + timeout
    while True:
        value = read()
        if wanted(value):
            return value, True
        if time.time() > deadline:
            return value, False
        time.sleep(every)


def wait_geometry(s, window, wanted, what, timeout=30):
    geometry, ok = poll_until(lambda: window_geometry(s, window), wanted, timeout, 0.2)
    if not ok:
        s.screenshot("not-" + what.replace(" ", "-"))
        raise Failure("the window is at %s, not %s" % (geometry, what))
    return geometry


def wait_drawn(s, x, y, w, h, what, frames=600):
    """Waits until the rectangle shows something other than black: the game draws there. The
    room's darkest corner, far from the lamp, averages about 14; an undrawn one is 0."""
    watch(s, "drawn", lambda p: p.crop(x, y, w, h).mean_brightness() >= 5,
          "nothing is drawn %s" % what, frames)


def wait_scene_changes(s, x, y, w, h, label, frames=1200):
    """Waits until the picture in the given rectangle changes: the game runs on."""
    first = s.screenshot(label)
    s.frames.more(30)
    later = watch(s, label + "-later", lambda p: p.differing_pixels(first, x, y, w, h) > 0,
                  "the scene did not change (%s)" % label, frames, every=30)
    return later.differing_pixels(first, x, y, w, h)


def scenario_fullscreen(s):
    room = Room(s.source)
    s.prepare_folder()
    window = start_playing(s)
    covers = lambda g: g == (0, 0, 1024, 768)
    print("full screen: window at", wait_geometry(s, window, covers, "covering the display"))
    wait_drawn(s, 824, 568, 200, 200, "at the display's lower right corner")
    print("the scene changes by %d pixels" % wait_scene_changes(s, 0, 0, 1024, 768, "full-screen"))

    s.xdotool("key", "alt+Return")
    switched = time.time()
    windowed = wait_geometry(s, window, lambda g: g[2:] == (800, 600), "an 800x600 window")
    print("Alt+Enter: a window at %s after %.1f s" % (windowed, time.time() - switched))
    x, y = windowed[:2]
    check(0 <= x <= 224 and 0 <= y <= 168, "the 800x600 window lies off the display")
    wait_drawn(s, x, y, 800, 600, "in the window")
    picture = s.screenshot("windowed")
    inside = picture.crop(x, y, 800, 600)
    outside = picture.crop(0, 0, 1024, y) if y > 0 else picture.crop(0, 0, x, 768)
    check(outside.mean_brightness() < 1, "the display around the window is not bare")
    player = room.figure.find(inside)
    print("in the window: kills %s, health %s, figure at %s" % (room.kills(inside), room.health(inside), player))
    check(room.kills(inside) == "00000" and room.health(inside) is not None,
          "the HUD is not drawn 1:1 in the window")
    check(player is not None and player[0] == 250, "the figure is not where it stood")
    print("the scene changes by %d pixels" % wait_scene_changes(s, x, y, 800, 600, "windowed"))

    s.xdotool("key", "alt+Return")
    switched = time.time()
    print("Alt+Enter again: window at %s after %.1f s"
          % (wait_geometry(s, window, covers, "covering the display again"), time.time() - switched))
    wait_drawn(s, 824, 568, 200, 200, "at the display's lower right corner")
    print("the scene changes by %d pixels" % wait_scene_changes(s, 0, 0, 1024, 768, "full-screen-again"))
    end_with_escape(s, window)

def wait_loudness(s, audio, wanted, what, frames):
    """Waits until the last second of the recorded stream is as loud as wanted(level) says,
    reading it every 30 frames; fails when `frames` frames went by without it."""
    until = s.frames.presents + frames
    level = loudness(audio)
    while not wanted(level):
        check(s.frames.presents < until,
              "%s: the last second's RMS stayed at %.0f for %d frames" % (what, level, frames))
        s.frames.more(30)
        level = loudness(audio)
    return level


def tap(s, key):
    """A key held down for a few frames, so that the game's polls see it down, then released."""
    s.xdotool("keydown", key)
    s.frames.more_shown(KEY_LATENCY_FRAMES)
    s.xdotool("keyup", key)


def scenario_desktop(s):
    """Started from a folder without songs or settings: the settings file is written, the
    songs come from the program's own folders, --window opens a window, M mutes and unmutes;
    then the player's settings (whole factors only, music at 0) are taken."""
    room = Room(s.source)
    s.prepare_folder(songs=False)
    settings = os.path.join(s.env["XDG_CONFIG_HOME"], "vexmoor", "SETTINGS.pref")
    audio = os.path.join(s.folder, "audio.raw")
    s.env.update(SDL_AUDIODRIVER="disk", SDL_DISKAUDIOFILE=audio)

    window = start_playing(s, "--window")
    geometry = wait_geometry(s, window, lambda g: g[2:] == (800, 600), "an 800x600 window")
    print("--window: a window at %s on the 1024x768 display" % (geometry,))
    check(os.path.isfile(settings), "no settings file was written at %s" % settings)
    written = open(settings, "rb").read().decode("latin-1")
    check("MUSIK = 100" in written and written.startswith(";"),
          "the settings file is not the commented defaults:\n" + written)
    print("settings file written: %d lines, %d of them comments"
          % (len(written.splitlines()), sum(l.startswith(";") for l in written.splitlines())))
    level = wait_loudness(s, audio, lambda v: v >= 100, "music from elsewhere", 1800)
    print("no SFX/ in the working folder, music heard anyway: RMS %.0f" % level)
    tap(s, "m")
    muted = s.frames.presents
    level = wait_loudness(s, audio, lambda v: v < 5, "after M", 300)
    print("M: the last second fell to RMS %.0f within %d frames" % (level, s.frames.presents - muted))
    tap(s, "m")
    level = wait_loudness(s, audio, lambda v: v >= 100, "after M again", 1200)
    print("M again: the music is back at RMS %.0f" % level)
    end_with_escape(s, window)
    log = open(os.path.join(s.folder, "program.log")).read()
    check("no songs" not in log, "the program said it found no songs:\n" + log)

    with open(settings, "w") as f:
        f.write("SKALIERUNG = GANZZAHLIG\nMUSIK = 0\n")
    window = start_playing(s)
    wait_geometry(s, window, lambda g: g == (0, 0, 1024, 768), "covering the display")
    wait_drawn(s, 112, 84, 800, 600, "in the middle of the display")
    picture = s.screenshot("whole-factors")
    inside = picture.crop(112, 84, 800, 600)
    border = picture.crop(0, 0, 1024, 84).mean_brightness() + picture.crop(0, 0, 112, 768).mean_brightness()
    print("whole factors only: kills %s and health %s read 1:1 at (112, 84), border brightness %.1f"
          % (room.kills(inside), room.health(inside), border))
    check(room.kills(inside) == "00000" and room.health(inside) == "200",
          "the picture is not shown 1:1 in the middle of the display")
    check(border == 0, "the border around the picture is not black")
    s.frames.more(180)
    level = loudness(audio)
    print("MUSIK = 0: the last second's RMS is %.0f" % level)
    check(level < 5, "the music is heard at volume 0")
    end_with_escape(s, window)


def blood_pixels(room, picture):
    """Pixels of fresh blood red where the room has none: splashes where pellets hit."""
    count = 0
    for y in range(300, 560, 2):
        for x in range(0, 800, 2):
            r, g, b = picture.rgb(x, y)
            if r > 120 and g < 50 and b < 50 and picture.rgb(x, y) != room.background.rgb(x, y):
                count += 1
    return count


def write_ppm(folder, picture, name=None):
    """Writes a picture as a PPM file (by default the folder's next number) and gives its path."""
    os.makedirs(folder, exist_ok=True)
    path = os.path.join(folder, name or "%03d.ppm" % len(os.listdir(folder)))
    with open(path, "wb") as f:
        f.write(b"P6 %d %d 255 " % (picture.width, picture.height) + picture.pixels)
    return path


def scenario_screenshot(s):
    """Not a test: plays a while and keeps the liveliest moment of firing into the horde,
    zombies on screen and splashes flying, as the README's picture (--output)."""
    room = Room(s.source)
    s.prepare_folder()
    window = start_playing(s)
    started = s.frames.presents
    best = (-1, None)
    side = "right"
    while s.frames.presents - started < 40 * 60:
        picture = s.screenshot("before-shot", keep=False)
        health = room.health(picture)
        if health is None or int(health) < 80:
            break  # before the horde wins
        found = room.figure.find(picture)
        player_x = found[0] if found else 250
        left, right = room.horde_pixels(picture, player_x)
        if left + right > 600:
            side = "left" if side == "right" else "right"
            place_mouse(s, *aim_beside(player_x, side))
            s.xdotool("mousedown", 1)
            for delay in range(6):
                moment = s.screenshot("firing", keep=False)
                if s.candidates:
                    write_ppm(s.candidates, moment)
                score = blood_pixels(room, moment) + min(left, right) // 4
                if score > best[0]:
                    best = (score, moment)
                    print("after %d frames: blood %d, horde %d/%d"
                          % (s.frames.presents - started, score, left, right))
            s.xdotool("mouseup", 1)
        s.frames.more(60)
    check(best[1] is not None, "no zombies came within 2400 frames")
    raw = write_ppm(s.folder, best[1], "chosen.ppm")
    subprocess.run(["convert", raw, "-define", "png:compression-level=9", s.output], check=True)
    print("picture written to", s.output)
    end_with_escape(s, window)


# --- the desktop: true mouse speed, taps, switching away, closing, no display -------------
def find_scaled_pointer(picture, scale, left, top):
    """The game's mouse position (x, y) read from the red pointer square drawn at
    (mouse x - 100, mouse y), 10 x 10, in a picture shown `scale` times larger at (left, top).
    Filtering softens the square's edges; its middle stays pure red, which nothing else on
    the screen is."""
    inner = int(10 * scale) - 6
    red = lambda x, y: 0 <= x < picture.width and 0 <= y < picture.height and picture.rgb(x, y) == RED
    for y in range(top, picture.height - inner, 2):
        for x in range(left, picture.width - inner, 2):
            if red(x, y) and all(red(x + i, y + j) for j in range(inner) for i in range(inner)):
                x0, x1, y0, y1 = x, x, y, y
                while red(x0 - 1, y):
                    x0 -= 1
                while red(x1 + 1, y):
                    x1 += 1
                while red(x, y0 - 1):
                    y0 -= 1
                while red(x, y1 + 1):
                    y1 += 1
                # The square's middle is 5 game pixels right of and below its corner.
                centre_x = ((x0 + x1) / 2 + 0.5 - left) / scale
                centre_y = ((y0 + y1) / 2 + 0.5 - top) / scale
                return round(centre_x - 5) + 100, round(centre_y - 5)
    return None


def scenario_aim(s):
    """On a 1920x1080 screen the 800x600 picture is shown 1.8 times larger; the mouse must
    still move the game's cursor one pixel per device unit."""
    s.prepare_folder()
    start_playing(s)
    scale, left, top = 1080 / 600, (1920 - 1440) // 2, 0
    start = find_scaled_pointer(s.screenshot("aim-start"), scale, left, top)
    check(start is not None, "the pointer square is nowhere on the 1920x1080 screen")
    moves = [(200, 150), (150, 100), (-250, -50)]
    for dx, dy in moves:
        s.xdotool("mousemove_relative", "--", dx, dy)
        # The motion arrives in one event: once the square has moved, it has moved all the way.
        watch(s, "aim-moving", lambda p: find_scaled_pointer(p, scale, left, top) != start,
              "the pointer square did not move", 120, every=2)
        now = find_scaled_pointer(s.screenshot("aim-after-%d-%d" % (dx, dy)), scale, left, top)
        check(now is not None, "the pointer square went off the screen")
        print("moved the mouse by (%+d, %+d) device units: the aim went from %s to %s, by "
              "(%+d, %+d) game pixels" % (dx, dy, start, now, now[0] - start[0], now[1] - start[1]))
        check(abs(now[0] - start[0] - dx) <= 1 and abs(now[1] - start[1] - dy) <= 1,
              "the aim moved (%+d, %+d) game pixels for (%+d, %+d) device units"
              % (now[0] - start[0], now[1] - start[1], dx, dy))
        start = now
    end_with_escape(s, s.find_window("Vexmoor 2", timeout=10))


def sound_onsets(path, start_byte, share=0.3, quiet_ms=300):
    """Times (s, from start_byte) where the 16-bit stereo stream rises above `share` of its
    loudest peak after at least `quiet_ms` below it: the beginnings of separate sounds (a
    sound's own fading tail stays far below that share)."""
    with open(path, "rb") as f:
        f.seek(start_byte // 4 * 4)
        data = f.read()
    samples = memoryview(data[: len(data) // 4 * 4]).cast("h")
    window = 441 * 2  # 10 ms of stereo samples
    peaks = [max(abs(v) for v in samples[k : k + window])
             for k in range(0, len(samples) - window, window)]
    level = share * max(peaks, default=0)
    onsets, quiet = [], quiet_ms
    for index, peak in enumerate(peaks):
        loud = level > 0 and peak > level
        if loud and quiet >= quiet_ms:
            onsets.append(index / 100)
        quiet = 0 if loud else quiet + 10
    return onsets


def scenario_tap(s):
    """xdotool's click presses and releases the button at once, between two frames, as a
    touchpad's tap does: each must fire exactly one shot (one shot sound). The music is set
    to 0 in the player's settings, since the songs are found from the program's folder too
    and their notes would count as sound onsets.
    The aim is high above the horde, so nothing dies. A bite would add a sound of its own
    and could hide a shot's beginning, so a game in which the figure was bitten during the
    taps proves nothing: it is ended and the taps are tried again in a new game."""
    s.prepare_folder(songs=False)
    folder = os.path.join(s.env["XDG_CONFIG_HOME"], "vexmoor")
    os.makedirs(folder, mode=0o700, exist_ok=True)
    with open(os.path.join(folder, "SETTINGS.pref"), "w") as f:
        f.write("MUSIK = 0\n")
    room = Room(s.source)
    for attempt in range(1, 4):
        per_tap, bitten = tap_three_times(s, room, attempt)
        if not bitten:
            check(per_tap == [1] * len(per_tap), "the taps fired %s shots each, not one" % per_tap)
            return
        print("the figure was bitten during the taps: they prove nothing, trying a new game")
    raise Failure("the figure was bitten during the taps in every one of 3 games")


def tap_three_times(s, room, attempt):
    """One game: three taps 1.2 s apart, then Escape. Returns the shot sounds heard per tap
    and whether the health changed meanwhile."""
    audio = os.path.join(s.folder, "audio-%d.raw" % attempt)
    s.env.update(SDL_AUDIODRIVER="disk", SDL_DISKAUDIOFILE=audio)
    window = start_playing(s)
    place_mouse(s, 600, 60)
    health_before = room.health(s.screenshot("before-taps-%d" % attempt))
    start = os.path.getsize(audio)
    tapped_at = []
    for _ in range(3):
        tapped_at.append((os.path.getsize(audio) - start) / (44100 * 4))
        s.xdotool("click", 1)
        s.frames.more_shown(72)  # the gun is ready again 55 frames after a shot
    health_after = room.health(s.screenshot("after-taps-%d" % attempt))
    onsets = sound_onsets(audio, start)
    per_tap = [sum(1 for t in onsets if at - 0.1 <= t <= at + 0.5) for at in tapped_at]
    print("game %d: taps (xdotool click 1) at %s s: shot sounds per tap %s; every sound began "
          "at %s s; health %s before, %s after" % (attempt, ", ".join("%.2f" % t for t in tapped_at),
          per_tap, ", ".join("%.2f" % t for t in onsets), health_before, health_after))
    check(health_before == "200", "the health read %s before the taps" % health_before)
    end_with_escape(s, window)
    return per_tap, health_after != health_before


def horde_edges(room, picture, player_x):
    """The inner edges of the horde at torso height: the rightmost column off the room left
    of the figure and the leftmost right of it (None where no zombie shows)."""
    left = right = None
    for y in range(440, 500, 3):
        for x in range(0, picture.width):
            if player_x - 60 <= x < player_x + 200 or picture.rgb(x, y) == room.background.rgb(x, y):
                continue
            if x < player_x:
                left = x if left is None else max(left, x)
            else:
                right = x if right is None else min(right, x)
    return left, right


def alt_tab_to(s, target, name):
    """Alt+Tab until `target` is the active window. The window manager now and then misses a
    press on a busy machine, so a press that changed nothing within 3 s is repeated."""
    for _ in range(3):
        s.xdotool("key", "alt+Tab")
        deadline = time.time() + 3
        while time.time() < deadline:
            if s.active_window() == target:
                return
            time.sleep(0.1)
    raise Failure("Alt+Tab did not switch to %s" % name)


def well_inside(edge):
    """An inner edge of the horde far enough from the screen's sides that no zombie coming in
    from beyond them can show further in: a zombie let into play starts anywhere off the
    screen, and one that starts just off it reaches about 125 px into it at once."""
    return edge is not None and 150 <= edge <= 650


def move_window(s, window, x, y, what):
    """Asks the window manager to move a window and waits until it has (the frame it adds
    offsets the position it reports)."""
    before = window_geometry(s, window)
    s.xdotool("windowmove", window, x, y)
    wait_geometry(s, window, lambda g: g[:2] != before[:2], "moved " + what)


def scenario_away(s):
    """Under openbox: Alt+Tab from the game's window to another window for 12 s and back. The
    horde must not walk on meanwhile (it walks one pixel per frame while the game plays), and
    the window shows the frame play stood still on. (Full screen, the game minimises instead:
    see the minimise scenario.)"""
    if not s.start_window_manager():
        print("SKIP: openbox is not installed")
        return SKIP
    room = Room(s.source)
    s.prepare_folder()
    below = "+20+660"  # under the game's window once that stands in the upper left corner
    other = s.start_other_window("elsewhere", below)
    window = start_playing(s, "--window")
    move_window(s, window, 0, 0, "to the upper left corner")
    x, y = client_origin(s, window)
    game = lambda picture: picture.crop(x, y, 800, 600)
    shot = lambda label: game(s.screenshot(label))
    watch(s, "waiting", lambda p: any(well_inside(e) for e in horde_edges(room, game(p), 250)),
          "no zombie came into view", 7200, every=12)
    alt_tab_to(s, other, "the other window")
    # Once the game holds its frames, the picture on the screen is the one it stood still on.
    s.frames.more_of("held", 2)
    away_1 = shot("away")
    left_at = s.frames.counts.copy()
    edges_away = horde_edges(room, away_1, 250)
    s.frames.more_of("held", 600)
    away_2 = shot("away-600-frames-later")
    frozen = away_2.differing_pixels(away_1, 0, 0, 800, 480)
    # The other window moved over the frozen picture and off it again leaves no trace there:
    # the game shows its last frame again where it is uncovered.
    s.xdotool("windowraise", other)
    move_window(s, other, 420, 180, "over the game")
    s.frames.more_of("held", 5)
    move_window(s, other, 20, 660, "off the game")
    s.frames.more_of("held", 5)  # the game answers the uncovering at its next present
    trace = shot("away-uncovered").differing_pixels(away_1, 0, 0, 800, 480)
    away = {what: s.frames.counts[what] - left_at[what] for what in left_at}
    returning_at = s.frames.shown
    alt_tab_to(s, window, "the game")
    after = shot("back")
    # Any frame in the photograph was presented before it was taken; a frame or two of
    # those may not have been read from the report yet.
    played = s.frames.shown - returning_at + 2
    edges_after = horde_edges(room, after, 250)
    moved = max((abs(a - b) for a, b in zip(edges_away, edges_after)
                 if well_inside(a) and b is not None), default=None)
    check(moved is not None, "no zombie's edge shows well inside the frozen frame and after the return")
    print("away for %d frames held and %d shown again where uncovered (%d new ones shown): the "
          "picture changed by %d pixels while away; a window moved across the frozen picture "
          "left %d pixels changed; the horde's inner edges went from %s in the frozen frame to "
          "%s after the return (%d px; %d px allowed for the %d frames shown since the return)"
          % (away["held"], away["again"], away["shown"], frozen, trace, edges_away, edges_after,
             moved, played, played))
    check(room.health(away_1) is not None, "the picture left on the screen while away is no "
          "frame of play")
    check(away["shown"] == 0, "the game showed %d new frames while away" % away["shown"])
    check(frozen == 0, "the game's picture changed while it was away")
    check(trace == 0, "a window moved across the frozen picture left %d pixels behind" % trace)
    # The horde walks one pixel per frame of play.
    check(moved <= played, "the horde walked %d px while the game was away" % moved)
    check(room.health(after) is not None and room.overlay_grey(after) < 1000,
          "the game was lost while away")
    end_with_escape(s, window)


def xprop(s, *args):
    return subprocess.run(["xprop", *map(str, args)], env=s.env, capture_output=True, text=True,
                          timeout=10).stdout


def window_states(s, window):
    """The window's _NET_WM_STATE atoms, and "Iconic" where its WM_STATE says so."""
    text = xprop(s, "-id", window, "_NET_WM_STATE", "WM_STATE")
    states = set()
    for line in text.splitlines():
        if line.startswith("_NET_WM_STATE(ATOM) ="):
            states.update(atom.strip() for atom in line.split("=", 1)[1].split(","))
        elif "window state: Iconic" in line:
            states.add("Iconic")
    return states


def top_shown_window(s):
    """The highest window of _NET_CLIENT_LIST_STACKING (bottom to top) that is not minimised."""
    line = xprop(s, "-root", "_NET_CLIENT_LIST_STACKING")
    check("#" in line, "the window manager keeps no _NET_CLIENT_LIST_STACKING")
    stack = [int(w.strip(), 16) for w in line.split("#", 1)[1].split(",")]
    shown = [w for w in stack if "Iconic" not in window_states(s, w)]
    return shown[-1] if shown else None


def wait_states(s, window, wanted, what, timeout=20):
    states, ok = poll_until(lambda: window_states(s, window), wanted, timeout, 0.1)
    check(ok, "the game's window is %s, not %s" % (sorted(states), what))
    return states


def scenario_minimise(s):
    """Under openbox, full screen: Alt+Tab minimises the game, so the window switched to is the
    top one shown and play waits; Alt+Tab back brings it back full screen, playing."""
    if not s.start_window_manager():
        print("SKIP: openbox is not installed")
        return SKIP
    s.prepare_folder()
    other = s.start_other_window("elsewhere")
    window = start_playing(s)
    full = "_NET_WM_STATE_FULLSCREEN"
    wait_states(s, window, lambda st: full in st, "full screen")
    check(top_shown_window(s) == int(window), "the game does not start on top")
    # The display's lower right corner, which only the game's picture covers.
    corner = (824, 568, 200, 200)
    wait_drawn(s, *corner, "at the display's lower right corner")

    alt_tab_to(s, other, "the other window")
    states = wait_states(s, window, lambda st: "Iconic" in st, "minimised")
    top = top_shown_window(s)
    s.frames.more_of("held", 30)
    seen = s.screenshot("away").crop(*corner).mean_brightness()
    print("after Alt+Tab the game's window is %s; the top window shown is %s (the other one: "
          "%s); the display's corner has a mean brightness of %.1f" % (sorted(states), top, other,
                                                                       seen))
    check(top == int(other), "the other window is not on top after Alt+Tab")
    check(seen < 1, "the game's picture still covers the display after Alt+Tab")

    shown_before = s.frames.shown
    alt_tab_to(s, window, "the game")
    states = wait_states(s, window, lambda st: full in st and "Iconic" not in st,
                         "full screen again")
    s.frames.more_shown(30)
    print("Alt+Tab back: the game's window is %s at %s, %d frames shown since"
          % (sorted(states), client_origin(s, window), s.frames.shown - shown_before))
    check(top_shown_window(s) == int(window), "the game is not on top after coming back")
    check(client_origin(s, window) == (0, 0) and window_geometry(s, window)[2:] == (1024, 768),
          "the game's window does not cover the display after coming back")
    wait_drawn(s, *corner, "at the display's lower right corner again")
    end_with_escape(s, window)


def scenario_close(s):
    """Under openbox, Alt+F4 (the window manager's close request) ends the game as holding
    Escape does: the 5 s pause, the "Kills" box, exit code 0."""
    if not s.start_window_manager():
        print("SKIP: openbox is not installed")
        return SKIP
    s.prepare_folder()
    window = start_playing(s)
    # The window manager now and then misses a key on a busy machine: a press after which the
    # game's window still stands 5 s later (and no box came) is repeated.
    for _ in range(3):
        s.focus(window)
        pressed = time.time()
        s.xdotool("key", "alt+F4")
        while time.time() < pressed + 5 and window in s.visible_windows():
            time.sleep(0.1)
        if window not in s.visible_windows():
            return confirm_kills_box(s, pressed, "Alt+F4")
    raise Failure("the game's window still stood after three presses of Alt+F4")


def free_display_number():
    """A display number with no X server behind it."""
    for number in range(917, 1917):
        if not os.path.exists("/tmp/.X11-unix/X%d" % number) and not os.path.exists("/tmp/.X%d-lock" % number):
            return number
    raise Failure("no free display number")


def scenario_nodisplay(s):
    """Without a reachable X server: one line on standard error naming the DISPLAY tried,
    a non-zero exit code, within 2 s. Also with DISPLAY not set at all."""
    runtime = os.path.join(s.folder, "runtime")
    os.makedirs(runtime, mode=0o700)
    for display in (":%d" % free_display_number(), None):
        # A settings folder of the run's own: no home folder is read or written.
        env = dict(os.environ, SDL_AUDIODRIVER="dummy", XDG_RUNTIME_DIR=runtime,
                   XDG_CONFIG_HOME=os.path.join(s.folder, "config"))
        env.pop("SDL_VIDEODRIVER", None)
        env.pop("WAYLAND_DISPLAY", None)
        env.pop("DISPLAY", None)
        if display is not None:
            env["DISPLAY"] = display
        started = time.time()
        try:
            result = subprocess.run([s.program], cwd=s.folder, env=env, capture_output=True,
                                    text=True, timeout=10)
        except subprocess.TimeoutExpired:
            raise Failure("with DISPLAY=%s the program still ran after 10 s" % display)
        took = time.time() - started
        lines = result.stderr.splitlines()
        print("DISPLAY=%s: exit code %d after %.2f s, standard error: %s"
              % (display, result.returncode, took, lines))
        check(result.returncode != 0, "the program ended with code 0 without a display")
        check(took < 2.0, "the program took %.2f s to give up" % took)
        check(len(lines) == 1, "standard error holds %d lines, not one" % len(lines))
        wanted = "DISPLAY=" + display if display else "DISPLAY is not set"
        check(wanted in lines[0], "the line does not say %r" % wanted)


def run_program(s, *options, timeout=120):
    """Runs the program to its end in the session's folder; its exit code and output."""
    done = subprocess.run([s.program, *options], cwd=s.folder, env=s.env, capture_output=True,
                          text=True, timeout=timeout)
    return done.returncode, done.stdout, done.stderr


def scenario_demo(s):
    """Records a game played with the real spawner thread (walking, shooting, bites until the
    game is over), then verifies the demo headless and shows it in a window until Escape."""
    room = Room(s.source)
    s.prepare_folder()
    s.env.update(SDL_AUDIODRIVER="dummy")
    window = start_playing(s, "--window", "--record", "game.vxd")
    started = s.frames.presents
    s.xdotool("keydown", "d")
    s.frames.more_shown(90)
    s.xdotool("keyup", "d")
    for side in ("right", "left", "right"):
        s.xdotool("mousemove_relative", "--", 150 if side == "right" else -300, 0)
        fire(s)
        s.frames.more_shown(36)
    healths = []
    stand_until_lost(s, room, started, healths.append)
    bitten = any(health is not None and int(health) < 2000 for health in healths)
    check(bitten, "the figure was never seen bitten before the game was over")
    s.frames.more(60)
    end_with_escape(s, window)
    presented = s.frames.presents
    demo = os.path.join(s.folder, "game.vxd")
    s.shots.append(demo)  # kept with the artefacts should the demo not verify
    size = os.path.getsize(demo)
    print("recorded %d presented frames (to game over and Escape) in %d bytes" % (presented, size))

    code, out, err = run_program(s, "--verify", "game.vxd")
    print(out.strip(), err.strip())
    check(code == 0 and "plays as recorded" in out, "the recorded demo does not verify")
    frames = int(out.split(" frames,")[0].rsplit(" ", 1)[1])
    # Every iteration of the recording presented once and went into the demo.
    check(frames == presented,
          "the demo holds %d frames where the recording presented %d" % (frames, presented))
    print("%.0f bytes per minute of play" % (size / (frames / 3600.0)))

    # Shown in a window: the room comes up; Escape held on the live keyboard ends it early.
    s.start_game("--window", "--play", "game.vxd")
    shown = s.find_window("Vexmoor 2", timeout=30)
    check(shown is not None, "the demo's window did not appear")
    s.focus(shown)
    s.frames.more_shown(120)
    check(room.background_share(s.screenshot("demo-playing"), 0, 0, 800, 300) > 0.5,
          "the demo's window does not show the room")
    s.xdotool("keydown", "Escape")
    s.frames.until_closed()
    s.xdotool("keyup", "Escape")
    code = s.wait_exit(timeout=20)
    log = open(os.path.join(s.folder, "program.log")).read()
    check(code == 0 and "stopped at frame" in log, "Escape did not end the demo: %r" % log)


def scenario_f12(s):
    """Full screen on a 1024x768 display, recording a demo: F12 twice writes two PNG files of
    the 800x600 frame (not of the scaled window) into XDG_PICTURES_DIR/vexmoor/, each named on
    one line of standard error; the demo still verifies, so the key never reached the game."""
    s.prepare_folder()
    window = start_playing(s, "--record", "game.vxd")
    s.xdotool("keydown", "d")
    for _ in range(2):
        s.frames.more_shown(30)
        s.xdotool("key", "F12")
    s.frames.more_shown(KEY_LATENCY_FRAMES)
    s.xdotool("keyup", "d")
    end_with_escape(s, window)
    log = open(os.path.join(s.folder, "program.log")).read()
    saved = [line.split(" saved to ", 1)[1] for line in log.splitlines()
             if line.startswith("vexmoor: screenshot saved to ")]
    folder = os.path.join(s.env["XDG_PICTURES_DIR"], "vexmoor")
    print("standard error named %s; the folder holds %s" % (saved, sorted(os.listdir(folder))))
    check(len(saved) == 2, "F12 pressed twice named %d files" % len(saved))
    check(sorted(os.path.basename(p) for p in saved) == sorted(os.listdir(folder)),
          "the files named are not the files in %s" % folder)
    for path in saved:
        s.shots.append(path)
        check(os.path.dirname(path) == folder, "%s is not in %s" % (path, folder))
        described = subprocess.run(["identify", "-format", "%m %wx%h", path], capture_output=True,
                                   text=True, timeout=30)
        print("identify %s: %s" % (os.path.basename(path), described.stdout))
        check(described.returncode == 0 and described.stdout == "PNG 800x600",
              "%s is no readable 800x600 PNG: %s" % (path, described.stdout + described.stderr))
    code, out, err = run_program(s, "--verify", "game.vxd")
    print(out.strip(), err.strip())
    check(code == 0 and "plays as recorded" in out, "the demo recorded with F12 does not verify")


def start_weston(s):
    """Starts weston in the session's X server (pixman, kiosk shell, an 800x600 output) on a
    socket of the run's own, and shows with weston's own weston-simple-shm client that its
    picture reaches the X server. False when weston is not installed."""
    if shutil.which("weston") is None or shutil.which("weston-simple-shm") is None:
        return False
    runtime = os.path.join(s.folder, "wayland")
    os.makedirs(runtime, mode=0o700)
    s.env.update(XDG_RUNTIME_DIR=runtime, WAYLAND_DISPLAY="wayland-vexmoor")
    s.helpers.append(subprocess.Popen(
        ["weston", "--backend=x11-backend.so", "--use-pixman", "--shell=kiosk-shell.so",
         "--socket=wayland-vexmoor", "--width=800", "--height=600"],
        env=s.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
    socket = os.path.join(runtime, "wayland-vexmoor")
    _, up = poll_until(lambda: os.path.exists(socket), bool, 20, 0.1)
    check(up, "weston did not open its socket within 20 s")
    client = subprocess.Popen(["weston-simple-shm"], env=s.env, stdout=subprocess.DEVNULL,
                              stderr=subprocess.DEVNULL)
    try:
        _, shown = poll_until(lambda: s.screenshot("simple-shm", keep=False).mean_brightness(),
                              lambda level: level >= 5, 20, 0.2)
    finally:
        client.terminate()
        client.wait()
    check(shown, "weston's own weston-simple-shm client shows nothing: the harness is broken")
    return True


def scenario_wayland(s):
    """Native Wayland (SDL_VIDEODRIVER=wayland) under weston nested in Xvfb: the game's picture
    shows 1:1 on weston's 800x600 output, a click fires a shot (its sound), Escape held ends
    it. Then, with SDL's window surface refused (SDL_FRAMEBUFFER_ACCELERATION=0, under which
    SDL gives no window surface on Wayland), the program says so on one line and ends with
    exit code 1 instead of playing unseen."""
    if not start_weston(s):
        print("SKIP: weston is not installed")
        return SKIP
    room = Room(s.source)
    s.prepare_folder(songs=False)
    # The music silent, so that the only sounds are the game's effects.
    settings = os.path.join(s.env["XDG_CONFIG_HOME"], "vexmoor")
    os.makedirs(settings, mode=0o700)
    with open(os.path.join(settings, "SETTINGS.pref"), "w") as f:
        f.write("MUSIK = 0\n")
    audio = os.path.join(s.folder, "audio.raw")
    s.env.update(SDL_VIDEODRIVER="wayland", SDL_AUDIODRIVER="disk", SDL_DISKAUDIOFILE=audio)
    s.start_game()
    s.frames.more_shown(60)
    first = s.screenshot("wayland-first")
    hud, player = room.hud_share(first), room.figure.find(first)
    print("under weston: HUD panel %.1f%%, kills %s, health %s, figure at %s, mean brightness "
          "%.1f" % (100 * hud, room.kills(first), room.health(first), player,
                    first.mean_brightness()))
    check(hud >= 0.99, "the HUD panel does not show under weston")
    check(room.kills(first) == "00000" and room.health(first) == "200",
          "the HUD's numbers do not show under weston")
    check(player is not None and player[0] == 250, "the figure does not show at its start")

    s.xdotool("mousemove", 400, 100)
    s.frames.more_shown(KEY_LATENCY_FRAMES)
    start = os.path.getsize(audio)
    s.frames.more_shown(60)
    clicked_at = (os.path.getsize(audio) - start) / (44100 * 4)
    s.xdotool("click", 1)
    s.frames.more_shown(60)
    onsets = sound_onsets(audio, start)
    print("a click at %.2f s of the recording: sounds began at %s s"
          % (clicked_at, ", ".join("%.2f" % t for t in onsets)))
    check(not any(t < clicked_at - 0.1 for t in onsets), "a sound came before the click")
    check(any(clicked_at - 0.1 <= t <= clicked_at + 0.6 for t in onsets),
          "the click fired no shot under weston")

    s.xdotool("keydown", "Escape")
    s.frames.until_closed()
    s.xdotool("keyup", "Escape")
    s.game.kill()  # the final message box is no concern of this scenario
    s.game.wait()

    env = dict(s.env, SDL_FRAMEBUFFER_ACCELERATION="0", SDL_AUDIODRIVER="dummy")
    started = time.time()
    refused = subprocess.run([s.program], cwd=s.folder, env=env, capture_output=True, text=True,
                             timeout=60)
    took = time.time() - started
    ours = [line for line in refused.stderr.splitlines() if line.startswith("vexmoor:")]
    print("window surface refused: exit code %d after %.2f s, its lines on standard error: %s"
          % (refused.returncode, took, ours))
    check(refused.returncode == 1, "with no window surface the program ended with code %d, "
          "not 1" % refused.returncode)
    check(len(ours) == 1 and "shows no picture" in ours[0] and "WAYLAND_DISPLAY=" in ours[0],
          "with no window surface the program did not say so on one line")
    check(took < 10, "with no window surface the program took %.1f s to end" % took)


SCENARIOS = {
    "demo": scenario_demo,
    "desktop": scenario_desktop,
    "aim": scenario_aim,
    "away": scenario_away,
    "f12": scenario_f12,
    "minimise": scenario_minimise,
    "close": scenario_close,
    "nodisplay": scenario_nodisplay,
    "tap": scenario_tap,
    "wayland": scenario_wayland,
    "escape": scenario_escape,
    "fifo_pref": scenario_fifo_pref,
    "fullscreen": scenario_fullscreen,
    "lose": scenario_lose,
    "play": scenario_play,
    "screenshot": scenario_screenshot,
}


# The display size of the scenarios that do not use the game's own 800 x 600.
SCREENS = {"fullscreen": "1024x768", "desktop": "1024x768", "aim": "1920x1080",
           "away": "1024x768", "minimise": "1024x768", "f12": "1024x768"}

# Scenarios that need no X server of their own.
WITHOUT_X = {"nodisplay"}


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--program", required=True)
    parser.add_argument("--source", required=True)
    parser.add_argument("--artefacts", required=True)
    parser.add_argument("--scenario", required=True, choices=sorted(SCENARIOS))
    parser.add_argument("--output", default="screenshot.png",
                        help="where the screenshot scenario writes its PNG picture")
    parser.add_argument("--candidates", help="a folder where the screenshot scenario also keeps "
                        "every moment it photographed, to choose from by eye")
    args = parser.parse_args()

    s = Session(os.path.abspath(args.program), args.source, args.artefacts, args.scenario)
    s.output = os.path.abspath(args.output)
    s.candidates = args.candidates
    failed = True
    try:
        if args.scenario not in WITHOUT_X and not s.start_x(SCREENS.get(args.scenario, "800x600")):
            print("SKIP: no X server could be started (Xvfb and xdotool are needed)")
            failed = False
            return SKIP
        if SCENARIOS[args.scenario](s) == SKIP:
            failed = False
            return SKIP
        failed = False
        print("scenario %s passed" % args.scenario)
        return 0
    except Failure as failure:
        print("FAIL:", failure)
        s.record_state()
        return 1
    finally:
        s.close(failed)


if __name__ == "__main__":
    sys.exit(main())
