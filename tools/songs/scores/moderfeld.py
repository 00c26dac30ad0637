# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
"""Moderfeld: a funeral march in A minor, 12/8 at 64 dotted quarters (96 BPM), with no band:
a music-box theme over the march of cello and timpani from the first beat, then its
variations, for choir, for low brass on a Phrygian dirge that drags slower, and for everyone;
the music box closes, slowing down."""

# Programs are General MIDI numbers counted from 0 (10 = music box, 42 = cello,
# 43 = contrabass, 52 = choir aahs, 53 = voice oohs, 60 = French horn, 57 = trombone,
# 14 = tubular bells, 47 = timpani, 95 = sweep pad).
SONG = {
    "name": "moderfeld",
    "title": "Moderfeld",
    "tempo": 96,
    "meter": (12, 8),
    "tracks": [
        {"name": "Trommeln", "kind": "drums", "volume": 104},
        {"name": "Kontrabass", "kind": "bass", "program": 43, "channel": 0, "volume": 104,
         "reverb": 80},
        {"name": "Cello", "kind": "melody", "program": 42, "channel": 1, "volume": 100,
         "pan": 44, "reverb": 90},
        {"name": "Spieluhr", "kind": "melody", "program": 10, "channel": 2, "volume": 96,
         "reverb": 120, "pan": 78},
        {"name": "Chor", "kind": "melody", "program": 52, "channel": 3, "volume": 96,
         "reverb": 110},
        {"name": "Summen", "kind": "chords", "program": 53, "channel": 4, "volume": 80,
         "reverb": 110, "register": -3},
        {"name": "Horn", "kind": "melody", "program": 60, "channel": 5, "volume": 92,
         "pan": 84, "reverb": 100},
        {"name": "Posaunen", "kind": "chords", "program": 57, "channel": 6, "volume": 84,
         "register": -7, "reverb": 100},
        {"name": "Streicher", "kind": "chords", "program": 48, "channel": 7, "volume": 80,
         "reverb": 100},
        {"name": "Pauke", "kind": "bass", "program": 47, "channel": 8, "volume": 104,
         "register": 14, "reverb": 90},
        {"name": "Glocke", "kind": "bass", "program": 14, "channel": 10, "volume": 86,
         "register": 36, "reverb": 120},
        {"name": "Nebel", "kind": "chords", "program": 95, "channel": 11, "volume": 82,
         "reverb": 120},
    ],
    # A bar is four dotted-quarter beats of six sixteenth steps each.
    "drums": {
        "march": {"kick": "x...........o...........", "floor": "............x.....o.o...",
                  "crash2": "x" + "." * 95},
        "dirge": {"kick": "x.................o.....", "floor": "x.....x.....x.....x.....",
                  "rim": "......g...........g.....", "china": "x" + "." * 47},
        "all": {"kick": "x.....o.....x.....o.o...", "snare": "......o...........o.....",
                "floor": "............o.....o.....", "ride": "x.....x.....x.....x....."},
        "roll": {"snare": "gggggggggggggggggggggggg", "kick": "x.....................x."},
        "stop": {"kick": "o" + "." * 23, "floor": "g" + "." * 23},
    },
    "patterns": {
        "ground": "0 - - - - - - - - - - - 0 - - - - - 7 - - - - -",
        "steps": "0 - - - - - 0 - - - - - 0 - - - - - 0 - - - - -",
        "walk": "0 - - - - - 0 - - - - - 7 - - - - - 10 - - - - -",
        "toll": "0! - - - - - - - - - - - . . . . . . . . . . . .",
        "timp": "0! - - - - - . . . . . . 0 - - - - - 0 - 0 - . .",
        "timp_soft": "0 - - - - - . . . . . . . . . . . . . . . . . .",
        "timp_roll": "0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0! -",
        "breathe": "c - - - - - - - - - - - - - - - - - - - - - - -",
        "sway": "c - - - - - - - - - - - c - - - - - - - - - - -",
        "pulse": "c - - - - - c - - - - - c - - - - - c - - - - -",
        "stab": "C - - - - - . . . . . . C - - - - - . . . . . .",
        "lilt": "c - - - c - c - - - c - c - - - c - c - - - c -",
    },
    "melodies": {
        # The theme: eight bars of 12/8, a lullaby that has lost its child.
        "theme": "A5:6 E5:4 C5:2 E5:6 A5:6 | B5:4 C6:2 B5:4 A5:2 G#5:12 |"
                 " A5:6 F5:4 C5:2 F5:6 A5:4 G5:2 | F5:4 E5:2 D5:4 C5:2 B4:12 |"
                 " C5:6 E5:4 A5:2 C6:6 B5:4 A5:2 | D6:6 C6:4 B5:2 A5:6 F5:6 |"
                 " E5:4 F5:2 E5:4 D5:2 B4:6 G#4:6 | A4:24 |",
        "theme_low": "A3:6 E3:4 C3:2 E3:6 A3:6 | B3:4 C4:2 B3:4 A3:2 G#3:12 |"
                     " A3:6 F3:4 C3:2 F3:6 A3:4 G3:2 | F3:4 E3:2 D3:4 C3:2 B2:12 |"
                     " C3:6 E3:4 A3:2 C4:6 B3:4 A3:2 | D4:6 C4:4 B3:2 A3:6 F3:6 |"
                     " E3:4 F3:2 E3:4 D3:2 B2:6 G#2:6 | A2:24 |",
        # The choir's verse: the theme's outline, slow, over new harmony in C major.
        "choir": "E5:12 G5:12 | F5:12 D5:12 | C5:12 E5:6 F5:6 | G5:24 |"
                 " A5:12 E5:12 | F5:12 D5:6 C5:6 | B4:12 D5:12 | E5:24 |",
        "horn_answer": "r:24 | r:12 E4:6 D4:6 | r:24 | r:12 G4:6 F4:6 |"
                       " r:24 | r:12 A4:6 G4:6 | r:24 | r:12 G#4:6 B4:6 |",
        # The grave: the horn over a Phrygian half-step that will not resolve.
        "grave": "E4:18 F4:6 | E4:24 | G4:12 F4:12 | E4:24 |"
                 " A4:12 Bb4:12 | A4:12 G4:6 F4:6 | E4:12 F4:12 | E4:24 |",
        "bells": "A5:24 | r:24 | r:24 | r:24 | E5:24 | r:24 | r:24 | r:24 |",
        "theme_end": "A5:6 E5:4 C5:2 E5:6 A5:6 | B5:4 C6:2 B5:4 A5:2 G#5:12 |"
                     " A5:6 E5:6 C5:6 B4:6 | A4:24 |",
    },
    "sections": [
        {"name": "Trauerzug", "chords": "Am Am F E Am Dm E Am", "fill": "roll",
         "parts": {"Spieluhr": "theme", "Cello": "theme_low", "Kontrabass": "steps",
                   "Pauke": "timp",
                   "Glocke": "toll", "Streicher": "sway", "Trommeln": "march"}},
        {"name": "Chor", "chords": "C G F G Am Dm G E", "crash": False,
         "parts": {"Chor": "choir", "Horn": "horn_answer", "Summen": "lilt",
                   "Kontrabass": "walk", "Streicher": "breathe", "Pauke": "timp_soft"}},
        {"name": "Graeber", "chords": "Am Bb Gm Am Dm Bb Am E", "tempo": 84,
         "dynamics": 0.95, "fill": "roll",
         "parts": {"Horn": "grave", "Posaunen": "stab", "Kontrabass": "ground",
                   "Nebel": "breathe", "Pauke": "timp_roll", "Trommeln": "dirge"}},
        {"name": "Alle", "chords": "Am Am F E Am Dm E Am", "tempo": 96, "fill": "roll",
         "parts": {"Chor": "theme", "Cello": "theme_low", "Spieluhr": "bells",
                   "Posaunen": "pulse", "Streicher": "breathe", "Kontrabass": "steps",
                   "Pauke": "timp", "Glocke": "toll", "Trommeln": "all"}},
        {"name": "Verklingen", "chords": "Am Am Dm Am", "tempo": 90, "tempo_end": 66,
         "crash": False, "fill": "stop", "dynamics": 0.85,
         "parts": {"Spieluhr": "theme_end", "Streicher": "breathe", "Kontrabass": "ground"}},
    ],
}
