"""Signal building blocks: oscillators, envelopes, filters, mixing and file output.

A signal is a plain list of floats at SR samples per second, nominally within -1..1.
Nothing here reads the clock or an unseeded random source, so a recipe that passes the
same random.Random along always produces the same samples.
"""
import math
import sys
import wave
from array import array

SR = 22050
TAU = 2.0 * math.pi


def ns(seconds, sr=SR):
    return int(round(seconds * sr))


def midi_hz(m):
    return 440.0 * 2.0 ** ((m - 69) / 12.0)


# ---------------------------------------------------------------- curves and envelopes

def line(points, n, sr=SR):
    """Piecewise linear curve through (seconds, value) points; held flat outside them."""
    pts = sorted(points)
    out = [0.0] * n
    j = 0
    for i in range(n):
        t = i / sr
        while j + 1 < len(pts) and pts[j + 1][0] <= t:
            j += 1
        t0, v0 = pts[j]
        if t <= t0 or j + 1 == len(pts):
            out[i] = v0
        else:
            t1, v1 = pts[j + 1]
            out[i] = v0 + (v1 - v0) * (t - t0) / (t1 - t0)
    return out


def expline(points, n, sr=SR):
    """Piecewise exponential curve through (seconds, value>0) points: natural for pitch and cutoff."""
    logs = line([(t, math.log(v)) for t, v in points], n, sr)
    return [math.exp(v) for v in logs]


def decay(n, tau, sr=SR, attack=0.001, delay=0.0):
    """Linear attack then exponential decay with time constant tau seconds, starting after delay."""
    out = [0.0] * n
    a = max(1, int(attack * sr))
    d0 = int(delay * sr)
    k = math.exp(-1.0 / (tau * sr))
    v = 1.0
    for i in range(d0, n):
        j = i - d0
        if j < a:
            out[i] = j / a
        else:
            out[i] = v
            v *= k
    return out


def adsr(n_hold, a, d, s, r, sr=SR):
    """Attack/decay/sustain for n_hold samples, then release; the result is n_hold + release long."""
    na, nd, nr = max(1, int(a * sr)), max(1, int(d * sr)), max(1, int(r * sr))
    out = []
    level = 0.0
    for i in range(n_hold):
        if i < na:
            level = i / na
        elif i < na + nd:
            level = 1.0 - (1.0 - s) * (i - na) / nd
        else:
            level = s
        out.append(level)
    # release is exponential-looking but reaches zero exactly
    for i in range(nr):
        x = 1.0 - i / nr
        out.append(level * x * x)
    return out


def hump(n, peak_at, sr=SR):
    """Smooth rise to 1 at peak_at seconds and fall back to 0 at the end (sine-squared halves)."""
    p = max(1, min(n - 1, int(peak_at * sr)))
    out = [0.0] * n
    for i in range(n):
        if i < p:
            x = math.sin(0.5 * math.pi * i / p)
        else:
            x = math.cos(0.5 * math.pi * (i - p) / max(1, n - 1 - p))
        out[i] = x * x
    return out


# ---------------------------------------------------------------- oscillators

def _freqs(freq, n):
    return freq if isinstance(freq, list) else [float(freq)] * n


def sine(freq, n, phase=0.0, sr=SR):
    f = _freqs(freq, n)
    out = [0.0] * n
    ph = phase
    sin = math.sin
    inv = 1.0 / sr
    for i in range(n):
        out[i] = sin(TAU * ph)
        ph += f[i] * inv
        if ph >= 1.0:
            ph -= 1.0
    return out


def _blep(t, dt):
    if t < dt:
        x = t / dt
        return x + x - x * x - 1.0
    if t > 1.0 - dt:
        x = (t - 1.0) / dt
        return x * x + x + x + 1.0
    return 0.0


def saw(freq, n, phase=0.0, sr=SR):
    """Band-limited (polyBLEP) sawtooth."""
    f = _freqs(freq, n)
    out = [0.0] * n
    ph = phase
    inv = 1.0 / sr
    for i in range(n):
        dt = f[i] * inv
        v = 2.0 * ph - 1.0
        if ph < dt:
            x = ph / dt
            v -= x + x - x * x - 1.0
        elif ph > 1.0 - dt:
            x = (ph - 1.0) / dt
            v -= x * x + x + x + 1.0
        out[i] = v
        ph += dt
        if ph >= 1.0:
            ph -= 1.0
    return out


def pulse(freq, n, width=0.5, phase=0.0, sr=SR):
    """Band-limited pulse wave; width 0.5 is a square."""
    f = _freqs(freq, n)
    out = [0.0] * n
    ph = phase
    inv = 1.0 / sr
    blep = _blep
    for i in range(n):
        dt = f[i] * inv
        v = 1.0 if ph < width else -1.0
        v += blep(ph, dt)
        q = ph - width
        if q < 0.0:
            q += 1.0
        v -= blep(q, dt)
        out[i] = v
        ph += dt
        if ph >= 1.0:
            ph -= 1.0
    return out


def triangle(freq, n, phase=0.0, sr=SR):
    f = _freqs(freq, n)
    out = [0.0] * n
    ph = phase
    inv = 1.0 / sr
    for i in range(n):
        out[i] = 4.0 * ph - 1.0 if ph < 0.5 else 3.0 - 4.0 * ph
        ph += f[i] * inv
        if ph >= 1.0:
            ph -= 1.0
    return out


def fm(freq, n, ratio, index, phase=0.0, sr=SR):
    """Two-operator FM: a sine carrier whose phase is pushed by a sine at ratio x freq.
    index may be a number or a per-sample list (modulation depth in radians)."""
    f = _freqs(freq, n)
    idx = index if isinstance(index, list) else [float(index)] * n
    out = [0.0] * n
    pc = phase
    pm = 0.0
    sin = math.sin
    inv = 1.0 / sr
    for i in range(n):
        out[i] = sin(TAU * pc + idx[i] * sin(TAU * pm))
        pc += f[i] * inv
        pm += f[i] * ratio * inv
        if pc >= 1.0:
            pc -= 1.0
        if pm >= 1.0:
            pm -= math.floor(pm)
    return out


def white(n, rng):
    r = rng.random
    return [2.0 * r() - 1.0 for _ in range(n)]


def smooth_noise(n, rate, rng, sr=SR):
    """Slowly wandering random curve in -1..1 (cosine-interpolated random points rate times a second)."""
    step = max(1, int(sr / rate))
    pts = [2.0 * rng.random() - 1.0 for _ in range(n // step + 3)]
    out = [0.0] * n
    for i in range(n):
        k, fr = divmod(i, step)
        x = 0.5 - 0.5 * math.cos(math.pi * fr / step)
        out[i] = pts[k] + (pts[k + 1] - pts[k]) * x
    return out


# ---------------------------------------------------------------- filters

def lowpass1(x, cutoff, sr=SR):
    """One-pole low-pass; cutoff a number or a per-sample list."""
    out = [0.0] * len(x)
    y = 0.0
    if isinstance(cutoff, list):
        c = [1.0 - math.exp(-TAU * min(fc, 0.45 * sr) / sr) for fc in cutoff]
        for i, v in enumerate(x):
            y += c[i] * (v - y)
            out[i] = y
    else:
        a = 1.0 - math.exp(-TAU * min(cutoff, 0.45 * sr) / sr)
        for i, v in enumerate(x):
            y += a * (v - y)
            out[i] = y
    return out


def dc_block(x, cutoff=20.0, sr=SR):
    r = math.exp(-TAU * cutoff / sr)
    out = [0.0] * len(x)
    px = py = 0.0
    for i, v in enumerate(x):
        py = v - px + r * py
        px = v
        out[i] = py
    return out


def svf(x, cutoff, q=0.707, mode="lp", sr=SR):
    """State-variable filter (trapezoidal, stays stable under fast cutoff sweeps).
    cutoff a number or per-sample list; mode lp, bp (unity peak), hp or notch."""
    n = len(x)
    out = [0.0] * n
    k = 1.0 / q
    ic1 = ic2 = 0.0
    tan = math.tan
    pi_sr = math.pi / sr
    top = 0.45 * sr
    swept = isinstance(cutoff, list)
    if not swept:
        g = tan(pi_sr * min(cutoff, top))
        a1 = 1.0 / (1.0 + g * (g + k))
        a2 = g * a1
        a3 = g * a2
    m = {"lp": 0, "bp": 1, "hp": 2, "notch": 3}[mode]
    for i in range(n):
        if swept:
            g = tan(pi_sr * min(cutoff[i], top))
            a1 = 1.0 / (1.0 + g * (g + k))
            a2 = g * a1
            a3 = g * a2
        v0 = x[i]
        v3 = v0 - ic2
        v1 = a1 * ic1 + a2 * v3
        v2 = ic2 + a2 * ic1 + a3 * v3
        ic1 = 2.0 * v1 - ic1
        ic2 = 2.0 * v2 - ic2
        if m == 0:
            out[i] = v2
        elif m == 1:
            out[i] = k * v1
        elif m == 2:
            out[i] = v0 - k * v1 - v2
        else:
            out[i] = v0 - k * v1
    return out


def circular(process, x, preroll):
    """Run a filter over a loop as if it had always been looping: the filter first hears the
    last `preroll` samples, so its state at sample 0 matches its state at the end."""
    pre = min(preroll, len(x))
    y = process(x[len(x) - pre:] + x)
    return y[pre:]


# ---------------------------------------------------------------- mixing and shaping

def mul(a, b):
    return [p * q for p, q in zip(a, b)]


def scale(x, g):
    return [v * g for v in x]


def add(*signals):
    n = max(len(s) for s in signals)
    out = [0.0] * n
    for s in signals:
        mix(out, s)
    return out


def mix(dst, src, offset=0, gain=1.0):
    """Add src into dst starting at offset; whatever falls outside dst is dropped."""
    start = max(0, offset)
    s0 = start - offset
    end = min(len(dst), offset + len(src))
    if end <= start:
        return dst
    seg = src[s0:s0 + (end - start)]
    dst[start:end] = [a + b * gain for a, b in zip(dst[start:end], seg)]
    return dst


def mix_wrap(dst, src, offset, gain=1.0):
    """Add src into a loop buffer: whatever runs past the end comes back in at the start."""
    n = len(dst)
    offset %= n
    pos = 0
    while pos < len(src):
        take = min(len(src) - pos, n - offset)
        dst[offset:offset + take] = [a + b * gain for a, b in zip(dst[offset:offset + take], src[pos:pos + take])]
        pos += take
        offset = 0
    return dst


def peak(x):
    return max((abs(v) for v in x), default=0.0)


def rms(x):
    return math.sqrt(sum(v * v for v in x) / max(1, len(x)))


def norm(x, level=1.0):
    p = peak(x)
    return scale(x, level / p) if p > 0 else list(x)


def db(v):
    return 20.0 * math.log10(v) if v > 0 else -200.0


def undb(d):
    return 10.0 ** (d / 20.0)


def softclip(x, drive=1.0):
    """tanh saturation that keeps small signals at their level and rounds off peaks."""
    t = math.tanh
    g = 1.0 / drive
    return [t(v * drive) * g for v in x]


def limit(x, ceiling, knee=0.5):
    """Soft-knee peak limiter: untouched below knee*ceiling, never above ceiling."""
    t0 = ceiling * knee
    span = ceiling - t0
    th = math.tanh
    out = [0.0] * len(x)
    for i, v in enumerate(x):
        a = abs(v)
        if a > t0:
            a = t0 + span * th((a - t0) / span)
            v = a if v > 0 else -a
        out[i] = v
    return out


def fade(x, fade_in=0.002, fade_out=0.01, sr=SR):
    """Raised-cosine fades so a clip starts and stops at silence, whatever the recipe did."""
    y = list(x)
    n = len(y)
    a = min(n // 2, max(1, int(fade_in * sr)))
    b = min(n // 2, max(1, int(fade_out * sr)))
    for i in range(a):
        y[i] *= 0.5 - 0.5 * math.cos(math.pi * i / a)
    for i in range(b):
        y[n - 1 - i] *= 0.5 - 0.5 * math.cos(math.pi * i / b)
    return y


def fit(x, n):
    """Exactly n samples: cut or pad with silence."""
    return x[:n] if len(x) >= n else x + [0.0] * (n - len(x))


def delay_echo(x, seconds, feedback, mix_gain, damp=3000.0, sr=SR):
    """Feedback echo with a darkening loop; the input passes dry."""
    d = max(1, int(seconds * sr))
    n = len(x)
    buf = [0.0] * d
    out = [0.0] * n
    a = 1.0 - math.exp(-TAU * damp / sr)
    lp = 0.0
    j = 0
    for i in range(n):
        echo = buf[j]
        lp += a * (echo - lp)
        buf[j] = x[i] + lp * feedback
        out[i] = x[i] + echo * mix_gain
        j += 1
        if j == d:
            j = 0
    return out


def reverb(x, room=0.82, damp=0.35, sr=SR):
    """Small plate-like reverb: four damped combs in parallel, two all-passes in series.
    Returns only the wet signal."""
    scale_sr = sr / 44100.0
    combs = [int(n * scale_sr) for n in (1116, 1277, 1422, 1557)]
    aps = [int(n * scale_sr) for n in (556, 341)]
    n = len(x)
    wet = [0.0] * n
    for d in combs:
        buf = [0.0] * d
        j = 0
        f = 0.0
        for i in range(n):
            o = buf[j]
            f = o * (1.0 - damp) + f * damp
            buf[j] = x[i] * 0.25 + f * room
            wet[i] += o
            j += 1
            if j == d:
                j = 0
    for d in aps:
        buf = [0.0] * d
        j = 0
        for i in range(n):
            b = buf[j]
            v = wet[i]
            wet[i] = b - v
            buf[j] = v + b * 0.5
            j += 1
            if j == d:
                j = 0
    return wet


def rotate_to_zero(x, before=None):
    """A loop rotated to start on a rising zero crossing; a loop has no ends, so rotation keeps
    it seamless while its first and last samples straddle zero. The crossing with the smallest
    step is taken, from the whole loop or, if `before` is given, from the last `before` samples
    (a tune then starts a hair early rather than cutting into its first downbeat)."""
    n = len(x)
    lo = 0 if before is None else max(1, n - before)
    best, best_step = 0, None
    for i in range(lo, n + 1):
        i %= n
        a, b = x[i - 1], x[i]
        if a < 0.0 <= b and (best_step is None or b - a < best_step):
            best, best_step = i, b - a
    return x[best:] + x[:best]


# ---------------------------------------------------------------- output

def to_pcm16(x):
    out = array("h")
    floor = math.floor
    for v in x:
        s = floor(v * 32767.0 + 0.5)
        out.append(32767 if s > 32767 else (-32767 if s < -32767 else s))
    return out


def write_wav(path, x, sr=SR):
    pcm = to_pcm16(x)
    if sys.byteorder == "big":
        pcm.byteswap()
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(sr)
        w.writeframes(pcm.tobytes())
    return pcm
