# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
"""Loudness of a song as the game plays it: the MIDI file rendered by libfluidsynth with the
General MIDI sound font at the game's synthesiser gain, measured by libebur128 (ITU-R BS.1770
integrated loudness, and the loudness of a sliding window to find where the band comes in).

Used by make_songs.py to level the songs and by the asset tests to check them.
Usage: python3 tools/songs/loudness.py song.mid ...   (prints the figures of each song)
"""

import ctypes
import ctypes.util
import math
import sys

SOUND_FONT = "/usr/share/sounds/sf2/TimGM6mb.sf2"
RATE = 44100
GAME_SYNTH_GAIN = 0.1  # the synthesiser gain of the game's MIDI engine
BLOCK_FRAMES = RATE // 10  # the song is measured in steps of 100 ms
WINDOW_MS = 3000  # the sliding window (EBU short-term) that tells when the band is in
BAND_IN_LU = 3.0  # the band is in once a window comes this close to the whole song's loudness

EBUR128_MODE_I = (1 << 0) | (1 << 2)
EBUR128_MODE_SAMPLE_PEAK = (1 << 4) | (1 << 0)
PLAYER_PLAYING = 1


def _library(name, fallback):
    return ctypes.CDLL(ctypes.util.find_library(name) or fallback)


def _ebur128():
    lib = _library("ebur128", "libebur128.so.1")
    lib.ebur128_init.restype = ctypes.c_void_p
    lib.ebur128_init.argtypes = [ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
    lib.ebur128_destroy.argtypes = [ctypes.POINTER(ctypes.c_void_p)]
    lib.ebur128_add_frames_float.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_float),
                                             ctypes.c_size_t]
    lib.ebur128_set_max_window.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
    lib.ebur128_loudness_global.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_double)]
    lib.ebur128_loudness_window.argtypes = [ctypes.c_void_p, ctypes.c_ulong,
                                            ctypes.POINTER(ctypes.c_double)]
    lib.ebur128_sample_peak.argtypes = [ctypes.c_void_p, ctypes.c_uint,
                                        ctypes.POINTER(ctypes.c_double)]
    return lib


def _fluidsynth():
    fs = _library("fluidsynth", "libfluidsynth.so.3")
    for fn in ("new_fluid_settings", "new_fluid_synth", "new_fluid_player"):
        getattr(fs, fn).restype = ctypes.c_void_p
    for fn in ("new_fluid_synth", "new_fluid_player", "delete_fluid_settings",
               "delete_fluid_synth", "delete_fluid_player", "fluid_player_play",
               "fluid_player_get_status"):
        getattr(fs, fn).argtypes = [ctypes.c_void_p]
    fs.fluid_settings_setstr.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_char_p]
    fs.fluid_settings_setnum.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_double]
    fs.fluid_synth_sfload.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    fs.fluid_player_add_mem.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_size_t]
    fs.fluid_synth_write_float.argtypes = [ctypes.c_void_p, ctypes.c_int,
                                           ctypes.c_void_p, ctypes.c_int, ctypes.c_int,
                                           ctypes.c_void_p, ctypes.c_int, ctypes.c_int]
    return fs


def render_blocks(midi, font=SOUND_FONT):
    """Yields the song (the bytes of a MIDI file) as interleaved stereo float blocks of 100 ms
    until the player has played it to its end."""
    fs = _fluidsynth()
    settings = fs.new_fluid_settings()
    fs.fluid_settings_setstr(settings, b"player.timing-source", b"sample")
    fs.fluid_settings_setnum(settings, b"synth.sample-rate", float(RATE))
    fs.fluid_settings_setnum(settings, b"synth.gain", GAME_SYNTH_GAIN)
    synth = fs.new_fluid_synth(settings)
    player = fs.new_fluid_player(synth)
    try:
        if fs.fluid_synth_sfload(synth, font.encode(), 1) < 0:
            raise OSError("cannot load sound font " + font)
        if fs.fluid_player_add_mem(player, midi, len(midi)) != 0:
            raise ValueError("fluidsynth cannot read the song")
        fs.fluid_player_play(player)
        block = (ctypes.c_float * (2 * BLOCK_FRAMES))()
        while fs.fluid_player_get_status(player) == PLAYER_PLAYING:
            fs.fluid_synth_write_float(synth, BLOCK_FRAMES, block, 0, 2, block, 1, 2)
            yield block
    finally:
        fs.delete_fluid_player(player)
        fs.delete_fluid_synth(synth)
        fs.delete_fluid_settings(settings)


class Meter:
    """A libebur128 meter for stereo blocks at RATE: integrated loudness (LUFS), sample peak
    (dBFS) and the loudness of the last WINDOW_MS after every block, by the block's end."""

    def __init__(self):
        self.lib = _ebur128()
        self.state = ctypes.c_void_p(self.lib.ebur128_init(
            2, RATE, EBUR128_MODE_I | EBUR128_MODE_SAMPLE_PEAK))
        if not self.state:
            raise MemoryError("libebur128 could not start a meter")
        self.lib.ebur128_set_max_window(self.state, WINDOW_MS)
        self.windows = []  # (seconds at the end of the window, LUFS)
        self.frames = 0

    def add(self, block):
        frames = len(block) // 2
        self.lib.ebur128_add_frames_float(self.state, block, frames)
        self.frames += frames
        if self.frames >= WINDOW_MS * RATE // 1000:
            self.windows.append((self.frames / RATE, self._query(
                self.lib.ebur128_loudness_window, WINDOW_MS)))

    def integrated(self):
        return self._query(self.lib.ebur128_loudness_global)

    def peak_dbfs(self):
        peaks = [self._query(self.lib.ebur128_sample_peak, channel) for channel in (0, 1)]
        return to_db(max(peaks))

    def _query(self, function, *arguments):
        out = ctypes.c_double()
        if function(self.state, *arguments, ctypes.byref(out)) != 0:
            raise ValueError("libebur128 gave no figure")
        return out.value

    def close(self):
        self.lib.ebur128_destroy(ctypes.byref(self.state))


def to_db(amplitude):
    return 20.0 * math.log10(amplitude) if amplitude > 0 else -200.0


def band_in_seconds(windows, integrated):
    """When the full band is in: the start of the first window that sounds within BAND_IN_LU
    of the whole song's loudness (the song's length when none does)."""
    for end, lufs in windows:
        if lufs >= integrated - BAND_IN_LU:
            return end - WINDOW_MS / 1000.0
    return windows[-1][0] if windows else 0.0


def measure_blocks(blocks):
    """{'lufs', 'peak', 'band_in', 'seconds'} of a stream of stereo float blocks."""
    meter = Meter()
    try:
        for block in blocks:
            meter.add(block)
        lufs = meter.integrated()
        return {"lufs": lufs, "peak": meter.peak_dbfs(), "seconds": meter.frames / RATE,
                "band_in": band_in_seconds(meter.windows, lufs)}
    finally:
        meter.close()


def measure_song(midi):
    """The figures of a song, given as the bytes of its MIDI file."""
    return measure_blocks(render_blocks(midi))


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    print("%-18s %9s %9s %10s %9s" % ("song", "LUFS", "peak dB", "band in s", "length s"))
    for path in sys.argv[1:]:
        with open(path, "rb") as f:
            m = measure_song(f.read())
        print("%-18s %9.2f %9.2f %10.1f %9.1f" % (path.rsplit("/", 1)[-1], m["lufs"], m["peak"],
                                                   m["band_in"], m["seconds"]))


if __name__ == "__main__":
    main()
