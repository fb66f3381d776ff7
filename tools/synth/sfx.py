"""Sound-effect recipes. Each takes a seeded random.Random and returns samples at dsp.SR.

The mixer normalises the result, so recipes only care about the balance of their layers.
"""
import math

import dsp
import instruments as ins
from dsp import SR, ns


# ---------------------------------------------------------------- shared layers

def layer(x, env):
    return dsp.mul(x, env)


def boom(n, f_start, f_end, sweep, tau, attack=0.001):
    """Sine thump falling from f_start to f_end over sweep seconds."""
    f = dsp.expline([(0.0, f_start), (sweep, f_end)], n)
    return layer(dsp.sine(f, n), dsp.decay(n, tau, attack=attack))


def blast(n, rng, cut_start, cut_end, sweep, tau, q=0.7, attack=0.001, delay=0.0):
    """Noise burst through a closing low-pass: the body of shots and explosions."""
    cut = dsp.expline([(0.0, cut_start), (sweep, cut_end)], n)
    src = dsp.svf(dsp.white(n, rng), cut, q, "lp")
    return layer(dsp.norm(src), dsp.decay(n, tau, attack=attack, delay=delay))


def crack(n, rng, hp=2000.0, tau=0.004):
    src = dsp.svf(dsp.white(n, rng), hp, 0.7, "hp")
    return layer(dsp.norm(src), dsp.decay(n, tau, attack=0.0002))


def rumble(n, rng, cutoff, tau, delay=0.0, attack=0.01):
    src = dsp.svf(dsp.svf(dsp.white(n, rng), cutoff, 0.7, "lp"), cutoff, 0.7, "lp")
    return layer(dsp.norm(src), dsp.decay(n, tau, attack=attack, delay=delay))


def crackle(n, rng, rate, start, end, hp=1500.0, fall=1.0):
    """Sparse sharp ticks (debris, fire) whose density thins out over time."""
    out = [0.0] * n
    t = start
    while t < end:
        i = int(t * SR)
        if i < n:
            out[i] += (2.0 * rng.random() - 1.0) * (1.0 - (t - start) / (end - start)) ** fall
        t += rng.expovariate(rate)
    return dsp.norm(dsp.svf(out, hp, 0.9, "hp"))


def metal_hit(n, rng, freq, tau, gain=1.0):
    """Struck metal plate: inharmonic partials with slightly random ratios."""
    out = [0.0] * n
    for ratio, g in ((1.0, 1.0), (2.76, 0.6), (5.40, 0.35), (8.93, 0.2)):
        f = freq * ratio * (1.0 + 0.02 * (rng.random() - 0.5))
        if f < 0.45 * SR:
            dsp.mix(out, layer(dsp.sine(f, n, rng.random()), dsp.decay(n, tau / (1 + ratio * 0.15), attack=0.0005)), 0, g)
    tick = layer(dsp.svf(dsp.white(n, rng), freq * 4.0, 1.2, "bp"), dsp.decay(n, 0.003, attack=0.0002))
    dsp.mix(out, tick, 0, 0.5)
    return dsp.scale(out, gain)


def knock(n, rng, freq=150.0, wood=900.0):
    """Wooden knock: short falling sine with a band of noise."""
    body = boom(n, freq * 1.5, freq, 0.03, 0.04)
    tap = layer(dsp.norm(dsp.svf(dsp.white(n, rng), wood, 1.5, "bp")), dsp.decay(n, 0.012, attack=0.0003))
    res = layer(dsp.sine(wood * 0.58, n), dsp.decay(n, 0.025))
    return dsp.add(body, dsp.scale(tap, 0.6), dsp.scale(res, 0.3))


def whoosh(n, rng, points, q=1.0, peak_at=0.4):
    """Air moving past: band-passed noise whose centre follows points, in a smooth swell."""
    cut = dsp.expline(points, n)
    src = dsp.norm(dsp.svf(dsp.white(n, rng), cut, q, "bp"))
    return layer(src, dsp.hump(n, peak_at))


def place(dst, src, at, gain=1.0):
    dsp.mix(dst, src, ns(at), gain)


def note_at(dst, voice, midi, at, hold, vel, rng, gain=1.0, **kw):
    place(dst, voice(dsp.midi_hz(midi), ns(hold), vel, rng, SR, **kw), at, gain)


def finish(x, seconds, fade_out=0.05):
    """Exact length, no DC, silent first and last sample."""
    return dsp.fade(dsp.dc_block(dsp.fit(x, ns(seconds)), 15.0), 0.001, fade_out)


# ---------------------------------------------------------------- interface

def click(rng):
    n = ns(0.07)
    f = dsp.expline([(0.0, 1500.0), (0.02, 950.0)], n)
    body = layer(dsp.sine(f, n), dsp.decay(n, 0.012, attack=0.0004))
    ping = layer(dsp.sine(2900.0, n), dsp.decay(n, 0.005, attack=0.0004))
    tick = layer(dsp.norm(dsp.svf(dsp.white(n, rng), 3200.0, 1.5, "bp")), dsp.decay(n, 0.0015, attack=0.0002))
    # a touch of drive thickens the blip so a short click still reads at the level of the rest
    return finish(dsp.softclip(dsp.add(body, dsp.scale(ping, 0.35), dsp.scale(tick, 0.45)), 2.0), 0.07, 0.015)


def touch_spot(rng):
    n = ns(0.16)
    f = dsp.expline([(0.0, 380.0), (0.06, 1050.0)], n)
    pop = layer(dsp.sine(f, n), dsp.decay(n, 0.035, attack=0.002))
    over = layer(dsp.sine([2 * v for v in f], n), dsp.decay(n, 0.02, attack=0.002))
    tick = crack(n, rng, 2500.0, 0.002)
    return finish(dsp.add(pop, dsp.scale(over, 0.2), dsp.scale(tick, 0.15)), 0.16, 0.03)


def board_slide(rng):
    n = ns(0.9)
    air = whoosh(n, rng, [(0.0, 250.0), (0.35, 1600.0), (0.8, 500.0)], 0.9, 0.35)
    out = dsp.scale(air, 1.0)
    place(out, knock(ns(0.2), rng, 120.0, 850.0), 0.55, 0.55)
    place(out, knock(ns(0.2), rng, 170.0, 1300.0), 0.6, 0.25)
    return finish(out, 0.9, 0.08)


def page_slide(rng):
    n = ns(0.4)
    air = whoosh(n, rng, [(0.0, 700.0), (0.15, 3000.0), (0.38, 1500.0)], 1.2, 0.15)
    air = dsp.svf(air, 400.0, 0.7, "hp")
    return finish(air, 0.4, 0.05)


# ---------------------------------------------------------------- weapons

def _rifle_round(n, rng, size=1.0):
    out = dsp.scale(crack(n, rng, 2000.0, 0.004 * size), 1.0)
    dsp.mix(out, blast(n, rng, 6000.0, 800.0, 0.08 * size, 0.035 * size, attack=0.0003), 0, 0.9)
    dsp.mix(out, boom(n, 180.0, 55.0, 0.04, 0.04 * size), 0, 0.7)
    return out


def soldier_shot(rng):
    n = ns(0.45)
    out = _rifle_round(n, rng)
    tail = rumble(n, rng, 700.0, 0.12, delay=0.01)
    dsp.mix(out, tail, 0, 0.25)
    echo = dsp.lowpass1(out, 1800.0)
    dsp.mix(out, echo, ns(0.07), 0.18)
    return finish(dsp.softclip(out, 2.0), 0.45, 0.06)


def machine_gun(rng):
    n = ns(0.5)
    out = [0.0] * n
    for k in range(4):
        at = k * 0.065 + 0.004 * (rng.random() - 0.5)
        m = ns(0.25)
        rnd = _rifle_round(m, rng, 0.7)
        place(out, rnd, at, 0.85 + 0.15 * rng.random())
        bolt = layer(dsp.norm(dsp.svf(dsp.white(m, rng), 3500.0, 2.0, "bp")), dsp.decay(m, 0.002))
        place(out, bolt, at + 0.022, 0.2)
    dsp.mix(out, rumble(n, rng, 600.0, 0.1, delay=0.05), 0, 0.22)
    return finish(dsp.softclip(out, 2.2), 0.5, 0.08)


def laser_shot(rng):
    n = ns(0.5)
    f = dsp.expline([(0.0, 1600.0), (0.3, 220.0), (0.5, 180.0)], n)
    zap = dsp.pulse(f, n, 0.3)
    zap = dsp.svf(zap, [min(9000.0, 3.0 * v) for v in f], 4.0, "lp")
    sub = dsp.sine(dsp.expline([(0.0, 800.0), (0.3, 110.0)], n), n)
    shimmer = dsp.fm(f, n, 1.5, dsp.scale(dsp.decay(n, 0.12), 3.0))
    tone = dsp.add(dsp.scale(dsp.norm(zap), 0.8), dsp.scale(sub, 0.45), dsp.scale(shimmer, 0.3))
    tone = layer(tone, dsp.decay(n, 0.15, attack=0.002))
    tone = dsp.delay_echo(tone, 0.06, 0.25, 0.3, 2500.0)
    return finish(tone, 0.5, 0.06)


def canon_shot(rng):
    n = ns(1.2)
    out = dsp.scale(boom(n, 110.0, 38.0, 0.25, 0.28), 1.0)
    dsp.mix(out, blast(n, rng, 7000.0, 250.0, 0.35, 0.12), 0, 0.9)
    dsp.mix(out, crack(n, rng, 1500.0, 0.006), 0, 0.6)
    dsp.mix(out, rumble(n, rng, 180.0, 0.45, delay=0.02), 0, 0.5)
    out = dsp.svf(dsp.softclip(out, 2.5), 6000.0, 0.7, "lp")
    return finish(out, 1.2, 0.15)


def flak_shot(rng):
    n = ns(0.8)
    out = [0.0] * n
    for at, g in ((0.0, 1.0), (0.11, 0.85)):
        m = ns(0.5)
        rnd = dsp.scale(boom(m, 200.0, 80.0, 0.05, 0.06), 1.0)
        dsp.mix(rnd, layer(dsp.norm(dsp.svf(dsp.white(m, rng), 1200.0, 1.0, "bp")), dsp.decay(m, 0.04)), 0, 0.8)
        dsp.mix(rnd, crack(m, rng, 3000.0, 0.003), 0, 0.5)
        dsp.mix(rnd, metal_hit(m, rng, 1750.0, 0.03), 0, 0.12)
        place(out, rnd, at, g)
    dsp.mix(out, rumble(n, rng, 400.0, 0.2, delay=0.02), 0, 0.3)
    return finish(dsp.softclip(out, 2.0), 0.8, 0.1)


def rocket_launch(rng):
    n = ns(1.3)
    out = dsp.scale(boom(n, 160.0, 60.0, 0.05, 0.05), 0.6)
    dsp.mix(out, blast(n, rng, 4000.0, 1500.0, 0.05, 0.02), 0, 0.5)
    # the motor roars up and then recedes: its noise darkens and falls away as it leaves
    flutter = [1.0 + 0.25 * v for v in dsp.smooth_noise(n, 25.0, rng)]
    env = dsp.mul(dsp.expline([(0.0, 0.02), (0.05, 1.0), (0.2, 0.9), (1.25, 0.01)], n), flutter)
    cut = dsp.expline([(0.0, 1200.0), (0.12, 3500.0), (1.2, 500.0)], n)
    hiss = dsp.norm(dsp.svf(dsp.white(n, rng), cut, 1.8, "bp"))
    dsp.mix(out, layer(hiss, env), 0, 0.9)
    roar = dsp.norm(dsp.svf(dsp.white(n, rng), dsp.expline([(0.0, 900.0), (1.2, 300.0)], n), 0.7, "lp"))
    dsp.mix(out, layer(roar, env), 0, 0.7)
    dsp.mix(out, layer(crackle(n, rng, 60.0, 0.03, 0.7, 2500.0), dsp.decay(n, 0.25)), 0, 0.1)
    return finish(dsp.softclip(out, 1.5), 1.3, 0.2)


def _explosion(rng, seconds, depth=1.0, drive=3.0):
    n = ns(seconds)
    out = dsp.scale(boom(n, 90.0 * depth, 32.0 * depth, 0.4, 0.35), 1.0)
    dsp.mix(out, blast(n, rng, 8000.0, 300.0, 0.5, 0.18), 0, 1.0)
    dsp.mix(out, crack(n, rng, 1200.0, 0.008), 0, 0.7)
    dsp.mix(out, rumble(n, rng, 150.0, 0.6 * seconds / 1.7), 0, 0.6)
    dsp.mix(out, layer(crackle(n, rng, 60.0, 0.05, seconds * 0.65, 1500.0), dsp.decay(n, 0.5 * seconds)), 0, 0.3)
    # back to full scale after the drive, so debris layered on top stays below the blast
    return dsp.norm(dsp.softclip(out, drive))


def explosion(rng):
    out = dsp.svf(_explosion(rng, 1.7), 7500.0, 0.7, "lp")
    return finish(out, 1.7, 0.25)


def vehicle_explosion_1(rng):
    # the big one: deep boom with armour plates clattering down
    seconds = 2.0
    n = ns(seconds)
    out = _explosion(rng, seconds, depth=0.85)
    for _ in range(6):
        at = 0.15 + rng.random() * 1.05
        m = ns(0.5)
        place(out, metal_hit(m, rng, 300.0 + 400.0 * rng.random(), 0.06 + 0.09 * rng.random()), at,
              0.15 + 0.2 * rng.random())
    return finish(dsp.svf(out, 7500.0, 0.7, "lp"), seconds, 0.3)


def vehicle_explosion_2(rng):
    # small blast, then the fuel goes up a moment later
    seconds = 2.2
    n = ns(seconds)
    out = dsp.scale(_explosion(rng, seconds, depth=1.2, drive=2.0), 0.55)
    m = n - ns(0.18)
    fire = dsp.norm(dsp.svf(dsp.white(m, rng), dsp.expline([(0.0, 2000.0), (1.2, 200.0)], m), 0.8, "lp"))
    fire = layer(fire, dsp.decay(m, 0.45, attack=0.04))
    fire = dsp.add(fire, dsp.scale(boom(m, 70.0, 30.0, 0.4, 0.4, attack=0.01), 0.9))
    dsp.mix(fire, layer(crackle(m, rng, 90.0, 0.1, 1.8, 1800.0, 0.7), dsp.decay(m, 0.9)), 0, 0.3)
    place(out, dsp.softclip(fire, 2.5), 0.18, 1.0)
    return finish(dsp.svf(out, 7000.0, 0.7, "lp"), seconds, 0.3)


def vehicle_explosion_3(rng):
    # crunchy: torn metal first, heavy drive, a long rattle of small parts
    seconds = 1.9
    n = ns(seconds)
    out = _explosion(rng, seconds, depth=1.0, drive=5.0)
    crunch = layer(dsp.norm(dsp.svf(dsp.white(n, rng), 2500.0, 1.5, "bp")), dsp.decay(n, 0.05))
    dsp.mix(out, crunch, 0, 0.5)
    for _ in range(14):
        at = 0.2 + rng.random() * 1.2
        place(out, metal_hit(ns(0.3), rng, 900.0 + 1500.0 * rng.random(), 0.03), at, 0.05 + 0.08 * rng.random())
    return finish(dsp.svf(out, 7500.0, 0.7, "lp"), seconds, 0.3)


# ---------------------------------------------------------------- voices

def _grunt(rng, seconds, f0_points, vowels, breath_in=0.02, breath_out=0.0, growl=0.0, fric_at=None):
    """Short wordless vocal: a buzzing glottal source through three moving formants."""
    n = ns(seconds)
    f0 = dsp.expline(f0_points, n)
    wobble = dsp.smooth_noise(n, 30.0, rng)
    f0 = [f * (1.0 + 0.02 * w) for f, w in zip(f0, wobble)]
    src = dsp.lowpass1(dsp.saw(f0, n), 1800.0)
    if growl:
        # period doubling gives the rough, strained quality of an effort sound
        ph = 0.0
        for i in range(n):
            ph += 0.5 * f0[i] / SR
            src[i] *= 1.0 + growl * math.sin(dsp.TAU * ph)
    breath = dsp.svf(dsp.white(n, rng), 1800.0, 0.8, "bp")
    tracks = [dsp.line([(t, v[k]) for t, v in vowels], n) for k in range(3)]
    out = [0.0] * n
    for k, (g, bw) in enumerate(((1.0, 90.0), (0.55, 110.0), (0.25, 160.0))):
        q = [max(1.0, f / bw) for f in tracks[k]]
        # the filter's Q changes with the formant; a mean Q keeps it a single pass
        res = dsp.svf(dsp.add(src, dsp.scale(breath, 0.25)), tracks[k], sum(q) / n, "bp")
        dsp.mix(out, res, 0, g)
    env = dsp.line([(0.0, 0.0), (0.025, 1.0), (seconds * 0.55, 0.8), (seconds - 0.04, 0.35), (seconds, 0.0)], n)
    out = dsp.mul(out, env)
    if breath_in:
        h = layer(dsp.norm(dsp.svf(dsp.white(n, rng), 1500.0, 0.7, "bp")), dsp.hump(ns(breath_in * 2), breath_in) + [0.0] * n)
        dsp.mix(out, h, 0, 0.1)
    if fric_at is not None:
        m = n - ns(fric_at)
        f = layer(dsp.norm(dsp.svf(dsp.white(m, rng), 3500.0, 0.7, "hp")), dsp.hump(m, 0.03))
        place(out, f, fric_at, 0.06)
    return finish(dsp.svf(out, 90.0, 0.7, "hp"), seconds, 0.04)


def soldier_die_1(rng):
    # "ugh": mid voice, open vowel closing to a neutral one, pitch falling
    return _grunt(rng, 0.38, [(0.0, 165.0), (0.2, 140.0), (0.38, 105.0)],
                  [(0.0, (650, 1200, 2500)), (0.38, (500, 1400, 2450))])


def soldier_die_2(rng):
    # "oof": lower voice, rounded vowel, breath out at the end
    return _grunt(rng, 0.36, [(0.0, 140.0), (0.25, 118.0), (0.36, 100.0)],
                  [(0.0, (450, 850, 2550)), (0.25, (330, 780, 2300)), (0.36, (320, 760, 2300))],
                  breath_in=0.0, fric_at=0.24)


def soldier_die_3(rng):
    # "agh": higher, strained, wide-open vowel
    return _grunt(rng, 0.46, [(0.0, 200.0), (0.12, 190.0), (0.46, 115.0)],
                  [(0.0, (800, 1150, 2600)), (0.46, (620, 1200, 2500))], growl=0.35)


# ---------------------------------------------------------------- game events

def hearts_lost(rng):
    seconds = 1.0
    n = ns(seconds)
    out = [0.0] * n
    for at, g in ((0.0, 1.0), (0.2, 0.75)):
        m = ns(0.35)
        thump = dsp.add(boom(m, 90.0, 45.0, 0.08, 0.12),
                        dsp.scale(layer(dsp.norm(dsp.svf(dsp.white(m, rng), 600.0, 0.7, "lp")), dsp.decay(m, 0.03)), 0.5))
        place(out, thump, at, g)
    for at, hold, midi, bend in ((0.02, 0.2, 62, 0.0), (0.24, 0.55, 59, -0.5)):
        m = ns(hold + 0.2)
        f = dsp.expline([(0.0, dsp.midi_hz(midi)), (hold * 0.4, dsp.midi_hz(midi)),
                         (hold, dsp.midi_hz(midi + bend))], m)
        tone = dsp.add(dsp.saw(f, m), dsp.saw([v * 1.006 for v in f], m), dsp.scale(dsp.pulse([v * 0.5 for v in f], m), 0.5))
        tone = dsp.svf(tone, dsp.expline([(0.0, 2500.0), (hold, 900.0)], m), 1.2, "lp")
        env = dsp.adsr(ns(hold), 0.01, 0.1, 0.7, 0.18)
        place(out, layer(dsp.fit(tone, len(env)), env), at, 0.35)
    return finish(out, seconds, 0.1)


def coin(rng):
    seconds = 0.55
    n = ns(seconds)
    out = [0.0] * n

    def ping(freq, m, tau):
        body = ins.chime(freq, m, 1.0, SR, tau, ((1.0, 0.8), (2.0, 0.25), (3.0, 0.1)))
        bell = layer(dsp.fm(freq, m, 3.5, dsp.scale(dsp.decay(m, 0.04), 1.2)), dsp.decay(m, tau * 0.6))
        return dsp.add(body, dsp.scale(bell, 0.3))

    first = dsp.fade(ping(987.77, ns(0.09), 0.05), 0.0005, 0.01)
    place(out, first, 0.0, 0.8)
    place(out, ping(1318.51, ns(0.48), 0.15), 0.07, 1.0)
    return finish(out, seconds, 0.08)


def star(rng):
    seconds = 1.0
    n = ns(seconds)
    out = [0.0] * n
    for k, midi in enumerate((84, 88, 91, 96)):
        place(out, ins.bell(dsp.midi_hz(midi), 0, 0.5 + 0.12 * k, rng, SR, decay=0.25 + 0.1 * k, ratio=3.5, index=1.2),
              k * 0.03)
    place(out, ins.chime(dsp.midi_hz(88), ns(0.9), 0.5, SR, 0.35), 0.12)
    sparkle = layer(crackle(n, rng, 160.0, 0.05, 0.7, 5000.0), dsp.decay(n, 0.25, delay=0.05))
    dsp.mix(out, sparkle, 0, 0.15)
    return finish(out, seconds, 0.12)


def tower_built(rng):
    seconds = 0.9
    n = ns(seconds)
    out = [0.0] * n
    for at, g in ((0.0, 0.8), (0.09, 0.7)):
        m = ns(0.25)
        hit = dsp.add(knock(m, rng, 140.0, 1500.0), dsp.scale(metal_hit(m, rng, 820.0, 0.04), 0.15))
        place(out, hit, at, g)
    place(out, boom(ns(0.4), 80.0, 50.0, 0.05, 0.12), 0.2, 0.8)
    place(out, ins.bell(dsp.midi_hz(79), 0, 0.7, rng, SR, decay=0.25, ratio=2.0, index=1.0), 0.22, 0.5)
    place(out, ins.bell(dsp.midi_hz(86), 0, 0.8, rng, SR, decay=0.3, ratio=2.0, index=1.0), 0.32, 0.5)
    return finish(out, seconds, 0.1)


def tower_sell(rng):
    seconds = 0.8
    n = ns(seconds)
    out = layer(dsp.norm(dsp.svf(dsp.white(n, rng), 4000.0, 1.0, "bp")), dsp.decay(n, 0.04))
    out = dsp.scale(out, 0.3)
    for k, at in enumerate((0.0, 0.06, 0.11, 0.17, 0.24)):
        f = 2600.0 - 220.0 * k + 200.0 * (rng.random() - 0.5)
        place(out, metal_hit(ns(0.4), rng, f, 0.1 + 0.05 * rng.random()), at, 0.35)
    place(out, ins.chime(1760.0, ns(0.5), 1.0, SR, 0.22), 0.3, 0.6)
    return finish(out, seconds, 0.1)


def tower_level_up(rng):
    seconds = 1.0
    n = ns(seconds)
    out = dsp.scale(metal_hit(n, rng, 600.0, 0.05), 0.25)
    for k, midi in enumerate((72, 76, 79, 84)):
        last = k == 3
        hold = 0.3 if last else 0.06
        tone = ins.lead(dsp.midi_hz(midi), ns(hold), 0.8, rng, SR, width=0.5, release=0.25 if last else 0.08)
        tone = dsp.add(tone, dsp.scale(ins.chime(dsp.midi_hz(midi), ns(0.7), 1.0, SR, 0.2), 0.4))
        place(out, tone, 0.02 + 0.07 * k, 0.6)
    sparkle = layer(crackle(n, rng, 120.0, 0.25, 0.8, 5000.0), dsp.decay(n, 0.25, delay=0.25))
    dsp.mix(out, sparkle, 0, 0.1)
    return finish(out, seconds, 0.15)


def _chord(out, rng, voice, midis, at, hold, vel, gain, **kw):
    for m in midis:
        note_at(out, voice, m, at, hold, vel, rng, gain, **kw)


def win_jingle(rng):
    beat = 0.4
    seconds = 3.6
    n = ns(seconds)
    out = [0.0] * n
    melody = ((76, 0.0, 0.5), (79, 0.5, 0.5), (84, 1.0, 1.0), (83, 2.0, 0.5), (79, 2.5, 0.5), (86, 3.0, 1.0), (84, 4.0, 3.0))
    for midi, b, d in melody:
        note_at(out, ins.brass, midi, b * beat, d * beat * 0.92, 0.9, rng, 0.5)
    for chord, b, d in (((60, 64, 67), 0.0, 2.0), ((59, 62, 67), 2.0, 2.0), ((60, 64, 67, 72), 4.0, 3.0)):
        _chord(out, rng, ins.brass, chord, b * beat, d * beat * 0.95, 0.6, 0.22)
    for midi, b in ((48, 0.0), (43, 2.0), (48, 4.0)):
        place(out, ins.timpani(dsp.midi_hz(midi), 0.9, rng, SR, 1.2), b * beat, 0.5)
    for k, midi in enumerate((84, 88, 91, 96, 100)):
        place(out, ins.bell(dsp.midi_hz(midi), 0, 0.5, rng, SR, decay=0.6), 4.0 * beat + 0.06 * k, 0.18)
    place(out, ins.crash(0.7, rng, SR, 2.0), 4.0 * beat, 0.25)
    out = dsp.add(out, dsp.scale(dsp.reverb(out), 0.25))
    return finish(out, seconds, 0.4)


def lose_jingle(rng):
    beat = 0.667
    seconds = 4.0
    n = ns(seconds)
    out = [0.0] * n
    for midi, b, d in ((67, 0.0, 1.0), (63, 1.0, 1.0), (62, 2.0, 1.0), (60, 3.0, 2.3)):
        note_at(out, ins.brass, midi, b * beat, d * beat * 0.9, 0.55, rng, 0.5, bright=0.6, release=0.3)
    for chord, b, d in (((48, 55, 63), 0.0, 1.0), ((44, 51, 60), 1.0, 1.0), ((43, 50, 59), 2.0, 1.0), ((36, 48, 55, 63), 3.0, 2.3)):
        _chord(out, rng, ins.strings, chord, b * beat, d * beat, 0.6, 0.25, attack=0.12, release=0.5, bright=1400.0)
    for midi, b in ((36, 0.0), (31, 2.0), (36, 3.0)):
        place(out, ins.timpani(dsp.midi_hz(midi), 0.6, rng, SR, 1.4), b * beat, 0.4)
    out = dsp.add(out, dsp.scale(dsp.reverb(out), 0.3))
    return finish(out, seconds, 0.5)


# ---------------------------------------------------------------- skills

def skill_freeze(rng):
    seconds = 1.6
    n = ns(seconds)
    out = [0.0] * n
    for _ in range(7):
        place(out, crack(ns(0.05), rng, 4000.0, 0.0015), rng.random() * 0.15, 0.3 + 0.3 * rng.random())
    dsp.mix(out, layer(dsp.norm(dsp.svf(dsp.white(n, rng), 3000.0, 1.5, "bp")), dsp.decay(n, 0.06)), 0, 0.4)
    glass = ((1.0, 1.0), (2.32, 0.5), (4.25, 0.25), (6.63, 0.12))
    scale = (100, 97, 95, 92, 90, 88, 85, 83)  # high E major pentatonic, falling
    for k in range(12):
        midi = scale[min(len(scale) - 1, k * len(scale) // 12)] + (12 if rng.random() < 0.2 else 0) - 12
        at = 0.05 + 0.07 * k + 0.02 * rng.random()
        m = ns(0.7)
        place(out, ins.chime(dsp.midi_hz(midi), m, 1.0, SR, 0.2 + 0.25 * rng.random(), glass), at, 0.25)
    wind = dsp.norm(dsp.svf(dsp.white(n, rng), dsp.expline([(0.0, 6000.0), (1.4, 2500.0)], n), 1.5, "bp"))
    dsp.mix(out, layer(wind, dsp.hump(n, 0.3)), 0, 0.3)
    pad = dsp.add(dsp.sine(dsp.midi_hz(76), n), dsp.sine(dsp.midi_hz(83), n))
    trem = [0.8 + 0.2 * math.sin(dsp.TAU * 7.0 * i / SR) for i in range(n)]
    dsp.mix(out, layer(dsp.mul(pad, trem), dsp.line([(0.0, 0.0), (0.12, 1.0), (0.8, 0.6), (1.45, 0.0)], n)), 0, 0.12)
    out = dsp.add(out, dsp.scale(dsp.reverb(out, 0.85, 0.2), 0.3))
    return finish(out, seconds, 0.2)


def skill_coins(rng):
    seconds = 1.4
    n = ns(seconds)
    out = [0.0] * n
    rise_f = dsp.expline([(0.0, 300.0), (0.35, 1200.0)], ns(0.4))
    rise = layer(dsp.svf(dsp.saw(rise_f, len(rise_f)), 2500.0, 0.8, "lp"), dsp.line([(0.0, 0.0), (0.3, 1.0), (0.4, 0.0)], len(rise_f)))
    dsp.mix(out, rise, 0, 0.25)
    dsp.mix(out, whoosh(ns(0.45), rng, [(0.0, 600.0), (0.4, 4000.0)], 1.2, 0.38), 0, 0.3)
    notes = (83, 88, 92, 95)  # E major triad and its fifth below
    for _ in range(14):
        at = 0.35 + rng.random() * 0.75
        f = dsp.midi_hz(notes[int(rng.random() * len(notes))])
        place(out, ins.chime(f, ns(0.4), 1.0, SR, 0.1 + 0.1 * rng.random(), ((1.0, 0.8), (2.0, 0.3), (3.0, 0.12))),
              at, 0.22)
    for midi in (88, 92, 95):
        place(out, ins.bell(dsp.midi_hz(midi), 0, 0.6, rng, SR, decay=0.4), 0.38, 0.15)
    dsp.mix(out, layer(crackle(n, rng, 200.0, 0.35, 0.9, 5000.0), dsp.decay(n, 0.3, delay=0.35)), 0, 0.12)
    return finish(out, seconds, 0.15)


def skill_defense(rng):
    seconds = 1.7
    n = ns(seconds)
    out = [0.0] * n
    env = dsp.line([(0.0, 0.0), (0.3, 1.0), (0.6, 0.85), (1.55, 0.0)], n)
    cut = dsp.expline([(0.0, 200.0), (0.5, 2500.0), (1.6, 900.0)], n)
    pad = [0.0] * n
    for midi in (48, 55, 60, 64):
        for cents in (-7.0, 7.0):
            dsp.mix(pad, dsp.saw(dsp.midi_hz(midi) * 2 ** (cents / 1200), n, rng.random()), 0, 0.15)
    dsp.mix(out, layer(dsp.svf(pad, cut, 1.2, "lp"), env), 0, 0.7)
    place(out, boom(ns(0.8), 70.0, 45.0, 0.1, 0.3), 0.45, 0.9)
    place(out, metal_hit(ns(1.2), rng, 440.0, 0.6), 0.45, 0.3)
    for midi in (84, 91):
        place(out, ins.bell(dsp.midi_hz(midi), 0, 0.7, rng, SR, decay=0.5, ratio=2.0, index=1.5), 0.45, 0.2)
    out = dsp.add(out, dsp.scale(dsp.reverb(out), 0.2))
    return finish(out, seconds, 0.2)


def skill_level_up(rng):
    seconds = 1.7
    n = ns(seconds)
    out = [0.0] * n
    dsp.mix(out, ins.riser(0.35, rng), 0, 0.25)
    for k, midi in enumerate((72, 76, 79, 84, 88, 91)):
        tone = ins.lead(dsp.midi_hz(midi), ns(0.05), 0.8, rng, SR, width=0.4, release=0.12)
        place(out, tone, 0.055 * k, 0.35)
    for midi in (72, 76, 79, 84):
        note_at(out, ins.brass, midi, 0.33, 0.7, 0.85, rng, 0.25, release=0.5)
    for k, midi in enumerate((96, 100, 103)):
        place(out, ins.bell(dsp.midi_hz(midi), 0, 0.6, rng, SR, decay=0.5), 0.33 + 0.04 * k, 0.15)
    dsp.mix(out, layer(crackle(n, rng, 150.0, 0.3, 1.1, 5000.0), dsp.decay(n, 0.4, delay=0.3)), 0, 0.1)
    out = dsp.add(out, dsp.scale(dsp.reverb(out), 0.2))
    return finish(out, seconds, 0.2)


# ---------------------------------------------------------------- vehicles passing

def _flyby(seconds, closest, speed, distance):
    """Doppler factor and loudness (1/r, 1 at the closest point) along a straight pass."""
    n = ns(seconds)
    c = 343.0
    dop, gain = [0.0] * n, [0.0] * n
    for i in range(n):
        t = i / SR - closest
        r = math.sqrt(distance * distance + (speed * t) ** 2)
        v_r = -speed * speed * t / r  # positive while approaching
        dop[i] = c / (c - v_r)
        gain[i] = distance / r
    return dop, gain


def airplane_move(rng):
    seconds = 3.2
    n = ns(seconds)
    dop, gain = _flyby(seconds, 1.7, 60.0, 35.0)
    f = [95.0 * d for d in dop]
    buzz = dsp.add(dsp.pulse(f, n, 0.2), dsp.scale(dsp.saw([2.0 * v for v in f], n), 0.3))
    buzz = dsp.svf(buzz, [500.0 + 2500.0 * g for g in gain], 0.9, "lp")
    roar = dsp.norm(dsp.svf(dsp.white(n, rng), [400.0 + 1800.0 * g for g in gain], 0.7, "lp"))
    out = dsp.add(dsp.norm(buzz), dsp.scale(roar, 0.5))
    edge = dsp.line([(0.0, 0.0), (0.4, 1.0), (seconds - 0.5, 1.0), (seconds, 0.0)], n)
    out = dsp.mul(dsp.mul(out, gain), edge)
    return finish(out, seconds, 0.2)


def _track_clanks(n, rng, rate, start=0.0, freq=1100.0):
    out = [0.0] * n
    t = start
    while t < n / SR:
        m = ns(0.06)
        clank = dsp.add(metal_hit(m, rng, freq * (0.9 + 0.2 * rng.random()), 0.015),
                        layer(dsp.norm(dsp.svf(dsp.white(m, rng), 2200.0, 1.2, "bp")), dsp.decay(m, 0.006)))
        place(out, clank, t, 0.6 + 0.4 * rng.random())
        t += (1.0 / rate) * (0.9 + 0.2 * rng.random())
    return out


def _diesel(n, rng, fire_rate):
    """Diesel rumble: one decaying low burst per firing, each a little different."""
    out = [0.0] * n
    rate = fire_rate if isinstance(fire_rate, list) else [fire_rate] * n
    i = 0
    pulses = [dsp.norm(dsp.svf(dsp.white(ns(0.06), rng), 220.0, 1.5, "lp")) for _ in range(4)]
    for p in pulses:
        for j in range(len(p)):
            p[j] *= math.exp(-j / (0.018 * SR))
    while i < n:
        dsp.mix(out, pulses[int(rng.random() * 4)], i, 0.7 + 0.3 * rng.random())
        i += max(1, int(SR / rate[i]))
    return out


def tank_move(rng):
    seconds = 2.8
    n = ns(seconds)
    fire = dsp.line([(0.0, 22.0), (0.9, 30.0), (seconds, 31.0)], n)
    engine = dsp.norm(_diesel(n, rng, fire))
    hum = dsp.sine([2.0 * v for v in fire], n)
    exhaust = dsp.norm(dsp.svf(dsp.white(n, rng), 300.0, 0.7, "lp"))
    out = dsp.add(engine, dsp.scale(hum, 0.35), dsp.scale(exhaust, 0.3))
    dsp.mix(out, _track_clanks(n, rng, 7.0, 0.1), 0, 0.35)
    squeal = dsp.mul(dsp.sine(dsp.line([(0.0, 1750.0), (seconds, 1850.0)], n), n), [0.5 + 0.5 * v for v in dsp.smooth_noise(n, 3.0, rng)])
    dsp.mix(out, squeal, 0, 0.03)
    edge = dsp.line([(0.0, 0.0), (0.8, 1.0), (seconds - 0.8, 1.0), (seconds, 0.0)], n)
    return finish(dsp.mul(dsp.softclip(out, 1.5), edge), seconds, 0.2)


def car_move(rng):
    seconds = 2.2
    n = ns(seconds)
    dop, gain = _flyby(seconds, 1.2, 25.0, 8.0)
    rpm = dsp.line([(0.0, 55.0), (0.9, 95.0), (1.0, 70.0), (seconds, 85.0)], n)
    f = [r * d for r, d in zip(rpm, dop)]
    engine = dsp.add(dsp.saw(f, n), dsp.scale(dsp.pulse([0.5 * v for v in f], n, 0.3), 0.6))
    engine = dsp.svf(engine, [300.0 + 1500.0 * g for g in gain], 1.2, "lp")
    tyres = dsp.norm(dsp.svf(dsp.white(n, rng), [500.0 + 1500.0 * g for g in gain], 0.7, "lp"))
    out = dsp.mul(dsp.add(dsp.norm(engine), dsp.scale(tyres, 0.35)), gain)
    edge = dsp.line([(0.0, 0.0), (0.3, 1.0), (seconds - 0.4, 1.0), (seconds, 0.0)], n)
    return finish(dsp.mul(out, edge), seconds, 0.2)


# ---------------------------------------------------------------- engine loops
# Loops are built on a circle: every event wraps past the end to the start and every filter
# is run as if the loop had always been playing, so the join is exact rather than hidden.

def _loop_events(n, events):
    out = [0.0] * n
    for at, sig, g in events:
        dsp.mix_wrap(out, sig, at, g)
    return out


def _finish_loop(x):
    x = dsp.circular(lambda s: dsp.dc_block(s, 15.0), x, len(x))
    return dsp.rotate_to_zero(x)


def loop_car(rng):
    n = ns(3.0)
    fire = 82.0  # 246 firings in 3 s
    period = n / 246
    shots = []
    for k in range(246):
        m = ns(0.03)
        burst = dsp.mul(dsp.svf(dsp.white(m, rng), 900.0, 1.4, "lp"), dsp.decay(m, 0.004, attack=0.0005))
        shots.append((int(k * period + rng.random() * 6), burst, 0.8 + 0.4 * rng.random()))
    pulses = dsp.norm(_loop_events(n, shots))
    body = dsp.circular(lambda s: dsp.svf(s, 180.0, 2.5, "bp"), pulses, ns(0.3))
    tone = dsp.add(dsp.sine(fire, n), dsp.scale(dsp.sine(2 * fire, n), 0.4), dsp.scale(dsp.sine(fire / 2, n), 0.3))
    hiss = dsp.circular(lambda s: dsp.svf(s, 2500.0, 0.7, "bp"), dsp.white(n, rng), ns(0.1))
    out = dsp.add(dsp.scale(pulses, 0.6), dsp.scale(dsp.norm(body), 0.6), dsp.scale(tone, 0.35), dsp.scale(dsp.norm(hiss), 0.05))
    breathe = [1.0 + 0.05 * math.sin(dsp.TAU * 2.0 * i / n) for i in range(n)]
    out = dsp.mul(dsp.circular(lambda s: dsp.svf(s, 1500.0, 0.7, "lp"), out, ns(0.3)), breathe)
    return _finish_loop(dsp.softclip(out, 1.3))


def loop_tank(rng):
    n = ns(3.2)
    fire = 30.0  # 96 firings in 3.2 s
    period = n / 96
    pulses = [dsp.norm(dsp.svf(dsp.white(ns(0.08), rng), 200.0, 1.5, "lp")) for _ in range(5)]
    shots = []
    for k in range(96):
        p = pulses[int(rng.random() * 5)]
        env = dsp.decay(len(p), 0.02, attack=0.001)
        heavy = 1.0 if k % 3 == 0 else 0.75  # uneven firing of a big old engine
        shots.append((int(k * period + rng.random() * 20), dsp.mul(p, env), heavy * (0.85 + 0.3 * rng.random())))
    engine = dsp.norm(_loop_events(n, shots))
    hum = dsp.add(dsp.sine(2 * fire, n), dsp.scale(dsp.sine(fire, n), 0.6))
    exhaust = dsp.norm(dsp.circular(lambda s: dsp.svf(dsp.svf(s, 250.0, 0.7, "lp"), 250.0, 0.7, "lp"), dsp.white(n, rng), ns(0.3)))
    clanks = []
    for k in range(16):  # track links passing the sprocket, 5 a second
        m = ns(0.06)
        clank = dsp.add(metal_hit(m, rng, 1100.0 * (0.9 + 0.2 * rng.random()), 0.015),
                        layer(dsp.norm(dsp.svf(dsp.white(m, rng), 2200.0, 1.2, "bp")), dsp.decay(m, 0.006)))
        clanks.append((int(k * n / 16 + rng.random() * ns(0.02)), clank, 0.6 + 0.4 * rng.random()))
    track = _loop_events(n, clanks)
    whine = dsp.mul(dsp.sine(420.0, n), [0.6 + 0.4 * math.sin(dsp.TAU * 3.0 * i / n) for i in range(n)])
    out = dsp.add(engine, dsp.scale(hum, 0.35), dsp.scale(exhaust, 0.3), dsp.scale(track, 0.3), dsp.scale(whine, 0.03))
    return _finish_loop(dsp.softclip(out, 1.5))


def loop_airplane(rng):
    n = ns(4.0)
    out = [0.0] * n
    # two engines a little apart in speed: they beat 1.5 times a second, the familiar throb
    for f in (92.0, 93.5):
        buzz = dsp.add(dsp.pulse(f, n, 0.2, rng.random()), dsp.scale(dsp.saw(2.0 * f, n, rng.random()), 0.3))
        dsp.mix(out, buzz, 0, 0.5)
    out = dsp.circular(lambda s: dsp.svf(s, 1600.0, 0.9, "lp"), out, ns(0.2))
    wind = dsp.circular(lambda s: dsp.svf(s, 800.0, 0.6, "bp"), dsp.white(n, rng), ns(0.2))
    roar = dsp.circular(lambda s: dsp.svf(s, 500.0, 0.7, "lp"), dsp.white(n, rng), ns(0.2))
    blade = [0.7 + 0.3 * math.sin(dsp.TAU * 92.0 * i / SR) for i in range(n)]
    out = dsp.add(dsp.norm(out), dsp.scale(dsp.norm(wind), 0.25), dsp.scale(dsp.mul(dsp.norm(roar), blade), 0.3))
    return _finish_loop(out)
