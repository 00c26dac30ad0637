#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
"""Checks the score notation of make_songs.py on small scores made here: meters, tempo
changes and their playing time, chord-tone steps, transposed sections, accents, the ring-out
after the last bar, that malformed scores are refused, and a song's level on its volumes and
velocities and the fit that finds it."""

import math
import os
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.dont_write_bytecode = True  # keep the tool folders free of compiled files
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(os.path.dirname(HERE), "sound"))
import make_songs  # noqa: E402
import test_assets  # noqa: E402  (the asset checker reads the files as an outsider would)


def score(sections, meter=(4, 4), tempo=120, patterns=None, melodies=None):
    return {
        "name": "probe", "title": "Probe", "tempo": tempo, "meter": meter,
        "tracks": [
            {"name": "drums", "kind": "drums"},
            {"name": "bass", "kind": "bass", "program": 33, "channel": 0},
            {"name": "pad", "kind": "chords", "program": 48, "channel": 1},
            {"name": "tune", "kind": "melody", "program": 40, "channel": 2},
        ],
        "drums": {"beat": {"kick": "x" + "." * (meter[0] * 16 // meter[1] - 1)}},
        "patterns": patterns or {},
        "melodies": melodies or {},
        "sections": sections,
    }


def notes_of(song, track):
    tracks, _, _, _ = make_songs.render_song(song)
    return [n for t in tracks if t.setup["name"] == track for n in t.notes]


class Meters(unittest.TestCase):
    def test_steps_per_bar_and_time_signature(self):
        cases = {(4, 4): (16, [4, 2, 24, 8]), (3, 4): (12, [3, 2, 24, 8]),
                 (6, 8): (12, [6, 3, 36, 8]), (12, 8): (24, [12, 3, 36, 8]),
                 (2, 2): (16, [2, 1, 24, 8])}
        for meter, (steps, signature) in cases.items():
            with self.subTest(meter=meter):
                song = score([{"name": "a", "chords": "Am Dm",
                               "parts": {"bass": "0 " + ". " * (steps - 1), "drums": "beat"}}],
                             meter)
                self.assertEqual(make_songs.steps_per_bar(song), steps)
                data, _ = make_songs.midi_file(song)
                _, division, tracks = test_assets.song_tracks(data)
                found = [list(body[1:]) for _, status, body in tracks[0]
                         if status == 0xFF and body[0] == 0x58]
                self.assertEqual(found, [signature])
                self.assertEqual(test_assets.bar_ticks(tracks, division),
                                 steps * make_songs.TICKS_PER_STEP)
                # The second bar's note starts one bar of this meter after the first.
                starts = sorted(n[0] for n in notes_of(song, "bass"))
                self.assertEqual(starts, [0, steps * make_songs.TICKS_PER_STEP])

    def test_bad_meters_and_bars_are_refused(self):
        bad = {
            "meter 5/3": score([{"name": "a", "chords": "Am", "parts": {}}], (5, 3)),
            "pattern of a 4/4 bar in 3/4": score(
                [{"name": "a", "chords": "Am", "parts": {"bass": "0 " + ". " * 15}}], (3, 4)),
            "melody bar too long in 3/4": score(
                [{"name": "a", "chords": "Am", "parts": {"tune": "A4:16 |"}}], (3, 4)),
            "third of a 4/4 bar": score([{"name": "a", "chords": "Am/3", "parts": {}}]),
            "unknown chord": score([{"name": "a", "chords": "Amaj9", "parts": {}}]),
        }
        for case, song in bad.items():
            with self.subTest(case=case):
                with self.assertRaises(make_songs.ScoreError):
                    make_songs.midi_file(song)


class Tempos(unittest.TestCase):
    def test_tempo_changes_and_the_length_they_make(self):
        bar = 4 * 60.0  # one 4/4 bar at 1 BPM, in seconds
        cases = {
            # section tempos -> the file's (bar, BPM) changes and its length in seconds
            # (each section two bars; the ring-out is a bar, two seconds at most)
            "steady": ([{}, {}], [(0, 120)], 4 * bar / 120 + 2.0),
            "a new tempo": ([{}, {"tempo": 60}], [(0, 120), (2, 60)],
                            2 * bar / 120 + 2 * bar / 60 + 2.0),
            "a ramp": ([{"tempo": 90, "tempo_end": 150}, {}],
                       [(0, 120), (0, 90), (1, 150)], bar / 90 + 3 * bar / 150 + bar / 150),
        }
        for case, (changes, expected, seconds) in cases.items():
            with self.subTest(case=case):
                parts = {"drums": "beat", "bass": "0" + " -" * 15, "pad": "c" + " -" * 15}
                sections = [dict(change, name="s%d" % i, chords="Am Dm", parts=parts)
                            for i, change in enumerate(changes)]
                song = score(sections)
                _, _, tempos, _ = make_songs.render_song(song)
                per_bar = [(tick // (16 * make_songs.TICKS_PER_STEP), bpm) for tick, bpm in tempos]
                self.assertEqual(per_bar, expected)
                data, length = make_songs.midi_file(song)
                self.assertAlmostEqual(length, seconds, places=3)
                problems, checked = test_assets.song_report(data)
                self.assertEqual(problems, [])
                self.assertAlmostEqual(checked, length, places=3)

    def test_ring_out_is_a_bar_but_no_more_than_two_seconds(self):
        for tempo, meter, ring in ((240, (4, 4), 1.0), (60, (4, 4), 2.0), (60, (3, 4), 2.0),
                                   (180, (3, 4), 1.0)):
            with self.subTest(tempo=tempo, meter=meter):
                song = score([{"name": "a", "chords": "Am", "parts": {"drums": "beat"}}],
                             meter, tempo)
                _, seconds = make_songs.midi_file(song)
                beats = make_songs.steps_per_bar(song) / 4
                self.assertAlmostEqual(seconds - beats * 60.0 / tempo, ring, places=2)


class PitchedSteps(unittest.TestCase):
    def test_chord_tones_follow_the_chord(self):
        pattern = "@0 @1 @2 @3 @4 . . . . . . . . . . ."
        cases = {"Am": [0, 3, 7, 12, 15], "A": [0, 4, 7, 12, 16], "A7": [0, 4, 7, 10, 12],
                 "Adim7": [0, 3, 6, 9, 12], "A5": [0, 7, 12, 19, 24]}
        for chord, intervals in cases.items():
            with self.subTest(chord=chord):
                song = score([{"name": "a", "chords": chord, "parts": {"bass": pattern}}])
                keys = [n[2] for n in sorted(notes_of(song, "bass"))]
                root = make_songs.bass_root(9)
                self.assertEqual(keys, [root + i for i in intervals])

    def test_transposed_section_moves_chords_and_melody(self):
        patterns = {"roots": "0 . . . . . . . . . . . . . . ."}
        melodies = {"line": "E5:8 G5:8 |"}
        plain = {"name": "a", "chords": "Em C", "parts": {"bass": "roots", "pad": "c" + " -" * 15,
                                                           "tune": "line"}}
        for shift in (0, 2, 5, -3):
            with self.subTest(shift=shift):
                base = score([plain], patterns=patterns, melodies=melodies)
                moved = score([dict(plain, transpose=shift)], patterns=patterns,
                              melodies=melodies)
                for track in ("tune", "pad"):
                    before = sorted(n[2] for n in notes_of(base, track))
                    after = sorted(n[2] for n in notes_of(moved, track))
                    self.assertEqual(sorted(k % 12 for k in after),
                                     sorted((k + shift) % 12 for k in before))
                tune = [n[2] for n in sorted(notes_of(moved, "tune"))]
                self.assertEqual(tune, [76 + shift, 79 + shift] * 2)
                roots = [n[2] % 12 for n in sorted(notes_of(moved, "bass"))]
                self.assertEqual(roots, [(4 + shift) % 12, (0 + shift) % 12])

    def test_accented_melody_notes_are_louder(self):
        song = score([{"name": "a", "chords": "Am*8",
                       "parts": {"tune": "A4!:4 A4:4 C5!:4 C5:4 |"}}])
        notes = sorted(notes_of(song, "tune"))
        accented = [n[3] for i, n in enumerate(notes) if i % 2 == 0]
        plain = [n[3] for i, n in enumerate(notes) if i % 2 == 1]
        self.assertEqual(len(notes), 32)
        self.assertGreater(min(accented), max(plain))


def channel_levels(data):
    """{channel: (its volume, [its note velocities])} as a MIDI file holds them."""
    _, _, tracks = test_assets.song_tracks(data)
    found = {}
    for events in tracks:
        for _, status, body in events:
            channel = status & 0x0F
            if status & 0xF0 == 0xB0 and body[0] == 7:
                found.setdefault(channel, [None, []])[0] = body[1]
            elif status & 0xF0 == 0x90 and body[1] > 0:
                found.setdefault(channel, [None, []])[1].append(body[1])
    return found


def model_loudness(data):
    """A synthesiser as General MIDI has it, in dB: each note's power goes with the fourth
    power of its channel volume and of its velocity (each acts as its square on amplitude)."""
    power = sum((volume / 127.0) ** 4 * (velocity / 127.0) ** 4
                for volume, velocities in channel_levels(data).values() for velocity in velocities)
    return 10.0 * math.log10(power)


class Levels(unittest.TestCase):
    def song(self):
        song = score([{"name": "a", "chords": "Am Dm", "parts": {
            "bass": "0 . . . 0! . . . 0 . . . 0 . . .", "tune": "A4:8 C5!:8 |"}}])
        song["tracks"][1]["volume"], song["tracks"][3]["volume"] = 100, 120
        return song

    def test_a_level_moves_each_channel_by_its_decibels(self):
        song = self.song()
        plain = channel_levels(make_songs.midi_file(song)[0])
        for level in (-6.0, 0.0, 2.0, 5.0):
            with self.subTest(level=level):
                moved = channel_levels(make_songs.midi_file(song, level)[0])
                for channel, (volume, velocities) in moved.items():
                    self.assertLessEqual(volume, 127)
                    old_volume, old_velocities = plain[channel]
                    for old, new in zip(old_velocities, velocities):
                        # Volume and velocity together move by the level, to rounding;
                        # less only where the velocity stops at 127.
                        gained = 40 * math.log10(volume * new / (old_volume * old))
                        if new < 127:
                            self.assertAlmostEqual(gained, level, delta=0.6)
                        self.assertLess(gained, level + 0.6)
        # 120 cannot rise by 5 dB (to 160): the volume stops at 127, the velocities take the rest.
        volume, velocities = channel_levels(make_songs.midi_file(song, 5.0)[0])[2]
        self.assertEqual(volume, 127)
        self.assertGreater(min(velocities), min(plain[2][1]))

    def test_fit_reaches_the_target_or_stops(self):
        song = self.song()
        start = model_loudness(make_songs.midi_file(song)[0])
        for target, reachable in ((start - 4.0, True), (start + 3.0, True), (start + 40, False)):
            with self.subTest(target=target - start):
                level, reached = make_songs.fit_level(song, model_loudness, target)
                data, _ = make_songs.midi_file(song, level)
                self.assertAlmostEqual(reached, model_loudness(data))
                close = abs(reached - target) <= make_songs.FIT_TOLERANCE_LU
                self.assertEqual(close, reachable, (level, reached))


if __name__ == "__main__":
    unittest.main(verbosity=2)
