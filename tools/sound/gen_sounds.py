#!/usr/bin/env python3
"""Synthesise every sound of VexaBox and write them to content/sounds/.

Everything here is built from oscillators, noise and filters; nothing is
sampled.  Randomness (coin timing, noise, sparkle) comes from random.Random
with fixed seeds, so a rerun produces the same audio.  sox turns the rendered
WAV files into OGG Vorbis (run with -R, so the OGG files are byte-identical
between runs as well) and measures the results.

    python3 tools/sound/gen_sounds.py            # write content/sounds/*.ogg
    python3 tools/sound/gen_sounds.py --wav DIR  # also keep the 16-bit WAVs

Standard library only: math, wave, array, random (+ subprocess for sox).
"""

import argparse
import array
import math
import os
import random
import shutil
import subprocess
import sys
import tempfile
import time
import wave

SR = 44100
TAU = 2.0 * math.pi

# Level targets.  Effects are matched on whole-file RMS (what `sox -n stats`
# reports); their peaks sit at or below EFFECT_PEAK_DB.  Music is mixed well
# below them.
EFFECT_RMS_DB = -16.0
EFFECT_RMS_BAND_DB = 1.0
EFFECT_PEAK_DB = -3.0
MUSIC_PEAK_DB = -9.0

# Every effect starts after a few milliseconds of silence: Vorbis smears a
# sharp attack slightly ahead of itself, and the lead-in lets that smear
# rise out of zero instead of starting the file on a step.
EFFECT_LEAD_IN = 0.004


def db_to_lin(db):
    return 10.0 ** (db / 20.0)


def lin_to_db(x):
    return 20.0 * math.log10(x) if x > 0 else -999.0


def ns(seconds):
    return int(round(seconds * SR))


def peak(x):
    return max(abs(v) for v in x) if x else 0.0


def rms(x):
    return math.sqrt(sum(v * v for v in x) / len(x)) if x else 0.0


# ---------------------------------------------------------------------------
# Building blocks
# ---------------------------------------------------------------------------

def zeros(n):
    return [0.0] * n


def mix_into(dst, src, start=0, gain=1.0):
    """Add src into dst from sample `start` (clipped to dst's length)."""
    end = min(len(dst), start + len(src))
    if end <= start:
        return dst
    dst[start:end] = [a + gain * b for a, b in zip(dst[start:end], src)]
    return dst


def mix_circular(dst, src, start, gain=1.0):
    """Add src into dst from `start`, wrapping past the end to the start.

    The music is rendered this way: a note that rings past the loop point
    carries on at the top of the buffer, exactly as it would when the loop
    plays again, so the seam is continuous by construction."""
    n = len(dst)
    pos = 0
    length = len(src)
    while pos < length:
        s = (start + pos) % n
        k = min(length - pos, n - s)
        dst[s:s + k] = [a + gain * b for a, b in zip(dst[s:s + k], src[pos:pos + k])]
        pos += k


def scale(x, g):
    return [v * g for v in x]


def fade(x, fade_in=0.002, fade_out=0.02):
    """Raised-cosine fade in and out so nothing starts or stops on a step."""
    n = len(x)
    a = min(ns(fade_in), n // 2)
    b = min(ns(fade_out), n // 2)
    for i in range(a):
        x[i] *= 0.5 - 0.5 * math.cos(math.pi * i / a)
    for i in range(b):
        x[n - 1 - i] *= 0.5 - 0.5 * math.cos(math.pi * i / b)
    if n:
        x[0] = 0.0
        x[-1] = 0.0
    return x


def dc_block(x, cutoff=20.0):
    """First-order high-pass that removes any offset a sweep leaves behind."""
    r = math.exp(-TAU * cutoff / SR)
    out = []
    px = py = 0.0
    for v in x:
        py = v - px + r * py
        px = v
        out.append(py)
    return out


def one_pole_lp(x, cutoff):
    a = 1.0 - math.exp(-TAU * cutoff / SR)
    y = 0.0
    out = []
    for v in x:
        y += a * (v - y)
        out.append(y)
    return out


class Biquad:
    """RBJ cookbook biquad; coefficients may be changed while running."""

    def __init__(self):
        self.x1 = self.x2 = self.y1 = self.y2 = 0.0
        self.b0 = 1.0
        self.b1 = self.b2 = self.a1 = self.a2 = 0.0

    def _set(self, b0, b1, b2, a0, a1, a2):
        self.b0, self.b1, self.b2 = b0 / a0, b1 / a0, b2 / a0
        self.a1, self.a2 = a1 / a0, a2 / a0

    def bandpass(self, f, q):
        w = TAU * min(f, SR * 0.45) / SR
        al = math.sin(w) / (2.0 * q)
        self._set(al, 0.0, -al, 1.0 + al, -2.0 * math.cos(w), 1.0 - al)

    def lowpass(self, f, q=0.707):
        w = TAU * min(f, SR * 0.45) / SR
        al = math.sin(w) / (2.0 * q)
        c = math.cos(w)
        self._set((1 - c) / 2, 1 - c, (1 - c) / 2, 1 + al, -2 * c, 1 - al)

    def highpass(self, f, q=0.707):
        w = TAU * min(f, SR * 0.45) / SR
        al = math.sin(w) / (2.0 * q)
        c = math.cos(w)
        self._set((1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + al, -2 * c, 1 - al)

    def tick(self, x):
        y = (self.b0 * x + self.b1 * self.x1 + self.b2 * self.x2
             - self.a1 * self.y1 - self.a2 * self.y2)
        self.x2, self.x1 = self.x1, x
        self.y2, self.y1 = self.y1, y
        return y

    def run(self, xs):
        return [self.tick(v) for v in xs]


def swept_filter(xs, kind, freq_at, q, block=32):
    """Run a biquad whose cutoff follows freq_at(t) (updated every block)."""
    bq = Biquad()
    out = []
    setter = getattr(bq, kind)
    for i0 in range(0, len(xs), block):
        setter(freq_at(i0 / SR), q)
        for v in xs[i0:i0 + block]:
            out.append(bq.tick(v))
    return out


def exp_env(n, decay, attack=0.0):
    """Linear attack then exponential decay (decay = time to fall by 1/e)."""
    a = ns(attack)
    k = 1.0 / (decay * SR)
    env = []
    for i in range(n):
        e = math.exp(-max(0, i - a) * k)
        if i < a:
            e *= i / a
        env.append(e)
    return env


def osc_sweep(freq_at, n, shape=None, phase0=0.0):
    """Oscillator with a frequency that follows freq_at(t) in Hz.

    shape(phase) maps the running phase (radians) to a sample; a sine by
    default."""
    shape = shape or math.sin
    ph = phase0
    out = []
    for i in range(n):
        out.append(shape(ph))
        ph += TAU * freq_at(i / SR) / SR
    return out


def partials(freq, n, ratios_amps_decays, phase_rng=None, attack=0.0005):
    """Sum of decaying sine partials: (ratio, amp, decay seconds), with a
    very short attack so random starting phases do not step."""
    out = zeros(n)
    for ratio, amp, dec in ratios_amps_decays:
        f = freq * ratio
        if f >= SR * 0.45:
            continue
        w = TAU * f / SR
        p0 = phase_rng.random() * TAU if phase_rng else 0.0
        k = 1.0 / (dec * SR)
        out = [o + amp * math.exp(-i * k) * math.sin(w * i + p0)
               for i, o in enumerate(out)]
    a = min(n, max(1, ns(attack)))
    for i in range(a):
        out[i] *= i / a
    return out


def midi_hz(m):
    return 440.0 * 2.0 ** ((m - 69) / 12.0)


def soft_limit(x, ceiling):
    """Memoryless soft knee: leaves everything below 70% of the ceiling alone
    and bends the rest smoothly towards the ceiling."""
    t = 0.7 * ceiling
    room = ceiling - t
    out = []
    for v in x:
        a = abs(v)
        if a > t:
            a = t + room * math.tanh((a - t) / room)
            v = a if v > 0 else -a
        out.append(v)
    return out


# How far above the ceiling the last levelled effect's peak would have gone
# without the soft knee (reported when the script runs).
LAST_KNEE_DB = [0.0]


def level_effect(x, trim_db=0.0):
    """Bring an effect to the common level.

    Each effect is first scaled so its peak sits at EFFECT_PEAK_DB (+trim),
    then its whole-file RMS is held inside EFFECT_RMS_DB +/- the band: a
    dense sound comes down until its RMS fits, a spiky one goes up until it
    does, its few highest peaks bent by a soft knee under the ceiling.  That
    keeps every effect within 2 dB of the others while their peaks stay as
    close to the target as the sound allows."""
    LAST_KNEE_DB[0] = 0.0
    ceiling = db_to_lin(EFFECT_PEAK_DB)
    y = scale(x, db_to_lin(EFFECT_PEAK_DB + trim_db) / peak(x))
    lo = db_to_lin(EFFECT_RMS_DB - EFFECT_RMS_BAND_DB)
    hi = db_to_lin(EFFECT_RMS_DB + EFFECT_RMS_BAND_DB)
    r = rms(y)
    if r > hi:
        y = scale(y, hi / r)
    elif r < lo:
        LAST_KNEE_DB[0] = lin_to_db(peak(y) * lo / r / ceiling)
        for _ in range(6):
            y = scale(y, lo / rms(y))
            if peak(y) <= ceiling:
                break
            y = soft_limit(y, ceiling)
        if peak(y) > ceiling:
            y = scale(y, ceiling / peak(y))
    return y


# ---------------------------------------------------------------------------
# Effects
# ---------------------------------------------------------------------------

def fx_click():
    """A crisp, friendly button tick: a short pitched blip that drops a
    little, over a soft round body."""
    n = ns(0.11)
    tick = osc_sweep(lambda t: 2300.0 * math.exp(-t / 0.012) + 1500.0, n)
    tick_env = exp_env(n, 0.014, attack=0.0008)
    body = osc_sweep(lambda t: 620.0 + 260.0 * math.exp(-t / 0.01), n)
    body_env = exp_env(n, 0.032, attack=0.002)
    rng = random.Random(101)
    noise = Biquad()
    noise.highpass(3500.0)
    snap = [noise.tick(rng.uniform(-1, 1)) * math.exp(-i / (0.002 * SR)) for i in range(n)]
    x = [0.55 * a * ea + 0.6 * b * eb + 0.25 * c
         for a, ea, b, eb, c in zip(tick, tick_env, body, body_env, snap)]
    return fade(level_effect(x), 0.0006, 0.015)


def fx_back():
    """The back click: lower and rounder than the click, no bright snap."""
    n = ns(0.14)
    tick = osc_sweep(lambda t: 700.0 * math.exp(-t / 0.015) + 820.0, n)
    tick_env = exp_env(n, 0.016, attack=0.001)
    body = osc_sweep(lambda t: 300.0 + 140.0 * math.exp(-t / 0.015), n)
    body_env = exp_env(n, 0.045, attack=0.003)
    x = [0.4 * a * ea + 0.75 * b * eb for a, ea, b, eb in zip(tick, tick_env, body, body_env)]
    x = one_pole_lp(x, 3000.0)
    return fade(level_effect(x, trim_db=-1.0), 0.001, 0.02)


def fx_box():
    """The box lands with a thud and its lid whooshes open."""
    n = ns(0.7)
    rng = random.Random(202)
    thud = osc_sweep(lambda t: 42.0 + 80.0 * math.exp(-t / 0.04), n)
    thud_env = exp_env(n, 0.11, attack=0.002)
    knock = osc_sweep(lambda t: 180.0 + 120.0 * math.exp(-t / 0.01), n)
    knock_env = exp_env(n, 0.025, attack=0.001)
    noise = [rng.uniform(-1, 1) for _ in range(n)]

    # The whoosh: noise through a band-pass whose centre sweeps up while the
    # level swells and dies away.
    def centre(t):
        return 250.0 * (14.0 ** min(1.0, max(0.0, (t - 0.05) / 0.55)))

    whoosh = swept_filter(noise, "bandpass", centre, 1.6)
    wenv = []
    for i in range(n):
        t = i / SR
        u = (t - 0.04) / 0.62
        wenv.append(math.sin(math.pi * u) ** 2 if 0.0 < u < 1.0 else 0.0)
    x = [0.8 * a * ea + 0.3 * b * eb + 0.9 * w * e
         for a, ea, b, eb, w, e in zip(thud, thud_env, knock, knock_env, whoosh, wenv)]
    x = dc_block(x)
    return fade(level_effect(x), 0.001, 0.03)


def metal_ping(freq, n, rng, bright=1.0):
    # Inharmonic partial ratios of a small struck metal disc.
    return partials(freq, n, [
        (1.0, 1.0, 0.09),
        (2.32, 0.55 * bright, 0.06),
        (3.87, 0.35 * bright, 0.04),
        (5.41, 0.2 * bright, 0.025),
    ], rng)


def fx_coins():
    """A coin jingle: bright pings, slightly loose in time like a handful
    of coins landing."""
    n = ns(0.6)
    rng = random.Random(303)
    x = zeros(n)
    times = [0.0, 0.07, 0.13, 0.2, 0.26, 0.34]
    freqs = [2637.0, 3136.0, 2794.0, 3520.0, 2960.0, 3951.0]
    for k, (t, f) in enumerate(zip(times, freqs)):
        start = ns(t + rng.uniform(-0.012, 0.012)) if k else 0
        f *= 1.0 + rng.uniform(-0.02, 0.02)
        length = n - start
        ping = metal_ping(f, length, rng, bright=rng.uniform(0.7, 1.0))
        mix_into(x, ping, start, gain=rng.uniform(0.7, 1.0) * (1.0 - 0.06 * k))
    x = dc_block(x, 200.0)
    return fade(level_effect(x), 0.0008, 0.06)


def glass_tone(freq, n):
    # Glassy bell: near-harmonic partials with long, clean decays.
    return partials(freq, n, [
        (1.0, 1.0, 0.28),
        (2.005, 0.35, 0.16),
        (3.01, 0.18, 0.09),
        (4.2, 0.08, 0.05),
    ])


def fx_gems():
    """A gem chime: glassy tones rising a fifth and then to the octave, with sparkle."""
    n = ns(0.8)
    rng = random.Random(404)
    x = zeros(n)
    mix_into(x, glass_tone(midi_hz(88), n), 0, 0.8)          # E6
    start = ns(0.12)
    mix_into(x, glass_tone(midi_hz(95), n - start), start, 0.9)  # B6
    start = ns(0.24)
    mix_into(x, glass_tone(midi_hz(100), n - start), start, 0.45)  # E7
    # Sparkle: tiny high pings scattered over the tail.
    for _ in range(14):
        t = rng.uniform(0.05, 0.6)
        f = rng.uniform(6000.0, 11000.0)
        length = ns(0.06)
        s = ns(t)
        ping = [math.sin(TAU * f * i / SR) * math.exp(-i / (0.012 * SR)) for i in range(length)]
        mix_into(x, ping, s, rng.uniform(0.08, 0.18))
    return fade(level_effect(x), 0.0008, 0.08)


def fx_powerpoints():
    """A rising zap: a buzzy tone sweeping up, with a little warble."""
    n = ns(0.6)
    dur = 0.52

    def freq(t):
        u = min(1.0, t / dur)
        return 180.0 * (10.0 ** u) * (1.0 + 0.03 * math.sin(TAU * 28.0 * t))

    # Band-limited buzz: saw harmonics, each fading out smoothly as it
    # climbs past 7.5-9 kHz, so none drops out with a step.
    ph = 0.0
    buzz = []
    for i in range(n):
        f = freq(i / SR)
        s = 0.0
        for k in range(1, 13):
            w = (9000.0 - k * f) / 1500.0
            if w <= 0.0:
                break
            s += min(1.0, w) * math.sin(k * ph) / k
        buzz.append(s)
        ph += TAU * f / SR
    sub = osc_sweep(lambda t: 0.5 * freq(t), n)
    env = []
    for i in range(n):
        t = i / SR
        e = min(1.0, t / 0.03) * (0.55 + 0.45 * t / dur if t < dur else math.exp(-(t - dur) / 0.02))
        env.append(e)
    x = [(0.6 * b + 0.4 * s) * e for b, s, e in zip(buzz, sub, env)]
    x = swept_filter(x, "lowpass", lambda t: 1200.0 + 9000.0 * min(1.0, t / dur), 1.2)
    return fade(level_effect(x), 0.002, 0.03)


def brass_note(freq, n, attack, release_at, release, vib_depth=0.004, rng=None):
    """Additive brass: harmonics open up with the level, as a horn's do."""
    out = []
    ph = rng.random() * TAU if rng else 0.0
    kmax = max(1, min(14, int(8000.0 / freq)))
    r_n = ns(release_at)
    for i in range(n):
        t = i / SR
        if t < attack:
            a = t / attack
        else:
            a = 0.85 + 0.15 * math.exp(-(t - attack) / 0.08)
        if i > r_n:
            a *= math.exp(-(i - r_n) / (release * SR))
        bright = 0.25 + 0.55 * a
        s = 0.0
        amp = 1.0
        for k in range(1, kmax + 1):
            s += amp * math.sin(k * ph)
            amp *= bright
        out.append(a * s)
        vib = 1.0 + vib_depth * math.sin(TAU * 5.5 * t) * min(1.0, t / 0.3)
        ph += TAU * freq * vib / SR
    return out


def fx_newskirmer():
    """The new-skirmer fanfare: a quick brassy arpeggio up to a held chord."""
    n = ns(1.75)
    rng = random.Random(505)
    x = zeros(n)
    step = 0.095
    arp = [60, 64, 67]            # C4 E4 G4 (then the chord)
    for k, m in enumerate(arp):
        s = ns(k * step)
        length = ns(0.16)
        note = brass_note(midi_hz(m), length, 0.015, 0.08, 0.03, rng=rng)
        mix_into(x, fade(note, 0.001, 0.02), s, 0.8)
    chord_at = 3 * step
    hold = 1.75 - chord_at
    for m, g in [(60, 0.55), (64, 0.5), (67, 0.5), (72, 0.6)]:
        s = ns(chord_at)
        note = brass_note(midi_hz(m) * (1.0 + rng.uniform(-0.0015, 0.0015)),
                          n - s, 0.03, hold - 0.5, 0.16, vib_depth=0.006, rng=rng)
        mix_into(x, note, s, g)
    x = one_pole_lp(x, 6000.0)
    return fade(level_effect(x), 0.001, 0.1)


def fx_toast():
    """A soft bubbly pop for toasts: two little bloops, the second higher."""
    n = ns(0.25)
    x = zeros(n)
    for t0, f0, f1, g, dec in [(0.0, 320.0, 880.0, 1.0, 0.045), (0.075, 520.0, 1300.0, 0.55, 0.035)]:
        s = ns(t0)
        length = n - s
        tone = osc_sweep(lambda t, f0=f0, f1=f1: f0 + (f1 - f0) * (1.0 - math.exp(-t / 0.018)), length)
        env = exp_env(length, dec, attack=0.003)
        mix_into(x, [a * e for a, e in zip(tone, env)], s, g)
    return fade(level_effect(x), 0.001, 0.03)


def fx_result():
    """A short bright blip, ticking up a result: a quick step up a fifth."""
    n = ns(0.15)
    f = 1568.0   # G6, then D7

    def freq(t):
        return f * (1.0 + 0.5 / (1.0 + math.exp(-(t - 0.03) / 0.002)))

    ph = 0.0
    x = []
    for i in range(n):
        t = i / SR
        e = min(1.0, t / 0.002) * math.exp(-t / 0.05)
        x.append(e * (math.sin(ph) + 0.18 * math.sin(3.0 * ph)))
        ph += TAU * freq(t) / SR
    x = one_pole_lp(x, 9000.0)
    return fade(level_effect(x), 0.001, 0.02)


def chip_note(freq, n, decay, duty=0.3, phase=0.0):
    """A soft pulse wave (band-limited) with a fast ring, for the level-up."""
    kmax = max(1, min(16, int(10000.0 / freq)))
    coef = [(k, 2.0 * math.sin(math.pi * k * duty) / (math.pi * k)) for k in range(1, kmax + 1)]
    w = TAU * freq / SR
    out = []
    for i in range(n):
        ph = w * i + phase
        s = 0.0
        for k, c in coef:
            s += c * math.cos(k * ph)
        out.append(s * math.exp(-i / (decay * SR)) * min(1.0, i / 88.0))
    return out


def fx_levelup():
    """Level up: a quick sparkly run up to a bright major chord."""
    n = ns(0.96)
    rng = random.Random(909)
    x = zeros(n)
    run = [62, 66, 69, 74, 78]    # D5 F#5 A5 D6 F#6 ... lands on D major
    step = 0.06
    for k, m in enumerate(run):
        s = ns(k * step)
        mix_into(x, chip_note(midi_hz(m), ns(0.25), 0.07, phase=rng.random() * TAU), s, 0.6)
    s0 = ns(len(run) * step)
    for j, (m, g) in enumerate([(62, 0.35), (74, 0.5), (78, 0.45), (81, 0.45), (86, 0.3)]):
        s = s0 + ns(0.006 * j)    # the faintest strum, low to high
        note = chip_note(midi_hz(m), n - s, 0.28, duty=0.25, phase=rng.random() * TAU)
        # A slight shimmer: beat each chord note against a detuned twin.
        twin = chip_note(midi_hz(m) * 1.004, n - s, 0.28, duty=0.25, phase=rng.random() * TAU)
        mix_into(x, [a + b for a, b in zip(note, twin)], s, g * 0.6)
    x = one_pole_lp(x, 7000.0)
    return fade(level_effect(x), 0.001, 0.12)


def fx_burst():
    """The box bursts open: a short bright crack over a low pop, and a
    sparkle of high partials that rings out as the light fades."""
    n = ns(0.6)
    rng = random.Random(1313)
    pop = osc_sweep(lambda t: 90.0 + 260.0 * math.exp(-t / 0.02), n)
    pop_env = exp_env(n, 0.07, attack=0.001)
    hp = Biquad()
    hp.highpass(2500.0)
    crack = [hp.tick(rng.uniform(-1, 1)) * math.exp(-i / (0.018 * SR)) for i in range(n)]
    x = [0.8 * a * e + 0.45 * c for a, e, c in zip(pop, pop_env, crack)]
    for k, m in enumerate([84, 88, 91, 96]):    # C7 E7 G7 C8, scattered like sparks
        s = ns(0.02 + 0.035 * k)
        tone = partials(midi_hz(m), n - s, [(1.0, 1.0, 0.12), (2.76, 0.3, 0.05)], rng)
        mix_into(x, tone, s, 0.22)
    x = one_pole_lp(x, 10000.0)
    return fade(level_effect(x), 0.0005, 0.05)


def fx_tick():
    """A soft wooden tick for the wallet rolling up: short and round."""
    n = ns(0.07)
    body = osc_sweep(lambda t: 1250.0 + 500.0 * math.exp(-t / 0.004), n)
    env = exp_env(n, 0.012, attack=0.0006)
    x = [a * e for a, e in zip(body, env)]
    x = one_pole_lp(x, 5000.0)
    return fade(level_effect(x, trim_db=-1.5), 0.0005, 0.01)


def fx_flyin():
    """Coins and gems take off for the wallet: a light airy swish that
    rises, with a faint shimmer on top."""
    n = ns(0.45)
    rng = random.Random(1414)
    noise = [rng.uniform(-1, 1) for _ in range(n)]
    swish = swept_filter(noise, "bandpass", lambda t: 900.0 + 3200.0 * (t / 0.45) ** 1.5, 2.5)
    env = [math.sin(math.pi * min(1.0, i / n)) ** 1.5 for i in range(n)]
    x = [a * e for a, e in zip(swish, env)]
    shimmer = osc_sweep(lambda t: 2600.0 + 1400.0 * t / 0.45, n)
    mix_into(x, [0.08 * a * e for a, e in zip(shimmer, env)])
    return fade(level_effect(x), 0.005, 0.04)


def fx_voice_placeholder():
    """A cheerful "hey!": a glottal buzz through moving formants, with a
    breathy h in front."""
    n = ns(0.4)
    rng = random.Random(606)
    v_on, v_off = 0.055, 0.36

    def f0(t):
        # Up on the vowel, then a little fall: friendly and bright.
        u = max(0.0, t - v_on)
        return 235.0 + 95.0 * (1.0 - math.exp(-u / 0.06)) - 70.0 * max(0.0, (t - 0.2) / 0.2)

    def lerp(a, b, u):
        u = min(1.0, max(0.0, u))
        u = u * u * (3 - 2 * u)
        return a + (b - a) * u

    # /e/ gliding to /i/, formants a touch high for a small, cartoonish voice.
    fa = [(650.0, 1.0), (2050.0, 0.5), (2850.0, 0.3)]
    fb = [(420.0, 1.0), (2450.0, 0.45), (3150.0, 0.3)]
    bws = [90.0, 120.0, 170.0]

    ph = 0.0
    src = []
    for i in range(n):
        t = i / SR
        f = f0(t) * (1.0 + 0.004 * rng.uniform(-1, 1))
        kmax = min(30, int(6000.0 / f))
        s = 0.0
        for k in range(1, kmax + 1):
            s += math.sin(k * ph) / (k ** 1.1)
        ph += TAU * f / SR
        voice = 0.0
        if t > v_on - 0.015:
            a = min(1.0, (t - v_on + 0.015) / 0.03)
            if t > v_off:
                a *= math.exp(-(t - v_off) / 0.015)
            voice = a * s
        breath = rng.uniform(-1, 1)
        h = 0.0
        if t < v_on + 0.03:
            h = 1.3 * math.sin(math.pi * min(1.0, t / (v_on + 0.03))) ** 1.5
        src.append(voice + (h + 0.06 * (1.0 if v_on < t < v_off else 0.0)) * breath)

    out = zeros(n)
    for j in range(3):
        bq = Biquad()
        band = []
        for i0 in range(0, n, 32):
            u = (i0 / SR - 0.13) / 0.17
            f = lerp(fa[j][0], fb[j][0], u)
            g = lerp(fa[j][1], fb[j][1], u)
            bq.bandpass(f, f / bws[j])
            for v in src[i0:i0 + 32]:
                band.append(g * bq.tick(v))
        out = [o + b for o, b in zip(out, band)]
    out = one_pole_lp(dc_block(out, 80.0), 7000.0)
    return fade(level_effect(out), 0.002, 0.03)


def fx_levelup_flourish():
    """The level-up's own flourish, over the level-up chord: an airy swish
    rising into the chord's landing, then a twinkle of glassy bells climbing
    D7 F#7 A7 D8 that rings out as the ring of light fades."""
    n = ns(0.82)
    rng = random.Random(1717)
    noise = [rng.uniform(-1, 1) for _ in range(n)]
    sweep_end = 0.3
    swish = swept_filter(noise, "bandpass", lambda t: 1200.0 + 5200.0 * min(1.0, t / sweep_end) ** 1.6, 3.0)
    env = [math.sin(math.pi * min(1.0, (i / SR) / (sweep_end + 0.06))) ** 2 if i < ns(sweep_end + 0.06) else 0.0
           for i in range(n)]
    x = [0.55 * a * e for a, e in zip(swish, env)]
    for k, m in enumerate([86, 90, 93, 98]):
        s = ns(0.28 + 0.055 * k)
        bell = partials(midi_hz(m), n - s, [(1.0, 1.0, 0.16), (2.4, 0.35, 0.06), (5.1, 0.12, 0.03)], rng)
        mix_into(x, bell, s, 0.42 - 0.05 * k)
    x = one_pole_lp(x, 11000.0)
    return fade(level_effect(x), 0.002, 0.08)


EFFECTS = [
    ("click", fx_click),
    ("back", fx_back),
    ("box", fx_box),
    ("coins", fx_coins),
    ("gems", fx_gems),
    ("powerpoints", fx_powerpoints),
    ("newskirmer", fx_newskirmer),
    ("toast", fx_toast),
    ("result", fx_result),
    ("levelup", fx_levelup),
    ("levelup_flourish", fx_levelup_flourish),
    ("voice_placeholder", fx_voice_placeholder),
    ("burst", fx_burst),
    ("tick", fx_tick),
    ("flyin", fx_flyin),
]


# ---------------------------------------------------------------------------
# Music: a 16-bar loop in C major at 105 BPM
# ---------------------------------------------------------------------------

BPM = 105
BEAT = SR * 60 // BPM          # 25200 samples, exact
BAR = 4 * BEAT
BARS = 16
LOOP = BARS * BAR              # 1 612 800 samples = 36.571 s

# One chord a bar: root (MIDI, bass octave) and the pad voicing.
CHORDS = [
    (36, [64, 67, 72]),   # C
    (43, [62, 67, 71]),   # G
    (45, [64, 69, 72]),   # Am
    (41, [65, 69, 72]),   # F
    (36, [64, 67, 72]),   # C
    (43, [62, 67, 71]),   # G
    (41, [65, 69, 72]),   # F
    (43, [62, 67, 71]),   # G
    (45, [64, 69, 72]),   # Am
    (41, [65, 69, 72]),   # F
    (36, [64, 67, 72]),   # C
    (43, [62, 67, 71]),   # G
    (45, [64, 69, 72]),   # Am
    (41, [65, 69, 72]),   # F
    (38, [62, 65, 69]),   # Dm
    (43, [62, 67, 71]),   # G  -> back to C at the top
]

# The tune, bar by bar: (beat, length in beats, MIDI note).
MELODY = [
    [(0, 0.5, 67), (0.5, 0.5, 72), (1, 1, 76), (2, 0.5, 74), (2.5, 0.5, 72), (3, 1, 76)],
    [(0, 1.5, 74), (1.5, 0.5, 71), (2, 1.5, 67)],
    [(0, 0.5, 69), (0.5, 0.5, 72), (1, 1, 76), (2, 0.5, 74), (2.5, 0.5, 72), (3, 1, 79)],
    [(0, 1.5, 77), (1.5, 0.5, 76), (2, 2, 72)],
    [(0, 0.5, 67), (0.5, 0.5, 72), (1, 1, 76), (2, 0.5, 74), (2.5, 0.5, 72), (3, 1, 76)],
    [(0, 1.5, 79), (1.5, 0.5, 77), (2, 0.5, 76), (2.5, 0.5, 74), (3, 1, 71)],
    [(0, 1, 81), (1, 0.5, 79), (1.5, 0.5, 77), (2, 1, 76), (3, 1, 72)],
    [(0, 1, 74), (1, 0.5, 76), (1.5, 0.5, 74), (2, 1, 71), (3, 1, 67)],
    [(0, 0.5, 76), (0.5, 0.5, 81), (1, 1, 84), (2, 0.5, 83), (2.5, 0.5, 81), (3, 1, 76)],
    [(0, 0.5, 77), (0.5, 0.5, 81), (1, 1, 84), (2, 1, 81), (3, 1, 77)],
    [(0, 1.5, 79), (1.5, 0.5, 76), (2, 1, 72), (3, 1, 76)],
    [(0, 2, 74), (2, 0.5, 71), (2.5, 0.5, 74), (3, 1, 79)],
    [(0, 1, 81), (1, 0.5, 79), (1.5, 0.5, 76), (2, 1, 72), (3, 1, 76)],
    [(0, 1, 77), (1, 0.5, 76), (1.5, 0.5, 77), (2, 2, 81)],
    [(0, 1, 74), (1, 1, 77), (2, 1, 81), (3, 1, 84)],
    [(0, 2, 83), (2, 1, 79), (3, 1, 74)],
]

# Bass pattern in beats: (beat, length, interval above the root).
BASS = [(0, 0.9, 0), (1.5, 0.45, 0), (2, 0.9, 7), (3, 0.45, 12), (3.5, 0.45, 7)]


def make_table(amps, size=8192):
    tab = [0.0] * size
    for k, a in enumerate(amps, start=1):
        if a:
            w = TAU * k / size
            for i in range(size):
                tab[i] += a * math.sin(w * i)
    p = max(abs(v) for v in tab)
    return [v / p for v in tab]


PAD_TABLE = None
PLUCK_TABLE = None


def table_tone(tab, freq, n, phase=0.0):
    size = len(tab)
    mask = size - 1
    inc = freq * size / SR
    p0 = phase * size
    return [tab[int(p0 + i * inc) & mask] for i in range(n)]


def music_lead(freq, n, gate):
    """Mallet-ish lead: soft FM bell that settles into a sine with vibrato."""
    w = TAU * freq / SR
    g = ns(gate)
    out = []
    for i in range(n):
        t = i / SR
        idx = 1.6 * math.exp(-t / 0.06)
        vib = 0.0025 * math.sin(TAU * 5.2 * t) * min(1.0, t / 0.25)
        ph = w * i * (1.0 + vib)
        a = min(1.0, i / 130.0) * (0.6 + 0.4 * math.exp(-t / 0.12))
        if i > g:
            a *= math.exp(-(i - g) / (0.07 * SR))
        out.append(a * math.sin(ph + idx * math.sin(2.0 * ph)))
    return out


def music_bass(freq, n, gate):
    w = TAU * freq / SR
    g = ns(gate)
    out = []
    for i in range(n):
        t = i / SR
        a = min(1.0, i / 90.0) * (0.7 + 0.3 * math.exp(-t / 0.08))
        if i > g:
            a *= math.exp(-(i - g) / (0.03 * SR))
        ph = w * i
        bright = 0.35 * math.exp(-t / 0.09)
        out.append(a * (math.sin(ph) + (0.2 + bright) * math.sin(2 * ph) + 0.5 * bright * math.sin(3 * ph)))
    return out


def music_pad(freq, n, rng):
    """Slow-breathing pad note, one per chord; detuned a hair per side."""
    att = 0.35 * SR
    rel_at = n - int(0.6 * SR)
    left = table_tone(PAD_TABLE, freq * 0.998, n, rng.random())
    right = table_tone(PAD_TABLE, freq * 1.002, n, rng.random())
    env = []
    for i in range(n):
        e = min(1.0, i / att)
        if i > rel_at:
            e *= math.exp(-(i - rel_at) / (0.15 * SR))
        env.append(e)
    return [a * e for a, e in zip(left, env)], [b * e for b, e in zip(right, env)]


def music_pluck(freq, n):
    tone = table_tone(PLUCK_TABLE, freq, n)
    k = 1.0 / (0.09 * SR)
    return [v * math.exp(-i * k) * min(1.0, i / 60.0) for i, v in enumerate(tone)]


def drum_kick():
    n = ns(0.3)
    body = osc_sweep(lambda t: 48.0 + 90.0 * math.exp(-t / 0.025), n)
    env = exp_env(n, 0.09, attack=0.001)
    return fade([a * e for a, e in zip(body, env)], 0.0005, 0.02)


def drum_snare(rng):
    n = ns(0.22)
    bq = Biquad()
    bq.bandpass(2200.0, 0.8)
    noise = bq.run([rng.uniform(-1, 1) for _ in range(n)])
    tone = osc_sweep(lambda t: 190.0 + 40.0 * math.exp(-t / 0.01), n)
    out = [1.6 * v * math.exp(-i / (0.06 * SR)) + 0.5 * s * math.exp(-i / (0.03 * SR))
           for i, (v, s) in enumerate(zip(noise, tone))]
    return fade(out, 0.0005, 0.02)


def drum_hat(rng, decay):
    n = ns(decay * 5)
    bq = Biquad()
    bq.highpass(7000.0)
    noise = bq.run([rng.uniform(-1, 1) for _ in range(n)])
    return fade([v * math.exp(-i / (decay * SR)) for i, v in enumerate(noise)], 0.0005, 0.01)


def chunked_comb(x, d, g, damp):
    """y[n] = x[n] + g*(damp*y[n-d] + (1-damp)*y[n-d-1]), in slices of d."""
    y = list(x[:d + 1])
    a, b = g * damp, g * (1.0 - damp)
    for s in range(d + 1, len(x), d):
        e = min(len(x), s + d)
        y.extend([xv + a * y1 + b * y2 for xv, y1, y2 in
                  zip(x[s:e], y[s - d:e - d], y[s - d - 1:e - d - 1])])
    return y


def chunked_allpass(x, d, g):
    """Schroeder all-pass y[n] = -g x[n] + x[n-d] + g y[n-d], in slices."""
    y = [-g * v for v in x[:d]]
    for s in range(d, len(x), d):
        e = min(len(x), s + d)
        y.extend([-g * xv + xd + g * yd for xv, xd, yd in
                  zip(x[s:e], x[s - d:e - d], y[s - d:e - d])])
    return y


def circular_reverb(send):
    """A small stereo room over a loop: the send runs through twice and the
    second pass is kept, so the tail at the end of the loop is what rings
    into its start."""
    n = len(send)
    x = one_pole_lp(send + send, 5000.0)
    outs = []
    for spread in (0, 23):
        acc = None
        for d in (1116, 1277, 1422, 1557):
            y = chunked_comb(x, d + spread, 0.78, 0.55)
            acc = y if acc is None else [p + q for p, q in zip(acc, y)]
        for d in (556, 341):
            acc = chunked_allpass(acc, d + spread, 0.5)
        outs.append(acc[n:])
    return outs


def circular_delay(send, d, fb):
    """Feedback echo over the loop (two passes, second kept)."""
    n = len(send)
    x = send + send
    y = list(x[:d])
    for s in range(d, len(x), d):
        e = min(len(x), s + d)
        y.extend([xv + fb * yd for xv, yd in zip(x[s:e], y[s - d:e - d])])
    return [v - w for v, w in zip(y[n:], send)]   # echoes only


def render_music():
    global PAD_TABLE, PLUCK_TABLE
    PAD_TABLE = make_table([1.0 / k ** 1.6 for k in range(1, 10)])
    PLUCK_TABLE = make_table([1.0, 0.45, 0.3, 0.12, 0.08, 0.04])
    rng = random.Random(707)

    lead = zeros(LOOP)
    bass = zeros(LOOP)
    pad_l = zeros(LOOP)
    pad_r = zeros(LOOP)
    pluck_l = zeros(LOOP)
    pluck_r = zeros(LOOP)
    kick = zeros(LOOP)
    snare = zeros(LOOP)
    hats_l = zeros(LOOP)
    hats_r = zeros(LOOP)

    for bar in range(BARS):
        b0 = bar * BAR
        root, voicing = CHORDS[bar]
        # Melody
        for beat, length, m in MELODY[bar]:
            gate = length * 60.0 / BPM * 0.92
            note = music_lead(midi_hz(m), ns(gate + 0.45), gate)
            mix_circular(lead, note, b0 + int(beat * BEAT), 1.0)
        # Bass
        for beat, length, iv in BASS:
            gate = length * 60.0 / BPM
            note = music_bass(midi_hz(root + iv), ns(gate + 0.12), gate)
            mix_circular(bass, note, b0 + int(beat * BEAT))
        # Pad: the whole bar, overlapping the next chord a touch.
        for m in voicing:
            left, right = music_pad(midi_hz(m), BAR + ns(0.5), rng)
            mix_circular(pad_l, left, b0)
            mix_circular(pad_r, right, b0)
        # Off-beat plucks, spread across the stereo field note by note.
        for k in range(4):
            start = b0 + k * BEAT + BEAT // 2
            for j, m in enumerate(voicing):
                pl = music_pluck(midi_hz(m + 12), ns(0.4))
                pan = (j - 1) * 0.5 * (1 if k % 2 == 0 else -1)
                mix_circular(pluck_l, pl, start, 0.5 * (1.0 - pan))
                mix_circular(pluck_r, pl, start, 0.5 * (1.0 + pan))

    k_s = drum_kick()
    drng = random.Random(808)
    sn_s = drum_snare(drng)
    hat_closed = [drum_hat(drng, 0.018) for _ in range(4)]
    hat_open = drum_hat(drng, 0.07)
    for bar in range(BARS):
        b0 = bar * BAR
        mix_circular(kick, k_s, b0)
        mix_circular(kick, k_s, b0 + 2 * BEAT)
        if bar % 4 == 3:
            mix_circular(kick, k_s, b0 + 3 * BEAT + BEAT // 2, 0.6)
        mix_circular(snare, sn_s, b0 + BEAT)
        mix_circular(snare, sn_s, b0 + 3 * BEAT)
        for e in range(8):
            start = b0 + e * BEAT // 2
            swing = BEAT // 24 if e % 2 else 0
            h = hat_open if (e == 7 and bar % 2 == 1) else hat_closed[(bar + e) % 4]
            g = 0.45 if e % 2 == 0 else 0.7
            left_g = 0.65 if e % 2 else 0.45
            mix_circular(hats_l, h, start + swing, g * left_g)
            mix_circular(hats_r, h, start + swing, g * (1.0 - left_g))

    # Echo on the lead (dotted eighth), then a room for lead, plucks and pad.
    echo = circular_delay(lead, 3 * BEAT // 4, 0.32)
    send = [0.35 * a + 0.25 * e + 0.2 * (pl + pr) + 0.15 * (ql + qr) + 0.2 * s
            for a, e, pl, pr, ql, qr, s in zip(lead, echo, pluck_l, pluck_r, pad_l, pad_r, snare)]
    rev_l, rev_r = circular_reverb(send)

    def side(lead_g, echo_g, pad, pluck, hats, rev):
        return [0.30 * lead_g * a + 0.18 * echo_g * e + 0.38 * b + 0.055 * p + 0.13 * q
                + 0.42 * kk + 0.20 * s + 0.10 * h + 0.06 * r
                for a, e, b, p, q, kk, s, h, r in
                zip(lead, echo, bass, pad, pluck, kick, snare, hats, rev)]

    left = side(0.95, 1.1, pad_l, pluck_l, hats_l, rev_l)
    right = side(1.05, 0.9, pad_r, pluck_r, hats_r, rev_r)
    # Both channels are circular, so a DC blocker can also be run round the
    # loop twice; keep the second pass.
    left = dc_block(left + left, 15.0)[LOOP:]
    right = dc_block(right + right, 15.0)[LOOP:]
    g = db_to_lin(MUSIC_PEAK_DB) / max(peak(left), peak(right))
    return scale(left, g), scale(right, g)


# ---------------------------------------------------------------------------
# Files, encoding, measuring
# ---------------------------------------------------------------------------

def write_wav(path, channels):
    n = len(channels[0])
    data = array.array("h", [0] * (n * len(channels)))
    for c, ch in enumerate(channels):
        for i, v in enumerate(ch):
            s = int(round(v * 32767.0))
            data[i * len(channels) + c] = max(-32768, min(32767, s))
    if sys.byteorder == "big":
        data.byteswap()
    with wave.open(path, "wb") as w:
        w.setnchannels(len(channels))
        w.setsampwidth(2)
        w.setframerate(SR)
        w.writeframes(data.tobytes())


def read_wav(path):
    with wave.open(path, "rb") as w:
        nch = w.getnchannels()
        data = array.array("h", w.readframes(w.getnframes()))
    if sys.byteorder == "big":
        data.byteswap()
    return [[v / 32768.0 for v in data[c::nch]] for c in range(nch)]


def to_ogg(wav_path, ogg_path, quality):
    # -R keeps sox repeatable: the OGG bytes come out the same every run.
    subprocess.run(["sox", "-R", wav_path, "-C", str(quality), ogg_path], check=True)


def sox_stats(path):
    """Length, peak and RMS (dBFS) as sox reports them for the whole file."""
    res = subprocess.run(["sox", path, "-n", "stats"], capture_output=True, text=True, check=True)
    out = {}
    for line in res.stderr.splitlines():
        parts = line.split()
        if line.startswith("Pk lev dB"):
            out["peak"] = float(parts[3])
        elif line.startswith("RMS lev dB"):
            out["rms"] = float(parts[3])
        elif line.startswith("Length s"):
            out["length"] = float(parts[2])
    return out


def check_seam(music_ogg, tmp):
    """Play the loop twice in a row and look at the join: the step across it
    must be no bigger than the steps the music takes anyway."""
    twice = os.path.join(tmp, "music_twice.wav")
    subprocess.run(["sox", "-R", music_ogg, music_ogg, twice], check=True)
    chans = read_wav(twice)
    n = len(chans[0]) // 2
    worst = 0.0
    typical = 0.0
    for ch in chans:
        steps = [abs(ch[i + 1] - ch[i]) for i in range(len(ch) - 1)]
        seam = max(steps[n - 64:n + 64])
        worst = max(worst, seam)
        steps.sort()
        typical = max(typical, steps[int(0.999 * len(steps))])
    first_last = [(ch[n - 1], ch[n]) for ch in chans]
    return n, worst, typical, first_last


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    default_out = os.path.normpath(os.path.join(here, "..", "..", "content", "sounds"))
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--out", default=default_out, help="where the .ogg files go")
    ap.add_argument("--wav", metavar="DIR", help="also keep the rendered WAVs in DIR")
    ap.add_argument("--quality", type=int, default=8, help="Vorbis quality (sox -C) for effects")
    ap.add_argument("--music-quality", type=int, default=5, help="Vorbis quality for the music")
    ap.add_argument("--only", nargs="*", help="render only these names")
    args = ap.parse_args()

    if not shutil.which("sox"):
        sys.exit("sox is needed to encode OGG Vorbis (apt-get install sox libsox-fmt-all)")
    os.makedirs(args.out, exist_ok=True)
    if args.wav:
        os.makedirs(args.wav, exist_ok=True)

    jobs = [(name, fn, False) for name, fn in EFFECTS] + [("music", render_music, True)]
    if args.only:
        jobs = [j for j in jobs if j[0] in args.only]

    t_all = time.time()
    rows = []
    with tempfile.TemporaryDirectory() as tmp:
        for name, fn, is_music in jobs:
            t0 = time.time()
            result = fn()
            channels = list(result) if is_music else [zeros(ns(EFFECT_LEAD_IN)) + result]
            wav_dir = args.wav or tmp
            wav_path = os.path.join(wav_dir, name + ".wav")
            ogg_path = os.path.join(args.out, name + ".ogg")
            write_wav(wav_path, channels)
            to_ogg(wav_path, ogg_path, args.music_quality if is_music else args.quality)
            st = sox_stats(ogg_path)
            rows.append((name, is_music, len(channels), st, time.time() - t0))
            knee = "" if is_music or LAST_KNEE_DB[0] <= 0.05 else \
                f"  (soft knee took {LAST_KNEE_DB[0]:.1f} dB off the top peak)"
            print(f"  rendered {name:<18} in {time.time() - t0:5.1f} s{knee}", flush=True)

        seam = None
        if any(r[0] == "music" for r in rows):
            seam = check_seam(os.path.join(args.out, "music.ogg"), tmp)

    print()
    print(f"{'file':<24}{'ch':>3}{'length s':>10}{'peak dBFS':>11}{'RMS dBFS':>10}")
    print("-" * 58)
    for name, is_music, nch, st, _ in rows:
        print(f"{name + '.ogg':<24}{nch:>3}{st['length']:>10.3f}{st['peak']:>11.2f}{st['rms']:>10.2f}")
    print("-" * 58)

    problems = []
    fx = [r for r in rows if not r[1]]
    if fx:
        lo = min(r[3]["rms"] for r in fx)
        hi = max(r[3]["rms"] for r in fx)
        print(f"effects RMS spread: {hi - lo:.2f} dB (from {lo:.2f} to {hi:.2f}; must be within 3 dB)")
        if hi - lo > 3.0:
            problems.append("effect levels are more than 3 dB apart")
    for name, is_music, nch, st, _ in rows:
        if st["peak"] > -1.0:
            problems.append(f"{name} peaks above -1 dBFS")
        if not is_music and st["length"] > (2.0 if name == "newskirmer" else 1.0) + 1e-6:
            problems.append(f"{name} is too long")
    if seam:
        n, worst, typical, fl = seam
        print(f"music loop: {n} samples = {n / SR:.3f} s = {BARS} bars at {BPM} BPM")
        print(f"music seam: largest step across the join {worst:.5f}, "
              f"99.9th percentile step in the music {typical:.5f}")
        for c, (last, first) in enumerate(fl):
            print(f"  channel {c}: last sample {last:+.5f}, first sample {first:+.5f}")
        if worst > typical:
            problems.append("the music loop steps at its seam")
        if n != LOOP:
            problems.append("music length is not a whole number of bars")
    print(f"total time {time.time() - t_all:.1f} s")
    if problems:
        print("PROBLEMS:\n  " + "\n  ".join(problems))
        sys.exit(1)
    print("all checks passed")


if __name__ == "__main__":
    main()
