#!/usr/bin/env python3
"""Plays the real vexmoor program in a private Xvfb server, as a person would, with xdotool.

Each scenario starts the program from a fresh temporary folder (FIGURE.pref and the songs
copied in), drives it with key and mouse input, photographs the screen with ImageMagick and
checks what a player would see. Exit code 0 passes, 1 fails, 77 skips (no X server could be
started). Screenshots of a failing run are kept in the artefacts folder.
"""

import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import time

SKIP = 77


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

    def mean_brightness(self):
        step = 97  # a sparse sample is plenty to tell a dark frame from a lit one
        values = self.pixels[::step]
        return sum(values) / max(1, len(values))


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

    # --- the X server -------------------------------------------------------------------
    def start_x(self):
        if shutil.which("Xvfb") is None or shutil.which("xdotool") is None:
            return False
        read_end, write_end = os.pipe()
        self.xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "800x600x24", "-nolisten", "tcp"],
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
        return True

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

    def start_game(self):
        self.log = open(os.path.join(self.folder, "program.log"), "w")
        self.game = subprocess.Popen([self.program], cwd=self.folder, env=self.env,
                                     stdout=self.log, stderr=subprocess.STDOUT)

    def find_window(self, title, timeout):
        deadline = time.time() + timeout
        while time.time() < deadline:
            if self.game is not None and self.game.poll() is not None:
                raise Failure("the program ended (code %s) before showing %r" % (self.game.returncode, title))
            # The message box's name is UTF8_STRING-typed, which "search --name" skips, so
            # every visible window is asked for its name instead.
            listed = self.xdotool("search", "--onlyvisible", "--class", ".*", check_rc=False)
            for window in listed.split():
                if self.xdotool("getwindowname", window, check_rc=False) == title:
                    return window
            time.sleep(0.1)
        return None

    def focus(self, window):
        self.xdotool("windowfocus", "--sync", window, check_rc=False, timeout=10)

    def screenshot(self, label):
        data = subprocess.run(["import", "-window", "root", "-depth", "8", "ppm:-"], env=self.env,
                              capture_output=True, timeout=60).stdout
        path = os.path.join(self.folder, "%02d-%s.ppm" % (len(self.shots), label))
        with open(path, "wb") as f:
            f.write(data)
        self.shots.append(path)
        return Picture(data)

    def wait_exit(self, timeout):
        try:
            return self.game.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            raise Failure("the program did not end within %d s" % timeout)

    def close(self, failed):
        if self.game is not None and self.game.poll() is None:
            self.game.kill()
            self.game.wait()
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
    """Holds Escape, waits for the "Kills" box about 5 s later, confirms it, checks exit 0."""
    s.focus(game_window)
    s.xdotool("keydown", "Escape")
    pressed = time.time()
    time.sleep(0.5)
    s.xdotool("keyup", "Escape")
    box = s.find_window("Kills", timeout=30)
    check(box is not None, "no message box titled 'Kills' appeared after Escape")
    waited = time.time() - pressed
    print("the 'Kills' box appeared %.1f s after Escape" % waited)
    check(waited >= 4.5, "the 'Kills' box came after %.1f s, before the 5 s pause" % waited)
    s.screenshot("kills-box")
    s.focus(box)
    s.xdotool("key", "--clearmodifiers", "Return")
    code = s.wait_exit(timeout=20)
    check(code == 0, "the program ended with code %d, not 0" % code)
    return waited


def scenario_escape(s):
    s.prepare_folder()
    s.start_game()
    window = s.find_window("Vexmoor 2", timeout=30)
    check(window is not None, "no window titled 'Vexmoor 2' appeared")
    time.sleep(1.0)
    s.screenshot("first-frame")
    end_with_escape(s, window)


SCENARIOS = {
    "escape": scenario_escape,
}


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--program", required=True)
    parser.add_argument("--source", required=True)
    parser.add_argument("--artefacts", required=True)
    parser.add_argument("--scenario", required=True, choices=sorted(SCENARIOS))
    args = parser.parse_args()

    s = Session(os.path.abspath(args.program), args.source, args.artefacts, args.scenario)
    failed = True
    try:
        if not s.start_x():
            print("SKIP: no X server could be started (Xvfb and xdotool are needed)")
            failed = False
            return SKIP
        SCENARIOS[args.scenario](s)
        failed = False
        print("scenario %s passed" % args.scenario)
        return 0
    except Failure as failure:
        print("FAIL:", failure)
        return 1
    finally:
        s.close(failed)


if __name__ == "__main__":
    sys.exit(main())
