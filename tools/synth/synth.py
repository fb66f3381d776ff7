#!/usr/bin/env python3
"""Renders every sound and tune the game plays into assets/Sounds.

    python3 tools/synth/synth.py                 # everything, in parallel
    python3 tools/synth/synth.py --only Coin Win  # just these (the README is left as it is)

Effects are 16-bit mono WAV at 22050 Hz. Music is encoded to Ogg Vorbis when oggenc is on
the PATH (rendered at 44100 Hz, quality 3); without it, music is written as 22050 Hz WAV.
Every recipe draws from its own fixed seed, so a run always writes the same samples.
"""
import argparse
import math
import os
import random
import shutil
import subprocess
import sys
import tempfile
from multiprocessing import Pool
from pathlib import Path

# keep the source tree free of bytecode caches
sys.dont_write_bytecode = True
sys.path.insert(0, str(Path(__file__).resolve().parent))

import dsp  # noqa: E402
import music  # noqa: E402
import sfx  # noqa: E402

EFFECT_PEAK_DB = -3.0
# engine loops drone under everything else for as long as a unit lives, so they sit lower
LOOP_PEAK_DB = -6.0
MUSIC_SR_OGG = 44100
OGG_QUALITY = 3

# name, kind, recipe, seed, what the game plays it for
CATALOG = [
    ("Click", "effect", sfx.click, 101, "Every button in menus, popups and the shop"),
    ("TouchPlayerPos", "effect", sfx.touch_spot, 102, "Tap on a build spot or a tower"),
    ("MoveBoard", "effect", sfx.board_slide, 103, "The wave board slides in for a new wave"),
    ("MoveBoardSingle", "effect", sfx.page_slide, 104, "Page change in level selection"),
    ("SoldierShot", "effect", sfx.soldier_shot, 201, "Rifle tower shot"),
    ("GunMachine", "effect", sfx.machine_gun, 202, "Machine-gun tower burst"),
    ("ShotLaser", "effect", sfx.laser_shot, 203, "A laser beam switches on"),
    ("ShotCanon", "effect", sfx.canon_shot, 204, "Cannon tower shot"),
    ("ShotAirplane", "effect", sfx.flak_shot, 205, "Anti-air tower shot"),
    ("ShotRocket", "effect", sfx.rocket_launch, 206, "Rocket launch"),
    ("Explosion", "effect", sfx.explosion, 207, "Rocket impact"),
    ("SoldierDie_1", "effect", sfx.soldier_die_1, 301, "Enemy soldier goes down (one of three, picked at random)"),
    ("SoldierDie_2", "effect", sfx.soldier_die_2, 302, "Enemy soldier goes down (one of three)"),
    ("SoldierDie_3", "effect", sfx.soldier_die_3, 303, "Enemy soldier goes down (one of three)"),
    ("VehicleExplosion_1", "effect", sfx.vehicle_explosion_1, 311, "Enemy vehicle destroyed (one of three, picked at random)"),
    ("VehicleExplosion_2", "effect", sfx.vehicle_explosion_2, 312, "Enemy vehicle destroyed (one of three)"),
    ("VehicleExplosion_3", "effect", sfx.vehicle_explosion_3, 313, "Enemy vehicle destroyed (one of three)"),
    ("LostBlood", "effect", sfx.hearts_lost, 401, "Hearts lost: an enemy reached the base"),
    ("Coin", "effect", sfx.coin, 402, "Coin pickup"),
    ("Win", "effect", sfx.win_jingle, 403, "Battle won (the music stops first)"),
    ("Lose", "effect", sfx.lose_jingle, 404, "Battle lost (the music stops first)"),
    ("Star", "effect", sfx.star, 405, "Each star on the victory screen"),
    ("UsingPlayer", "effect", sfx.tower_built, 406, "A tower is built"),
    ("PropertiesSell", "effect", sfx.tower_sell, 407, "A tower is sold"),
    ("PropertiesLevelUp", "effect", sfx.tower_level_up, 408, "A tower is upgraded"),
    ("SkillFreeze", "effect", sfx.skill_freeze, 501, "Freeze skill"),
    ("SkillExplosion", "effect", sfx.skill_coins, 502, "Coin-multiplier skill"),
    ("SkillDefense", "effect", sfx.skill_defense, 503, "Home-defence skill"),
    ("SkillLevelUp", "effect", sfx.skill_level_up, 504, "Level-up skill"),
    ("AirplaneMove", "effect", sfx.airplane_move, 601, "Airplanes join the wave (fly-by)"),
    ("TankMove", "effect", sfx.tank_move, 602, "Heavy units join the wave (tank rolling up)"),
    ("CarMove", "effect", sfx.car_move, 603, "Car approach (drive-by)"),
    ("Loop_Car", "loop", sfx.loop_car, 701, "Engine loop while any car is alive"),
    ("Loop_Tank", "loop", sfx.loop_tank, 702, "Engine loop while any tank is alive"),
    ("Loop_Airplane", "loop", sfx.loop_airplane, 703, "Engine loop while any airplane is alive"),
    ("Music_Menu", "music", music.menu_theme, 801, "Menu tune (world and level selection); loops"),
    ("Music_Battle_1", "music", music.battle_march, 802, "Battle soundtrack: tense march, D minor, 100 bpm; loops"),
    ("Music_Battle_2", "music", music.battle_drive, 803, "Battle soundtrack: driving action, E minor, 126 bpm; loops"),
    ("Music_Battle_3", "music", music.battle_heroic, 804, "Battle soundtrack: heroic, C major, 105 bpm; loops"),
]


def measure(pcm, sr, loop):
    n = len(pcm)
    full = 32767.0
    peak = max(abs(v) for v in pcm) / full
    rms = math.sqrt(sum(v * v for v in pcm) / n) / full
    m = {"seconds": n / sr, "peak_db": dsp.db(peak), "rms_db": dsp.db(rms), "dc": sum(pcm) / n / full,
         "first": pcm[0], "last": pcm[-1], "clipped": sum(1 for v in pcm if abs(v) >= 32767)}
    if loop:
        steps = sorted(abs(pcm[i] - pcm[i - 1]) for i in range(1, n))
        m["seam"] = abs(pcm[0] - pcm[-1])
        m["step99"] = steps[int(0.99 * (len(steps) - 1))]
    return m


def render(job):
    name, kind, recipe, seed, out_dir, music_ogg, tmp = job
    rng = random.Random(seed)
    if kind == "music":
        sr = MUSIC_SR_OGG if music_ogg else dsp.SR
        x = recipe(sr, seed)
    else:
        sr = dsp.SR
        x = recipe(rng)
        x = dsp.norm(x, dsp.undb(LOOP_PEAK_DB if kind == "loop" else EFFECT_PEAK_DB))
    if kind == "music" and music_ogg:
        wav = os.path.join(tmp, name + ".wav")
        pcm = dsp.write_wav(wav, x, sr)
        path = os.path.join(out_dir, name + ".ogg")
        # a fixed stream serial keeps the encoded bytes the same from run to run
        subprocess.run(["oggenc", "--quiet", "-q", str(OGG_QUALITY), "--serial", str(seed), "-o", path, wav], check=True)
        os.remove(wav)
    else:
        path = os.path.join(out_dir, name + ".wav")
        pcm = dsp.write_wav(path, x, sr)
    return name, kind, os.path.basename(path), measure(pcm, sr, kind != "effect")


def write_readme(out_dir, results):
    uses = {name: use for name, _, _, _, use in CATALOG}
    ogg = any(fname.endswith(".ogg") for _, _, fname, _ in results)
    music = (f"Ogg Vorbis (quality {OGG_QUALITY}, mono, {MUSIC_SR_OGG} Hz)" if ogg else "16-bit mono WAV at 22050 Hz")
    lines = [
        "# Sounds",
        "",
        "Every file here is generated by `tools/synth/synth.py`; change the recipe and run it again",
        "rather than editing a file.",
        "",
        "- Effects: 16-bit mono WAV at 22050 Hz, normalised to a -3 dBFS peak.",
        "- Engine loops (`Loop_*`): same format, -6 dBFS peak, as they drone under everything else.",
        f"- Music (`Music_*`): {music}, about -20 dBFS RMS so it sits below the effects.",
        "- Loops and music join seamlessly from end to start; play them looped.",
        "",
        "| File | Length (s) | Use |",
        "|---|---:|---|",
    ]
    for name, kind, fname, m in results:
        lines.append(f"| {fname} | {m['seconds']:.2f} | {uses[name]} |")
    Path(out_dir, "README.md").write_text("\n".join(lines) + "\n")


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--out", default=str(Path(__file__).resolve().parents[2] / "assets" / "Sounds"))
    ap.add_argument("--only", nargs="*", help="render just these names")
    ap.add_argument("--jobs", type=int, default=os.cpu_count() or 1)
    ap.add_argument("--wav-music", action="store_true", help="write music as WAV even if oggenc exists")
    args = ap.parse_args()

    music_ogg = shutil.which("oggenc") is not None and not args.wav_music
    known = {c[0] for c in CATALOG}
    wanted = set(args.only) if args.only else known
    unknown = wanted - known
    if unknown:
        sys.exit("unknown sound name(s): " + ", ".join(sorted(unknown)))
    os.makedirs(args.out, exist_ok=True)
    with tempfile.TemporaryDirectory() as tmp:
        jobs = [(name, kind, recipe, seed, args.out, music_ogg, tmp)
                for name, kind, recipe, seed, _ in CATALOG if name in wanted]
        # longest first so the pool finishes together
        jobs.sort(key=lambda j: j[1] != "music")
        with Pool(max(1, min(args.jobs, len(jobs)))) as pool:
            done = {r[0]: r for r in pool.imap_unordered(render, jobs)}
    results = [done[c[0]] for c in CATALOG if c[0] in done]
    # a stale file of the other music format would shadow the new one
    for name, kind, fname, _ in results:
        if kind == "music":
            other = Path(args.out, name + (".wav" if fname.endswith(".ogg") else ".ogg"))
            if other.exists():
                other.unlink()

    print(f"{'file':24} {'secs':>6} {'peak dB':>8} {'rms dB':>7} {'dc':>9} {'first':>6} {'last':>6} {'seam':>6} {'step99':>6}")
    bad = []
    for name, kind, fname, m in results:
        seam = f"{m['seam']:6d} {m['step99']:6d}" if "seam" in m else ""
        print(f"{fname:24} {m['seconds']:6.2f} {m['peak_db']:8.2f} {m['rms_db']:7.2f} {m['dc']:9.6f} "
              f"{m['first']:6d} {m['last']:6d} {seam}")
        if m["clipped"]:
            bad.append(f"{fname}: {m['clipped']} clipped samples")
        if abs(m["dc"]) > 0.002:
            bad.append(f"{fname}: DC offset {m['dc']:.4f}")
        if kind == "effect" and (abs(m["first"]) > 64 or abs(m["last"]) > 64):
            bad.append(f"{fname}: does not start and end at silence")
        if "seam" in m and m["seam"] > max(64, m["step99"]):
            bad.append(f"{fname}: loop seam jumps by {m['seam']}")
    if not args.only:
        write_readme(args.out, results)
    for line in bad:
        print("problem:", line, file=sys.stderr)
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
