#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
"""Starts a fuzz target, interrupts it once with SIGINT and once with SIGTERM, and checks that
each time it ends within a few seconds and prints its final statistics.

Usage: stops_on_signal.py TARGET [SEEDS]. Exit code 0 passes, 1 fails.
"""

import os
import signal
import subprocess
import sys
import tempfile
import time


def interrupt(target, seeds, sig, folder):
    log_path = os.path.join(folder, "log-%d.txt" % sig)
    corpus = tempfile.mkdtemp(dir=folder)
    command = [target, "-print_final_stats=1", "-max_total_time=300", corpus] + seeds
    with open(log_path, "wb") as log:
        fuzzer = subprocess.Popen(command, cwd=folder, stdout=log, stderr=subprocess.STDOUT)
    deadline = time.time() + 60
    while b"INITED" not in open(log_path, "rb").read():
        if fuzzer.poll() is not None or time.time() > deadline:
            fuzzer.kill()
            return "did not start fuzzing (code %s)" % fuzzer.poll()
        time.sleep(0.1)
    time.sleep(1.0)
    sent = time.time()
    fuzzer.send_signal(sig)
    try:
        fuzzer.wait(timeout=20)
    except subprocess.TimeoutExpired:
        fuzzer.kill()
        fuzzer.wait()
        return "still running 20 s after %s" % signal.Signals(sig).name
    output = open(log_path, "rb").read()
    print("%s: ended %.2f s later with code %d" % (signal.Signals(sig).name, time.time() - sent,
                                                  fuzzer.returncode))
    if b"stat::number_of_executed_units" not in output:
        return "ended after %s without its statistics" % signal.Signals(sig).name
    return None


def main():
    target = os.path.abspath(sys.argv[1])
    seeds = [os.path.abspath(s) for s in sys.argv[2:] if os.path.isdir(s)]
    failures = []
    with tempfile.TemporaryDirectory(prefix="vexmoor-fuzz-stop-") as folder:
        for sig in (signal.SIGINT, signal.SIGTERM):
            failure = interrupt(target, seeds, sig, folder)
            if failure:
                failures.append(failure)
    for failure in failures:
        print("FAIL:", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
