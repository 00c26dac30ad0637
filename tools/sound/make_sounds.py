#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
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


# Gains of the blast's body (150-600 Hz) and its crack (2-4 kHz): what carries the shot on
# speakers too small for the thump.
SHOT_BODY_GAIN = 11.0
SHOT_CRACK_GAIN = 10.0
SHOT_HISS_GAIN = 0.2  # the broadband noise of the blast above and between those bands


def make_shot(rate, count):
    """Shotgun blast: a broadband crack with a bright ring, a low thump, a boom in the low
    mids under a hiss whose brightness closes quickly, and a long rumbling room tail with two
    late reflections."""
    rng = random.Random(1001)
    noise = [rng.uniform(-1.0, 1.0) for _ in range(count)]
    crack_hp = OnePoleLow(rate, 3000.0)
    ring_bp, boom_bp = Biquad(rate, "band", 2800.0, 3.0), Biquad(rate, "band", 300.0, 2.5)
    body_lp = Biquad(rate, "low", 8000.0, 0.8)
    rumble_lp1, rumble_lp2 = OnePoleLow(rate, 180.0), OnePoleLow(rate, 120.0)
    dry = shot_thump(rate, noise)
    for i, n in enumerate(noise):
        t = i / rate
        crack = (n - crack_hp(n)) * math.exp(-t / 0.006) * SHOT_HISS_GAIN
        crack += ring_bp(n) * math.exp(-t / 0.03) * SHOT_CRACK_GAIN
        boom = boom_bp(n) * math.exp(-t / 0.1) * min(1.0, t / 0.002) * SHOT_BODY_GAIN
        body_lp.set(300.0 + 7500.0 * math.exp(-t / 0.045), 0.9)
        hiss = body_lp(n) * math.exp(-t / 0.05) * SHOT_HISS_GAIN
        # Slow wobble keeps the tail from sounding like steady hiss.
        wobble = 1.0 + 0.35 * math.sin(TWO_PI * 7.0 * t + 1.3 * math.sin(TWO_PI * 2.3 * t))
        rumble = rumble_lp2(rumble_lp1(n)) * 4.0 * math.exp(-t / 0.45) * wobble
        rumble *= 1.0 - math.exp(-t / 0.04)  # the room answers after the blast
        dry[i] += crack + boom + hiss + rumble
    # Room: two muffled reflections of the whole blast.
    out = list(dry)
    for delay, gain, cutoff in ((0.061, 0.25, 1500.0), (0.137, 0.16, 800.0)):
        lp = OnePoleLow(rate, cutoff)
        d = int(delay * rate)
        for i in range(d, count):
            out[i] += gain * lp(dry[i - d])
    out = [math.tanh(1.1 * x) for x in out]  # gentle saturation, never a flat top
    return normalise(fade_edges(remove_dc(out, rate), rate, 0.0005, 0.08), SHOT_PEAK)


def shot_thump(rate, noise):
    """The blast's low end: a kick whose pitch drops fast like a struck drum skin, a slower
    sub-bass swell from 62 to 38 Hz under it (the weight of the gun), and a punch of the noise
    around 140 Hz. Driven into tanh together: their overtones carry the thump on small
    speakers."""
    punch_bp = Biquad(rate, "band", 140.0, 1.2)
    kick_phase = sub_phase = 0.0
    out = []
    for i, n in enumerate(noise):
        t = i / rate
        kick_phase += TWO_PI * (48.0 + 110.0 * math.exp(-t / 0.025)) / rate
        kick = math.sin(kick_phase) * math.exp(-t / 0.11) * min(1.0, t / 0.0015) * 1.5
        sub_phase += TWO_PI * (38.0 + 24.0 * math.exp(-t / 0.12)) / rate
        sub = math.sin(sub_phase) * math.exp(-t / 0.2) * min(1.0, t / 0.008) * 0.9
        punch = punch_bp(n) * math.exp(-t / 0.04) * 3.0
        out.append(math.tanh(1.6 * (kick + sub + punch)) / 1.2)
    return out


# ---------------------------------------------------------------- voices


def glottal_flow_derivative(p, open_q=0.6, close_q=0.18):
    """Derivative of a Rosenberg glottal pulse at phase p in [0, 1): a smooth opening,
    a sharp closure (which carries the buzz), then silence."""
    if p < open_q:
        return 0.5 * math.pi / open_q * math.sin(math.pi * p / open_q)
    if p < open_q + close_q:
        return -0.5 * math.pi / close_q * math.sin(0.5 * math.pi * (p - open_q) / close_q) * 1.6
    return 0.0


class Glottis:
    """The voice source: a glottal pulse train with jittered pitch and shimmer per period,
    a slow pitch wander, vibrato, and a growl by period doubling (every n-th pulse strong)."""

    def __init__(self, rate, rng, voice):
        self.rate, self.rng, self.voice = rate, rng, voice
        self.phase, self.period_jitter, self.shimmer, self.pulse = 0.0, 1.0, 1.0, 0
        self.strong_every = max(1, round(1.0 / voice["growl_ratio"]))
        self.drift = OnePoleLow(rate, 5.0)
        self.close_q = voice.get("close_q", 0.18)

    def __call__(self, t, pitch, growl):
        voice, rng = self.voice, self.rng
        # A slow random wander of the pitch: the voice cannot hold its note.
        wander = 1.0 + voice["wander"] * self.drift(rng.gauss(0.0, 1.0)) * 12.0
        rate_hz, depth = voice.get("vibrato", (0.0, 0.0))
        vibrato = 1.0 + depth * math.sin(TWO_PI * rate_hz * t)
        self.phase += pitch * self.period_jitter * wander * vibrato / self.rate
        if self.phase >= 1.0:
            self.phase -= 1.0
            self.pulse += 1
            # New glottal period: fresh jitter and shimmer make it rough and unsteady.
            self.period_jitter = 1.0 + rng.gauss(0.0, voice["jitter"])
            self.shimmer = 1.0 + rng.gauss(0.0, 0.15)
        weak = self.pulse % self.strong_every != 0
        sub = 1.0 - growl * (0.85 if weak else 0.0)
        return glottal_flow_derivative(self.phase, close_q=self.close_q) * self.shimmer * sub


def make_voice(rate, count, seed, voice):
    """Formant voice: the glottal source, breathy noise riding on each opening, an optional
    wet gurgle, three moving formant resonators and a chest resonance. Raw samples (not
    normalised); silent after the last point of the amplitude envelope.

    voice keys: pitch [(s, Hz)], amp [(s, level)], vowels [(s, (F1, F2, F3))],
    jitter (fraction per period), wander (slow pitch drift), growl [(s, depth)] and
    growl_ratio (1/2: every second pulse weakened), breath [(s, level)], optional gurgle (Hz),
    vibrato (Hz, depth), close_q (shorter: brighter, buzzier) and bandwidths (Hz).
    """
    rng = random.Random(seed)
    pitch, amp, growl = voice["pitch"], voice["amp"], voice["growl"]
    breath, vowels = voice["breath"], voice["vowels"]
    bandwidths = voice.get("bandwidths", (90.0, 120.0, 180.0))
    formants = [Resonator(rate) for _ in range(3)]
    nasal = Resonator(rate)
    breath_bp = Biquad(rate, "band", 1800.0, 0.7)
    glottis = Glottis(rate, rng, voice)
    gurgle_phase, gurgle_rate = 0.0, voice.get("gurgle", 0.0)
    sounding = min(count, int(amp[-1][0] * rate) + 1)
    out = []
    for i in range(sounding):
        t = i / rate
        source = glottis(t, envelope(pitch, t), envelope(growl, t))
        if gurgle_rate:
            gurgle_phase += gurgle_rate * (1.0 + 0.4 * rng.uniform(-1, 1)) / rate
            source *= 0.55 + 0.45 * math.sin(TWO_PI * gurgle_phase) ** 2
        noise = rng.uniform(-1.0, 1.0)
        # Aspiration rides on the glottal opening, plus a steady breathy hiss.
        turbulence = noise * (0.4 + 0.6 * (glottis.phase < 0.6)) * envelope(breath, t)
        excitation = source * 0.12 + breath_bp(turbulence) * 0.9
        y = 0.0
        for k, res in enumerate(formants):
            f = envelope([(s, v[k]) for s, v in vowels], t)
            y += res(excitation, f, bandwidths[k]) * (1.0, 0.55, 0.25)[k]
        y += nasal(excitation, 250.0, 100.0) * 0.3  # low chest resonance
        out.append(y * envelope(amp, t))
    return out + [0.0] * (count - sounding)


def make_cry(rate, count, seed, voice):
    """A death cry: the voice driven into a soft saturation (a hoarse, compressed throat,
    never a flat top), then exact silence after it."""
    out = make_voice(rate, count, seed, voice)
    top = max(abs(x) for x in out)
    drive = voice.get("drive", 2.0)
    out = [math.tanh(drive * x / top) for x in out]
    return normalise(fade_edges(remove_dc(out, rate, 40.0), rate, 0.01, 0.12))


# Vowel formants (Hz): a deep, slack-jawed voice sits a little below the textbook values.
U, O, AW, A, AE, UH, ER, I, EH = (
    (300, 800, 2200),
    (450, 800, 2400),
    (570, 840, 2300),
    (700, 1100, 2400),
    (640, 1600, 2300),
    (600, 1150, 2350),
    (450, 1250, 1650),
    (330, 2000, 2600),
    (520, 1750, 2450),
)

# death_1: a deep groan that sinks the whole way, "OHHH-uurrgh": 135 Hz falling to 52 Hz,
# the growl thickening into a rattle as the breath runs out.
DEATH_1 = {
    "pitch": [(0.0, 118), (0.12, 135), (0.45, 112), (0.9, 78), (1.35, 52)],
    "amp": [(0.0, 0.0), (0.08, 0.6), (0.3, 1.0), (0.8, 0.75), (1.15, 0.4), (1.4, 0.0)],
    "vowels": [(0.0, AW), (0.25, O), (0.7, O), (1.0, U), (1.4, U)],
    "jitter": 0.04,
    "wander": 0.04,
    "growl": [(0.0, 0.2), (0.5, 0.45), (1.0, 0.8), (1.4, 0.95)],
    "growl_ratio": 0.5,
    "breath": [(0.0, 0.2), (0.8, 0.25), (1.4, 0.6)],
    "close_q": 0.24,
    "drive": 1.6,
}

# death_2: a high yelp that shoots up and cracks, "eeYAAH-ah": 240 Hz up to 370 Hz with a
# trembling hold, a break down to 230 Hz and a short fall to 165 Hz.
DEATH_2 = {
    "pitch": [(0.0, 240), (0.16, 370), (0.42, 345), (0.47, 230), (0.75, 200), (1.05, 165)],
    "amp": [(0.0, 0.0), (0.06, 0.5), (0.15, 1.0), (0.44, 0.95), (0.48, 0.35), (0.55, 0.85),
            (0.8, 0.5), (1.05, 0.0)],
    "vowels": [(0.0, I), (0.12, AE), (0.3, A), (0.5, A), (0.75, UH), (1.05, ER)],
    "jitter": 0.02,
    "wander": 0.03,
    "vibrato": (7.5, 0.035),
    "growl": [(0.0, 0.05), (0.45, 0.1), (0.5, 0.45), (1.05, 0.6)],
    "growl_ratio": 0.5,
    "breath": [(0.0, 0.45), (0.45, 0.3), (1.05, 0.6)],
    "bandwidths": (110.0, 140.0, 220.0),
    "close_q": 0.14,
    "drive": 1.4,
}

# death_3: a choking stutter, "ghk-ghk-GHAAhh": three gulped syllables from 195 Hz, each
# bent downwards and cut by a glottal stop, then a wet gasp that falls to 90 Hz.
DEATH_3 = {
    "pitch": [(0.0, 195), (0.1, 150), (0.16, 190), (0.27, 145), (0.33, 185), (0.5, 165),
              (0.85, 120), (1.25, 90)],
    "amp": [(0.0, 0.0), (0.05, 0.6), (0.09, 0.7), (0.105, 0.0), (0.145, 0.0), (0.16, 1.0),
            (0.25, 0.8), (0.265, 0.0), (0.31, 0.0), (0.325, 1.0), (0.6, 0.85), (1.0, 0.45),
            (1.25, 0.0)],
    "vowels": [(0.0, EH), (0.1, UH), (0.16, EH), (0.27, UH), (0.33, AE), (0.6, A),
               (1.0, UH), (1.25, ER)],
    "jitter": 0.06,
    "wander": 0.04,
    "growl": [(0.0, 0.5), (0.6, 0.6), (1.25, 0.9)],
    "growl_ratio": 0.33,
    "breath": [(0.0, 0.6), (0.6, 0.7), (1.25, 0.9)],
    "gurgle": 17.0,
    "bandwidths": (130.0, 160.0, 240.0),
}


# ---------------------------------------------------------------- the bite


# The biter's grunt, "hnnGH-uh": a low strained voice behind clenched teeth.
GRUNT = {
    "pitch": [(0.0, 105), (0.06, 122), (0.2, 98), (0.34, 80)],
    "amp": [(0.0, 0.0), (0.02, 0.7), (0.08, 1.0), (0.2, 0.7), (0.34, 0.0)],
    "vowels": [(0.0, ER), (0.1, UH), (0.34, U)],
    "jitter": 0.025,
    "wander": 0.04,
    "growl": [(0.0, 0.3), (0.34, 0.6)],
    "growl_ratio": 0.5,
    "breath": [(0.0, 0.5), (0.34, 0.7)],
    "bandwidths": (120.0, 150.0, 220.0),
}


def add_at(out, start, samples, gain=1.0):
    """Mixes samples into out from index start (what runs past the end is dropped)."""
    for j, x in enumerate(samples[:max(0, len(out) - start)]):
        out[start + j] += x * gain


def crack(rate, rng):
    """One breaking click: an impulse ringing in two resonances of bone and gristle."""
    length = int(0.012 * rate)
    pair = [Biquad(rate, "band", rng.uniform(900.0, 3600.0), rng.uniform(6.0, 14.0))
            for _ in range(2)]
    shell = OnePoleLow(rate, 6000.0)
    out = []
    for j in range(length):
        kick = rng.uniform(-1.0, 1.0) * math.exp(-j / (0.0004 * rate))
        x = shell(kick)
        out.append((pair[0](x) + 0.7 * pair[1](x)) * math.exp(-j / (0.003 * rate)) * 24.0)
    return out


# The chewing: cracks every 4 to 16 ms from the first moment to CHEW_SECONDS, weakening
# slowly. Surrounded, the bite restarts every 70 to 140 ms; its first 140 ms are one steady
# crunch, so the restarts join into chewing instead of beating out a buzz.
CHEW_SECONDS = 0.34
CHEW_DECAY = 0.6  # seconds for the crunch to fall by 1/e


def make_bite(rate, count):
    """Wet chewing bite: the teeth close on flesh with a soft thud, gristle and bone break in
    one long even crunch over a squelch of the wound, then a slurp and bubbles; the biter
    grunts through it."""
    rng = random.Random(1404)
    out = [0.0] * count
    # The thud of the jaw closing on flesh: no louder than the chewing that follows.
    smack = OnePoleLow(rate, 700.0)
    for i in range(int(0.15 * rate)):
        t = i / rate
        thud = math.sin(TWO_PI * (115.0 - 160.0 * t) * t) * math.exp(-t / 0.05) * 0.35
        out[i] += thud + smack(rng.uniform(-1.0, 1.0)) * math.exp(-t / 0.05) * 0.8
    t = 0.002
    while t < CHEW_SECONDS:
        gain = math.exp(-t / CHEW_DECAY) * rng.uniform(0.5, 1.0)
        add_at(out, int(t * rate), crack(rate, rng), gain)
        t += rng.uniform(0.004, 0.016)
    add_at(out, 0, squelch(rate, rng, CHEW_SECONDS + 0.04), 1.0)
    add_at(out, 0, make_voice(rate, int(0.36 * rate), 77, GRUNT), 0.4)
    add_at(out, int(0.36 * rate), slurp(rate, rng, 0.22), 0.8)
    add_bubbles(out, rate, rng)
    out = [math.tanh(1.4 * x) for x in out]
    return normalise(fade_edges(remove_dc(out, rate), rate, 0.0005, 0.05))


def squelch(rate, rng, duration):
    """Flesh squashed between the teeth: low noise through a resonance that wobbles down,
    held at one level while the chewing lasts."""
    res, low = Biquad(rate, "band", 900.0, 4.5), OnePoleLow(rate, 1400.0)
    out = []
    for j in range(int(duration * rate)):
        t = j / rate
        res.set(280.0 + 500.0 * math.exp(-t / 0.2) + 80.0 * math.sin(TWO_PI * 23.0 * t), 4.5)
        level = min(1.0, t / 0.006) * math.exp(-t / CHEW_DECAY)
        out.append(res(low(rng.uniform(-1.0, 1.0))) * level * 2.5)
    return out


def slurp(rate, rng, duration):
    """The wet pull as the teeth let go: noise through a mouth-like resonance sweeping up."""
    res, low = Biquad(rate, "band", 400.0, 6.0), OnePoleLow(rate, 2500.0)
    out = []
    for j in range(int(duration * rate)):
        t = j / rate
        res.set(380.0 + 900.0 * (t / duration) ** 1.5, 6.0)
        level = math.sin(math.pi * t / duration) ** 2 * (0.6 + 0.4 * math.sin(TWO_PI * 31.0 * t))
        out.append(res(low(rng.uniform(-1.0, 1.0))) * level * 3.0)
    return out


def add_bubbles(out, rate, rng):
    """Little rising chirps: the sound of something wet giving way."""
    for _ in range(9):
        start = rng.uniform(0.1, 0.55)
        f_start, f_rise = rng.uniform(350.0, 700.0), rng.uniform(8000.0, 20000.0)
        phase, chirp = 0.0, []
        for j in range(int(0.03 * rate)):
            tau = j / rate
            phase += TWO_PI * (f_start + f_rise * tau) / rate
            chirp.append(math.sin(phase) * math.exp(-tau / 0.008) * 0.35)
        add_at(out, int(start * rate), chirp)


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
