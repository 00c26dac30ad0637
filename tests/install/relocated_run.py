# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
"""The installed program, moved away from where it was installed, with the source and build
trees out of sight: it must find its songs beside itself and play them, and touch no file
outside its own prefix, its working and settings folders and the system's folders.

Usage: relocated_run.py --build BUILD --source SOURCE --bindir BINDIR [--seconds N]
"""

import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile

# Folders of the system the program and its libraries may read (libraries, devices, the
# kernel's views, configuration) and the files SDL asks about to learn whether it is boxed.
SYSTEM = ("/usr", "/lib", "/lib32", "/lib64", "/libx32", "/etc", "/dev", "/sys", "/proc",
          "/run", "/.flatpak-info")
# ThreadSanitizer's own scratch files, which an instrumented build makes as any program does.
SANITIZER_SCRATCH = "/tmp/tsan."
# The mixer's stream as SDL's disk driver writes it: 44100 Hz, 16-bit, stereo.
RAW = ["-t", "raw", "-r", "44100", "-e", "signed", "-b", "16", "-c", "2"]
# Quieter than this over the whole run (about -50 dBFS) is no music.
LEAST_RMS = 0.003


def check(condition, message):
    """Ends the run as failed (the scratch folder is still cleaned up on the way out)."""
    if not condition:
        sys.exit("FAILED: " + message)


def inside(path, folder):
    return path == folder or path.startswith(folder.rstrip("/") + "/")


def hiding_command(folders):
    """A command prefix that runs what follows in a mount namespace of its own with an empty
    folder laid over each of `folders`; empty when this machine does not allow one."""
    if shutil.which("unshare") is None or os.geteuid() != 0:
        return []
    mounts = " && ".join('mount -t tmpfs none "%s"' % f for f in folders)
    probe = subprocess.run(["unshare", "--mount", "sh", "-c", mounts], capture_output=True)
    if probe.returncode != 0:
        return []
    return ["unshare", "--mount", "sh", "-c", mounts + ' && exec "$@"', "sh"]


def traced_paths(trace):
    """Every path text in the file calls strace saw: (call, path)."""
    for line in open(trace, encoding="utf-8", errors="replace"):
        call = re.match(r"\d+\s+(?:<\.\.\. )?(\w+)", line)
        if call is None:
            continue
        for path in re.findall(r'"((?:[^"\\]|\\.)*)"', line):
            if path:
                yield call.group(1), path


def strays(trace, allowed, run_folder):
    """The paths touched outside `allowed` and SYSTEM; relative ones count from run_folder,
    and the parents of the run folder may be looked at on the way to it."""
    found = set()
    for call, path in traced_paths(trace):
        full = os.path.normpath(path if path.startswith("/") else os.path.join(run_folder, path))
        if any(inside(full, root) for root in allowed + list(SYSTEM)):
            continue
        if full.startswith(SANITIZER_SCRATCH):
            continue
        if inside(run_folder, full):
            continue
        found.add("%s %s" % (call, full))
    return sorted(found)


def own_sanitizer_options(env, run_folder):
    """Under ThreadSanitizer the suppressions file lies in the hidden source tree: the run
    gets a copy in its own folder."""
    options = env.get("TSAN_OPTIONS", "").split()
    for i, option in enumerate(options):
        if option.startswith("suppressions="):
            copy = os.path.join(run_folder, "tsan.supp")
            shutil.copyfile(option.split("=", 1)[1], copy)
            options[i] = "suppressions=" + copy
    if options:
        env["TSAN_OPTIONS"] = " ".join(options)


def music_rms(audio):
    stat = subprocess.run(["sox", *RAW, audio, "-n", "stat"], capture_output=True, text=True)
    level = re.search(r"RMS\s+amplitude:\s+([0-9.]+)", stat.stderr)
    check(level is not None, "sox could not measure %s:\n%s" % (audio, stat.stderr))
    return float(level.group(1))


def run(build, source, bindir, seconds):
    for tool in ("strace", "sox", "timeout"):
        check(shutil.which(tool) is not None, "%s is not installed" % tool)
    scratch = tempfile.mkdtemp(prefix="vexmoor-relocated-")
    trees = [source] + ([] if inside(build, source) else [build])
    check(not any(inside(scratch, tree) for tree in trees),
          "the temporary folder %s lies in a tree that is to be hidden" % scratch)
    try:
        installed, moved = os.path.join(scratch, "installed"), os.path.join(scratch, "moved")
        subprocess.run(["cmake", "--install", build, "--prefix", installed], check=True,
                       stdout=subprocess.DEVNULL)
        os.rename(installed, moved)
        program = os.path.join(moved, bindir, "vexmoor")
        run_folder = os.path.join(scratch, "run")
        os.makedirs(run_folder)
        audio, trace = os.path.join(run_folder, "audio.raw"), os.path.join(scratch, "trace.txt")
        env = dict(os.environ, HOME=run_folder, XDG_CONFIG_HOME=os.path.join(run_folder, "config"),
                   SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="disk", SDL_DISKAUDIOFILE=audio,
                   ASAN_OPTIONS="detect_leaks=0")
        env.pop("SDL_SOUNDFONTS", None)
        own_sanitizer_options(env, run_folder)
        hide = hiding_command(trees)
        print("source and build trees %s" % ("hidden under empty folders" if hide else
                                             "left in place (no mount namespace here)"))
        game = subprocess.run(
            hide + ["strace", "-f", "-qq", "-e", "trace=%file", "-o", trace,
                    "timeout", "-s", "TERM", str(seconds), program, "--window"],
            cwd=run_folder, env=env, capture_output=True, text=True)
        said = game.stdout + game.stderr
        check(game.returncode == 124, "the game ended by itself (code %d) before %d s:\n%s"
              % (game.returncode, seconds, said))
        check("no songs" not in said, "the moved install found no songs:\n" + said)
        level = music_rms(audio)
        print("moved install at %s: %.1f s of audio, RMS amplitude %.4f"
              % (moved, os.path.getsize(audio) / 176400, level))
        check(level >= LEAST_RMS, "no music heard: RMS amplitude %.4f" % level)
        outside = strays(trace, [moved, run_folder], run_folder)
        print("%d file calls traced, %d outside the prefix copy, the run's folders and the "
              "system's" % (sum(1 for _ in traced_paths(trace)), len(outside)))
        check(not outside, "touched outside its own folders:\n" + "\n".join(outside[:40]))
    finally:
        shutil.rmtree(scratch, ignore_errors=True)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", required=True)
    parser.add_argument("--source", required=True)
    parser.add_argument("--bindir", required=True, help="the program's folder in the prefix")
    parser.add_argument("--seconds", type=int, default=8)
    args = parser.parse_args()
    run(os.path.realpath(args.build), os.path.realpath(args.source), args.bindir, args.seconds)


if __name__ == "__main__":
    main()
