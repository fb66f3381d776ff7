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

import looks  # noqa: E402
import world1  # noqa: E402
import worldgen  # noqa: E402

# World 1 is laid out by hand; worlds 2 to 6 are generated from their tables in worldgen.py when
# they are first asked for (see generated_worlds).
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
SPOT_GAP = 1.4         # centre to centre, so towers on neighbouring spots never overlap
BOTTOM_ENTRY_X = 3.0   # roads may come up from under the bottom strip right of this
PX = 100

GROUND_ROADS = ["Road_1", "Road_2", "Road_3", "Road_4"]
ENEMY_KINDS = ["Soldier"] + [f"Airplane_{i}" for i in range(1, 5)] + [f"Car_{i}" for i in range(1, 5)] + \
    [f"Tank_{i}" for i in range(1, 6)]

INK = "#1d1d1d"
GRASS, GRASS_DARK = "#6fa34a", "#4f7f35"


def seg_distance(p, a, b):
    ax, ay = a
    bx, by = b
    dx, dy = bx - ax, by - ay
    length2 = dx * dx + dy * dy
    t = 0.0 if length2 == 0 else max(0.0, min(1.0, ((p[0] - ax) * dx + (p[1] - ay) * dy) / length2))
    cx, cy = ax + t * dx, ay + t * dy
    return math.hypot(p[0] - cx, p[1] - cy)


def enters_from_edge(p):
    """Off the right edge, off the top, or up from under the bottom strip on the right half."""
    x, y = p
    return x > MAP_HALF_W or y > MAP_HALF_H or (y < -MAP_HALF_H and x > BOTTOM_ENTRY_X)


def off_map(p):
    return abs(p[0]) > MAP_HALF_W or abs(p[1]) > MAP_HALF_H


def check_air_road(where, points, home):
    """Airplanes fly in from off the map, cost hearts as they leave the home's area, and leave play
    at the end of their road; so the road must cross the home and end out of sight."""
    faults = []
    if not off_map(points[0]):
        faults.append(f"{where}: Road_Air must start off the map")
    if not off_map(points[-1]):
        faults.append(f"{where}: Road_Air must end off the map")
    near = min(seg_distance(home, a, b) for a, b in zip(points, points[1:]))
    if near > HOME_SIZE / 4:
        faults.append(f"{where}: Road_Air misses the home (closest {near:.2f})")
    return faults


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
        if name == "Road_Air":
            faults += check_air_road(where, points, level["home"])
            continue
        if not enters_from_edge(points[0]):
            faults.append(f"{where}: {name} must enter from off the right, top or lower right edge")
        if math.hypot(points[-1][0] - hx, points[-1][1] - hy) > 0.01:
            faults.append(f"{where}: {name} must end at the home")
    ground = [p for n, p in paths.items() if n != "Road_Air"]
    half = SPOT_SIZE / 2
    for i, (x, y) in enumerate(level["spots"]):
        tag = f"{where}: spot {i + 1} at ({x}, {y})"
        if y - half <= BOTTOM_STRIP_Y:
            faults.append(f"{tag} reaches into the bottom HUD strip")
        if x - half <= LEFT_STRIP_X or x + half >= MAP_HALF_W or y + half > TOP_BAND_Y:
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
            elif math.hypot(x - ox, y - oy) < SPOT_GAP:
                faults.append(f"{tag} crowds spot {j + 1}: two towers there would stand in each other")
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
    look = looks.ROADS[world]
    # The world's scenery first, so a piece that grazes a verge goes under the road.
    layers += looks.scenery(world, level, random.Random(world * 7777 + number), to_px, seg_distance)
    # Each layer over all roads at once, so crossing roads merge instead of cutting each other.
    for colour, stroke, extra in [(INK, width + 10, ""), (look["verge"], width, ""), (look["surface"], width - 22, ""),
                                  (look["dash"], 6, ' stroke-dasharray="26 22"')]:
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
                              f'fill="{look["pebble"]}" stroke="{INK}" stroke-width="2"/>')
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">\n'
            f"  <!-- World {world} Level {number}: the road, drawn by tools/levelgen from the level's waypoints. -->\n"
            + "\n".join(layers) + "\n</svg>\n")


# The grass of each background: base, dark patches, light patches, flower colours, and the ground
# strip under the skill bar (earth, darker earth, grass lip) that goes with it.
BACKGROUNDS = {
    1: {"grass": GRASS, "dark": GRASS_DARK, "light": "#86b85c", "flowers": ["#f2b90f", "#ffffff", "#e86a5c"],
        "tufts": 140, "stones": 14},
    # Deep spring meadow: greener, more flowers, for the two-road levels.
    2: {"grass": "#5f9a41", "dark": "#46732f", "light": "#7bb055", "flowers": ["#f2b90f", "#ffffff", "#b98ee0"],
        "tufts": 170, "stones": 10, "earth": ("#74532f", "#624526")},
    # Dry late-summer field: olive grass, sandy bare patches and more stones, for the last levels.
    3: {"grass": "#8fa54a", "dark": "#6f8a3a", "light": "#c9b26a", "flowers": ["#f2b90f", "#e8e0c0"],
        "tufts": 120, "stones": 26, "earth": ("#86623a", "#735330")},
}


def background_svg(n):
    """Grass seen from above: two greens in soft patches, tufts, small flowers and stones. Nothing
    large, since every level of the background lays its own road over it."""
    look = BACKGROUNDS[n]
    w, h = 1129, 755
    rng = random.Random(n * 7919)
    out = [f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">',
           f"  <!-- Battlefield background {n}: stretched by (1.7, 1.43) to cover the 19.2 x 10.8 map. -->",
           f'  <rect width="{w}" height="{h}" fill="{look["grass"]}"/>']
    for _ in range(26):
        x, y = rng.uniform(0, w), rng.uniform(0, h)
        out.append(f'  <ellipse cx="{x:.0f}" cy="{y:.0f}" rx="{rng.uniform(40, 110):.0f}" ry="{rng.uniform(25, 70):.0f}" '
                   f'fill="{look["dark"]}" opacity="0.35"/>')
    for _ in range(18):
        x, y = rng.uniform(0, w), rng.uniform(0, h)
        out.append(f'  <ellipse cx="{x:.0f}" cy="{y:.0f}" rx="{rng.uniform(30, 80):.0f}" ry="{rng.uniform(20, 50):.0f}" '
                   f'fill="{look["light"]}" opacity="0.35"/>')
    for _ in range(look["tufts"]):
        x, y = rng.uniform(8, w - 8), rng.uniform(8, h - 8)
        out.append(f'  <path d="M {x - 6:.0f} {y + 4:.0f} L {x - 3:.0f} {y - 5:.0f} M {x:.0f} {y + 4:.0f} L {x:.0f} {y - 7:.0f} '
                   f'M {x + 6:.0f} {y + 4:.0f} L {x + 3:.0f} {y - 5:.0f}" stroke="{look["dark"]}" stroke-width="2.5" '
                   f'stroke-linecap="round" fill="none"/>')
    for _ in range(34):
        x, y = rng.uniform(10, w - 10), rng.uniform(10, h - 10)
        colour = rng.choice(look["flowers"])
        out.append(f'  <circle cx="{x:.0f}" cy="{y:.0f}" r="3.5" fill="{colour}" stroke="{INK}" stroke-width="1.2"/>')
    for _ in range(look["stones"]):
        x, y = rng.uniform(10, w - 10), rng.uniform(10, h - 10)
        out.append(f'  <ellipse cx="{x:.0f}" cy="{y:.0f}" rx="{rng.uniform(5, 9):.1f}" ry="{rng.uniform(4, 6):.1f}" '
                   f'fill="#9aa3ad" stroke="{INK}" stroke-width="2"/>')
    out.append("</svg>")
    return "\n".join(out) + "\n"


def land_svg(n):
    """The ground strip under the skill bar for background n: earth under a wavy grass lip, stones.
    Background 1's strip is drawn by hand; the others follow its shape in their own colours."""
    look = BACKGROUNDS[n]
    earth, earth_dark = look["earth"]
    rng = random.Random(n * 104729)
    lip = " ".join(f"Q {x + 60} 44 {x} 30" for x in range(1800, -1, -120))
    out = ['<svg xmlns="http://www.w3.org/2000/svg" width="1920" height="220" viewBox="0 0 1920 220">',
           f"  <!-- Ground strip {n} along the bottom of the battle screen: earth under a grass lip, with stones. -->",
           f'  <rect x="0" y="24" width="1920" height="196" fill="{earth}"/>',
           f'  <path d="M 0 60 Q 240 78 480 62 T 960 64 T 1440 60 T 1920 62 L 1920 220 L 0 220 Z" fill="{earth_dark}"/>',
           f'  <path d="M 0 0 L 1920 0 L 1920 30 {lip} Z" fill="{look["dark"]}" stroke="{INK}" stroke-width="5" '
           'stroke-linejoin="round"/>',
           f'  <g fill="#9aa3ad" stroke="{INK}" stroke-width="4">']
    for i in range(7):
        x = 140 + i * 275 + rng.uniform(-40, 40)
        out.append(f'    <ellipse cx="{x:.0f}" cy="{rng.uniform(105, 175):.0f}" rx="{rng.uniform(22, 40):.0f}" '
                   f'ry="{rng.uniform(14, 22):.0f}"/>')
    out.append("  </g>")
    out.append(f'  <g fill="#8d96a0" stroke="{INK}" stroke-width="3">')
    for i in range(6):
        x = 260 + i * 280 + rng.uniform(-30, 30)
        out.append(f'    <ellipse cx="{x:.0f}" cy="{rng.uniform(78, 150):.0f}" rx="{rng.uniform(11, 15):.0f}" '
                   f'ry="{rng.uniform(7, 9):.0f}"/>')
    out.append("  </g>")
    out.append(f'  <path d="M 40 200 L 1880 200" stroke="{earth_dark}" stroke-width="4" stroke-dasharray="60 90" '
               'stroke-linecap="round"/>')
    out.append("</svg>")
    return "\n".join(out) + "\n"


# ---- the level descriptions, "Data/GameData/World_<w>" ----
# The battle composes each wave when it is released, by rules of its own: wave 1 is one group of
# the level's first kind, later waves have as many groups as the wave's share of the roads, each
# of a kind drawn from the level's list, groups filling the roads in order. The description is
# that plan written down, with one draw of the kinds and counts from a fixed seed, so a reader gets
# a true picture of what each level sends; tests/LevelDescriptionsTest.cpp holds the two together.

def road_groups(wave, waves, roads):
    """How many road groups a wave of a level has (the battle's own rule)."""
    if wave == 0:
        return 1
    def bound(fraction):
        return int(waves * fraction)
    if roads == 1:
        return 1
    if roads == 2:
        return 1 if wave < bound(0.5) else 2
    if roads == 3:
        return 1 if wave < bound(0.3) else 2 if wave < bound(0.6) else 3
    if roads == 4:
        return 1 if wave < bound(0.25) else 2 if wave < bound(0.5) else 3 if wave < bound(0.75) else 4
    return 0


def wave_plan(world, number, level):
    """[(kind, road, count), ...] per wave: one draw by the battle's rules."""
    rng = random.Random(world * 100003 + number * 17)
    kinds = [k for k in ENEMY_KINDS if k in level["enemies"]]  # the game's fixed order
    waves = []
    for w in range(level["waves"]):
        groups, last_airplane = [], None
        for g in range(road_groups(w, level["waves"], level["roads"])):
            if w == 0:
                kind, count = kinds[0], rng.randrange(5, 10) + 1
            else:
                for attempt in range(10):
                    kind = rng.choice(kinds)
                    if not kind.startswith("Airplane_") or kind != last_airplane or attempt == 9:
                        break
                if kind.startswith("Airplane_"):
                    last_airplane = kind
                count = (rng.randrange(5, 7) if kind == "Soldier" else rng.randrange(2, 5)) + 1
            groups.append((kind, g + 1, count))
        waves.append(groups)
    return waves


def description_xml(world, levels):
    out = ['<?xml version="1.0" encoding="UTF-8"?>',
           f"<!-- World {world}: every level's waves, one group per road slot as (enemy, road, number). Written by",
           "     tools/levelgen/levelgen.py with the level files; read by position, so nothing but elements below. -->",
           f'<World number="{world}">']
    for number in sorted(levels):
        out.append(f'  <Level number="{number}">')
        for groups in wave_plan(world, number, levels[number]):
            out.append("    <Wave>")
            out += [f'      <Group name="{k}" road="{r}" number="{n}"/>' for k, r, n in groups]
            out.append("    </Wave>")
        out.append("  </Level>")
    out.append("</World>")
    return "\n".join(out) + "\n"


def generated_worlds(numbers):
    """Lays out the asked-for generated worlds (slow-ish: a few seconds a world)."""
    for w in numbers:
        if w not in WORLDS and w in worldgen.WORLDS:
            WORLDS[w] = worldgen.levels(w, check_level)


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
    parser.add_argument("--worlds", nargs="*", type=int, default=[], help="only these worlds (default: all)")
    args = parser.parse_args()

    wanted = {tuple(int(v) for v in item.split(":")) for item in args.only}
    worlds = args.worlds or ([1] + sorted(worldgen.WORLDS))
    generated_worlds(w for w in worlds if not wanted or any(w == ww for ww, _ in wanted))
    chosen = [(w, l, level) for w, levels in sorted(WORLDS.items()) if w in worlds
              for l, level in sorted(levels.items()) if not wanted or (w, l) in wanted]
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
    # A description covers a whole world, so it is written only with all of the world's levels.
    for w in sorted(WORLDS):
        if w in worlds and not wanted:
            write(os.path.join(assets, "Data", "GameData", f"World_{w}.xml"), description_xml(w, WORLDS[w]))
            if w in looks.PADS:
                write(os.path.join(assets, "Map", f"BuildSpot_{w}.svg"), looks.pad_svg(w))
            write(os.path.join(assets, "UI", "Worlds", f"World_{w}.svg"), looks.button_svg(w, random.Random(w * 4241)))
    for n in args.background:
        if n in looks.GROUNDS:
            rng = random.Random(n * 7919)
            write(os.path.join(assets, "BG", f"{n}.svg"), looks.ground_svg(n, rng))
            write(os.path.join(assets, "BG", f"Land_{n}.svg"), looks.strip_svg(n, rng))
            continue
        if n not in BACKGROUNDS:
            print(f"no look for background {n}; known: {sorted(BACKGROUNDS) + sorted(looks.GROUNDS)}", file=sys.stderr)
            return 1
        write(os.path.join(assets, "BG", f"{n}.svg"), background_svg(n))
        if "earth" in BACKGROUNDS[n]:
            write(os.path.join(assets, "BG", f"Land_{n}.svg"), land_svg(n))
    return 0


if __name__ == "__main__":
    sys.exit(main())
