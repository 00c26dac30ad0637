#!/usr/bin/env python3
"""Writes the game's background songs as Standard MIDI Files (format 1) from the scores in
tools/songs/scores/, into SFX/ and SFX/Menu/ under the same names.

A score is a Python module defining SONG: tempo, tracks (General MIDI program, channel, mix),
patterns and a list of sections with chords. See tools/songs/README.md for the notation.
Usage: python3 tools/songs/make_songs.py [output-root]   (default: the repository root)
"""

import importlib.util
import os
import random
import struct
import sys

TICKS_PER_QUARTER = 480
TICKS_PER_STEP = TICKS_PER_QUARTER // 4  # one step is a sixteenth note
STEPS_PER_BAR = 16
DRUM_CHANNEL = 9  # channel 10 as musicians count

# General MIDI percussion keys by the names the scores use.
DRUM_KEYS = {
    "kick": 36, "snare": 38, "rim": 37, "clap": 39, "hat": 42, "pedal": 44, "open": 46,
    "crash": 49, "crash2": 57, "ride": 51, "bell": 53, "china": 52,
    "tom_hi": 48, "tom_mid": 47, "tom_lo": 45, "floor": 41,
}
DRUM_VELOCITY = {"x": 118, "o": 92, "g": 52}

NOTE_CLASSES = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}
CHORD_QUALITIES = {
    "m": (0, 3, 7), "": (0, 4, 7), "5": (0, 7), "dim": (0, 3, 6), "sus": (0, 5, 7),
}


class ScoreError(Exception):
    pass


# ---------------------------------------------------------------- notation parsing


def pitch_class(name):
    pc = NOTE_CLASSES[name[0]]
    rest = name[1:]
    while rest[:1] in ("#", "b"):
        pc += 1 if rest[0] == "#" else -1
        rest = rest[1:]
    return pc % 12, rest


def note_number(name):
    """'E5' -> 76 (middle C is C4 = 60)."""
    pc, octave = pitch_class(name)
    try:
        return 12 * (int(octave) + 1) + pc
    except ValueError:
        raise ScoreError("bad note %r" % name) from None


def parse_chord(name):
    """'F#m' -> (6, (0, 3, 7))."""
    pc, quality = pitch_class(name)
    if quality not in CHORD_QUALITIES:
        raise ScoreError("bad chord %r" % name)
    return pc, CHORD_QUALITIES[quality]


def chord_steps(progression):
    """Chord per step: 'Em' lasts a bar, 'Em*2' two bars, 'Em/2' half a bar."""
    steps = []
    for token in progression.split():
        length = STEPS_PER_BAR
        if "*" in token:
            token, bars = token.split("*")
            length *= int(bars)
        elif "/" in token:
            token, parts = token.split("/")
            length //= int(parts)
        steps += [parse_chord(token)] * length
    return steps


def melody_steps(text):
    """'E5:4 r:2 | G5:2 ...' -> list of (note or None, steps). Bar lines are for the reader,
    but each bar they close must hold exactly one bar of steps."""
    notes, in_bar = [], 0
    for token in text.split():
        if token == "|":
            if in_bar != STEPS_PER_BAR:
                raise ScoreError("bar of %d steps in melody %r" % (in_bar, text[:40]))
            in_bar = 0
            continue
        name, length = token.split(":")
        notes.append((None if name == "r" else note_number(name), int(length)))
        in_bar += int(length)
    return notes


# ---------------------------------------------------------------- voicing


def bass_root(pc):
    return 28 + (pc - 4) % 12  # E1 .. D#2, the bass guitar's lowest octave


def guitar_root(pc):
    return 40 + (pc - 4) % 12  # E2 .. D#3, power chords on the low strings


def close_voicing(pc, intervals, centre):
    """Chord tones each placed in the octave nearest to centre: smooth movement between chords."""
    notes = []
    for interval in intervals:
        cls = (pc + interval) % 12
        notes.append(min((cls + 12 * k for k in range(11)), key=lambda n: abs(n - centre)))
    return sorted(notes)


def voicing(kind, chord, register):
    pc, intervals = chord
    if kind == "guitar":
        root = guitar_root(pc) + register
        return [root, root + 7, root + 12]
    if kind == "bass":
        return [bass_root(pc) + register]
    # Pads and strings: a low root under a close chord.
    return close_voicing(pc, (0,), 45 + register) + close_voicing(pc, intervals, 62 + register)


# ---------------------------------------------------------------- rendering


class Track:
    def __init__(self, setup):
        self.setup = setup
        self.notes = []  # (start tick, length ticks, key, velocity)


def step_tokens(pattern, steps):
    tokens = pattern.split()
    if len(tokens) % STEPS_PER_BAR:
        raise ScoreError("pattern of %d steps is not whole bars: %r" % (len(tokens), pattern))
    return [tokens[i % len(tokens)] for i in range(steps)]


def render_steps(track, tokens, chords, start_step, dynamics, rng):
    """Step tokens of a pitched part: C/c a chord (accent/normal), P a muted chug, a number a
    single note that many semitones above the part's chord root (! accents it), '-' holds the
    note before, '.' rests."""
    kind, register = track.setup["kind"], track.setup.get("register", 0)
    for i, token in enumerate(tokens):
        if token in ("-", "."):
            continue
        end = i + 1
        while end < len(tokens) and tokens[end] == "-":
            end += 1
        chord_keys = voicing(kind, chords[i], register)
        if token in ("C", "c", "P"):
            keys, base = chord_keys, {"C": 112, "c": 90, "P": 84}[token]
        else:
            try:
                keys = [chord_keys[0] + int(token.rstrip("!"))]
            except ValueError:
                raise ScoreError("bad step %r in %s" % (token, track.setup["name"])) from None
            base = 118 if token.endswith("!") else 98
        length = TICKS_PER_STEP // 2 if token == "P" else (end - i) * TICKS_PER_STEP - 10
        velocity = clamp_velocity((base + rng.randint(-5, 5)) * dynamics)
        for key in keys:
            track.notes.append(((start_step + i) * TICKS_PER_STEP, length, key, velocity))


def clamp_velocity(v):
    return max(1, min(127, int(round(v))))


def render_drums(track, grids, start_step, steps, dynamics, rng):
    for name, grid in grids.items():
        key = DRUM_KEYS[name]
        cells = grid.replace(" ", "")
        if len(cells) % STEPS_PER_BAR:
            raise ScoreError("drum line %s is not whole bars" % name)
        for i in range(steps):
            cell = cells[i % len(cells)]
            if cell != ".":
                velocity = clamp_velocity((DRUM_VELOCITY[cell] + rng.randint(-6, 6)) * dynamics)
                tick = (start_step + i) * TICKS_PER_STEP
                track.notes.append((tick, TICKS_PER_STEP - 10, key, velocity))


def render_melody(track, text, start_step, steps, dynamics, rng):
    notes = melody_steps(text)
    total = sum(length for _, length in notes)
    if steps % total:
        raise ScoreError("melody of %d steps does not fit a section of %d" % (total, steps))
    position = 0
    while position < steps:
        for key, length in notes:
            if key is not None:
                velocity = clamp_velocity((100 + rng.randint(-6, 6)) * dynamics)
                track.notes.append(((start_step + position) * TICKS_PER_STEP,
                                    length * TICKS_PER_STEP - 20, key, velocity))
            position += length


def drum_grids(song, part, section, bars):
    """The section's beat, with its fill pattern in the last bar and a crash on its first beat."""
    beat = song["drums"][part]
    grids = {}
    for bar in range(bars):
        source = beat
        if section.get("fill") and bar == bars - 1:
            source = song["drums"][section["fill"]]
        for name in sorted(set(beat) | set(source)):
            line = source.get(name, "." * STEPS_PER_BAR).replace(" ", "")
            cells = line[(bar * STEPS_PER_BAR) % len(line):][:STEPS_PER_BAR]
            grids.setdefault(name, ["." * STEPS_PER_BAR] * bars)[bar] = cells
    if section.get("crash", True):
        grids.setdefault("crash", ["." * STEPS_PER_BAR] * bars)
        grids["crash"][0] = "x" + grids["crash"][0][1:]
    return {name: "".join(lines) for name, lines in grids.items()}


def render_song(song):
    tracks = [Track(setup) for setup in song["tracks"]]
    by_name = {t.setup["name"]: t for t in tracks}
    rng = random.Random(song["name"])
    markers = []
    step = 0
    for section in song["sections"]:
        chords = chord_steps(section["chords"]) * section.get("repeat", 1)
        steps, bars = len(chords), len(chords) // STEPS_PER_BAR
        dynamics = section.get("dynamics", 1.0)
        markers.append((step * TICKS_PER_STEP, section["name"]))
        for name, part in section["parts"].items():
            track = by_name[name]
            kind = track.setup["kind"]
            if kind == "drums":
                render_drums(track, drum_grids(song, part, section, bars), step, steps, dynamics, rng)
            elif kind == "melody":
                render_melody(track, song["melodies"].get(part, part), step, steps, dynamics, rng)
            else:
                pattern = song["patterns"].get(part, part)
                render_steps(track, step_tokens(pattern, steps), chords, step, dynamics, rng)
        step += steps
    return tracks, markers, step * TICKS_PER_STEP


# ---------------------------------------------------------------- SMF writing


def variable_length(value):
    out = [value & 0x7F]
    value >>= 7
    while value:
        out.append(0x80 | (value & 0x7F))
        value >>= 7
    return bytes(reversed(out))


def meta(kind, data):
    return bytes([0xFF, kind]) + variable_length(len(data)) + data


def track_chunk(events, end_tick):
    """events: (tick, order, bytes). Sorted by tick; at one tick note-offs (order 0) go before
    controllers (1) and note-ons (2), so a repeated key is released before it is struck."""
    body, now = b"", 0
    for tick, _, data in sorted(events, key=lambda e: (e[0], e[1])):
        body += variable_length(tick - now) + data
        now = tick
    body += variable_length(max(0, end_tick - now)) + meta(0x2F, b"")
    return b"MTrk" + struct.pack(">I", len(body)) + body


def conductor(song, markers, end_tick):
    tempo = round(60_000_000 / song["tempo"])
    events = [
        (0, 1, meta(0x03, song["title"].encode("latin-1"))),
        (0, 1, meta(0x58, bytes([4, 2, 24, 8]))),
        (0, 1, meta(0x51, tempo.to_bytes(3, "big"))),
    ]
    events += [(tick, 1, meta(0x06, name.encode("latin-1"))) for tick, name in markers]
    return track_chunk(events, end_tick)


def instrument(track, end_tick):
    setup = track.setup
    channel = DRUM_CHANNEL if setup["kind"] == "drums" else setup["channel"]
    events = [(0, 1, meta(0x03, setup["name"].encode("latin-1")))]
    if setup["kind"] != "drums":
        events.append((0, 1, bytes([0xC0 | channel, setup["program"]])))
    for controller, value in ((7, setup.get("volume", 100)), (10, setup.get("pan", 64)),
                              (91, setup.get("reverb", 40)), (93, setup.get("chorus", 0))):
        events.append((0, 1, bytes([0xB0 | channel, controller, value])))
    for tick, length, key, velocity in track.notes:
        events.append((tick, 2, bytes([0x90 | channel, key, velocity])))
        events.append((tick + length, 0, bytes([0x80 | channel, key, 64])))
    return track_chunk(events, end_tick)


def midi_file(song):
    tracks, markers, song_end = render_song(song)
    # Let the last chord ring out for a bar before the file ends.
    end_tick = song_end + STEPS_PER_BAR * TICKS_PER_STEP
    chunks = [conductor(song, markers, end_tick)]
    chunks += [instrument(t, end_tick) for t in tracks]
    header = b"MThd" + struct.pack(">IHHH", 6, 1, len(chunks), TICKS_PER_QUARTER)
    return header + b"".join(chunks), end_tick / TICKS_PER_QUARTER * 60.0 / song["tempo"]


def load_scores(folder):
    sys.dont_write_bytecode = True  # keep the score folder free of compiled files
    songs = []
    for file_name in sorted(os.listdir(folder)):
        if file_name.endswith(".py"):
            found = importlib.util.spec_from_file_location(file_name[:-3],
                                                           os.path.join(folder, file_name))
            module = importlib.util.module_from_spec(found)
            found.loader.exec_module(module)
            songs.append(module.SONG)
    return songs


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.dirname(here))
    for folder in ("SFX", os.path.join("SFX", "Menu")):
        os.makedirs(os.path.join(root, folder), exist_ok=True)
    for song in load_scores(os.path.join(here, "scores")):
        data, seconds = midi_file(song)
        for folder in ("SFX", os.path.join("SFX", "Menu")):
            with open(os.path.join(root, folder, song["name"] + ".mid"), "wb") as f:
                f.write(data)
        print("%-16s %6.1f s %6d bytes" % (song["name"] + ".mid", seconds, len(data)))


if __name__ == "__main__":
    main()
