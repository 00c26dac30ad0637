#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
"""Writes the game's background songs as Standard MIDI Files (format 1) from the scores in
tools/songs/scores/, into SFX/ and SFX/Menu/ under the same names.

A score is a Python module defining SONG: tempo, tracks (General MIDI program, channel, mix),
patterns and a list of sections with chords. See tools/songs/README.md for the notation.
Every song is moved by its level in levels.json (dB on its channel volumes and velocities),
so that all of them play at one loudness; --level measures the songs anew (libfluidsynth and
libebur128, see loudness.py), writes the levels that bring each to TARGET_LUFS, then the songs.
Usage: python3 tools/songs/make_songs.py [--level] [output-root]   (default: the repo root)
"""

import importlib.util
import json
import os
import random
import struct
import sys

TICKS_PER_QUARTER = 480
TICKS_PER_STEP = TICKS_PER_QUARTER // 4  # one step is a sixteenth note
STEPS_PER_BAR = 16  # in 4/4; a score's meter may give another count
DRUM_CHANNEL = 9  # channel 10 as musicians count
# The loudness every song is levelled to, rendered at the game's synthesiser gain.
TARGET_LUFS = -28.0
FIT_TOLERANCE_LU = 0.15
FIT_ROUNDS = 6

# General MIDI percussion keys by the names the scores use.
DRUM_KEYS = {
    "kick": 36, "snare": 38, "rim": 37, "clap": 39, "hat": 42, "pedal": 44, "open": 46,
    "crash": 49, "crash2": 57, "ride": 51, "bell": 53, "china": 52,
    "tom_hi": 48, "tom_mid": 47, "tom_lo": 45, "floor": 41,
    "tambourine": 54, "cowbell": 56, "claves": 75, "block": 76, "low_block": 77,
    "triangle": 81, "shaker": 70,
}
DRUM_VELOCITY = {"x": 118, "o": 92, "g": 52}

NOTE_CLASSES = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}
CHORD_QUALITIES = {
    "m": (0, 3, 7), "": (0, 4, 7), "5": (0, 7), "dim": (0, 3, 6), "sus": (0, 5, 7),
    "sus2": (0, 2, 7), "aug": (0, 4, 8), "7": (0, 4, 7, 10), "m7": (0, 3, 7, 10),
    "maj7": (0, 4, 7, 11), "m6": (0, 3, 7, 9), "dim7": (0, 3, 6, 9),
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


def parse_chord(name, transpose=0):
    """'F#m' -> (6, (0, 3, 7)); transpose moves the root by semitones."""
    pc, quality = pitch_class(name)
    if quality not in CHORD_QUALITIES:
        raise ScoreError("bad chord %r" % name)
    return (pc + transpose) % 12, CHORD_QUALITIES[quality]


def steps_per_bar(song):
    """Sixteenth steps in one bar of the song's meter: 4/4 16, 3/4 12, 6/8 12, 12/8 24."""
    beats, unit = song.get("meter", (4, 4))
    if unit not in (2, 4, 8, 16) or beats < 1 or beats * 16 % unit:
        raise ScoreError("bad meter %d/%d" % (beats, unit))
    return beats * 16 // unit


def chord_steps(progression, bar=STEPS_PER_BAR, transpose=0):
    """Chord per step: 'Em' lasts a bar, 'Em*2' two bars, 'Em/2' half a bar."""
    steps = []
    for token in progression.split():
        length = bar
        if "*" in token:
            token, bars = token.split("*")
            length *= int(bars)
        elif "/" in token:
            token, parts = token.split("/")
            if bar % int(parts):
                raise ScoreError("%r does not divide a bar of %d steps" % (token, bar))
            length //= int(parts)
        steps += [parse_chord(token, transpose)] * length
    return steps


def melody_steps(text, bar=STEPS_PER_BAR, transpose=0):
    """'E5:4 r:2 | G5!:2 ...' -> list of (note or None, steps, accented). Bar lines are for
    the reader, but each bar they close must hold exactly one bar of steps; '!' accents."""
    notes, in_bar = [], 0
    for token in text.split():
        if token == "|":
            if in_bar != bar:
                raise ScoreError("bar of %d steps in melody %r" % (in_bar, text[:40]))
            in_bar = 0
            continue
        name, length = token.split(":")
        accent = name.endswith("!")
        name = name.rstrip("!")
        key = None if name == "r" else note_number(name) + transpose
        notes.append((key, int(length), accent))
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


def step_tokens(pattern, steps, bar=STEPS_PER_BAR):
    tokens = pattern.split()
    if len(tokens) % bar:
        raise ScoreError("pattern of %d steps is not whole bars: %r" % (len(tokens), pattern))
    return [tokens[i % len(tokens)] for i in range(steps)]


def chord_tone(chord, root, token):
    """'@n': the chord's nth tone above root, counting on into the octaves above."""
    intervals = chord[1]
    index = int(token[1:])
    return root + intervals[index % len(intervals)] + 12 * (index // len(intervals))


def render_steps(track, tokens, chords, start_step, dynamics, rng):
    """Step tokens of a pitched part: C/c a chord (accent/normal), P a muted chug, a number a
    single note that many semitones above the part's chord root, @n the chord's nth tone
    (! accents either), '-' holds the note before, '.' rests."""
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
                plain = token.rstrip("!")
                keys = [chord_tone(chords[i], chord_keys[0], plain) if plain[:1] == "@"
                        else chord_keys[0] + int(plain)]
            except ValueError:
                raise ScoreError("bad step %r in %s" % (token, track.setup["name"])) from None
            base = 118 if token.endswith("!") else 98
        length = TICKS_PER_STEP // 2 if token == "P" else (end - i) * TICKS_PER_STEP - 10
        velocity = clamp_velocity((base + rng.randint(-5, 5)) * dynamics)
        for key in keys:
            track.notes.append(((start_step + i) * TICKS_PER_STEP, length, key, velocity))


def clamp_velocity(v):
    return max(1, min(127, int(round(v))))


def render_drums(track, grids, start_step, steps, dynamics, rng, bar=STEPS_PER_BAR):
    for name, grid in grids.items():
        key = DRUM_KEYS[name]
        cells = grid.replace(" ", "")
        if len(cells) % bar:
            raise ScoreError("drum line %s is not whole bars" % name)
        for i in range(steps):
            cell = cells[i % len(cells)]
            if cell != ".":
                velocity = clamp_velocity((DRUM_VELOCITY[cell] + rng.randint(-6, 6)) * dynamics)
                tick = (start_step + i) * TICKS_PER_STEP
                track.notes.append((tick, TICKS_PER_STEP - 10, key, velocity))


def render_melody(track, notes, start_step, steps, dynamics, rng):
    total = sum(length for _, length, _ in notes)
    if steps % total:
        raise ScoreError("melody of %d steps does not fit a section of %d" % (total, steps))
    position = 0
    while position < steps:
        for key, length, accent in notes:
            if key is not None:
                base = 116 if accent else 100
                velocity = clamp_velocity((base + rng.randint(-6, 6)) * dynamics)
                track.notes.append(((start_step + position) * TICKS_PER_STEP,
                                    length * TICKS_PER_STEP - 20, key, velocity))
            position += length


def drum_grids(song, part, section, bars, size=STEPS_PER_BAR):
    """The section's beat, with its fill pattern in the last bar and a crash on its first beat."""
    beat = song["drums"][part]
    grids = {}
    for bar in range(bars):
        source = beat
        if section.get("fill") and bar == bars - 1:
            source = song["drums"][section["fill"]]
        for name in sorted(set(beat) | set(source)):
            line = source.get(name, "." * size).replace(" ", "")
            if len(line) % size:
                raise ScoreError("drum line %s is not whole bars" % name)
            cells = line[(bar * size) % len(line):][:size]
            grids.setdefault(name, ["." * size] * bars)[bar] = cells
    if section.get("crash", True):
        grids.setdefault("crash", ["." * size] * bars)
        grids["crash"][0] = "x" + grids["crash"][0][1:]
    return {name: "".join(lines) for name, lines in grids.items()}


def section_tempos(song, section, bars, tempo):
    """(bar, BPM) changes in a section: its 'tempo' from its first bar, moving evenly bar by
    bar to 'tempo_end' in its last; none when it keeps the tempo it starts in."""
    start = section.get("tempo", tempo)
    end = section.get("tempo_end", start)
    if start == tempo and end == start:
        return []
    if bars < 2 or end == start:
        return [(0, start)]
    return [(bar, start + (end - start) * bar / (bars - 1)) for bar in range(bars)]


def render_section(song, section, by_name, step, rng):
    """Renders one section from `step` on; returns its length in steps."""
    bar, transpose = steps_per_bar(song), section.get("transpose", 0)
    chords = chord_steps(section["chords"], bar, transpose) * section.get("repeat", 1)
    if len(chords) % bar:
        raise ScoreError("section %s is not whole bars" % section["name"])
    steps, bars = len(chords), len(chords) // bar
    dynamics = section.get("dynamics", 1.0)
    for name, part in section["parts"].items():
        track = by_name[name]
        kind = track.setup["kind"]
        if kind == "drums":
            grids = drum_grids(song, part, section, bars, bar)
            render_drums(track, grids, step, steps, dynamics, rng, bar)
        elif kind == "melody":
            notes = melody_steps(song["melodies"].get(part, part), bar, transpose)
            render_melody(track, notes, step, steps, dynamics, rng)
        else:
            pattern = song["patterns"].get(part, part)
            render_steps(track, step_tokens(pattern, steps, bar), chords, step, dynamics, rng)
    return steps


def render_song(song):
    """Tracks with their notes, section markers and tempo changes as (tick, ...), end tick."""
    tracks = [Track(setup) for setup in song["tracks"]]
    by_name = {t.setup["name"]: t for t in tracks}
    rng = random.Random(song["name"])
    bar = steps_per_bar(song)
    markers, tempos = [], [(0, song["tempo"])]
    step = 0
    for section in song["sections"]:
        markers.append((step * TICKS_PER_STEP, section["name"]))
        steps = render_section(song, section, by_name, step, rng)
        for at, bpm in section_tempos(song, section, steps // bar, tempos[-1][1]):
            tempos.append(((step + at * bar) * TICKS_PER_STEP, bpm))
        step += steps
    return tracks, markers, tempos, step * TICKS_PER_STEP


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


def quarter_micros(bpm):
    return round(60_000_000 / bpm)


def time_signature(song):
    beats, unit = song.get("meter", (4, 4))
    # The metronome clicks once a quarter, or once a dotted quarter in compound eighths.
    click = 36 if unit == 8 and beats % 3 == 0 else 24
    return meta(0x58, bytes([beats, unit.bit_length() - 1, click, 8]))


def conductor(song, markers, tempos, end_tick):
    events = [(0, 1, meta(0x03, song["title"].encode("latin-1"))), (0, 1, time_signature(song))]
    events += [(tick, 1, meta(0x51, quarter_micros(bpm).to_bytes(3, "big")))
               for tick, bpm in tempos]
    events += [(tick, 1, meta(0x06, name.encode("latin-1"))) for tick, name in markers]
    return track_chunk(events, end_tick)


def seconds_at(tick, tempos):
    """Playing time of `tick` under the (tick, BPM) tempo changes, as the file holds them."""
    seconds, last_tick, micros = 0.0, 0, quarter_micros(tempos[0][1])
    for at, bpm in tempos:
        if at >= tick:
            break
        seconds += (at - last_tick) * micros / TICKS_PER_QUARTER / 1e6
        last_tick, micros = at, quarter_micros(bpm)
    return seconds + (tick - last_tick) * micros / TICKS_PER_QUARTER / 1e6


def track_level(volume, level):
    """(channel volume, velocity factor) that move a track by `level` dB. A General MIDI
    synthesiser plays both the volume and the velocity as their square (40 log10 of the value
    in dB), so the volume is scaled by 10^(level/40); what it cannot take above 127 goes on
    the track's velocities."""
    wanted = volume * 10.0 ** (level / 40.0)
    if wanted <= 127.0:
        return max(1, int(round(wanted))), 1.0
    return 127, wanted / 127.0


def instrument(track, end_tick, level=0.0):
    setup = track.setup
    channel = DRUM_CHANNEL if setup["kind"] == "drums" else setup["channel"]
    volume, velocity_factor = track_level(setup.get("volume", 100), level)
    events = [(0, 1, meta(0x03, setup["name"].encode("latin-1")))]
    if setup["kind"] != "drums":
        events.append((0, 1, bytes([0xC0 | channel, setup["program"]])))
    for controller, value in ((7, volume), (10, setup.get("pan", 64)),
                              (91, setup.get("reverb", 40)), (93, setup.get("chorus", 0))):
        events.append((0, 1, bytes([0xB0 | channel, controller, value])))
    for tick, length, key, velocity in track.notes:
        velocity = clamp_velocity(velocity * velocity_factor)
        events.append((tick, 2, bytes([0x90 | channel, key, velocity])))
        events.append((tick + length, 0, bytes([0x80 | channel, key, 64])))
    return track_chunk(events, end_tick)


def midi_file(song, level=0.0):
    """The song as the bytes of a Standard MIDI File, every track moved by `level` dB, and
    its length in seconds."""
    tracks, markers, tempos, song_end = render_song(song)
    # Let the last chord ring out for a bar, at most two seconds, before the file ends.
    two_seconds = int(2 * tempos[-1][1] / 60 * TICKS_PER_QUARTER) // TICKS_PER_STEP
    end_tick = song_end + min(steps_per_bar(song), two_seconds) * TICKS_PER_STEP
    chunks = [conductor(song, markers, tempos, end_tick)]
    chunks += [instrument(t, end_tick, level) for t in tracks]
    header = b"MThd" + struct.pack(">IHHH", 6, 1, len(chunks), TICKS_PER_QUARTER)
    return header + b"".join(chunks), seconds_at(end_tick, tempos)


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


def fit_level(song, loudness_of, target=TARGET_LUFS):
    """(level in dB, loudness reached) that brings the song to `target` LUFS; loudness_of
    measures the bytes of a MIDI file. Repeats because velocities stop at 127."""
    level, lufs = 0.0, loudness_of(midi_file(song)[0])
    for _ in range(FIT_ROUNDS):
        if abs(target - lufs) <= FIT_TOLERANCE_LU:
            break
        level = round(level + target - lufs, 2)
        lufs = loudness_of(midi_file(song, level)[0])
    return level, lufs


def fit_levels(songs, levels_path):
    """Fits every song's level and writes them all to levels_path."""
    import loudness  # libfluidsynth and libebur128: only needed to measure
    levels = {}
    for song in songs:
        levels[song["name"]], lufs = fit_level(song, lambda d: loudness.measure_song(d)["lufs"])
        print("%-16s level %+6.2f dB: %6.2f LUFS" % (song["name"], levels[song["name"]], lufs))
    with open(levels_path, "w") as f:
        json.dump(levels, f, indent=1, sort_keys=True)
        f.write("\n")


def read_levels(levels_path):
    """Song name -> level in dB; none (every song as its score has it) without the file."""
    if not os.path.exists(levels_path):
        return {}
    with open(levels_path) as f:
        return json.load(f)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    arguments = [a for a in sys.argv[1:] if a != "--level"]
    root = arguments[0] if arguments else os.path.dirname(os.path.dirname(here))
    songs = load_scores(os.path.join(here, "scores"))
    levels_path = os.path.join(here, "levels.json")
    if "--level" in sys.argv[1:]:
        fit_levels(songs, levels_path)
    levels = read_levels(levels_path)
    for folder in ("SFX", os.path.join("SFX", "Menu")):
        os.makedirs(os.path.join(root, folder), exist_ok=True)
    for song in songs:
        data, seconds = midi_file(song, levels.get(song["name"], 0.0))
        for folder in ("SFX", os.path.join("SFX", "Menu")):
            with open(os.path.join(root, folder, song["name"] + ".mid"), "wb") as f:
                f.write(data)
        print("%-16s %6.1f s %6d bytes" % (song["name"] + ".mid", seconds, len(data)))


if __name__ == "__main__":
    main()
