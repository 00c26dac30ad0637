#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
"""Checks the shipped sound effects and songs: WAV chunk layout, format and sample counts as
the game's catalogue needs them, clean levels, valid MIDI files of 90 s or more in both music
folders, no phrase or chord loop played more than four times in a row, the songs at one
loudness with their band in from the start, a shot with body and crack, a bite that stays
steady when it restarts again and again, and that the committed files are what the
generators make from their sources."""

import math
import operator
import os
import random
import struct
import subprocess
import sys
import tempfile
import unittest

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
ASSETS = os.path.join(ROOT, "assets")
SONGS, MENU = os.path.join(ROOT, "SFX"), os.path.join(ROOT, "SFX", "Menu")
sys.dont_write_bytecode = True  # keep the tool folders free of compiled files
sys.path.insert(0, os.path.join(ROOT, "tools", "songs"))
import make_songs  # noqa: E402  (its MIDI track writer builds the repeat checker's fixtures)
import loudness  # noqa: E402  (songs rendered by libfluidsynth, measured by libebur128)

# name -> (sample rate, bits, sample bytes, "fmt " size, has fact chunk)
WAVES = {
    "shot.wav": (22050, 8, 18540, 18, True),
    "death_1.wav": (11025, 8, 48812, 18, True),
    "death_2.wav": (11025, 8, 38631, 18, True),
    "death_3.wav": (11025, 8, 16351, 18, True),
    "bite.wav": (22050, 16, 29184, 16, False),
}
MIN_SONG_SECONDS = 90.0
MIN_PEAK_DBFS = -3.0  # peaks must be near full scale ...
MIN_RMS_DBFS = -30.0  # ... and the sound must carry real energy
MAX_FLAT_SECONDS = 0.002  # a run at the peak value longer than this is a clipped flat top
EDGE_LIMIT = 0.05  # first and last samples near silence, so playback starts and stops clean
CRIES = ["death_%d.wav" % i for i in (1, 2, 3)]
CRY_SECONDS = 1.5  # a cry is over by then (silence after), so many deaths at once stay short
MIN_PITCH_RATIO = 1.2  # the cries' typical pitches lie at least this far apart
MIN_VOICED_FRAMES = 10  # a cry is a voice: at least this many voiced 20 ms steps
MIN_GRUNT_FRAMES = 5  # the bite's grunt: voiced steps between 70 and 200 Hz
# More than half of the shot's energy lies below 150 Hz: its thump stays the larger part
# beside the body and crack below.
MIN_SHOT_LOW_SHARE = 0.55
# Small speakers play no thump: the shot's body and crack carry it there, each band's level
# per octave at most this far below the low end's.
SHOT_LOW_END = (30.0, 150.0)
SHOT_BANDS = {"body": (150.0, 600.0), "crack": (2000.0, 4000.0)}
MAX_BAND_BELOW_LOW_DB = 6.0
# Surrounded, the bite restarts after 70 to 140 ms again and again; what that makes must
# sound as steady chewing, not swing in loudness at 5 to 15 Hz (a buzz) deeper than this.
BITE_RESTART = (0.07, 0.14)
MAX_BITE_MODULATION_DB = 6.0
BITE_STRETCH_SECONDS = 6.0
BITE_STRETCH_SEEDS = (1, 2, 3)
# Songs: one loudness for all of them, and the full band in from the first seconds.
MAX_LOUDNESS_SPREAD_LU = 2.0  # within 1 LU of one loudness
MAX_BAND_IN_SECONDS = 4.0


# ---------------------------------------------------------------- WAV checks


def wave_chunks(data):
    """The chunk ids and bodies after the RIFF header, walking exactly as the runtime does."""
    chunks, pos = [], 12
    while pos + 8 <= len(data):
        cid, size = data[pos:pos + 4], struct.unpack_from("<I", data, pos + 4)[0]
        chunks.append((cid, data[pos + 8:pos + 8 + size]))
        pos += 8 + size
    return chunks, pos


def samples_of(body, bits):
    if bits == 8:
        return [b - 128 for b in body], 127
    return list(struct.unpack("<%dh" % (len(body) // 2), body)), 32767


def longest_run(values, target):
    best = run = 0
    for v in values:
        run = run + 1 if v == target else 0
        best = max(best, run)
    return best


def wave_problems(data, rate, bits, sample_bytes, fmt_size, has_fact):
    """Everything wrong with one WAV image, as readable lines (empty when it is right)."""
    if data[:4] != b"RIFF" or data[8:12] != b"WAVE":
        return ["not a RIFF WAVE file"]
    problems = []
    if struct.unpack_from("<I", data, 4)[0] != len(data) - 8:
        problems.append("RIFF size is not the file size minus 8")
    chunks, end = wave_chunks(data)
    if end != len(data):
        problems.append("chunks do not end at the end of the file")
    want = [b"fmt ", b"fact", b"data"] if has_fact else [b"fmt ", b"data"]
    if [cid for cid, _ in chunks] != want:
        return problems + ["chunks %s, expected %s" % ([c for c, _ in chunks], want)]
    fmt, body = chunks[0][1], chunks[-1][1]
    block = bits // 8
    if len(fmt) != fmt_size:
        problems.append("fmt chunk of %d bytes, expected %d" % (len(fmt), fmt_size))
    expected_fmt = (1, 1, rate, rate * block, block, bits)
    if struct.unpack_from("<HHIIHH", fmt) != expected_fmt:
        problems.append("format %s, expected %s" % (struct.unpack_from("<HHIIHH", fmt),
                                                     expected_fmt))
    if fmt_size == 18 and fmt[16:18] != b"\0\0":
        problems.append("extra format size is not 0")
    if has_fact and chunks[1][1] != struct.pack("<I", sample_bytes // block):
        problems.append("fact chunk does not hold the sample count")
    if len(body) != sample_bytes:
        problems.append("%d sample bytes, expected %d" % (len(body), sample_bytes))
    return problems + level_problems(*samples_of(body, bits), rate)


def level_problems(values, full, rate):
    problems = []
    top, bottom = max(values), min(values)
    peak = max(top, -bottom)
    if top >= full or bottom <= -full:
        problems.append("samples reach full scale")
    if peak < full * 10 ** (MIN_PEAK_DBFS / 20):
        problems.append("peak %d is far below full scale %d" % (peak, full))
    rms = (sum(v * v for v in values) / len(values)) ** 0.5
    if rms < full * 10 ** (MIN_RMS_DBFS / 20):
        problems.append("RMS %.1f is too quiet" % rms)
    flat = max(longest_run(values, top), longest_run(values, bottom))
    if flat > MAX_FLAT_SECONDS * rate:
        problems.append("flat top of %d samples at the peak (clipped)" % flat)
    for where, v in (("first", values[0]), ("last", values[-1])):
        if abs(v) > EDGE_LIMIT * full:
            problems.append("%s sample %d is not near silence (click)" % (where, v))
    return problems


# ---------------------------------------------------------------- what the sounds carry


def filtered(values, rate, cutoff, passes=1, high=False):
    """values through `passes` Butterworth second-order low-passes (high-passes if high)."""
    w = 2.0 * math.pi * cutoff / rate
    alpha, cw = math.sin(w) / math.sqrt(2.0), math.cos(w)
    a0 = 1.0 + alpha
    edge = (1.0 + cw) if high else (1.0 - cw)
    b0, b1 = edge / 2.0 / a0, (-edge if high else edge) / a0
    a1, a2 = -2.0 * cw / a0, (1.0 - alpha) / a0
    for _ in range(passes):
        out, x1, x2, y1, y2 = [], 0.0, 0.0, 0.0, 0.0
        for x in values:
            y = b0 * (x + x2) + b1 * x1 - a1 * y1 - a2 * y2
            out.append(y)
            x2, x1, y2, y1 = x1, x, y1, y
        values = out
    return values


def low_passed(values, rate, cutoff, passes=1):
    return filtered(values, rate, cutoff, passes)


def low_share(values, rate, cutoff=150.0):
    """The share of the energy below `cutoff` Hz."""
    low = low_passed(values, rate, cutoff, passes=2)
    return sum(x * x for x in low) / max(1, sum(x * x for x in values))


def band_level(values, rate, low, high):
    """Level in dB per octave of the band from low to high Hz: its energy (through fourth-order
    Butterworth high- and low-passes) over its width in octaves, so that bands of different
    widths compare as a spectrum does."""
    band = filtered(filtered(values, rate, low, 2, high=True), rate, high, 2)
    energy = sum(x * x for x in band) / max(1, len(values))
    return 10.0 * math.log10(energy / math.log2(high / low) or 1e-30)


def shot_bands(values, rate):
    """{band name: its level below the low end's, in dB} for the body and the crack."""
    low = band_level(values, rate, *SHOT_LOW_END)
    return {name: band_level(values, rate, *band) - low for name, band in SHOT_BANDS.items()}


def restarted(values, rate, seconds, seed):
    """A sound played again and again, each time from its start and cutting off the one
    before, after random pauses of BITE_RESTART seconds: a surrounded player's bites."""
    rng, out = random.Random(seed), []
    while len(out) < seconds * rate:
        out += values[:int(rng.uniform(*BITE_RESTART) * rate)]
    return out[:int(seconds * rate)]


def modulation_depth(values, rate, low=5.0, high=15.0, frame=0.01, hop=0.005):
    """How deep (dB) the loudness of `values` swings at low to high Hz: the RMS envelope of
    `frame`-second windows every `hop` in dB, kept to that band of modulation rates (a DFT
    and back), and the spread from its 5th to its 95th percentile."""
    n, step = int(frame * rate), int(hop * rate)
    envelope = []
    for start in range(0, len(values) - n, step):
        power = sum(x * x for x in values[start:start + n]) / n
        envelope.append(10.0 * math.log10(max(power, 1e-12)))
    count, frames_per_second = len(envelope), 1.0 / hop
    band = [0.0] * count
    for k in range(math.ceil(low * count / frames_per_second),
                   math.floor(high * count / frames_per_second) + 1):
        turns = [2.0 * math.pi * k * i / count for i in range(count)]
        re = sum(e * math.cos(w) for e, w in zip(envelope, turns)) * 2.0 / count
        im = sum(e * math.sin(w) for e, w in zip(envelope, turns)) * 2.0 / count
        for i, w in enumerate(turns):
            band[i] += re * math.cos(w) + im * math.sin(w)
    ordered = sorted(band)
    return ordered[int(0.95 * count)] - ordered[int(0.05 * count)]


def dot(a, b):
    return sum(map(operator.mul, a, b))


def pitch_track(values, rate, low=60.0, high=400.0, frame=0.04, hop=0.02, voiced=0.6):
    """The pitch (Hz) of every voiced 20 ms step: the normalised autocorrelation of the
    low-passed signal peaks at the period. The shortest lag that comes near the best peak
    wins, so a growl (every second pulse weaker) does not halve the pitch."""
    values = low_passed(values, rate, 900.0)
    n, step = int(frame * rate), int(hop * rate)
    lags = list(range(int(rate / high), int(rate / low) + 1))
    pitches = []
    for start in range(0, len(values) - n - lags[-1], step):
        a = values[start:start + n]
        energy = dot(a, a)
        if energy == 0:
            continue
        scores = []
        for lag in lags:
            b = values[start + lag:start + lag + n]
            scores.append(dot(a, b) / math.sqrt(energy * dot(b, b) or 1.0))
        best = max(scores)
        if best < voiced:
            continue
        for k, score in enumerate(scores):
            peak = all(score >= scores[j] for j in (k - 1, k + 1) if 0 <= j < len(scores))
            if peak and score >= 0.9 * best:
                pitches.append(rate / lags[k])
                break
    return pitches


def median(values):
    ordered = sorted(values)
    return ordered[len(ordered) // 2] if ordered else 0.0


# ---------------------------------------------------------------- MIDI checks


def read_varlen(data, pos):
    value = 0
    for _ in range(4):
        if pos >= len(data):
            raise ValueError("variable-length number runs past the track")
        byte = data[pos]
        pos += 1
        value = (value << 7) | (byte & 0x7F)
        if not byte & 0x80:
            return value, pos
    raise ValueError("variable-length number longer than 4 bytes")


def track_events(body):
    """(tick, status, data bytes) of one MTrk body; understands running status, meta and sysex.
    Raises ValueError on a malformed track."""
    events, pos, tick, status = [], 0, 0, None
    while pos < len(body):
        delta, pos = read_varlen(body, pos)
        tick += delta
        if pos >= len(body):
            raise ValueError("event missing after delta time")
        if body[pos] & 0x80:
            status = body[pos]
            pos += 1
        elif status is None or status >= 0xF0:
            raise ValueError("running status without a status byte")
        if status == 0xFF:
            kind = body[pos]
            length, pos = read_varlen(body, pos + 1)
            events.append((tick, status, bytes([kind]) + body[pos:pos + length]))
            pos += length
            status = None
        elif status in (0xF0, 0xF7):
            length, pos = read_varlen(body, pos)
            pos += length
            status = None
        else:
            count = 1 if status & 0xF0 in (0xC0, 0xD0) else 2
            if pos + count > len(body) or any(b & 0x80 for b in body[pos:pos + count]):
                raise ValueError("bad data bytes for status %02X" % status)
            events.append((tick, status, body[pos:pos + count]))
            pos += count
    if pos != len(body):
        raise ValueError("event runs past the end of the track")
    return events


def song_tracks(data):
    """(problems, division, event lists of the tracks) of a Standard MIDI File; no tracks when
    the file cannot be walked."""
    if data[:4] != b"MThd" or struct.unpack_from(">I", data, 4)[0] != 6:
        return ["no MThd header of 6 bytes"], 0, []
    form, count, division = struct.unpack_from(">HHH", data, 8)
    problems = []
    if form != 1:
        problems.append("format %d, expected 1" % form)
    if division & 0x8000 or division == 0:
        return problems + ["division is not in ticks per quarter note"], 0, []
    tracks, pos = [], 14
    while pos + 8 <= len(data):
        cid, size = data[pos:pos + 4], struct.unpack_from(">I", data, pos + 4)[0]
        if cid != b"MTrk" or pos + 8 + size > len(data):
            return problems + ["bad or truncated track chunk at %d" % pos], 0, []
        try:
            tracks.append(track_events(data[pos + 8:pos + 8 + size]))
        except ValueError as error:
            return problems + ["track %d: %s" % (len(tracks), error)], 0, []
        pos += 8 + size
    if pos != len(data) or len(tracks) != count:
        problems.append("%d tracks found, header says %d" % (len(tracks), count))
    return problems, division, tracks


def song_report(data):
    """(problems, seconds) of a Standard MIDI File."""
    problems, division, tracks = song_tracks(data)
    if not tracks:
        return problems, 0.0
    tempos, end_tick, programmed, played = [], 0, set(), set()
    for index, events in enumerate(tracks):
        if not events or events[-1][1:] != (0xFF, b"\x2f"):
            problems.append("track %d does not end with End of Track" % index)
        sounding = {}
        for tick, status, body in events:
            kind, channel = status & 0xF0, status & 0x0F
            if status == 0xFF and body[0] == 0x51:
                tempos.append((tick, int.from_bytes(body[1:4], "big")))
            elif kind == 0xC0:
                programmed.add(channel)
            elif kind == 0x90 and body[1] > 0:
                key = (channel, body[0])
                sounding[key] = sounding.get(key, 0) + 1
                played.add(channel)
            elif kind == 0x80 or kind == 0x90:
                key = (channel, body[0])
                if not sounding.get(key):
                    problems.append("track %d: note off without note on %s" % (index, key))
                sounding[key] = sounding.get(key, 1) - 1
        if any(sounding.values()):
            problems.append("track %d: notes never released" % index)
        end_tick = max(end_tick, events[-1][0] if events else 0)
    if 9 not in played:
        problems.append("no drums on channel 10")
    if len(played - {9}) < 2:
        problems.append("fewer than two pitched channels")
    if played - {9} - programmed:
        problems.append("channels %s play without a program change" % sorted(played - {9} -
                                                                           programmed))
    return problems, ticks_to_seconds(end_tick, sorted(tempos), division)


def ticks_to_seconds(end_tick, tempos, division):
    seconds, tick, tempo = 0.0, 0, 500000  # the default tempo is 120 BPM
    for at, value in tempos:
        if at >= end_tick:
            break
        seconds += (at - tick) * tempo / division / 1e6
        tick, tempo = at, value
    return seconds + (end_tick - tick) * tempo / division / 1e6


# ---------------------------------------------------------------- phrase repeats


MAX_REPEATS = 4  # a phrase may come this many times in a row, not more
MAX_PHRASE_BARS = 16


def pitched_notes(tracks):
    """(start tick, length, channel, key) of every note off the drum channel."""
    notes = []
    for events in tracks:
        sounding = {}
        for tick, status, body in events:
            kind, channel = status & 0xF0, status & 0x0F
            if channel == 9 or kind not in (0x80, 0x90):
                continue
            key = (channel, body[0])
            if kind == 0x90 and body[1] > 0:
                sounding[key] = tick
            elif key in sounding:
                start = sounding.pop(key)
                notes.append((start, tick - start, channel, body[0]))
    return notes


def bar_ticks(tracks, division):
    """One bar's length in ticks by the first time signature (4/4 without one)."""
    for events in tracks:
        for _, status, body in events:
            if status == 0xFF and body[0] == 0x58 and len(body) >= 3:
                return division * 4 * body[1] // (1 << body[2])
    return division * 4


def song_bars(data):
    """Per bar of a song: what its pitched parts play (notes by channel, key, place in the
    bar and length) and its harmony (the lowest pitch class sounding in each beat)."""
    _, division, tracks = song_tracks(data)
    bar = bar_ticks(tracks, division)
    notes = pitched_notes(tracks)
    count = max((start + length) // bar + 1 for start, length, _, _ in notes)
    content = [set() for _ in range(count)]
    for start, length, channel, key in notes:
        content[start // bar].add((channel, key, start % bar, length))
    beats = [[None] * (bar // division) for _ in range(count)]
    for start, length, _, key in notes:
        for beat in range(start // division, (start + length - 1) // division + 1):
            low = beats[beat * division // bar][beat % (bar // division)]
            if low is None or key < low:
                beats[beat * division // bar][beat % (bar // division)] = key
    harmony = [tuple(None if k is None else k % 12 for k in b) for b in beats]
    return [frozenset(c) for c in content], harmony


def longest_repeat(bars, counts=lambda phrase: True):
    """(times, phrase bars, first bar) of the phrase played most times straight in a row; a
    phrase is one to MAX_PHRASE_BARS bars that `counts` accepts."""
    best = (1, 1, 0)
    for size in range(1, MAX_PHRASE_BARS + 1):
        start = 0
        while start + size <= len(bars):
            end = start + size
            while end < len(bars) and bars[end] == bars[end - size]:
                end += 1
            times = (end - start) // size
            if times > best[0] and counts(bars[start:start + size]):
                best = (times, size, start)
            start = max(start + 1, end - size + 1)
    return best


def repeat_problems(data):
    """A phrase of the pitched parts, or a chord progression, repeated too often in a row.
    Silent bars are no phrase; a progression must move through two harmonies at least."""
    content, harmony = song_bars(data)
    problems = []
    for what, bars, counts in (
            ("notes", content, lambda phrase: any(phrase)),
            ("harmony", harmony, lambda phrase: len({h for b in phrase for h in b} - {None}) > 1)):
        times, size, first = longest_repeat(bars, counts)
        if times > MAX_REPEATS:
            problems.append("%s of %d bar(s) from bar %d played %d times in a row"
                            % (what, size, first + 1, times))
    return problems


# ---------------------------------------------------------------- tests


def read(path):
    with open(path, "rb") as f:
        return f.read()


def check_problem_cases(test, cases, problems_of):
    """Each case is (what problems_of checks, how each problem it must find begins, in order)."""
    for case, (given, expected) in cases.items():
        with test.subTest(case=case):
            found = problems_of(given)
            test.assertEqual(len(found), len(expected), found)
            for problem, text in zip(found, expected):
                test.assertTrue(problem.startswith(text), found)


def song_names():
    return sorted(n for n in os.listdir(SONGS) if n.lower().endswith(".mid"))


def shipped_samples(name):
    """The samples of a shipped effect and its sample rate."""
    chunks, _ = wave_chunks(read(os.path.join(ASSETS, name)))
    rate, bits = WAVES[name][:2]
    return samples_of(chunks[-1][1], bits)[0], rate


class ShippedSounds(unittest.TestCase):
    def test_every_sound_matches_the_catalogue(self):
        for name, layout in WAVES.items():
            with self.subTest(sound=name):
                self.assertEqual(wave_problems(read(os.path.join(ASSETS, name)), *layout), [])

    def test_death_cries_are_short(self):
        for name in CRIES:
            with self.subTest(sound=name):
                values, rate = shipped_samples(name)
                after = values[int(CRY_SECONDS * rate):]
                self.assertLessEqual(max((abs(v) for v in after), default=0), 1, "sound after %.1f s" %
                                     CRY_SECONDS)

    def test_death_cries_differ_in_pitch(self):
        pitches = {}
        for name in CRIES:
            values, rate = shipped_samples(name)
            track = pitch_track(values[:int(CRY_SECONDS * rate)], rate)
            self.assertGreaterEqual(len(track), MIN_VOICED_FRAMES, "%s is not voiced" % name)
            pitches[name] = median(track)
        ordered = sorted(pitches.values())
        for lower, higher in zip(ordered, ordered[1:]):
            self.assertGreaterEqual(higher / lower, MIN_PITCH_RATIO, pitches)

    def test_bite_carries_a_grunt(self):
        values, rate = shipped_samples("bite.wav")
        grunt = [f for f in pitch_track(values, rate) if 70.0 <= f <= 200.0]
        self.assertGreaterEqual(len(grunt), MIN_GRUNT_FRAMES, grunt)

    def test_shot_has_a_low_thump(self):
        values, rate = shipped_samples("shot.wav")
        self.assertGreaterEqual(low_share(values, rate), MIN_SHOT_LOW_SHARE)

    def test_shot_carries_a_body_and_a_crack(self):
        values, rate = shipped_samples("shot.wav")
        for band, below in shot_bands(values, rate).items():
            with self.subTest(band=band):
                self.assertGreaterEqual(below, -MAX_BAND_BELOW_LOW_DB)

    def test_bite_restarted_again_and_again_stays_steady(self):
        values, rate = shipped_samples("bite.wav")
        for seed in BITE_STRETCH_SEEDS:
            with self.subTest(seed=seed):
                stretch = restarted(values, rate, BITE_STRETCH_SECONDS, seed)
                self.assertLessEqual(modulation_depth(stretch, rate), MAX_BITE_MODULATION_DB)

    def test_death_cries_differ(self):
        # Three cries that one random pick chooses between must not be the same sound.
        bodies = [wave_chunks(read(os.path.join(ASSETS, "death_%d.wav" % i)))[0][-1][1]
                  for i in (1, 2, 3)]
        shortest = min(len(b) for b in bodies)
        self.assertEqual(len({b[:shortest] for b in bodies}), 3)


class ShippedSongs(unittest.TestCase):
    def test_at_least_three_songs(self):
        self.assertGreaterEqual(len(song_names()), 3)

    def test_every_song_is_valid_long_and_in_both_folders(self):
        for name in song_names():
            with self.subTest(song=name):
                data = read(os.path.join(SONGS, name))
                problems, seconds = song_report(data)
                self.assertEqual(problems, [])
                self.assertGreaterEqual(seconds, MIN_SONG_SECONDS)
                menu = os.path.join(MENU, name)
                self.assertTrue(os.path.isfile(menu), "missing in SFX/Menu")
                self.assertEqual(read(menu), data, "SFX/Menu copy differs")

    def test_no_phrase_is_played_more_than_four_times_in_a_row(self):
        for name in song_names():
            with self.subTest(song=name):
                self.assertEqual(repeat_problems(read(os.path.join(SONGS, name))), [])

    def test_songs_share_one_loudness_and_start_with_the_band(self):
        figures = {name: loudness.measure_song(read(os.path.join(SONGS, name)))
                   for name in song_names()}
        for name, m in sorted(figures.items()):
            print("%-16s %7.2f LUFS, peak %6.2f dBFS, full band from %4.1f s"
                  % (name, m["lufs"], m["peak"], m["band_in"]), file=sys.stderr)
        self.assertEqual(loudness_problems(figures), [])


def loudness_problems(figures):
    """The songs (name -> loudness figures) that stray from one loudness or come in late."""
    problems = []
    levels = [m["lufs"] for m in figures.values()]
    if max(levels) - min(levels) > MAX_LOUDNESS_SPREAD_LU:
        problems.append("loudness from %.2f to %.2f LUFS" % (min(levels), max(levels)))
    for name, m in sorted(figures.items()):
        if m["band_in"] > MAX_BAND_IN_SECONDS:
            problems.append("%s: full band only from %.1f s" % (name, m["band_in"]))
    return problems


class CommittedFilesAreGenerated(unittest.TestCase):
    """A source edited without regenerating (or a hand-edited output) fails here."""

    def regenerate(self, script, out_folder, outputs, same):
        with tempfile.TemporaryDirectory() as tmp:
            subprocess.run([sys.executable, os.path.join(ROOT, script),
                            os.path.join(tmp, out_folder)], check=True, stdout=subprocess.DEVNULL)
            for relative in outputs(tmp):
                with self.subTest(file=relative):
                    same(read(os.path.join(tmp, relative)), read(os.path.join(ROOT, relative)))

    def assert_same_sound(self, made, committed):
        # Another C library may round a sine or exponential differently in the last place,
        # which can move a sample by one step; a changed source moves far more than that.
        header = len(made) - len(wave_chunks(made)[0][-1][1])
        self.assertEqual(made[:header], committed[:header])
        self.assertEqual(len(made), len(committed))
        bits = struct.unpack_from("<H", made, 34)[0]
        a, _ = samples_of(made[header:], bits)
        b, _ = samples_of(committed[header:], bits)
        self.assertLessEqual(max(abs(x - y) for x, y in zip(a, b)), 1)

    def test_sounds(self):
        self.regenerate("tools/sound/make_sounds.py", "assets",
                        lambda tmp: [os.path.join("assets", n) for n in sorted(WAVES)],
                        self.assert_same_sound)

    def test_songs(self):
        self.regenerate("tools/songs/make_songs.py", "", lambda tmp: [
            os.path.join(folder, n) for folder in ("SFX", os.path.join("SFX", "Menu"))
            for n in sorted(os.listdir(os.path.join(tmp, folder))) if n.endswith(".mid")],
            self.assertEqual)


class CheckersCatchFaults(unittest.TestCase):
    """The checks above must be able to fail: small broken fixtures made here."""

    def test_level_faults(self):
        rate, full = 11025, 127
        tone = [int(110 * math.sin(i * 0.02)) for i in range(2000)]
        tone[0] = tone[-1] = 0
        cases = {
            "clean": (tone, []),
            "clipped": ([max(-100, min(100, 3 * v)) for v in tone], ["flat top"]),
            "full scale": ([127 if i == 50 else v for i, v in enumerate(tone)], ["full scale"]),
            "quiet": ([v // 40 for v in tone], ["far below", "too quiet"]),
            "click": (tone[:-1] + [100], ["last sample"]),
        }
        for case, (values, expected) in cases.items():
            with self.subTest(case=case):
                found = level_problems(values, full, rate)
                if not expected:
                    self.assertEqual(found, [])
                for text in expected:
                    self.assertTrue(any(text in problem for problem in found), found)

    def test_pitch_and_low_band(self):
        rate = 11025
        rng = random.Random(7)
        # A growled voice: pulses at 140 Hz, every second one weaker, through a resonance.
        growl, y1, y2 = [], 0.0, 0.0
        for i in range(rate):
            pulse = (1.0 if i // int(rate / 140.0) % 2 else 0.7) if i % int(rate / 140.0) == 0 else 0
            y = pulse + 1.6 * math.cos(2 * math.pi * 500 / rate) * y1 * 0.95 - 0.9 * y2
            growl.append(y)
            y2, y1 = y1, y
        track = pitch_track(growl, rate)
        self.assertGreaterEqual(len(track), 40)
        self.assertAlmostEqual(median(track), rate / int(rate / 140.0), delta=3.0)
        noise = [rng.uniform(-1.0, 1.0) for _ in range(rate)]
        self.assertLess(len(pitch_track(noise, rate)), 3)
        self.assertEqual(pitch_track([0] * rate, rate), [])
        for hz, low, high in ((60.0, 0.9, 1.01), (400.0, 0.0, 0.02), (2000.0, 0.0, 0.001)):
            with self.subTest(tone=hz):
                tone = [math.sin(2 * math.pi * hz * i / rate) for i in range(rate)]
                self.assertTrue(low <= low_share(tone, rate) <= high, low_share(tone, rate))

    def test_shot_band_faults(self):
        rate = 22050
        rng = random.Random(5)
        noise = [rng.uniform(-1.0, 1.0) for _ in range(rate // 2)]
        thump = [math.sin(2 * math.pi * 70 * i / rate) for i in range(rate // 2)]

        def band(low, high):
            return filtered(filtered(noise, rate, low, 2, high=True), rate, high, 2)

        body, crack = band(150.0, 600.0), band(2000.0, 4000.0)
        mixed = lambda b, c: [t + b * x + c * y for t, x, y in zip(thump, body, crack)]
        cases = {
            "thump alone": (thump, {"body": False, "crack": False}),
            "thump, body and crack": (mixed(6.0, 3.0), {"body": True, "crack": True}),
            "scooped: no body": (mixed(0.0, 3.0), {"body": False, "crack": True}),
            "no crack": (mixed(6.0, 0.0), {"body": True, "crack": False}),
            "body and crack too weak": (mixed(2.0, 1.0), {"body": False, "crack": False}),
        }
        for case, (values, carried) in cases.items():
            with self.subTest(case=case):
                found = shot_bands(values, rate)
                self.assertEqual({b: found[b] >= -MAX_BAND_BELOW_LOW_DB for b in found},
                                 carried, found)

    def test_modulation_faults(self):
        rate = 22050
        rng = random.Random(9)
        noise = [rng.uniform(-1.0, 1.0) for _ in range(int(BITE_STRETCH_SECONDS * rate))]
        burst = [x * math.exp(-i / (0.03 * rate)) for i, x in enumerate(noise)]
        wobble = lambda hz, depth: [x * (1.0 + depth * math.sin(2 * math.pi * hz * i / rate))
                                    for i, x in enumerate(noise)]
        cases = {  # name: (stretch, lowest and highest depth in dB it may measure)
            "steady noise restarted": (restarted(noise, rate, BITE_STRETCH_SECONDS, 1), 0, 2),
            "a short burst restarted": (restarted(burst, rate, BITE_STRETCH_SECONDS, 1), 12, 60),
            "10 Hz, 9.5 dB from peak to trough": (wobble(10.0, 0.5), 8, 10),
            "10 Hz, 3.5 dB from peak to trough": (wobble(10.0, 0.2), 2.5, 4),
            "2 Hz is no buzz": (wobble(2.0, 0.5), 0, 2),
            "30 Hz is no buzz": (wobble(30.0, 0.5), 0, 2),
        }
        for case, (values, lowest, highest) in cases.items():
            with self.subTest(case=case):
                self.assertTrue(lowest <= modulation_depth(values, rate) <= highest,
                                modulation_depth(values, rate))

    def test_loudness_faults(self):
        fine = {"lufs": -28.0, "band_in": 1.0}
        cases = {
            "even": ({"a": fine, "b": dict(fine, lufs=-29.9)}, []),
            "spread": ({"a": fine, "b": dict(fine, lufs=-30.2)}, ["loudness from"]),
            "late band": ({"a": fine, "b": dict(fine, band_in=13.0)}, ["b: full band"]),
        }
        check_problem_cases(self, cases, loudness_problems)

    def test_loudness_meter_on_made_songs(self):
        # A chord struck bar after bar: twice the velocity plays 12 dB louder (a synthesiser
        # squares it), and after 16 s of silence the band comes in late.
        quiet = loudness.measure_song(chord_song(60, 0))
        loud = loudness.measure_song(chord_song(120, 0))
        late = loudness.measure_song(chord_song(120, 8))
        self.assertAlmostEqual(loud["lufs"] - quiet["lufs"], 40 * math.log10(2), delta=1.5)
        self.assertLess(loud["band_in"], 1.0)
        self.assertGreater(late["band_in"], 14.0)

    def test_wave_layout_faults(self):
        samples = bytes(128 + int(100 * math.sin(i * 0.05)) for i in range(400))
        samples = samples[:-1] + b"\x80"
        fmt = struct.pack("<HHIIHHH", 1, 1, 11025, 11025, 1, 8, 0)

        def image(chunks):
            body = b"WAVE" + b"".join(cid + struct.pack("<I", len(b)) + b for cid, b in chunks)
            return b"RIFF" + struct.pack("<I", len(body)) + body

        fact = struct.pack("<I", len(samples))
        good = [(b"fmt ", fmt), (b"fact", fact), (b"data", samples)]
        layout = (11025, 8, len(samples), 18, True)
        self.assertEqual(wave_problems(image(good), *layout), [])
        cases = {
            "no fact": image([good[0], good[2]]),
            "short count": image(good[:2] + [(b"data", samples[:-1])]),
            "wrong fact": image([good[0], (b"fact", struct.pack("<I", 7)), good[2]]),
            "wrong riff size": image(good)[:4] + b"\0\0\0\0" + image(good)[8:],
            "stereo": image([(b"fmt ", fmt[:2] + b"\x02" + fmt[3:]), good[1], good[2]]),
        }
        for case, data in cases.items():
            with self.subTest(case=case):
                self.assertNotEqual(wave_problems(data, *layout), [])

    def test_song_faults(self):
        def track(events, end=b"\x00\xff\x2f\x00"):
            body = b"".join(events) + end
            return b"MTrk" + struct.pack(">I", len(body)) + body

        tempo = b"\x00\xff\x51\x03" + (1_000_000).to_bytes(3, "big")  # 60 BPM
        drums = b"\x00\x99\x24\x64" + b"\x83\x60\x89\x24\x40"  # one beat
        bass = b"\x00\xc0\x21\x00\x90\x28\x64" + b"\x83\x60\x80\x28\x40"
        # A long rest, then a note ended by running status and a note-on of velocity 0.
        late_note = b"\x8f\x00\x91\x30\x50\x60\x30\x00"

        def song(tracks, count=None):
            head = struct.pack(">IHHH", 6, 1, count or len(tracks), 480)
            return b"MThd" + head + b"".join(tracks)

        problems, seconds = song_report(song([track([tempo]), track([drums]),
                                              track([bass, b"\x00\xc1\x1e" + late_note])]))
        self.assertEqual(problems, [])
        self.assertAlmostEqual(seconds, (480 + 1920 + 96) / 480.0)  # one second per quarter
        cases = {
            "hanging note": song([track([tempo]), track([drums]),
                                  track([b"\x00\xc0\x21\x00\x90\x28\x64"])]),
            "no drums": song([track([tempo]), track([bass])]),
            "no program": song([track([tempo]), track([drums]),
                                track([b"\x00\x90\x28\x64\x10\x80\x28\x40"])]),
            "track count": song([track([tempo]), track([drums]), track([bass])], count=4),
            "truncated": song([track([tempo]), track([drums]), track([bass])])[:-3],
            "no end of track": song([track([tempo]), track([drums], end=b"")]),
        }
        for case, data in cases.items():
            with self.subTest(case=case):
                self.assertNotEqual(song_report(data)[0], [])


def note_song(notes, meter=(4, 4), division=480):
    """A format 1 file of (tick, length, channel, key) notes in one track, under a conductor
    track with the meter; for the repeat checker's fixtures."""
    events = []
    for tick, length, channel, key in notes:
        events += [(tick, 1, bytes([0x90 | channel, key, 100])),
                   (tick + length, 0, bytes([0x80 | channel, key, 64]))]
    time_signature = b"\xff\x58\x04" + bytes([meter[0], meter[1].bit_length() - 1, 24, 8])
    end = max(tick for tick, _, _ in events)
    return (b"MThd" + struct.pack(">IHHH", 6, 1, 2, division)
            + make_songs.track_chunk([(0, 1, time_signature)], end)
            + make_songs.track_chunk(events, end))


def chord_song(velocity, rest_bars, bars=8, division=480):
    """A piano chord struck at `velocity` once a bar for `bars` bars (2 s each at the default
    tempo) after `rest_bars` of silence; for the loudness meter's fixtures."""
    events, bar = [(0, 1, bytes([0xC0, 0]))], 4 * division
    for k in range(rest_bars, rest_bars + bars):
        for key in (57, 60, 64):
            events += [(k * bar, 2, bytes([0x90, key, velocity])),
                       (k * bar + bar - 20, 0, bytes([0x80, key, 64]))]
    return (b"MThd" + struct.pack(">IHHH", 6, 1, 1, division)
            + make_songs.track_chunk(events, (rest_bars + bars) * bar))


class RepeatCheckerCatchesLoops(unittest.TestCase):
    """Songs made here bar by bar: a bass line of one root a bar, perhaps a tune above it."""

    BEAT = 480

    def bars(self, roots, tunes=None, beats=4, drums=False):
        bar, notes = self.BEAT * beats, []
        for index, root in enumerate(roots):
            notes.append((index * bar, bar - 10, 0, 36 + root))
            if tunes:
                notes.append((index * bar, self.BEAT, 1, tunes[index]))
            if drums:
                notes.append((index * bar + index % 3, 60, 9, 38))
        return note_song(notes, (beats, 4))

    def test_loops_found_and_allowed(self):
        loop = [0, 5, 7, 0]
        tune = lambda times: [72 + (i // 4) for i in range(4 * times)]  # a new tune each pass
        cases = {
            "loop four times": (self.bars(loop * 4), []),
            "loop five times": (self.bars(loop * 5), ["notes of 4 bar(s) from bar 1 played 5",
                                                     "harmony of 4 bar(s) from bar 1 played 5"]),
            "loop five times after an intro": (self.bars([2, 2] + loop * 5),
                                               ["notes of 4 bar(s) from bar 3 played 5",
                                                "harmony of 4 bar(s) from bar 3 played 5"]),
            "new tune over the same chords": (self.bars(loop * 5, tune(5)),
                                              ["harmony of 4 bar(s) from bar 1 played 5"]),
            "new tune four times": (self.bars(loop * 4, tune(4)), []),
            "one bar six times": (self.bars([0] * 6), ["notes of 1 bar(s) from bar 1 played 6"]),
            "one chord under a moving tune": (self.bars([0] * 8, list(range(60, 68))), []),
            "two bars in 3/4 five times": (self.bars([0, 7] * 5, beats=3),
                                           ["notes of 2 bar(s) from bar 1 played 5",
                                            "harmony of 2 bar(s) from bar 1 played 5"]),
            "drums do not make a bar new": (self.bars([0] * 5, drums=True),
                                            ["notes of 1 bar(s) from bar 1 played 5"]),
        }
        check_problem_cases(self, cases, repeat_problems)


if __name__ == "__main__":
    unittest.main(verbosity=2)
