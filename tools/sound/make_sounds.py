#!/usr/bin/env python3
"""Synthesises the game's five sound effects into assets/ (shot, three death cries, bite).

Pure standard library and fixed random seeds, so every run writes the same bytes.
Usage: python3 tools/sound/make_sounds.py [output-folder]   (default: assets/ of the repo)
"""

import math
import os
import random
import struct
import sys

TWO_PI = 2.0 * math.pi
PEAK = 10.0 ** (-1.0 / 20.0)  # -1 dBFS
# The shot's sharp noise edges overshoot when the mixer resamples it to 44100 Hz; its lower
# peak keeps the converted samples below full scale.
SHOT_PEAK = 10.0 ** (-3.0 / 20.0)  # -3 dBFS

# file name -> (sample rate, bits per sample, sample bytes, with fact chunk)
SOUNDS = {
    "shot.wav": (22050, 8, 18540, True),
    "death_1.wav": (11025, 8, 48812, True),
    "death_2.wav": (11025, 8, 38631, True),
    "death_3.wav": (11025, 8, 16351, True),
    "bite.wav": (22050, 16, 29184, False),
}


# ---------------------------------------------------------------- filters and helpers


class OnePoleLow:
    """First-order low-pass; the cutoff may change per sample."""

    def __init__(self, rate, cutoff):
        self.rate = rate
        self.y = 0.0
        self.set(cutoff)

    def set(self, cutoff):
        self.a = 1.0 - math.exp(-TWO_PI * cutoff / self.rate)

    def __call__(self, x):
        self.y += self.a * (x - self.y)
        return self.y


class Biquad:
    """Second-order section (low-pass or band-pass, constant-skirt), coefficients from cookbook
    formulas; set() may be called per sample for sweeps."""

    def __init__(self, rate, kind, freq, q):
        self.rate, self.kind = rate, kind
        self.x1 = self.x2 = self.y1 = self.y2 = 0.0
        self.set(freq, q)

    def set(self, freq, q):
        w = TWO_PI * min(freq, 0.45 * self.rate) / self.rate
        cw, alpha = math.cos(w), math.sin(w) / (2.0 * q)
        a0 = 1.0 + alpha
        if self.kind == "low":
            b0 = b2 = (1.0 - cw) / 2.0 / a0
            b1 = (1.0 - cw) / a0
        else:  # band-pass, 0 dB peak
            b0, b1, b2 = alpha / a0, 0.0, -alpha / a0
        self.b = (b0, b1, b2)
        self.a = (-2.0 * cw / a0, (1.0 - alpha) / a0)

    def __call__(self, x):
        b0, b1, b2 = self.b
        a1, a2 = self.a
        y = b0 * x + b1 * self.x1 + b2 * self.x2 - a1 * self.y1 - a2 * self.y2
        self.x2, self.x1, self.y2, self.y1 = self.x1, x, self.y1, y
        return y


class Resonator:
    """Two-pole formant resonator with unity gain at 0 Hz; frequency and bandwidth may move."""

    def __init__(self, rate):
        self.rate = rate
        self.y1 = self.y2 = 0.0

    def __call__(self, x, freq, bandwidth):
        t = 1.0 / self.rate
        c = -math.exp(-TWO_PI * bandwidth * t)
        b = 2.0 * math.exp(-math.pi * bandwidth * t) * math.cos(TWO_PI * freq * t)
        a = 1.0 - b - c
        y = a * x + b * self.y1 + c * self.y2
        self.y2, self.y1 = self.y1, y
        return y


def envelope(points, t):
    """Piecewise-linear value at time t through (time, value) points."""
    if t <= points[0][0]:
        return points[0][1]
    for (t0, v0), (t1, v1) in zip(points, points[1:]):
        if t <= t1:
            return v0 + (v1 - v0) * (t - t0) / (t1 - t0) if t1 > t0 else v1
    return points[-1][1]


def fade_edges(samples, rate, fade_in=0.002, fade_out=0.03):
    """Raised-cosine fades so no effect starts or stops with a click."""
    n = len(samples)
    nin, nout = int(fade_in * rate), int(fade_out * rate)
    for i in range(min(nin, n)):
        samples[i] *= 0.5 - 0.5 * math.cos(math.pi * i / nin)
    for i in range(min(nout, n)):
        samples[n - 1 - i] *= 0.5 - 0.5 * math.cos(math.pi * i / nout)
    return samples


def remove_dc(samples, rate, cutoff=20.0):
    low = OnePoleLow(rate, cutoff)
    return [x - low(x) for x in samples]


def normalise(samples, peak=PEAK):
    top = max(abs(x) for x in samples)
    return [x * peak / top for x in samples]


# ---------------------------------------------------------------- the shot


def make_shot(rate, count):
    """Shotgun blast: a broadband crack, a falling low boom, a noise body whose brightness
    closes quickly, and a long rumbling room tail with two late reflections."""
    rng = random.Random(1001)
    crack_hp = OnePoleLow(rate, 3000.0)
    body_lp = Biquad(rate, "low", 8000.0, 0.8)
    rumble_lp1, rumble_lp2 = OnePoleLow(rate, 180.0), OnePoleLow(rate, 120.0)
    dry = []
    boom_phase = 0.0
    for i in range(count):
        t = i / rate
        noise = rng.uniform(-1.0, 1.0)
        crack = (noise - crack_hp(noise)) * math.exp(-t / 0.006) * 4.0
        body_lp.set(300.0 + 7500.0 * math.exp(-t / 0.045), 0.9)
        body = body_lp(noise) * math.exp(-t / 0.05) * 1.6
        boom_freq = 42.0 + 75.0 * math.exp(-t / 0.06)
        boom_phase += TWO_PI * boom_freq / rate
        boom = math.sin(boom_phase) * math.exp(-t / 0.14) * min(1.0, t / 0.002) * 0.6
        # Slow wobble keeps the tail from sounding like steady hiss.
        wobble = 1.0 + 0.35 * math.sin(TWO_PI * 7.0 * t + 1.3 * math.sin(TWO_PI * 2.3 * t))
        rumble = rumble_lp2(rumble_lp1(noise)) * 4.0 * math.exp(-t / 0.45) * wobble
        rumble *= 1.0 - math.exp(-t / 0.04)  # the room answers after the blast
        dry.append(crack + body + boom + rumble)
    # Room: two muffled reflections of the whole blast.
    out = list(dry)
    for delay, gain, cutoff in ((0.061, 0.25, 1500.0), (0.137, 0.16, 800.0)):
        lp = OnePoleLow(rate, cutoff)
        d = int(delay * rate)
        for i in range(d, count):
            out[i] += gain * lp(dry[i - d])
    out = [math.tanh(1.1 * x) for x in out]  # gentle saturation, never a flat top
    return normalise(fade_edges(remove_dc(out, rate), rate, 0.0005, 0.08), SHOT_PEAK)


# ---------------------------------------------------------------- the death cries


def glottal_flow_derivative(p, open_q=0.6, close_q=0.18):
    """Derivative of a Rosenberg glottal pulse at phase p in [0, 1): a smooth opening,
    a sharp closure (which carries the buzz), then silence."""
    if p < open_q:
        return 0.5 * math.pi / open_q * math.sin(math.pi * p / open_q)
    if p < open_q + close_q:
        return -0.5 * math.pi / close_q * math.sin(0.5 * math.pi * (p - open_q) / close_q) * 1.6
    return 0.0


def make_cry(rate, count, seed, voice):
    """Formant voice: a glottal pulse train with jittered, falling pitch, growled by a
    sub-harmonic, breathy noise, through moving formant resonators.

    voice keys: pitch [(s, Hz)], amp [(s, level)], vowels [(s, (F1, F2, F3))],
    jitter (fraction per period), wander (slow pitch drift), growl [(s, depth)] and
    growl_ratio (1/2: every second pulse weakened), breath [(s, level)], gurgle (Hz or 0).
    """
    rng = random.Random(seed)
    duration = count / rate
    scale = lambda points: [(min(s, duration), v) for s, v in points]
    pitch, amp = scale(voice["pitch"]), scale(voice["amp"])
    growl, breath = scale(voice["growl"]), scale(voice["breath"])
    vowels = scale(voice["vowels"])
    bandwidths = voice.get("bandwidths", (90.0, 120.0, 180.0))
    formants = [Resonator(rate) for _ in range(3)]
    nasal = Resonator(rate)
    breath_bp = Biquad(rate, "band", 1800.0, 0.7)
    phase, period_jitter, shimmer, pulse = 0.0, 1.0, 1.0, 0
    # Every n-th glottal pulse strong, the others weakened: period doubling, the growl.
    strong_every = max(1, round(1.0 / voice["growl_ratio"]))
    drift = OnePoleLow(rate, 5.0)
    gurgle_phase, gurgle_rate = 0.0, voice.get("gurgle", 0.0)
    out = []
    for i in range(count):
        t = i / rate
        # A slow random wander of the pitch: the voice cannot hold its note.
        wander = 1.0 + voice["wander"] * drift(rng.gauss(0.0, 1.0)) * 12.0
        f0 = envelope(pitch, t) * period_jitter * wander
        phase += f0 / rate
        if phase >= 1.0:
            phase -= 1.0
            pulse += 1
            # New glottal period: fresh jitter and shimmer make it rough and unsteady.
            period_jitter = 1.0 + rng.gauss(0.0, voice["jitter"])
            shimmer = 1.0 + rng.gauss(0.0, 0.15)
        weak = pulse % strong_every != 0
        sub = 1.0 - envelope(growl, t) * (0.85 if weak else 0.0)
        source = glottal_flow_derivative(phase) * shimmer * sub
        if gurgle_rate:
            gurgle_phase += gurgle_rate * (1.0 + 0.4 * rng.uniform(-1, 1)) / rate
            source *= 0.55 + 0.45 * math.sin(TWO_PI * gurgle_phase) ** 2
        noise = rng.uniform(-1.0, 1.0)
        # Aspiration rides on the glottal opening, plus a steady breathy hiss.
        turbulence = noise * (0.4 + 0.6 * (phase < 0.6)) * envelope(breath, t)
        excitation = source * 0.12 + breath_bp(turbulence) * 0.9
        f = [envelope([(s, v[k]) for s, v in vowels], t) for k in range(3)]
        y = 0.0
        for k, res in enumerate(formants):
            y += res(excitation, f[k], bandwidths[k]) * (1.0, 0.55, 0.25)[k]
        y += nasal(excitation, 250.0, 100.0) * 0.3  # low chest resonance
        out.append(y * envelope(amp, t))
    # Drive into a soft saturation: a hoarse, compressed throat, never a flat top.
    top = max(abs(x) for x in out)
    out = [math.tanh(2.0 * x / top) for x in out]
    return normalise(fade_edges(remove_dc(out, rate, 40.0), rate, 0.01, 0.12))


# Vowel formants (Hz): a deep, slack-jawed voice sits a little below the textbook values.
U, O, AW, A, AE, UH, ER, I = (
    (300, 800, 2200),
    (450, 800, 2400),
    (570, 840, 2300),
    (700, 1100, 2400),
    (640, 1600, 2300),
    (600, 1150, 2350),
    (450, 1250, 1650),
    (330, 2000, 2600),
)

# death_1: a long groan "uuhh-AAARGH-ohh" that sinks and rattles out.
DEATH_1 = {
    "pitch": [(0.0, 95), (0.5, 118), (1.3, 128), (2.3, 96), (3.4, 68), (4.5, 48)],
    "amp": [(0.0, 0.0), (0.15, 0.7), (0.9, 1.0), (2.2, 0.9), (3.3, 0.55), (4.0, 0.3), (4.5, 0.0)],
    "vowels": [(0.0, U), (0.6, O), (1.2, A), (2.4, AW), (3.3, O), (4.5, U)],
    "jitter": 0.05,
    "wander": 0.05,
    "growl": [(0.0, 0.3), (1.0, 0.6), (3.0, 0.8), (4.5, 0.95)],
    "growl_ratio": 0.5,
    "breath": [(0.0, 0.3), (2.0, 0.2), (4.5, 0.6)],
}

# death_2: a rising shriek that breaks into a sobbing fall, "eeAAAH-ah-ah-uhh".
DEATH_2 = {
    "pitch": [(0.0, 150), (0.35, 230), (0.9, 210), (1.6, 160), (2.3, 120), (2.6, 140),
              (3.0, 90), (3.6, 60)],
    "amp": [(0.0, 0.0), (0.08, 0.9), (1.0, 1.0), (1.6, 0.8), (1.8, 0.3), (2.0, 0.8),
            (2.2, 0.25), (2.45, 0.75), (3.0, 0.45), (3.6, 0.0)],
    "vowels": [(0.0, I), (0.3, AE), (0.8, A), (1.8, A), (2.5, UH), (3.6, ER)],
    "jitter": 0.03,
    "wander": 0.07,
    "growl": [(0.0, 0.15), (1.2, 0.35), (2.3, 0.7), (3.6, 0.9)],
    "growl_ratio": 0.33,
    "breath": [(0.0, 0.5), (1.0, 0.35), (3.6, 0.7)],
    "bandwidths": (110.0, 140.0, 220.0),
}

# death_3: a short choking gurgle, "ghrrk-uh", with the throat full.
DEATH_3 = {
    "pitch": [(0.0, 78), (0.25, 88), (0.8, 70), (1.5, 46)],
    "amp": [(0.0, 0.0), (0.04, 1.0), (0.55, 0.85), (0.7, 0.4), (0.85, 0.9), (1.5, 0.0)],
    "vowels": [(0.0, ER), (0.3, UH), (0.8, AW), (1.5, U)],
    "jitter": 0.08,
    "wander": 0.04,
    "growl": [(0.0, 0.9), (1.5, 0.95)],
    "growl_ratio": 0.25,
    "breath": [(0.0, 0.9), (1.5, 0.8)],
    "gurgle": 17.0,
    "bandwidths": (130.0, 160.0, 240.0),
}


# ---------------------------------------------------------------- the bite


def make_bite(rate, count):
    """Wet crunching bite: a clamp thud, clusters of bone-crack grains, a squelch of
    resonant low noise and a few bubbly chirps."""
    rng = random.Random(1404)
    out = [0.0] * count
    # Teeth clamp: a short low thump at the start.
    for i in range(int(0.12 * rate)):
        t = i / rate
        out[i] += math.sin(TWO_PI * (140.0 - 300.0 * t) * t) * math.exp(-t / 0.025) * 0.9
    # Crunch: noise grains, each band-passed at its own pitch, dense early, thinning out.
    starts = [0.012, 0.018, 0.025]
    t = 0.03
    while t < 0.42:
        starts.append(t)
        t += rng.expovariate(1.0 / (0.004 + 0.03 * t))
    for start in starts:
        bp = Biquad(rate, "band", rng.uniform(1200.0, 5200.0), rng.uniform(1.5, 4.0))
        length = rng.uniform(0.002, 0.009)
        gain = rng.uniform(0.5, 1.6) * math.exp(-start / 0.25)
        base = int(start * rate)
        for j in range(int(length * 3 * rate)):
            if base + j >= count:
                break
            grain = rng.uniform(-1.0, 1.0) * math.exp(-j / (length * rate))
            out[base + j] += bp(grain) * gain * 3.0
    # Squelch: low noise through a resonance that sweeps down as the jaw closes.
    squelch = Biquad(rate, "band", 900.0, 5.0)
    low = OnePoleLow(rate, 1200.0)
    for i in range(count):
        t = i / rate
        squelch.set(260.0 + 700.0 * math.exp(-t / 0.18) + 90.0 * math.sin(TWO_PI * 11.0 * t), 4.0)
        level = envelope([(0.0, 0.0), (0.03, 0.6), (0.2, 1.0), (0.45, 0.5), (0.66, 0.0)], t)
        out[i] += squelch(low(rng.uniform(-1.0, 1.0))) * level * 4.0
    # Bubbles: little rising chirps, the sound of something wet giving way.
    for _ in range(9):
        start = rng.uniform(0.1, 0.55)
        f_start, f_rise = rng.uniform(350.0, 700.0), rng.uniform(8000.0, 20000.0)
        base, phase = int(start * rate), 0.0
        for j in range(int(0.03 * rate)):
            if base + j >= count:
                break
            tau = j / rate
            phase += TWO_PI * (f_start + f_rise * tau) / rate
            out[base + j] += math.sin(phase) * math.exp(-tau / 0.008) * 0.35
    out = [math.tanh(1.2 * x) for x in out]
    return normalise(fade_edges(remove_dc(out, rate), rate, 0.0005, 0.05))


# ---------------------------------------------------------------- WAV writing


def encode(samples, bits, seed):
    """Float samples in [-1, 1] to PCM bytes; 8-bit gets triangular dither (seeded)."""
    if bits == 16:
        return struct.pack("<%dh" % len(samples), *(int(round(x * 32767.0)) for x in samples))
    rng = random.Random(seed)
    values = []
    for x in samples:
        dither = (rng.random() - rng.random()) * 0.5
        values.append(max(1, min(254, int(round(128.0 + x * 127.0 + dither)))))
    return bytes(values)


def wave_file(rate, bits, data, with_fact):
    """RIFF WAVE image: an 18-byte fmt chunk plus fact for 8-bit files, 16-byte fmt otherwise.
    The RIFF size is always the file size minus 8 (no pad byte after odd data)."""
    block = bits // 8
    fmt = struct.pack("<HHIIHH", 1, 1, rate, rate * block, block, bits)
    chunks = b""
    if with_fact:
        chunks += b"fmt " + struct.pack("<I", 18) + fmt + struct.pack("<H", 0)
        chunks += b"fact" + struct.pack("<II", 4, len(data) // block)
    else:
        chunks += b"fmt " + struct.pack("<I", 16) + fmt
    chunks += b"data" + struct.pack("<I", len(data)) + data
    return b"RIFF" + struct.pack("<I", 4 + len(chunks)) + b"WAVE" + chunks


def synthesise(name, rate, count):
    if name == "shot.wav":
        return make_shot(rate, count)
    if name == "bite.wav":
        return make_bite(rate, count)
    voice = {"death_1.wav": DEATH_1, "death_2.wav": DEATH_2, "death_3.wav": DEATH_3}[name]
    return make_cry(rate, count, sum(map(ord, name)), voice)


def main():
    root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    out_dir = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "assets")
    os.makedirs(out_dir, exist_ok=True)
    for name, (rate, bits, size, with_fact) in SOUNDS.items():
        samples = synthesise(name, rate, size // (bits // 8))
        image = wave_file(rate, bits, encode(samples, bits, len(name)), with_fact)
        with open(os.path.join(out_dir, name), "wb") as f:
            f.write(image)
        print("%-12s %5d Hz %2d-bit %6d sample bytes" % (name, rate, bits, size))


if __name__ == "__main__":
    main()
