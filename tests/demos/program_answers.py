#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
"""The real program's answers to demos that are not as recorded, made from a committed demo:
one with its last checksum changed (exit 1 and one line naming the frame and the pixels),
one cut in half (exit 0, it says it was cut short), one of random bytes (exit 2, one line).
Then a table of hostile demos made here (values the game never records, text with control
characters) and of --record onto what is not its own to write: each gives its one clear
answer, and nothing in the folder it runs in is written or changed. Last, a demo of ten million
frames is refused at its damaged last frame within 1 GB of address space.

Usage: program_answers.py PROGRAM COMMITTED_DEMO [SANITIZER]
"""

import os
import random
import resource
import signal
import stat
import struct
import subprocess
import sys
import tempfile
import time


def run(program, demo, words=("--verify",), folder=None):
    env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
    if folder:
        env.update(HOME=folder, XDG_CONFIG_HOME=os.path.join(folder, "config"))
    done = subprocess.run([program, *words, demo], capture_output=True, text=True,
                          timeout=120, env=env, cwd=folder, errors="replace")
    return done.returncode, done.stdout, done.stderr


# --- demos made here, as the recorder writes them ---------------------------------------

def varint(n):
    out = b""
    while n >= 0x80:
        out += bytes([0x80 | (n & 0x7F)])
        n >>= 7
    return out + bytes([n])


def signed(n):
    return varint(n << 1 if n >= 0 else (-n << 1) - 1)  # zigzag


def text(t):
    return varint(len(t)) + t


def header(version=b"2.0", head=b"1", body=b"1"):
    return b"VXDEMO" + varint(1) + text(version) + struct.pack("<Q", 7) + text(head) + text(body)


def frame(payload):
    return b"F" + varint(len(payload)) + payload


def raises(*values):  # one raise per frame, at the horde loop's first read
    return b"".join(frame(bytes([0x20]) + varint(1) + varint(0) + signed(v)) for v in values)


def cursor(dx, dy):
    return frame(bytes([0x04]) + signed(dx) + signed(dy))


def song(name):
    return frame(bytes([0x80]) + text(name))


def with_version(demo, version):
    """The committed demo with its version text replaced (the rest as recorded)."""
    length = demo[7]
    return demo[:7] + text(version) + demo[8 + length:]


def hostile_demos(committed):
    """(name, bytes, exit code, a piece of the one line, the stream it stands on)."""
    damaged = "frame %d is damaged"
    return [
        ("horde_600", header() + raises(600), 2, damaged % 1, "err"),
        ("horde_496", header() + raises(496), 2, damaged % 1, "err"),
        ("horde_int32_max", header() + raises(2**31 - 1), 2, damaged % 1, "err"),
        ("horde_negative", header() + raises(-6), 2, damaged % 1, "err"),
        ("horde_falls", header() + raises(12, 18, 6), 2, damaged % 3, "err"),
        ("horde_495_plays", header() + raises(6, 495), 0, "cut short", "out"),
        ("cursor_int32_min", header() + cursor(-2**31, 0), 2, damaged % 1, "err"),
        ("cursor_below_the_screen", header() + cursor(0, 600), 2, damaged % 1, "err"),
        ("cursor_corner_plays", header() + cursor(799, 599), 0, "cut short", "out"),
        ("song_mp3", header() + song(b"x.mp3"), 2, damaged % 1, "err"),
        ("song_up", header() + song(b"../x.mid"), 2, damaged % 1, "err"),
        ("song_backslash", header() + song(b"a\\b.mid"), 2, damaged % 1, "err"),
        ("song_slash", header() + song(b"a/b.mid"), 2, damaged % 1, "err"),
        ("song_dotdot", header() + song(b".."), 2, damaged % 1, "err"),
        ("song_capitals_plays", header() + song(b"NACHT.MID"), 0, "cut short", "out"),
        ("head_with_line_end", header(head=b"1\r\n2") + raises(6), 2, "header is damaged", "err"),
        ("version_escapes", with_version(committed, b"\x1b[2J\x1b[31m9.9\rfake\nline"), 0,
         "recorded by vexmoor ?[2J?[31m9.9?fake?line; this is", "err"),
    ]


def folder_state(folder):
    """Every path below the folder with its kind and bytes (a link's target text)."""
    state = {}
    for root, dirs, files in os.walk(folder):
        for name in dirs + files:
            path = os.path.join(root, name)
            mode = os.lstat(path).st_mode
            if stat.S_ISLNK(mode):
                state[path] = ("link", os.readlink(path))
            elif stat.S_ISREG(mode):
                state[path] = ("file", open(path, "rb").read())
            else:
                state[path] = ("other", stat.S_IFMT(mode))
    return state


def check_hostile_demos(program, committed):
    for name, data, code, says, stream in hostile_demos(committed):
        with tempfile.TemporaryDirectory() as folder:
            demo = os.path.join(folder, name + ".vxd")
            open(demo, "wb").write(data)
            before = folder_state(folder)
            answer = run(program, demo, folder=folder)
            got, out, err = answer
            line = out if stream == "out" else err
            expect(got == code, name + ": exit code", answer)
            expect(says in line, name + ": the line does not say " + repr(says), answer)
            expect(not any(c < " " and c != "\n" for c in out + err),
                   name + ": a control character was printed", answer)
            if code == 2:
                expect(err.count("\n") == 1 and out == "", name + ": not one line alone", answer)
            expect(folder_state(folder) == before, name + ": the folder changed", answer)


# --- --record onto what is not its own ----------------------------------------------------

def make_link(folder, target):
    open(target, "wb").write(b"a player's own words\n")
    os.symlink(target, os.path.join(folder, "game.vxd"))


def make_fifo(folder, target):
    os.mkfifo(os.path.join(folder, "game.vxd"))


def make_folder(folder, target):
    os.mkdir(os.path.join(folder, "game.vxd"))
    open(os.path.join(folder, "game.vxd", "inside.txt"), "wb").write(b"kept\n")


def make_notes(folder, target):
    open(os.path.join(folder, "game.vxd"), "wb").write(b"shopping: bread, milk\n")


RECORD_REFUSALS = [
    ("record_onto_link", make_link, "symbolic link"),
    ("record_onto_fifo", make_fifo, "not a regular file"),
    ("record_onto_folder", make_folder, "not a regular file"),
    ("record_onto_notes", make_notes, "is not a demo"),
]


def check_record_refusals(program):
    for name, make, says in RECORD_REFUSALS:
        with tempfile.TemporaryDirectory() as outside, tempfile.TemporaryDirectory() as folder:
            target = os.path.join(outside, "notes.txt")
            make(folder, target)
            fifo = os.path.join(folder, "game.vxd")
            # A reader on the FIFO: a writer's open would succeed and its bytes would show.
            reader = os.open(fifo, os.O_RDONLY | os.O_NONBLOCK) if name.endswith("fifo") else None
            before = (folder_state(folder), folder_state(outside))
            answer = run(program, "game.vxd", ("--record",), folder)
            got, out, err = answer
            expect(got == 2 and says in err and err.count("\n") == 1 and out == "",
                   name + ": not refused with one line", answer)
            expect((folder_state(folder), folder_state(outside)) == before,
                   name + ": something was written", answer)
            if reader is not None:
                try:
                    expect(os.read(reader, 64) == b"", name + ": bytes reached the FIFO", answer)
                except BlockingIOError:
                    pass
                os.close(reader)


def check_record_replaces_a_demo(program, committed):
    """An existing demo is replaced by the new recording (stopped by SIGTERM, so cut short)."""
    with tempfile.TemporaryDirectory() as folder:
        demo = os.path.join(folder, "game.vxd")
        open(demo, "wb").write(committed)
        env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy", HOME=folder,
                   XDG_CONFIG_HOME=os.path.join(folder, "config"))
        game = subprocess.Popen([program, "--record", "game.vxd"], cwd=folder, env=env,
                                stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        deadline = time.time() + 60
        while os.path.getsize(demo) in (0, len(committed)) or open(demo, "rb").read() == committed:
            expect(time.time() < deadline and game.poll() is None, "no recording began",
                   game.poll())
            time.sleep(0.2)
        time.sleep(1.0)
        game.send_signal(signal.SIGTERM)
        game.wait(timeout=30)
        code, out, err = run(program, demo)
        expect(code == 0 and "cut short" in out, "the new recording does not verify",
               (code, out, err))
        expect(open(demo, "rb").read() != committed, "the old demo is still there", "")
        expect(sorted(os.listdir(folder)) == ["config", "game.vxd"],
               "other files were written", os.listdir(folder))


def expect(condition, message, answer):
    if not condition:
        print("FAIL:", message, "\nanswer:", answer)
        sys.exit(1)


def check_long_demo_in_little_memory(program, sanitized):
    """10 million frames (30 MB) with the last one damaged: refused, read in bounded memory."""
    if sanitized:
        print("the memory bound is not checked in a sanitized build (its shadow memory)")
        return
    frames = 10 ** 7

    def little_memory():
        limit = 1 << 30
        resource.setrlimit(resource.RLIMIT_AS, (limit, limit))

    with tempfile.TemporaryDirectory() as folder:
        demo = os.path.join(folder, "long.vxd")
        with open(demo, "wb") as out:
            out.write(header())
            out.write(frame(bytes([0x01])) * (frames - 1))  # frames played away
            out.write(cursor(5000, 0))
        env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
        done = subprocess.run([program, "--verify", demo], capture_output=True, text=True,
                              timeout=280, env=env, preexec_fn=little_memory)
        answer = (done.returncode, done.stdout, done.stderr)
        expect(done.returncode == 2 and "frame %d is damaged" % frames in done.stderr,
               "a long damaged demo is not refused within 1 GB", answer)


def main():
    program, demo = sys.argv[1], sys.argv[2]
    sanitized = len(sys.argv) > 3 and sys.argv[3] != ""
    data = open(demo, "rb").read()
    code, out, err = run(program, demo)
    expect(code == 0, "the committed demo does not verify", (code, out, err))
    frames = int(out.split(" frames,")[0].rsplit(" ", 1)[1])
    with tempfile.TemporaryDirectory() as folder:
        changed = os.path.join(folder, "changed.vxd")
        # The file ends with the last frame's pixel checksum: change its last byte.
        open(changed, "wb").write(data[:-1] + bytes([data[-1] ^ 0x5A]))
        code, out, err = run(program, changed)
        expect(code == 1, "a changed checksum is not a divergence", (code, out, err))
        expect(err.count("\n") == 1, "the divergence is not one line", err)
        expect("frame %d," % frames in err and "pixels" in err and "horde" not in err,
               "the divergence does not name the last frame and only the pixels", err)

        cut = os.path.join(folder, "cut.vxd")
        open(cut, "wb").write(data[: len(data) // 2])
        code, out, err = run(program, cut)
        expect(code == 0 and "cut short" in out and err == "", "a cut demo does not verify",
               (code, out, err))

        noise = os.path.join(folder, "noise.vxd")
        open(noise, "wb").write(bytes(random.Random(7).randrange(256) for _ in range(5000)))
        code, out, err = run(program, noise)
        expect(code == 2 and err.count("\n") == 1 and out == "", "random bytes are not refused",
               (code, out, err))
    check_hostile_demos(program, data)
    check_record_refusals(program)
    check_record_replaces_a_demo(program, data)
    check_long_demo_in_little_memory(program, sanitized)
    print("ok")


if __name__ == "__main__":
    main()
