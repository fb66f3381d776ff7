"""A small loop sequencer and the game's four tunes.

A tune is written on a circle: it is exactly `bars` long, notes and drum tails that ring past
the end come back in at the start, and the reverb and echo run as if the tune had already
been playing, so the last sample leads straight into the first.
"""
import math
import random

import dsp
import instruments as ins

NOTE = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}


def midi(name):
    """'C4' -> 60, 'F#3' -> 54, 'Bb2' -> 46."""
    pitch = NOTE[name[0]]
    rest = name[1:]
    while rest and rest[0] in "#b":
        pitch += 1 if rest[0] == "#" else -1
        rest = rest[1:]
    return pitch + 12 * (int(rest) + 1)


def phrase(text):
    """'D4:1.5 A4:.5 r:1' -> [(beat offset, beats, midi or None)]."""
    out, at = [], 0.0
    for tok in text.split():
        name, beats = tok.split(":")
        beats = float(beats)
        out.append((at, beats, None if name == "r" else midi(name)))
        at += beats
    return out


CHORDS = {"": (0, 4, 7), "m": (0, 3, 7), "7": (0, 4, 7, 10), "m7": (0, 3, 7, 10), "sus4": (0, 5, 7)}


def chord(name):
    """'Dm' -> (root pitch class, intervals)."""
    root = NOTE[name[0]]
    rest = name[1:]
    if rest[:1] in ("#", "b"):
        root += 1 if rest[0] == "#" else -1
        rest = rest[1:]
    return root % 12, CHORDS[rest]


def voicing(name, low):
    """Root position: the root is the first note at or above midi note `low`."""
    root, ivs = chord(name)
    base = low + (root - low) % 12
    return [base + i for i in ivs]


def close(name, low):
    """Every chord tone inside the octave above `low`: chords move by small steps, as players voice them."""
    root, ivs = chord(name)
    return sorted(low + (root + i - low) % 12 for i in ivs)


class Tune:
    def __init__(self, bpm, bars, sr, seed, beats_per_bar=4):
        self.sr = sr
        self.beat = sr * 60.0 / bpm
        self.bar_beats = beats_per_bar
        total = bars * beats_per_bar * self.beat
        self.length = int(round(total))
        assert abs(total - self.length) < 1e-6, "a loop must be a whole number of samples"
        self.bars = bars
        self.rng = random.Random(seed)
        self.buses = {}
        self.cache = {}

    # -------------------------------------------------- placing sound
    def bus(self, name):
        if name not in self.buses:
            self.buses[name] = [0.0] * self.length
        return self.buses[name]

    def at(self, bar, beat=0.0):
        return (bar * self.bar_beats + beat) * self.beat

    def _render(self, key, make):
        if key not in self.cache:
            self.cache[key] = make()
        return self.cache[key]

    def note(self, bus, voice, bar, beat, beats, pitch, vel, humanise=0.004, **kw):
        vel = round(vel, 2)
        hold = int(beats * self.beat)
        key = (voice.__name__, pitch, hold, vel, tuple(sorted(kw.items())))
        sig = self._render(key, lambda: voice(dsp.midi_hz(pitch), hold, vel, random.Random(pitch * 7919 + hold), self.sr, **kw))
        start = self.at(bar, beat) + self.rng.uniform(-humanise, humanise) * self.sr
        dsp.mix_wrap(self.bus(bus), sig, int(round(start)))

    def line(self, bus, voice, bar, text, vel=0.8, legato=0.95, accent=None, transpose=0, **kw):
        for off, beats, pitch in phrase(text):
            if pitch is None:
                continue
            v = vel * (accent(off) if accent else 1.0)
            self.note(bus, voice, bar, off, beats * legato, pitch + transpose, v, **kw)

    def hit(self, bus, drum, bar, beat, vel, variants=3, gain=1.0, pitch=None, **kw):
        """Drum hit: a few pre-rendered variants picked at random keep repeats from sounding stamped.
        Tuned drums (toms, timpani) take their pitch in Hz."""
        vel = round(vel, 2)
        which = self.rng.randrange(variants)
        key = (drum.__name__, pitch, vel, which, tuple(sorted(kw.items())))
        seed = random.Random(which * 101 + int(vel * 100))
        if pitch is None:
            make = lambda: drum(vel=vel, rng=seed, sr=self.sr, **kw)
        else:
            make = lambda: drum(pitch, vel=vel, rng=seed, sr=self.sr, **kw)
        sig = self._render(key, make)
        start = self.at(bar, beat) + self.rng.uniform(-0.002, 0.002) * self.sr
        dsp.mix_wrap(self.bus(bus), sig, int(round(start)), gain)

    def place(self, bus, sig, bar, beat, gain=1.0):
        dsp.mix_wrap(self.bus(bus), sig, int(round(self.at(bar, beat))), gain)

    # -------------------------------------------------- mixing
    def duck(self, bus, beats, depth=0.45, release=0.15):
        """Sidechain-style pumping: the bus dips under each kick and swells back."""
        n = self.length
        env = [1.0] * n
        r = release * self.sr
        span = int(r * 4)
        for b in beats:
            s = int(round(b * self.beat))
            for j in range(span):
                k = (s + j) % n
                env[k] = min(env[k], 1.0 - depth * math.exp(-j / r))
        self.buses[bus] = dsp.mul(self.buses[bus], env)

    def mixdown(self, levels, reverb_sends, echo=None, room=0.82, rms_db=-20.0, ceiling_db=-4.0):
        n = self.length
        sr = self.sr
        out = [0.0] * n
        send = [0.0] * n
        for name, sig in self.buses.items():
            g = dsp.undb(levels.get(name, 0.0))
            dsp.mix(out, sig, 0, g)
            if name in reverb_sends:
                dsp.mix(send, sig, 0, g * reverb_sends[name])
        if echo:
            name, seconds, fb, wet = echo
            src = dsp.scale(self.buses[name], dsp.undb(levels.get(name, 0.0)))
            pre = int(3.0 * sr)
            echoed = dsp.circular(lambda s: dsp.delay_echo(s, seconds, fb, wet, 3000.0, sr), src, pre)
            dsp.mix(out, [a - b for a, b in zip(echoed, src)])
            dsp.mix(send, [a - b for a, b in zip(echoed, src)], 0, 0.5)
        wet = dsp.circular(lambda s: dsp.reverb(s, room, 0.35, sr), send, int(4.0 * sr))
        wet = dsp.circular(lambda s: dsp.svf(s, 200.0, 0.7, "hp", sr), wet, int(0.2 * sr))
        dsp.mix(out, wet)
        out = dsp.circular(lambda s: dsp.dc_block(s, 18.0, sr), out, int(1.0 * sr))
        out = dsp.scale(out, dsp.undb(rms_db) / dsp.rms(out))
        out = dsp.limit(out, dsp.undb(ceiling_db), 0.6)
        return dsp.rotate_to_zero(out, int(0.025 * sr))


# ---------------------------------------------------------------- shared patterns

def accent_march(off):
    return 1.0 if off % 2 == 0 else (0.8 if off % 1 == 0 else 0.65)


def ostinato(t, bus, voice, chords, low, start_bar, steps, vel, **kw):
    """Repeat a pattern of chord degrees (0 root, 1 third, 2 fifth, 3 octave) per bar."""
    for b, name in enumerate(chords):
        tones = voicing(name, low)
        tones = tones[:3] + [tones[0] + 12]
        for k, (beat, beats, degree, accent) in enumerate(steps):
            t.note(bus, voice, start_bar + b, beat, beats, tones[degree], vel * accent, **kw)


def pads(t, bus, voice, chords, low, start_bar, vel, beats=4.0, **kw):
    for b, name in enumerate(chords):
        for p in close(name, low):
            t.note(bus, voice, start_bar + b, 0.0, beats * 0.98, p, vel, humanise=0.0, **kw)


def bass_roots(t, bus, voice, chords, low, start_bar, pattern, vel, **kw):
    """pattern: (beat, beats, 0 root / 1 octave / 2 fifth, accent)."""
    for b, name in enumerate(chords):
        root = voicing(name, low)[0]
        for beat, beats, up, accent in pattern:
            t.note(bus, voice, start_bar + b, beat, beats, root + (0, 12, 7)[up], vel * accent, **kw)


# ---------------------------------------------------------------- the tunes

def battle_march(sr, seed=11):
    """Tense march in D minor, 100 bpm, 24 bars: snare corps, low string ostinato, horns."""
    t = Tune(100, 24, sr, seed)
    prog = (["Dm", "Dm", "Bb", "Bb", "Gm", "Gm", "A", "A"],
            ["Dm", "Bb", "Gm", "A", "Dm", "Bb", "Gm", "A"],
            ["Bb", "C", "Dm", "Dm", "Bb", "C", "A", "A"])
    chords = prog[0] + prog[1] + prog[2]
    eighths = [(k * 0.5, 0.3, 0 if k not in (6,) else 2, (1.0, 0.6, 0.75, 0.6, 0.9, 0.6, 0.8, 0.65)[k]) for k in range(8)]
    for sec in range(3):
        ostinato(t, "ostinato", ins.pluck, prog[sec], 38, sec * 8, eighths, 0.75 + 0.1 * sec, cutoff=700.0, decay=0.18)
        ostinato(t, "ostinato", ins.pluck, prog[sec], 50, sec * 8, eighths, 0.3 + 0.1 * sec, cutoff=900.0, decay=0.12)
    pads(t, "strings", ins.strings, prog[0], 57, 0, 0.45, bright=1500.0)
    pads(t, "strings", ins.strings, prog[1], 57, 8, 0.55)
    pads(t, "strings", ins.strings, prog[2], 60, 16, 0.65)
    # horn call over the first section's second half
    t.line("horns", ins.brass, 4, "G3:2 Bb3:2", 0.6)
    t.line("horns", ins.brass, 5, "D4:3 Bb3:1", 0.6)
    t.line("horns", ins.brass, 6, "C#4:2 E4:2", 0.65)
    t.line("horns", ins.brass, 7, "A3:4", 0.7)
    melody_b = ["D4:1.5 A4:.5 A4:1 A4:1", "Bb4:1.5 A4:.5 G4:1 F4:1", "G4:1.5 F4:.5 E4:1 D4:1", "E4:2 C#4:1 A3:1",
                "D4:1.5 A4:.5 D5:1 C5:1", "Bb4:1.5 C5:.5 D5:1 F5:1", "E5:1.5 D5:.5 Bb4:1 G4:1", "A4:3 r:1"]
    melody_c = ["F5:1.5 D5:.5 Bb4:1 D5:1", "E5:1.5 C5:.5 G4:1 C5:1", "D5:1 A4:1 F4:1 A4:1", "D5:3 r:1",
                "F5:1.5 G5:.5 F5:1 D5:1", "E5:1.5 F5:.5 E5:1 C5:1", "C#5:2 E5:2", "A4:3 r:1"]
    for k, text in enumerate(melody_b):
        t.line("lead", ins.brass, 8 + k, text, 0.8, accent=accent_march)
    for k, text in enumerate(melody_c):
        t.line("lead", ins.brass, 16 + k, text, 0.9, accent=accent_march)
        t.line("horns", ins.brass, 16 + k, text, 0.5, transpose=-12, accent=accent_march)
    # drums: a march cadence, ruffs at phrase ends, a roll into the top of the loop
    steps = {0: 1.0, 3: 0.55, 4: 0.85, 6: 0.6, 8: 0.95, 11: 0.55, 12: 0.85, 14: 0.6, 15: 0.5}
    for bar in range(24):
        sec = bar // 8
        base = 0.55 + 0.15 * sec
        end = bar % 8 == 7
        for s, v in steps.items():
            if end and s >= 8:
                continue
            t.hit("snare", ins.snare, bar, s * 0.25, base * v, tone=230.0, snap=1.3, length=0.22, tight=1.4)
        if end:
            for k in range(16):  # 32nd-note roll, swelling
                t.hit("snare", ins.snare, bar, 2.0 + k * 0.125, base * (0.35 + 0.04 * k), tone=230.0, snap=1.3, length=0.18, tight=1.6)
        elif bar % 2 == 1:
            t.hit("snare", ins.snare, bar, 3.75 - 0.06, base * 0.4, tone=230.0, snap=1.3, length=0.18, tight=1.6)
        for beat in (0.0, 2.0):
            t.hit("kick", ins.kick, bar, beat, 0.8 if beat == 0 else 0.65, tone=48.0, punch=0.4, length=0.6)
        if sec == 2 and bar % 2 == 0:
            t.hit("timp", ins.timpani, bar, 0.0, 0.8, variants=1, pitch=dsp.midi_hz(voicing(chords[bar], 38)[0]))
    for bar in (0, 8, 16):
        t.hit("cymbal", ins.crash, bar, 0.0, 0.7, variants=2)
    return t.mixdown(
        levels={"ostinato": -2.0, "strings": -9.0, "horns": -7.5, "lead": -4.0, "snare": 0.0, "kick": 1.0,
                "timp": -2.5, "cymbal": -8.0},
        reverb_sends={"strings": 0.5, "horns": 0.4, "lead": 0.35, "snare": 0.25, "timp": 0.3, "cymbal": 0.3},
        room=0.84)


def battle_drive(sr, seed=23):
    """Driving action in E minor, 126 bpm, 32 bars: four on the floor, pumping bass, arpeggios."""
    t = Tune(126, 32, sr, seed)
    verse = ["Em", "C", "D", "B", "Em", "C", "D", "B"]
    bridge = ["Am", "Em", "C", "D", "Am", "Em", "C", "B"]
    chords = verse + verse + bridge + verse
    straight = [(k * 0.5, 0.35, k % 2, 1.0 if k % 2 == 0 else 0.8) for k in range(8)]
    gallop = [(b + o, 0.22, 0 if o == 0 else 1, a) for b in range(4) for o, a in ((0.0, 1.0), (0.5, 0.75), (0.75, 0.8))]
    for sec, names in enumerate((verse, verse, bridge, verse)):
        if sec == 2:
            bass_roots(t, "bass", ins.bass, names[:4], 33, 16, [(0.0, 3.8, 0, 0.9)], 0.8, cutoff=300.0)
            bass_roots(t, "bass", ins.bass, names[4:], 33, 20, [(k * 0.5, 0.35, 0, 0.8 + 0.2 * (k % 2 == 0)) for k in range(8)], 0.85)
        else:
            bass_roots(t, "bass", ins.bass, names, 33, sec * 8, gallop if sec == 3 else straight, 0.9, cutoff=420.0)
    # 16th-note arpeggio over the chord, brighter as the tune goes on
    arp_shape = (0, 1, 2, 3, 2, 1, 0, 1, 2, 3, 2, 1, 0, 1, 2, 1)
    for bar, name in enumerate(chords):
        tones = voicing(name, 64)
        tones = tones[:3] + [tones[0] + 12]
        cut = 900.0 + 500.0 * (bar // 8) if bar // 8 != 2 else 700.0 + 150.0 * (bar - 16)
        for k, d in enumerate(arp_shape):
            t.note("arp", ins.pluck, bar, k * 0.25, 0.2, tones[d], 0.7 if k % 4 == 0 else 0.5, cutoff=round(cut, -1), decay=0.12)
    for sec, names in enumerate((verse, verse, bridge, verse)):
        pads(t, "pad", ins.strings, names, 55, sec * 8, 0.5 if sec != 2 else 0.7, attack=0.15, bright=1800.0)
    lead_b = ["B4:.5 E5:.5 G5:.5 B5:1.5 A5:.5 G5:.5", "A5:.5 G5:.5 E5:1 C5:1 E5:1", "F#5:.5 A5:.5 D6:1 C6:.5 B5:.5 A5:1",
              "B5:1.5 A5:.5 F#5:1 D#5:1", "E5:.5 G5:.5 B5:.5 E6:1.5 D6:.5 B5:.5", "C6:1 B5:.5 A5:.5 G5:1 E5:1",
              "F#5:1 A5:1 D6:.5 C6:.5 A5:1", "B5:2 A5:.5 F#5:.5 D#5:1"]
    for k, text in enumerate(lead_b):
        t.line("lead", ins.lead, 8 + k, text, 0.8, legato=0.9, transpose=-12)
        t.line("lead", ins.lead, 24 + k, text, 0.85, legato=0.9)
    for k, text in enumerate(["E4:4", "E4:4", "F#4:4", "F#4:4", "G4:4", "G4:4", "A4:4", "B4:4"]):
        t.line("counter", ins.brass, 24 + k, text, 0.6)
    # drums
    for bar in range(32):
        sec = bar // 8
        quiet = sec == 2 and bar < 20
        for beat in range(4):
            if not quiet or beat == 0:
                t.hit("kick", ins.kick, bar, beat, 0.95, tone=50.0)
        if not quiet:
            for beat in (1, 3):
                t.hit("snare", ins.snare, bar, beat, 0.9)
            for k in range(8 if sec == 0 else 16):
                step = k * (0.5 if sec == 0 else 0.25)
                off = (step % 1) == 0.5
                t.hit("hats", ins.hat, bar, step, 0.75 if off else 0.45, open_=off and sec == 3 and step % 2 == 1.5)
        if bar == 22:
            for k in range(8):
                t.hit("snare", ins.snare, bar, k * 0.5, 0.3 + 0.05 * k)
        if bar == 23:
            for k in range(16):
                t.hit("snare", ins.snare, bar, k * 0.25, 0.45 + 0.03 * k)
        if bar % 8 == 7 and bar != 23:
            for k, p in enumerate((196.0, 165.0, 131.0, 110.0)):
                t.hit("toms", ins.tom, bar, 3.0 + k * 0.25, 0.8, variants=1, pitch=p)
    for bar in (0, 8, 24):
        t.hit("cymbal", ins.crash, bar, 0.0, 0.8, variants=2)
    t.place("fx", ins.riser(t.beat * 4 / sr, random.Random(5), sr), 23, 0.0, 0.5)
    kicks = [b * 4 + k for b in range(32) for k in range(4) if not (16 <= b < 20 and k)]
    for bus in ("bass", "pad", "arp"):
        t.duck(bus, kicks, depth=0.5 if bus != "bass" else 0.35)
    return t.mixdown(
        levels={"bass": 1.5, "arp": -5.0, "pad": -10.0, "lead": -6.0, "counter": -8.5, "kick": 3.5, "snare": 1.5,
                "hats": -3.5, "toms": -7.0, "cymbal": -7.5, "fx": -5.0},
        reverb_sends={"arp": 0.3, "pad": 0.4, "lead": 0.3, "counter": 0.3, "snare": 0.2, "toms": 0.2, "cymbal": 0.2, "fx": 0.3},
        echo=("lead", 60.0 / 126 * 0.75, 0.3, 0.25), room=0.8)


def battle_heroic(sr, seed=37):
    """Heroic theme in C major, 105 bpm, 24 bars: brass melody, driving strings, epic toms."""
    t = Tune(105, 24, sr, seed)
    a = ["C", "G", "Am", "F", "C", "G", "F", "G"]
    c = ["Am", "F", "C", "G", "Ab", "Bb", "C", "C"]
    chords = a + a + c
    for sec, names in enumerate((a, a, c)):
        steps = [(k * 0.5, 0.3, (0, 2, 3, 2, 0, 2, 3, 1)[k], 1.0 if k % 2 == 0 else 0.7) for k in range(8)]
        if sec == 2:
            steps = [(k * 0.25, 0.18, (0, 2, 3, 2)[k % 4], 1.0 if k % 4 == 0 else 0.65) for k in range(16)]
        ostinato(t, "strings_lo", ins.pluck, names, 48, sec * 8, steps, 0.6 + 0.1 * sec, cutoff=1100.0, decay=0.15)
        pads(t, "brass_pad", ins.brass, names, 55, sec * 8, 0.45 + 0.1 * sec, release=0.3)
        pads(t, "strings", ins.strings, names, 67, sec * 8, 0.35 + 0.1 * sec)
        bass_roots(t, "bass", ins.soft_bass, names, 36, sec * 8, [(0.0, 1.5, 0, 1.0), (1.5, 0.5, 0, 0.7), (2.0, 2.0, 1, 0.8)], 0.9)
    melody = [["G4:1.5 C5:.5 E5:2", "D5:1.5 B4:.5 G4:2", "A4:1 C5:1 E5:1.5 D5:.5", "C5:3 r:1",
               "G4:1.5 C5:.5 E5:1 G5:1", "F5:1.5 E5:.5 D5:2", "C5:1 F5:1 A5:1.5 G5:.5", "G5:2 F5:1 D5:1"],
              ["E5:1.5 G5:.5 C6:2", "B5:1.5 A5:.5 G5:1 D5:1", "E5:1.5 A5:.5 C6:1 B5:1", "A5:3 G5:1",
               "G5:1.5 E5:.5 C5:1 E5:1", "D5:1.5 G5:.5 B5:1 D6:1", "C6:1.5 A5:.5 F5:1 A5:1", "G5:3 r:1"],
              ["A5:1.5 E5:.5 C5:1 E5:1", "F5:1.5 A5:.5 C6:2", "G5:1.5 E5:.5 C5:1 G5:1", "B5:2 D6:2",
               "C6:1.5 Bb5:.5 Ab5:1 Eb5:1", "D6:1.5 C6:.5 Bb5:1 F5:1", "G5:1 C6:1 E6:2", "C6:3 r:1"]]
    for sec, lines in enumerate(melody):
        for k, text in enumerate(lines):
            bar = sec * 8 + k
            # horns carry the tune; from the second section the violins double it an octave up
            t.line("lead", ins.brass, bar, text, 0.7 if sec == 0 else 0.9, transpose=-12)
            if sec > 0:
                t.line("lead_hi", ins.strings, bar, text, 0.55, attack=0.05, release=0.3)
    # epic toms and a half-time backbeat
    toms = {0: 1.0, 0.75: 0.6, 1.5: 0.8, 2.0: 0.9, 2.75: 0.6, 3.5: 0.8}
    for bar in range(24):
        sec = bar // 8
        for beat, v in toms.items():
            t.hit("toms", ins.tom, bar, beat, v * (0.7 + 0.1 * sec), variants=2, pitch=98.0, length=0.6)
        t.hit("kick", ins.kick, bar, 0.0, 0.9, tone=46.0, length=0.6)
        if sec > 0:
            t.hit("snare", ins.snare, bar, 2.0, 0.9, tone=175.0, length=0.4)
            for k in range(4):
                t.hit("hats", ins.hat, bar, k + 0.5, 0.5)
        if bar % 2 == 0 or sec == 2:
            t.hit("timp", ins.timpani, bar, 0.0, 0.9, variants=1, pitch=dsp.midi_hz(voicing(chords[bar], 36)[0]))
        if bar % 4 == 3:
            for k, p in enumerate((147.0, 123.0, 98.0, 82.0)):
                t.hit("toms", ins.tom, bar, 3.0 + k * 0.25, 0.85, variants=1, pitch=p, length=0.5)
    for bar in (0, 8, 16, 20):
        t.hit("cymbal", ins.crash, bar, 0.0, 0.85, variants=2)
    return t.mixdown(
        levels={"strings_lo": -3.5, "brass_pad": -11.5, "strings": -10.0, "bass": -7.0, "lead": -3.0, "lead_hi": -5.0,
                "toms": -2.5, "kick": 1.0, "snare": 0.0, "hats": 1.5, "timp": 0.5, "cymbal": -8.0},
        reverb_sends={"strings_lo": 0.2, "brass_pad": 0.4, "strings": 0.5, "lead": 0.35, "lead_hi": 0.5, "toms": 0.3,
                      "snare": 0.3, "timp": 0.4, "cymbal": 0.3},
        room=0.86)


def menu_theme(sr, seed=5):
    """Calm menu tune in G major, 90 bpm, 16 bars: mallets, soft pads, brushed groove."""
    t = Tune(90, 16, sr, seed)
    chords = ["G", "Em", "C", "D", "G", "Em", "C", "D", "C", "D", "Bm", "Em", "C", "D", "G", "D7"]
    melody = ["B4:1 D5:1 G5:1.5 E5:.5", "D5:1 B4:1 E5:2", "E5:1 G5:1 E5:1 D5:1", "A4:3 r:1",
              "B4:1 D5:1 G5:1 A5:1", "B5:1.5 A5:.5 G5:1 E5:1", "G5:1 E5:1 D5:1 E5:1", "D5:3 r:1",
              "E5:1.5 G5:.5 E5:1 D5:1", "D5:1.5 E5:.5 F#5:1 A5:1", "B5:1.5 A5:.5 F#5:1 D5:1", "E5:2 G5:1 B5:1",
              "A5:1 G5:1 E5:1 G5:1", "F#5:1 A5:1 D6:1 A5:1", "G5:3 r:1", "r:1 D5:1 C5:1 A4:1"]
    for bar, text in enumerate(melody):
        t.line("melody", ins.mallet, bar, text, 0.75, legato=1.0)
        if bar >= 8:
            t.line("glock", ins.bell, bar, text, 0.4, legato=1.0, transpose=12, decay=0.6)
    pads(t, "pad", ins.strings, chords, 55, 0, 0.5, attack=0.5, release=1.0, bright=1200.0)
    bass_roots(t, "bass", ins.soft_bass, chords, 36, 0, [(0.0, 1.4, 0, 1.0), (1.5, 0.45, 0, 0.6), (2.0, 1.4, 2, 0.8), (3.5, 0.45, 0, 0.6)], 0.8)
    # broken-chord harp in the second half
    for bar in range(8, 16):
        tones = voicing(chords[bar], 55)
        tones = tones[:3] + [tones[0] + 12]
        for k, d in enumerate((0, 1, 2, 3, 2, 1, 0, 2)):
            t.note("harp", ins.mallet, bar, k * 0.5, 0.45, tones[d], 0.45, decay=0.3)
    for bar in range(16):
        t.hit("kick", ins.kick, bar, 0.0, 0.6, tone=55.0, punch=0.3, length=0.35)
        t.hit("kick", ins.kick, bar, 2.5, 0.45, tone=55.0, punch=0.3, length=0.35)
        if bar >= 4:
            for beat in (1.0, 3.0):
                t.hit("rim", ins.rim, bar, beat, 0.7)
        for k in range(8):
            t.hit("shaker", ins.shaker, bar, k * 0.5, 0.6 if k % 2 else 0.35)
    t.hit("cymbal", ins.crash, 8, 0.0, 0.4, variants=1)
    return t.mixdown(
        levels={"melody": -3.0, "glock": -12.0, "pad": -10.5, "bass": -6.0, "harp": -9.5, "kick": 0.0, "rim": -6.0,
                "shaker": -9.0, "cymbal": -5.0},
        reverb_sends={"melody": 0.35, "glock": 0.5, "pad": 0.5, "harp": 0.4, "rim": 0.3, "cymbal": 0.3},
        echo=("melody", 60.0 / 90 * 0.75, 0.25, 0.2), room=0.85, rms_db=-21.0)
