#!/usr/bin/env python3
"""The real program's answers to demos that are not as recorded, made from a committed demo:
one with its last checksum changed (exit 1 and one line naming the frame and the pixels),
one cut in half (exit 0, it says it was cut short), one of random bytes (exit 2, one line).
"""

import os
import random
import subprocess
import sys
import tempfile


def run(program, demo):
    env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
    done = subprocess.run([program, "--verify", demo], capture_output=True, text=True,
                          timeout=120, env=env)
    return done.returncode, done.stdout, done.stderr


def expect(condition, message, answer):
    if not condition:
        print("FAIL:", message, "\nanswer:", answer)
        sys.exit(1)


def main():
    program, demo = sys.argv[1], sys.argv[2]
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
    print("ok")


if __name__ == "__main__":
    main()
