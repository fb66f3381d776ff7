#!/usr/bin/env python3
"""Writes the level files and road pictures of Siegeline from the level tables (world1.py, ...).

For each level: assets/Data/Levels/World_<w>/Level_<l>.xml (read by src/levels/LevelTemplateFile)
and assets/Path/World_<w>/Level_<l>.svg, the road drawn from the same waypoints the enemies walk,
so picture and walk can never drift apart. --background also redraws the battlefield grass
assets/BG/<n>.svg. Plain Python 3, standard library only; the same run writes the same bytes.

    python3 tools/levelgen/levelgen.py                 # every level of every world table
    python3 tools/levelgen/levelgen.py --only 1:1      # just World 1, Level 1
    python3 tools/levelgen/levelgen.py --background 1  # also the grass of background 1
    python3 tools/levelgen/levelgen.py --check         # check the tables, write nothing
"""
import argparse
import math
import os
import random
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.dont_write_bytecode = True  # keep the tools folder free of caches
sys.path.insert(0, HERE)

import world1  # noqa: E402

WORLDS = {1: world1.LEVELS}

# The battle layout, in map units (100 px each on the 1920 x 1080 screen).
MAP_HALF_W, MAP_HALF_H = 9.6, 5.4
LEFT_STRIP_X = -6.7    # taps at or left of this are the HUD
BOTTOM_STRIP_Y = -3.0  # build spots below this vanish
TOP_BAND_Y = 4.3       # the top bar covers everything above
ROAD_WIDTH = 0.9
SPOT_SIZE = 1.2
HOME_SIZE = 1.7
CLEARANCE = 0.15
PX = 100

GROUND_ROADS = ["Road_1", "Road_2", "Road_3", "Road_4"]
ENEMY_KINDS = ["Soldier"] + [f"Airplane_{i}" for i in range(1, 5)] + [f"Car_{i}" for i in range(1, 5)] + \
    [f"Tank_{i}" for i in range(1, 6)]

INK = "#1d1d1d"
SAND, SAND_DARK = "#d9b36c", "#b08a4a"
GRASS, GRASS_DARK = "#6fa34a", "#4f7f35"


def seg_distance(p, a, b):
    ax, ay = a
    bx, by = b
    dx, dy = bx - ax, by - ay
    length2 = dx * dx + dy * dy
    t = 0.0 if length2 == 0 else max(0.0, min(1.0, ((p[0] - ax) * dx + (p[1] - ay) * dy) / length2))
    cx, cy = ax + t * dx, ay + t * dy
    return math.hypot(p[0] - cx, p[1] - cy)


def check_level(world, number, level):
    """Every rule the game relies on; returns a list of faults (empty when the level is sound)."""
    faults = []
    where = f"World {world} Level {number}"
    roads, paths = level["roads"], level["paths"]
    if not 1 <= roads <= 4:
        faults.append(f"{where}: roads must be 1..4")
    if level["waves"] < 1:
        faults.append(f"{where}: waves must be at least 1")
    for kind in level["enemies"]:
        if kind not in ENEMY_KINDS:
            faults.append(f"{where}: unknown enemy kind {kind}")
    if not level["enemies"]:
        faults.append(f"{where}: no enemy kind")
    for i, name in enumerate(GROUND_ROADS):
        if (i < roads) != (name in paths):
            faults.append(f"{where}: {name} does not match roads={roads}")
    if any(k.startswith("Airplane_") for k in level["enemies"]) and "Road_Air" not in paths:
        faults.append(f"{where}: airplanes need a Road_Air")
    hx, hy = level["home"]
    if hx - HOME_SIZE / 2 < LEFT_STRIP_X - 0.05:
        faults.append(f"{where}: the home reaches into the left HUD strip")
    for name, points in paths.items():
        if len(points) < 2:
            faults.append(f"{where}: {name} needs at least 2 waypoints")
            continue
        sx, sy = points[0]
        if name != "Road_Air" and not (sx > MAP_HALF_W or sy > MAP_HALF_H):
            faults.append(f"{where}: {name} must enter from off the right or top edge")
        if name != "Road_Air" and math.hypot(points[-1][0] - hx, points[-1][1] - hy) > 0.01:
            faults.append(f"{where}: {name} must end at the home")
    ground = [p for n, p in paths.items() if n != "Road_Air"]
    half = SPOT_SIZE / 2
    for i, (x, y) in enumerate(level["spots"]):
        tag = f"{where}: spot {i + 1} at ({x}, {y})"
        if y < BOTTOM_STRIP_Y:
            faults.append(f"{tag} is below the bottom HUD strip")
        if x - half <= LEFT_STRIP_X or x + half > MAP_HALF_W or y + half > TOP_BAND_Y:
            faults.append(f"{tag} is under the HUD or off the map")
        for points in ground:
            d = min(seg_distance((x, y), a, b) for a, b in zip(points, points[1:]))
            if d < ROAD_WIDTH / 2 + half + CLEARANCE:
                faults.append(f"{tag} is on the road (distance {d:.2f})")
        if math.hypot(x - hx, y - hy) < HOME_SIZE / 2 + half:
            faults.append(f"{tag} overlaps the home")
        for j, (ox, oy) in enumerate(level["spots"][:i]):
            if abs(x - ox) < SPOT_SIZE and abs(y - oy) < SPOT_SIZE:
                faults.append(f"{tag} overlaps spot {j + 1}")
    return faults


def fmt(v):
    text = f"{v:.2f}".rstrip("0").rstrip(".")
    return "0" if text == "-0" else text


def level_xml(world, number, level):
    out = ['<?xml version="1.0" encoding="UTF-8"?>',
           "<!-- Written by tools/levelgen/levelgen.py from its level table; edit the table, not this file. -->",
           f'<LevelTemplate name="Level_{number}" x="0" y="0" rotation="0">',
           f'  <Level roads="{level["roads"]}" waves="{level["waves"]}" background="{level["background"]}"/>']
    out += [f'  <Enemy kind="{kind}"/>' for kind in level["enemies"]]
    out.append(f'  <Path picture="Path/World_{world}/Level_{number}"/>')
    hx, hy = level["home"]
    out.append(f'  <Home picture="Map/Home" x="{fmt(hx)}" y="{fmt(hy)}" radius="{fmt(HOME_SIZE / 2)}"/>')
    for name in GROUND_ROADS + ["Road_Air"]:
        if name not in level["paths"]:
            continue
        out.append(f'  <Road name="{name}">')
        out += [f'    <Point x="{fmt(x)}" y="{fmt(y)}"/>' for x, y in level["paths"][name]]
        out.append("  </Road>")
    out += [f'  <Spot x="{fmt(x)}" y="{fmt(y)}"/>' for x, y in level["spots"]]
    out.append("</LevelTemplate>")
    return "\n".join(out) + "\n"


def to_px(p):
    return (MAP_HALF_W + p[0]) * PX, (MAP_HALF_H - p[1]) * PX


def smooth_path(points):
    """SVG path through the waypoints with each corner rounded by a quadratic curve. The corners cut
    at most 0.7 units in, which keeps the sharp corner an enemy walks to well inside the road."""
    px = [to_px(p) for p in points]
    d = [f"M {px[0][0]:.1f} {px[0][1]:.1f}"]
    for i in range(1, len(px) - 1):
        (ax, ay), (vx, vy), (bx, by) = px[i - 1], px[i], px[i + 1]
        la, lb = math.hypot(ax - vx, ay - vy), math.hypot(bx - vx, by - vy)
        cut = min(0.7 * PX, la / 2.2, lb / 2.2)
        p1 = (vx + (ax - vx) / la * cut, vy + (ay - vy) / la * cut)
        p2 = (vx + (bx - vx) / lb * cut, vy + (by - vy) / lb * cut)
        d.append(f"L {p1[0]:.1f} {p1[1]:.1f} Q {vx:.1f} {vy:.1f} {p2[0]:.1f} {p2[1]:.1f}")
    d.append(f"L {px[-1][0]:.1f} {px[-1][1]:.1f}")
    return " ".join(d)


def road_svg(world, number, level):
    w, h = int(2 * MAP_HALF_W * PX), int(2 * MAP_HALF_H * PX)
    width = ROAD_WIDTH * PX
    layers = []
    ground = [level["paths"][n] for n in GROUND_ROADS if n in level["paths"]]
    paths = [smooth_path(p) for p in ground]
    # Each layer over all roads at once, so crossing roads merge instead of cutting each other.
    for colour, stroke, extra in [(INK, width + 10, ""), (SAND_DARK, width, ""), (SAND, width - 22, ""),
                                  ("#c9a25e", 6, ' stroke-dasharray="26 22"')]:
        for d in paths:
            layers.append(f'  <path d="{d}" fill="none" stroke="{colour}" stroke-width="{stroke:g}" '
                          f'stroke-linecap="round" stroke-linejoin="round"{extra}/>')
    # A few pebbles along the verges, the same every run.
    rng = random.Random(world * 1000 + number)
    for points in ground:
        for a, b in zip(points, points[1:]):
            length = math.hypot(b[0] - a[0], b[1] - a[1])
            nx, ny = -(b[1] - a[1]) / length, (b[0] - a[0]) / length
            for _ in range(int(length * 1.2)):
                t = rng.uniform(0.15, 0.85)
                side = rng.choice((-1, 1)) * (ROAD_WIDTH / 2 - 0.16)
                x, y = to_px((a[0] + (b[0] - a[0]) * t + nx * side, a[1] + (b[1] - a[1]) * t + ny * side))
                r = rng.uniform(4, 7)
                layers.append(f'  <ellipse cx="{x:.1f}" cy="{y:.1f}" rx="{r:.1f}" ry="{r * 0.75:.1f}" '
                              f'fill="#9aa3ad" stroke="{INK}" stroke-width="2"/>')
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">\n'
            f"  <!-- World {world} Level {number}: the road, drawn by tools/levelgen from the level's waypoints. -->\n"
            + "\n".join(layers) + "\n</svg>\n")


def background_svg(n):
    """Grass seen from above: two greens in soft patches, tufts, small flowers and stones. Nothing
    large, since every level of the background lays its own road over it."""
    w, h = 1129, 755
    rng = random.Random(n * 7919)
    out = [f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">',
           f"  <!-- Battlefield background {n}: stretched by (1.7, 1.43) to cover the 19.2 x 10.8 map. -->",
           f'  <rect width="{w}" height="{h}" fill="{GRASS}"/>']
    for _ in range(26):
        x, y = rng.uniform(0, w), rng.uniform(0, h)
        out.append(f'  <ellipse cx="{x:.0f}" cy="{y:.0f}" rx="{rng.uniform(40, 110):.0f}" ry="{rng.uniform(25, 70):.0f}" '
                   f'fill="{GRASS_DARK}" opacity="0.35"/>')
    for _ in range(18):
        x, y = rng.uniform(0, w), rng.uniform(0, h)
        out.append(f'  <ellipse cx="{x:.0f}" cy="{y:.0f}" rx="{rng.uniform(30, 80):.0f}" ry="{rng.uniform(20, 50):.0f}" '
                   f'fill="#86b85c" opacity="0.35"/>')
    for _ in range(140):
        x, y = rng.uniform(8, w - 8), rng.uniform(8, h - 8)
        out.append(f'  <path d="M {x - 6:.0f} {y + 4:.0f} L {x - 3:.0f} {y - 5:.0f} M {x:.0f} {y + 4:.0f} L {x:.0f} {y - 7:.0f} '
                   f'M {x + 6:.0f} {y + 4:.0f} L {x + 3:.0f} {y - 5:.0f}" stroke="{GRASS_DARK}" stroke-width="2.5" '
                   f'stroke-linecap="round" fill="none"/>')
    for _ in range(34):
        x, y = rng.uniform(10, w - 10), rng.uniform(10, h - 10)
        colour = rng.choice(["#f2b90f", "#ffffff", "#e86a5c"])
        out.append(f'  <circle cx="{x:.0f}" cy="{y:.0f}" r="3.5" fill="{colour}" stroke="{INK}" stroke-width="1.2"/>')
    for _ in range(14):
        x, y = rng.uniform(10, w - 10), rng.uniform(10, h - 10)
        out.append(f'  <ellipse cx="{x:.0f}" cy="{y:.0f}" rx="{rng.uniform(5, 9):.1f}" ry="{rng.uniform(4, 6):.1f}" '
                   f'fill="#9aa3ad" stroke="{INK}" stroke-width="2"/>')
    out.append("</svg>")
    return "\n".join(out) + "\n"


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write(text)
    print("wrote", os.path.relpath(path))


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--assets", default=os.path.join(HERE, "..", "..", "assets"))
    parser.add_argument("--only", nargs="*", default=[], help="world:level pairs, e.g. 1:1 1:2")
    parser.add_argument("--background", nargs="*", type=int, default=[], help="background numbers to draw")
    parser.add_argument("--check", action="store_true", help="only check the tables")
    args = parser.parse_args()

    wanted = {tuple(int(v) for v in item.split(":")) for item in args.only}
    chosen = [(w, l, level) for w, levels in sorted(WORLDS.items()) for l, level in sorted(levels.items())
              if not wanted or (w, l) in wanted]
    faults = [f for w, l, level in chosen for f in check_level(w, l, level)]
    if faults:
        print("\n".join(faults), file=sys.stderr)
        return 1
    if args.check:
        print(f"{len(chosen)} level(s) fine")
        return 0
    assets = os.path.abspath(args.assets)
    for w, l, level in chosen:
        write(os.path.join(assets, "Data", "Levels", f"World_{w}", f"Level_{l}.xml"), level_xml(w, l, level))
        write(os.path.join(assets, "Path", f"World_{w}", f"Level_{l}.svg"), road_svg(w, l, level))
    for n in args.background:
        write(os.path.join(assets, "BG", f"{n}.svg"), background_svg(n))
    return 0


if __name__ == "__main__":
    sys.exit(main())
