#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
"""Renders a MIDI file to a WAV through the system's FluidSynth library (the synthesiser the
game's mixer plays MIDI with) and the General MIDI sound font, faster than real time.

For checking a song by ear or with sox; the game never needs it.
Usage: python3 tools/songs/render_song.py song.mid out.wav [soundfont.sf2]
"""

import ctypes
import ctypes.util
import sys

SOUND_FONT = "/usr/share/sounds/sf2/TimGM6mb.sf2"
PLAYER_PLAYING = 1


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    song, out = sys.argv[1], sys.argv[2]
    font = sys.argv[3] if len(sys.argv) > 3 else SOUND_FONT
    name = ctypes.util.find_library("fluidsynth") or "libfluidsynth.so.3"
    fs = ctypes.CDLL(name)
    for fn in ("new_fluid_settings", "new_fluid_synth", "new_fluid_player",
               "new_fluid_file_renderer"):
        getattr(fs, fn).restype = ctypes.c_void_p
    for fn in ("new_fluid_synth", "new_fluid_player", "new_fluid_file_renderer",
               "delete_fluid_settings", "delete_fluid_synth", "delete_fluid_player",
               "delete_fluid_file_renderer", "fluid_player_play", "fluid_player_get_status",
               "fluid_file_renderer_process_block"):
        getattr(fs, fn).argtypes = [ctypes.c_void_p]
    fs.fluid_settings_setstr.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_char_p]
    fs.fluid_synth_sfload.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    fs.fluid_player_add.argtypes = [ctypes.c_void_p, ctypes.c_char_p]

    settings = fs.new_fluid_settings()
    fs.fluid_settings_setstr(settings, b"audio.file.name", out.encode())
    fs.fluid_settings_setstr(settings, b"player.timing-source", b"sample")
    synth = fs.new_fluid_synth(settings)
    if fs.fluid_synth_sfload(synth, font.encode(), 1) < 0:
        sys.exit("cannot load sound font " + font)
    player = fs.new_fluid_player(synth)
    if fs.fluid_player_add(player, song.encode()) != 0:
        sys.exit("cannot read " + song)
    renderer = fs.new_fluid_file_renderer(synth)
    fs.fluid_player_play(player)
    while fs.fluid_player_get_status(player) == PLAYER_PLAYING:
        if fs.fluid_file_renderer_process_block(renderer) != 0:
            break
    fs.delete_fluid_file_renderer(renderer)
    fs.delete_fluid_player(player)
    fs.delete_fluid_synth(synth)
    fs.delete_fluid_settings(settings)


if __name__ == "__main__":
    main()
