# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
"""Totentanz: a waltz of the dead in D harmonic minor, 3/4, a rondo that speeds up from 138 to
196 BPM; xylophone bones, pizzicato, tuba and timpani, a slow organ chorale before the frenzy."""

# Programs are General MIDI numbers counted from 0 (13 = xylophone, 45 = pizzicato strings,
# 58 = tuba, 6 = harpsichord, 21 = accordion, 19 = church organ, 47 = timpani).
SONG = {
    "name": "totentanz",
    "title": "Totentanz",
    "tempo": 138,
    "meter": (3, 4),
    "tracks": [
        {"name": "Schlagwerk", "kind": "drums", "volume": 100},
        {"name": "Tuba", "kind": "bass", "program": 58, "channel": 0, "volume": 118,
         "register": 12},
        {"name": "Pizzicato", "kind": "chords", "program": 45, "channel": 1, "volume": 106,
         "pan": 40, "reverb": 60},
        {"name": "Xylophon", "kind": "melody", "program": 13, "channel": 2, "volume": 120,
         "pan": 80, "reverb": 50},
        {"name": "Cembalo", "kind": "chords", "program": 6, "channel": 3, "volume": 78,
         "pan": 96, "register": 7, "reverb": 50},
        {"name": "Akkordeon", "kind": "melody", "program": 21, "channel": 4, "volume": 72,
         "pan": 52, "reverb": 60},
        {"name": "Streicher", "kind": "chords", "program": 48, "channel": 5, "volume": 64,
         "reverb": 80},
        {"name": "Geigen", "kind": "melody", "program": 40, "channel": 6, "volume": 86,
         "pan": 30, "reverb": 70},
        {"name": "Orgel", "kind": "chords", "program": 19, "channel": 7, "volume": 70,
         "reverb": 110},
        {"name": "Chor", "kind": "melody", "program": 52, "channel": 8, "volume": 92,
         "reverb": 110},
        {"name": "Posaunen", "kind": "chords", "program": 57, "channel": 10, "volume": 72,
         "register": -5, "reverb": 70},
        {"name": "Pauke", "kind": "bass", "program": 47, "channel": 11, "volume": 100,
         "register": 14, "reverb": 70},
        {"name": "Glocke", "kind": "melody", "program": 14, "channel": 12, "volume": 84,
         "reverb": 120},
    ],
    "drums": {
        "bones": {"block": "....o...o...", "low_block": "x..........."},
        "waltz": {"kick": "x...........", "block": "....o...o...",
                  "tambourine": "....o...o..."},
        "stomp": {"kick": "x.......o...", "snare": "....o...o...",
                  "tambourine": "o.o.o.o.o.o."},
        "frenzy": {"kick": "x...o...o...", "snare": "....x...x...",
                   "tambourine": "oooooooooooo", "crash2": "x" + "." * 47},
        "fill": {"kick": "x...........", "snare": "....oooooooo", "claves": "x.x.x.x.x.x."},
        "roll": {"snare": "gggggggggggg", "kick": "x..........."},
        "toll": {"triangle": "x..........."},
        "stop": {"kick": "x...........", "crash": "x...........", "tambourine": "x..........."},
    },
    "patterns": {
        # Oom-pah-pah: the low voice on one, the chord on two and three.
        "oom": "0 - - - . . . . . . . .",
        "oom_five": "0 - - - . . . . 7 - - .",
        "oom_walk": "0 - - - . . . . 7 - - . 12 - - - . . . . 7 - - .",
        "pah": ". . . . c - . . c - . .",
        "pah_hard": ". . . . C - . . C - . .",
        "bones": "@0 . @2 . @4 . @3 . @2 . @1 .",
        "spin": "@0 @1 @2 @3 @4 @5 @4 @3 @2 @1 @2 @1",
        "hold": "c - - - - - - - - - - -",
        "swell": "c - - - - - - - - - - - c - - - - - - - - - - -",
        "stab": "C - . . . . . . . . . .",
        "stab_three": "C - . . C - . . C - . .",
        "timp": "0! - - - . . . . 7 - . .",
        "timp_roll": "0 0 0 0 0 0 0 0 0 0 0 0",
        "toll": "0! - - - - - - - - - - -",
    },
    "melodies": {
        # The dance: sixteen bars, four beats of the theme to a step of 4.
        "dance": "D5:4 r:2 D5:2 F5:2 E5:2 | D5:4 A4:8 | C#5:4 r:2 C#5:2 E5:2 D5:2 |"
                 " C#5:4 A4:8 | D5:2 E5:2 F5:2 G5:2 A5:4 | Bb5:4 A5:4 F5:4 |"
                 " G5:4 Bb5:4 G5:2 D5:2 | E5:4 C#5:4 A4:4 | D6:4 r:2 D6:2 C6:2 Bb5:2 |"
                 " A5:4 F5:8 | C6:4 r:2 C6:2 Bb5:2 A5:2 | A5:4 F5:4 C5:4 |"
                 " Bb5:2 A5:2 G5:2 F5:2 E5:2 D5:2 | C#5:4 E5:4 G5:4 |"
                 " F5:4 E5:2 D5:2 C#5:2 E5:2 | D5:12 |",
        # A second voice for the dance's return, in long notes under the bones.
        "counter": "A4:12 | F4:12 | E4:12 | G4:12 | F4:12 | D5:12 | Bb4:12 | C#5:12 |"
                   " F5:12 | F5:12 | F5:12 | C5:12 | D5:12 | E5:12 | A4:12 | F4:12 |",
        # The trio: a lilting accordion tune in F major.
        "trio": "C5:4 F5:4 A5:4 | G5:8 F5:4 | E5:4 G5:4 Bb5:4 | A5:12 |"
                " A5:4 C6:4 A5:4 | Bb5:8 G5:4 | F5:4 E5:4 D5:4 | C5:12 |"
                " D5:4 F5:4 Bb5:4 | A5:8 G5:4 | G5:4 Bb5:4 E5:4 | F5:12 |"
                " A5:4 G5:4 F5:4 | Bb5:8 A5:4 | G5:4 E5:4 C#5:4 | A4:12 |",
        "chorale": "D5:12 | F5:8 E5:4 | D5:12 | C#5:12 | Bb4:8 D5:4 | A4:12 |"
                   " Bb4:4 A4:4 G4:4 | A4:12 |",
        "dance_end": "D5:4 F5:4 A5:4 | Bb5:4 D6:4 Bb5:4 | G5:4 Bb5:4 D6:4 | C#6:4 E6:4 A5:4 |"
                     " D6:4 r:2 D6:2 A5:2 F5:2 | E5:4 C#5:4 A4:4 | D5:4 r:8 | D4:4 r:8 |",
        "midnight": "D6:12 | A5:12 |",
        "dawn": "D6:12 | r:12 | A5:12 | r:12 | D5:12 | r:12 | r:12 | r:12 |",
    },
    "sections": [
        {"name": "Mitternacht", "chords": "Dm A7", "crash": False,
         "dynamics": 0.7,
         "parts": {"Glocke": "midnight", "Pauke": "timp", "Streicher": "hold",
                   "Schlagwerk": "toll"}},
        {"name": "Tanz", "chords": "Dm Dm A7 A7 Dm Dm Gm A7 Bb Bb F F Gm A7 Dm Dm",
         "crash": False, "tempo": 144,
         "parts": {"Xylophon": "dance", "Tuba": "oom", "Pizzicato": "pah",
                   "Streicher": "hold", "Schlagwerk": "bones"}},
        {"name": "Tanz 2", "chords": "Dm Dm A7 A7 Dm Dm Gm A7 Bb Bb F F Gm A7 Dm Dm",
         "fill": "fill", "tempo": 150,
         "parts": {"Xylophon": "dance", "Geigen": "counter", "Tuba": "oom_five",
                   "Pizzicato": "pah", "Cembalo": "bones", "Schlagwerk": "waltz"}},
        {"name": "Trio", "chords": "F F C7 C7 F Dm Gm C7 Bb Bb C7 F Bb Gm A7 A7",
         "crash": False, "tempo": 156, "dynamics": 0.8,
         "parts": {"Akkordeon": "trio", "Tuba": "oom_walk", "Pizzicato": "pah",
                   "Streicher": "swell", "Schlagwerk": "waltz"}},
        {"name": "Tanz 3", "chords": "Dm Dm A7 A7 Dm Dm Gm A7 Bb Bb F F Gm A7 Dm Dm",
         "fill": "roll", "tempo": 164,
         "parts": {"Geigen": "dance", "Xylophon": "dance", "Tuba": "oom_walk",
                   "Cembalo": "spin", "Posaunen": "stab", "Pauke": "timp",
                   "Schlagwerk": "stomp"}},
        {"name": "Choral", "chords": "Gm Dm Eb Bb Cm Gm A A", "tempo": 100, "crash": False,
         "dynamics": 0.9,
         "parts": {"Orgel": "swell", "Chor": "chorale", "Pauke": "timp_roll",
                   "Tuba": "oom"}},
        {"name": "Trio 2", "chords": "F F C7 C7 F Dm Gm C7 Bb Bb C7 F Bb Gm A7 A7",
         "transpose": 5, "tempo": 168, "fill": "fill",
         "parts": {"Akkordeon": "trio", "Geigen": "trio", "Tuba": "oom_five",
                   "Pizzicato": "pah_hard", "Cembalo": "bones", "Schlagwerk": "stomp"}},
        {"name": "Raserei", "chords": "Dm Dm A7 A7 Dm Dm Gm A7 Bb Bb F F Gm A7 Dm Dm",
         "tempo": 172, "tempo_end": 196, "fill": "roll",
         "parts": {"Xylophon": "dance", "Geigen": "dance", "Akkordeon": "counter",
                   "Tuba": "oom_walk", "Pizzicato": "pah_hard", "Posaunen": "stab_three",
                   "Orgel": "hold", "Pauke": "timp", "Schlagwerk": "frenzy"}},
        {"name": "Schluss", "chords": "Dm Bb Gm A7 Dm A7 Dm Dm", "fill": "stop",
         "parts": {"Xylophon": "dance_end", "Tuba": "oom", "Posaunen": "stab_three",
                   "Pauke": "timp", "Streicher": "hold", "Schlagwerk": "frenzy"}},
        {"name": "Morgengrauen", "chords": "Dm Dm Dm Dm Dm Dm Dm Dm", "tempo": 120,
         "crash": False, "dynamics": 0.8,
         "parts": {"Glocke": "dawn", "Streicher": "swell"}},
    ],
}
