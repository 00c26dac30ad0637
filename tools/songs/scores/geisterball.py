# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
"""Geisterball: a swing tune for a ball of ghosts in A minor, 132 swung beats a minute
(written in 12/8), a jazz form: intro, an AABA head on vibraphone with muted trumpet in the
bridge, a vibraphone solo over two A sections, the head's second half again, and a tag."""

# Programs are General MIDI numbers counted from 0 (32 = acoustic bass, 0 = piano,
# 11 = vibraphone, 59 = muted trumpet, 53 = voice oohs, 8 = celesta).
SONG = {
    "name": "geisterball",
    "title": "Geisterball",
    "tempo": 198,  # quarter notes; the swung beat is a dotted quarter
    "meter": (12, 8),
    "tracks": [
        {"name": "Besen", "kind": "drums", "volume": 112},
        {"name": "Kontrabass", "kind": "bass", "program": 32, "channel": 0, "volume": 124,
         "register": 12, "reverb": 40},
        {"name": "Klavier", "kind": "chords", "program": 0, "channel": 1, "volume": 112,
         "pan": 40, "reverb": 60},
        {"name": "Vibraphon", "kind": "melody", "program": 11, "channel": 2, "volume": 124,
         "pan": 82, "reverb": 80},
        {"name": "Trompete", "kind": "melody", "program": 59, "channel": 3, "volume": 112,
         "pan": 56, "reverb": 70},
        {"name": "Geister", "kind": "chords", "program": 53, "channel": 4, "volume": 84,
         "reverb": 120, "register": 5},
        {"name": "Celesta", "kind": "melody", "program": 8, "channel": 5, "volume": 84,
         "pan": 96, "reverb": 110},
    ],
    # Four swung beats of six steps a bar; a swung eighth falls on the beat's fifth step.
    "drums": {
        "ride": {"ride": "x.....o...o.o.....o...o.", "pedal": "......o...........o.....",
                 "kick": "g.....................g."},
        "comp": {"ride": "x.....o...o.o.....o...o.", "pedal": "......o...........o.....",
                 "rim": "..........g...........g." "....g.............g.....",
                 "kick": "g.....................g."},
        "shout": {"ride": "x.....o...o.x.....o...o.", "pedal": "......o...........o.....",
                  "snare": "..........o...........o.", "kick": "x...........o.........o."},
        "hats": {"pedal": "......o...........o.....", "hat": "o...go....go....go....g."},
        "fill": {"snare": "o...o.o...o.o...o.x...x.", "kick": "x.........o.......x....."},
        "stop": {"crash": "x.......................", "kick": "x......................."},
    },
    "patterns": {
        # The bass walks a chord tone a beat, in two-bar shapes.
        "walk": "@0 - - - - - @1 - - - - - @2 - - - - - @3 - - - - -"
                " @4 - - - - - @3 - - - - - @2 - - - - - @1 - - - - -",
        "walk_up": "@0 - - - - - @2 - - - - - @1 - - - - - @3 - - - - -"
                   " @2 - - - - - @4 - - - - - @3 - - - - - @1 - - @0 - -",
        "two": "@0 - - - - - - - - - - - @2 - - - - - - - - - - -",
        "charleston": "c - - . . . . . . . c - . . . . . . . . . . . .",
        "comp": ". . . . . . . . . . c - . . . . . . . . . . c -"
                " - - - - . . c - - . . . . . . . . . . . . . . .",
        "hold": "c - - - - - - - - - - - - - - - - - - - - - - -",
        "hits": "C - - . . . . . . . . . . . . . . . . . . . . .",
    },
    "melodies": {
        "a": "E5:4 A5:2 C6:6 B5:4 A5:2 E5:6 | G5:12 r:6 E5:4 G5:2 |"
             " F5:4 A5:2 C6:6 A5:4 F5:2 D5:6 | B4:12 r:6 D5:4 F5:2 |"
             " E5:6 G5:6 B5:6 C6:4 B5:2 | A5:6 Eb5:12 r:6 |"
             " D5:4 B4:2 D5:6 G#5:4 E5:2 B4:6 | A4:18 r:6 |",
        "a2": "E5:4 A5:2 C6:6 B5:4 A5:2 E5:6 | G5:12 r:6 E5:4 G5:2 |"
              " F5:4 A5:2 C6:6 A5:4 F5:2 D5:6 | B4:12 r:6 D5:4 F5:2 |"
              " E5:6 G5:6 B5:6 C6:4 B5:2 | A5:6 Eb5:12 C6:4 A5:2 |"
              " B5:4 G#5:2 E5:6 D5:4 B4:2 G#4:6 | A4:12 r:12 |",
        "bridge": "A5:6 G5:6 F5:6 E5:6 | D5:18 r:6 | B5:6 A5:6 G5:6 F5:6 | E5:18 r:6 |"
                  " G5:4 E5:2 G5:6 B5:6 C6:6 | A5:4 Eb5:2 A5:6 C6:12 |"
                  " B5:4 A5:2 F#5:6 D5:6 B4:6 | G#4:12 B4:6 D5:6 |",
        "bridge_fills": "r:18 A5:2 G5:2 F5:2 | r:24 | r:18 B5:2 A5:2 G5:2 | r:24 |"
                        " r:24 | r:12 Eb6:6 C6:6 | r:24 | r:12 E6:6 D6:6 |",
        "solo": "A5:2 C6:2 E6:2 D6:2 C6:2 A5:2 B5:4 A5:2 G5:6 |"
                " E5:4 G5:2 A5:4 C6:2 E6:6 D6:6 |"
                " C6:4 A5:2 F5:4 D5:2 F5:2 A5:2 C6:2 E6:6 | D6:6 B5:4 G5:2 F5:4 D5:2 B4:6 |"
                " C5:2 E5:2 G5:2 B5:2 C6:2 E6:2 G6:12 | F6:4 Eb6:2 C6:4 A5:2 Eb5:12 |"
                " D6:4 B5:2 A5:6 G#5:4 E5:2 D5:6 | C5:6 A4:12 r:6 |",
        "solo2": "r:6 E6:4 D6:2 C6:4 B5:2 A5:6 | G5:2 A5:2 C6:2 E6:2 G6:2 E6:2 D6:12 |"
                 " F6:6 D6:4 A5:2 F5:6 A5:6 | G5:2 B5:2 D6:2 F6:2 D6:2 B5:2 G5:12 |"
                 " E6:12 D6:4 C6:2 B5:6 | A5:4 C6:2 Eb6:6 C6:4 A5:2 F5:6 |"
                 " B5:6 D6:6 E6:6 G#6:6 | A6:12 E6:6 A5:6 |",
        "tag": "C6:4 B5:2 A5:6 G#5:4 A5:2 B5:6 | C6:4 B5:2 A5:6 G#5:4 E5:2 D5:6 |"
               " Eb5:12 C5:6 A4:6 | A4:6 r:18 |",
    },
    "sections": [
        {"name": "Auftakt", "chords": "Bm7 E7", "crash": False, "dynamics": 0.9,
         "parts": {"Besen": "hats", "Kontrabass": "walk"}},
        {"name": "Thema", "chords": "Am Am7 Dm7 G7 Cmaj7 F7 Bm7/2 E7/2 Am",
         "parts": {"Besen": "ride", "Kontrabass": "two", "Klavier": "charleston",
                   "Vibraphon": "a", "Geister": "hold"}},
        {"name": "Thema 2", "chords": "Am Am7 Dm7 G7 Cmaj7 F7 Bm7/2 E7/2 Am", "crash": False,
         "fill": "fill",
         "parts": {"Besen": "comp", "Kontrabass": "walk", "Klavier": "comp",
                   "Vibraphon": "a2"}},
        {"name": "Mitte", "chords": "Dm7 Dm7 G7 G7 Cmaj7 F7 Bm7 E7",
         "parts": {"Besen": "shout", "Kontrabass": "walk_up", "Klavier": "charleston",
                   "Trompete": "bridge", "Vibraphon": "bridge_fills"}},
        {"name": "Thema 3", "chords": "Am Am7 Dm7 G7 Cmaj7 F7 Bm7/2 E7/2 Am", "fill": "fill",
         "parts": {"Besen": "ride", "Kontrabass": "walk", "Klavier": "comp",
                   "Vibraphon": "a2", "Geister": "hold"}},
        {"name": "Solo", "chords": "Am Am7 Dm7 G7 Cmaj7 F7 Bm7/2 E7/2 Am",
         "parts": {"Besen": "comp", "Kontrabass": "walk", "Klavier": "comp",
                   "Vibraphon": "solo", "Geister": "hold"}},
        {"name": "Solo 2", "chords": "Am Am7 Dm7 G7 Cmaj7 F7 Bm7/2 E7/2 Am", "crash": False,
         "fill": "fill",
         "parts": {"Besen": "comp", "Kontrabass": "walk_up", "Klavier": "charleston",
                   "Vibraphon": "solo2", "Trompete": "bridge_fills"}},
        {"name": "Mitte 2", "chords": "Dm7 Dm7 G7 G7 Cmaj7 F7 Bm7 E7",
         "parts": {"Besen": "shout", "Kontrabass": "walk", "Klavier": "hits",
                   "Trompete": "bridge", "Geister": "hold"}},
        {"name": "Thema 4", "chords": "Am Am7 Dm7 G7 Cmaj7 F7 Bm7/2 E7/2 Am",
         "parts": {"Besen": "ride", "Kontrabass": "walk", "Klavier": "comp",
                   "Vibraphon": "a2", "Trompete": "bridge_fills", "Geister": "hold"}},
        {"name": "Abgang", "chords": "Bm7/2 E7/2 Bm7/2 E7/2 F7 Am", "fill": "stop",
         "dynamics": 0.9,
         "parts": {"Besen": "hats", "Kontrabass": "two", "Vibraphon": "tag",
                   "Celesta": "tag", "Geister": "hold"}},
    ],
}
