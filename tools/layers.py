#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
"""The program's layers as the sources include them: prints which folder includes which, and
with --check fails on an include that breaks the layering.

A folder is game/, music/ or one service under runtime/ (runtime/screen, ...); the
runtime's own start-up and shutdown (runtime/runtime.*) counts as runtime/runtime. The rules:
  - platform headers (SDL, SDL_mixer, fluidsynth, pixman, POSIX) only inside runtime/;
  - runtime/ includes nothing of music/ or game/, and music/ nothing of game/;
  - the runtime's services include each other without a cycle.
"""
import argparse
import pathlib
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]', re.MULTILINE)
PLATFORM = re.compile(r'^(SDL|SDL2/|fluidsynth|pixman|unistd\.h|fcntl\.h|dirent\.h|errno\.h|'
                      r'time\.h|sys/|pthread\.h|windows\.h|poll\.h)')
LAYER_RANK = {"runtime": 0, "music": 1, "game": 2}


def folder_of(path):
    """runtime/<service>, music or game for a path relative to the source root; None else."""
    parts = pathlib.PurePosixPath(path).parts
    if len(parts) >= 3 and parts[0] == "runtime":
        return "runtime/" + parts[1]
    if len(parts) == 2 and parts[0] == "runtime":  # runtime/runtime.cpp, above the services
        return "runtime/" + pathlib.PurePosixPath(parts[1]).stem
    if len(parts) >= 2 and parts[0] in LAYER_RANK:
        return parts[0]
    return None


def read_includes(root):
    """{folder: {included folder: [(file, line text)]}} and [(file, platform header)]."""
    graph, platform = {}, []
    # Only the layers' own folders: a build folder beside them may change while it is read.
    for path in sorted(p for top in LAYER_RANK for p in (root / top).glob("**/*")):
        rel = path.relative_to(root).as_posix()
        home = folder_of(rel)
        if home is None or path.suffix not in (".h", ".cpp"):
            continue
        graph.setdefault(home, {})
        for kind, name in INCLUDE.findall(path.read_text(errors="replace")):
            if kind == "<" and PLATFORM.match(name) and not home.startswith("runtime/"):
                platform.append((rel, name))
            target = folder_of(name) if kind == '"' else None
            if target is not None and target != home:
                graph[home].setdefault(target, []).append(rel)
    return graph, platform


def layer(folder):
    return LAYER_RANK[folder.split("/")[0]]


def find_cycle(graph):
    """One include cycle among the runtime's services as a list of folders, or None."""
    state = {}

    def visit(node, trail):
        state[node] = "open"
        for target in sorted(graph.get(node, {})):
            if not target.startswith("runtime/"):
                continue
            if state.get(target) == "open":
                return trail[trail.index(target):] + [target]
            if target not in state:
                found = visit(target, trail + [target])
                if found:
                    return found
        state[node] = "done"
        return None

    for node in sorted(n for n in graph if n.startswith("runtime/")):
        if node not in state:
            found = visit(node, [node])
            if found:
                return found
    return None


def faults(graph, platform):
    found = [f"{file}: platform header <{name}> above the runtime" for file, name in platform]
    for home, targets in sorted(graph.items()):
        for target, files in sorted(targets.items()):
            if layer(target) > layer(home):
                found.append(f"{files[0]}: {home} includes {target}, a layer above it")
    cycle = find_cycle(graph)
    if cycle:
        found.append("runtime services include each other in a cycle: " + " -> ".join(cycle))
    return found


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("root", nargs="?", default=pathlib.Path(__file__).resolve().parent.parent)
    parser.add_argument("--check", action="store_true", help="fail on a broken layer rule")
    args = parser.parse_args()
    graph, platform = read_includes(pathlib.Path(args.root))
    for home in sorted(graph, key=lambda f: (-layer(f), f)):
        print(f"{home:18} -> {' '.join(sorted(graph[home])) or '(nothing)'}")
    problems = faults(graph, platform)
    for problem in problems:
        print(problem, file=sys.stderr)
    return 1 if args.check and problems else 0


if __name__ == "__main__":
    sys.exit(main())
