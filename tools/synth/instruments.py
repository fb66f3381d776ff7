"""Pitched voices and drums shared by the music and the jingles.

Every voice is a function (freq, hold, vel, rng, sr, **options) -> samples, where hold is the
number of samples the note is held; the result may run longer by the voice's release.
Levels are roughly comparable (a full-velocity note peaks near 1) so the mixer sets balance.
"""
import math

import dsp
from dsp import SR


def _vibrato(freq, n, rate, depth, onset, sr):
    """Pitch curve with a vibrato that fades in after onset seconds (depth as a fraction)."""
    out = [0.0] * n
    o = max(1, int(onset * sr))
    w = dsp.TAU * rate / sr
    for i in range(n):
        ramp = 0.0 if i < o else min(1.0, (i - o) / o)
        out[i] = freq * (1.0 + depth * ramp * math.sin(w * i))
    return out


# ---------------------------------------------------------------- pitched

def strings(freq, hold, vel, rng, sr=SR, attack=0.25, release=0.6, bright=2200.0):
    """Ensemble pad: three slightly detuned saws, a gentle low-pass and a slow bow."""
    env = dsp.adsr(hold, attack, 0.2, 0.85, release, sr)
    n = len(env)
    out = [0.0] * n
    for cents in (-9.0, 0.0, 8.0):
        f = _vibrato(freq * 2 ** (cents / 1200), n, 4.6 + cents * 0.03, 0.002, 0.3, sr)
        dsp.mix(out, dsp.saw(f, n, phase=rng.random(), sr=sr), 0, 0.33)
    out = dsp.svf(out, bright * (0.7 + 0.5 * vel), 0.6, "lp", sr)
    return [a * b * vel for a, b in zip(out, env)]


def brass(freq, hold, vel, rng, sr=SR, release=0.15, bright=1.0):
    """Brass section: two saws whose filter opens with the breath, vibrato on long notes."""
    env = dsp.adsr(hold, 0.03, 0.15, 0.8, release, sr)
    n = len(env)
    f1 = _vibrato(freq * 1.0025, n, 5.3, 0.004, 0.25, sr)
    f2 = _vibrato(freq * 0.9975, n, 5.1, 0.004, 0.28, sr)
    tone = dsp.add(dsp.saw(f1, n, rng.random(), sr), dsp.saw(f2, n, rng.random(), sr))
    peak_cut = min(0.42 * sr, freq * (3.0 + 7.0 * vel * bright))
    cut = dsp.expline([(0.0, max(120.0, freq * 1.2)), (0.06, peak_cut),
                       (0.35, peak_cut * 0.6), (10.0, peak_cut * 0.55)], n, sr)
    tone = dsp.svf(tone, cut, 0.9, "lp", sr)
    return [a * b * 0.5 * vel for a, b in zip(tone, env)]


def lead(freq, hold, vel, rng, sr=SR, width=0.3, release=0.12, cutoff=4200.0):
    """Solo synth: pulse plus a quieter saw an octave up, delayed vibrato, soft filter."""
    env = dsp.adsr(hold, 0.008, 0.12, 0.7, release, sr)
    n = len(env)
    f = _vibrato(freq, n, 5.6, 0.005, 0.18, sr)
    tone = dsp.pulse(f, n, width, rng.random(), sr)
    dsp.mix(tone, dsp.saw([2.0 * v for v in f], n, rng.random(), sr), 0, 0.25)
    cut = dsp.expline([(0.0, cutoff * 1.6), (0.15, cutoff), (10.0, cutoff)], n, sr)
    tone = dsp.svf(tone, cut, 0.8, "lp", sr)
    return [a * b * 0.6 * vel for a, b in zip(tone, env)]


def pluck(freq, hold, vel, rng, sr=SR, cutoff=900.0, decay=0.25, detune=0.006):
    """Short plucked synth for ostinati and arpeggios: saws through a closing filter."""
    n = hold + int(0.08 * sr)
    tone = dsp.add(dsp.saw(freq * (1 + detune), n, rng.random(), sr),
                   dsp.saw(freq * (1 - detune), n, rng.random(), sr))
    cut = dsp.expline([(0.0, cutoff * (2.0 + 4.0 * vel)), (decay, cutoff), (10.0, cutoff * 0.8)], n, sr)
    tone = dsp.svf(tone, cut, 1.1, "lp", sr)
    amp = dsp.decay(n, decay, sr, attack=0.002)
    return dsp.fade([a * b * 0.5 * vel for a, b in zip(tone, amp)], 0.0005, 0.03, sr)


def bass(freq, hold, vel, rng, sr=SR, cutoff=420.0, drive=1.5):
    """Synth bass: saw plus a square sub octave, punchy filter envelope, a little grit."""
    env = dsp.adsr(hold, 0.003, 0.12, 0.75, 0.05, sr)
    n = len(env)
    tone = dsp.saw(freq, n, 0.0, sr)
    dsp.mix(tone, dsp.pulse(freq * 0.5, n, 0.5, 0.0, sr), 0, 0.5)
    cut = dsp.expline([(0.0, cutoff * (2.5 + 3.0 * vel)), (0.12, cutoff), (10.0, cutoff)], n, sr)
    tone = dsp.svf(tone, cut, 1.0, "lp", sr)
    tone = dsp.softclip(tone, drive)
    return [a * b * 0.8 * vel for a, b in zip(tone, env)]


def soft_bass(freq, hold, vel, rng, sr=SR):
    """Round bass for calm music: triangle plus sine, no bite."""
    env = dsp.adsr(hold, 0.01, 0.3, 0.7, 0.12, sr)
    n = len(env)
    tone = dsp.add(dsp.scale(dsp.triangle(freq, n, 0.0, sr), 0.7), dsp.sine(freq, n, 0.0, sr))
    tone = dsp.lowpass1(tone, 900.0, sr)
    return [a * b * 0.7 * vel for a, b in zip(tone, env)]


def mallet(freq, hold, vel, rng, sr=SR, decay=0.45):
    """Marimba-like FM mallet: a bright knock that mellows into a round tone."""
    n = hold + int(decay * 3 * sr)
    idx = dsp.scale(dsp.decay(n, 0.03, sr, attack=0.0005), 2.5 * vel + 0.5)
    tone = dsp.fm(freq, n, 4.0, idx, 0.0, sr)
    dsp.mix(tone, dsp.sine(freq * 2.0, n, 0.0, sr), 0, 0.12)
    amp = dsp.decay(n, decay, sr, attack=0.001)
    return dsp.fade([a * b * 0.7 * vel for a, b in zip(tone, amp)], 0.0005, 0.05, sr)


def bell(freq, hold, vel, rng, sr=SR, decay=0.9, ratio=3.5, index=2.0):
    """Glockenspiel/bell: FM at an inharmonic ratio with the clang dying faster than the tone."""
    n = hold + int(decay * 3 * sr)
    idx = dsp.scale(dsp.decay(n, decay * 0.35, sr, attack=0.0005), index)
    tone = dsp.fm(freq, n, ratio, idx, 0.0, sr)
    amp = dsp.decay(n, decay, sr, attack=0.0008)
    return dsp.fade([a * b * 0.6 * vel for a, b in zip(tone, amp)], 0.0005, 0.08, sr)


def chime(freq, n, vel, sr=SR, decay=0.3, partials=((1.0, 1.0), (2.0, 0.35), (3.01, 0.18))):
    """Clean additive chime (coins, sparkles): a few sine partials with shorter upper decays."""
    out = [0.0] * n
    for k, (ratio, g) in enumerate(partials):
        f = freq * ratio
        if f >= 0.45 * sr:
            continue
        part = dsp.mul(dsp.sine(f, n, 0.0, sr), dsp.decay(n, decay / (1.0 + 0.8 * k), sr, attack=0.0008))
        dsp.mix(out, part, 0, g * vel)
    return dsp.fade(out, 0.0005, min(0.1, 0.25 * n / sr), sr)


# ---------------------------------------------------------------- drums

def kick(vel, rng, sr=SR, tone=52.0, punch=1.0, length=0.45):
    n = int(length * sr)
    f = dsp.expline([(0.0, tone * 3.2), (0.035, tone * 1.4), (0.12, tone), (1.0, tone * 0.92)], n, sr)
    body = dsp.mul(dsp.sine(f, n, 0.0, sr), dsp.decay(n, 0.16 * length / 0.45, sr, attack=0.0008))
    click = dsp.svf(dsp.white(n, rng), 3500.0, 0.8, "bp", sr)
    click = dsp.mul(click, dsp.decay(n, 0.004, sr, attack=0.0003))
    out = dsp.add(body, dsp.scale(click, 0.35 * punch))
    out = dsp.softclip(out, 1.4)
    return dsp.fade(dsp.scale(out, vel), 0.0003, 0.04, sr)


def snare(vel, rng, sr=SR, tone=185.0, snap=1.0, length=0.3, tight=1.0):
    n = int(length * sr)
    f = dsp.expline([(0.0, tone * 1.5), (0.02, tone)], n, sr)
    shell = dsp.add(dsp.triangle(f, n, 0.0, sr), dsp.scale(dsp.sine([v * 1.78 for v in f], n, 0.0, sr), 0.5))
    shell = dsp.mul(shell, dsp.decay(n, 0.05 / tight, sr, attack=0.0005))
    wires = dsp.svf(dsp.white(n, rng), 1800.0, 0.6, "hp", sr)
    wires = dsp.svf(wires, 7000.0, 0.7, "lp", sr)
    wires = dsp.mul(wires, dsp.decay(n, 0.11 / tight, sr, attack=0.0005))
    out = dsp.add(dsp.scale(shell, 0.7), dsp.scale(wires, 0.8 * snap))
    return dsp.fade(dsp.scale(dsp.softclip(out, 1.2), vel), 0.0002, 0.03, sr)


def _metal(n, rng, sr):
    """Six detuned squares at inharmonic ratios: the classic drum-machine cymbal source."""
    out = [0.0] * n
    for f in (205.3, 304.4, 369.6, 522.7, 540.0, 800.0):
        dsp.mix(out, dsp.pulse(f * 1.9, n, 0.5, rng.random(), sr), 0, 1.0 / 6)
    return out


def hat(vel, rng, sr=SR, open_=False):
    length = 0.45 if open_ else 0.09
    n = int(length * sr)
    src = dsp.add(dsp.scale(_metal(n, rng, sr), 0.6), dsp.scale(dsp.white(n, rng), 0.5))
    top = min(0.45 * sr, 7200.0)
    src = dsp.svf(src, top * 0.8, 0.7, "hp", sr)
    env = dsp.decay(n, 0.14 if open_ else 0.022, sr, attack=0.0003)
    return dsp.fade(dsp.scale(dsp.mul(src, env), 0.9 * vel), 0.0002, 0.03 if open_ else 0.01, sr)


def shaker(vel, rng, sr=SR):
    n = int(0.1 * sr)
    src = dsp.svf(dsp.white(n, rng), 5200.0, 0.9, "hp", sr)
    env = dsp.hump(n, 0.018, sr)
    env = [e * e for e in env]
    return dsp.scale(dsp.mul(src, env), 0.6 * vel)


def rim(vel, rng, sr=SR):
    n = int(0.07 * sr)
    body = dsp.mul(dsp.add(dsp.sine(1700.0, n, 0.0, sr), dsp.scale(dsp.sine(820.0, n, 0.0, sr), 0.6)),
                   dsp.decay(n, 0.009, sr, attack=0.0003))
    tick = dsp.mul(dsp.svf(dsp.white(n, rng), 4000.0, 1.0, "bp", sr), dsp.decay(n, 0.003, sr, attack=0.0002))
    return dsp.fade(dsp.scale(dsp.add(body, tick), 0.6 * vel), 0.0002, 0.01, sr)


def crash(vel, rng, sr=SR, length=2.2):
    n = int(length * sr)
    src = dsp.add(dsp.scale(_metal(n, rng, sr), 0.4), dsp.white(n, rng))
    src = dsp.svf(src, 3800.0, 0.6, "hp", sr)
    src = dsp.lowpass1(src, 9000.0, sr)
    env = dsp.decay(n, length * 0.33, sr, attack=0.002)
    return dsp.fade(dsp.scale(dsp.mul(src, env), 0.55 * vel), 0.0005, 0.2, sr)


def tom(freq, vel, rng, sr=SR, length=0.5):
    n = int(length * sr)
    f = dsp.expline([(0.0, freq * 1.6), (0.05, freq * 1.05), (length, freq * 0.9)], n, sr)
    body = dsp.mul(dsp.sine(f, n, 0.0, sr), dsp.decay(n, length * 0.4, sr, attack=0.0008))
    skin = dsp.mul(dsp.svf(dsp.white(n, rng), freq * 6.0, 0.9, "bp", sr), dsp.decay(n, 0.02, sr, attack=0.0005))
    out = dsp.softclip(dsp.add(body, dsp.scale(skin, 0.5)), 1.5)
    return dsp.fade(dsp.scale(out, vel), 0.0003, 0.05, sr)


def timpani(freq, vel, rng, sr=SR, length=1.6):
    """Tuned kettle drum: a few modes with the timpani's near-harmonic ratios, soft mallet."""
    n = int(length * sr)
    out = [0.0] * n
    for ratio, g, tau in ((1.0, 1.0, 0.55), (1.5, 0.5, 0.4), (1.98, 0.3, 0.3), (2.44, 0.15, 0.22)):
        f = dsp.expline([(0.0, freq * ratio * 1.03), (0.08, freq * ratio)], n, sr)
        dsp.mix(out, dsp.mul(dsp.sine(f, n, rng.random(), sr), dsp.decay(n, tau * length / 1.6, sr, attack=0.002)), 0, g)
    thud = dsp.mul(dsp.svf(dsp.white(n, rng), 300.0, 0.8, "lp", sr), dsp.decay(n, 0.03, sr, attack=0.001))
    dsp.mix(out, thud, 0, 0.8)
    return dsp.fade(dsp.scale(out, 0.5 * vel), 0.0005, 0.1, sr)


def riser(seconds, rng, sr=SR):
    """Noise sweep that builds into a downbeat."""
    n = int(seconds * sr)
    cut = dsp.expline([(0.0, 400.0), (seconds, 0.4 * sr)], n, sr)
    src = dsp.svf(dsp.white(n, rng), cut, 2.0, "bp", sr)
    env = [(i / n) ** 2 for i in range(n)]
    return dsp.fade(dsp.mul(src, env), 0.01, 0.005, sr)
