"""Worlds 2 to 6: their levels are laid out by rule rather than by hand. Each world has a table of
bands (which levels get how many roads and waves, which enemy kinds are in the draw) and a road
style of its own; the roads are walked on a coarse lattice from the map's edge to the home, and a
walk is kept only when it passes every check of levelgen.check_level, keeps clear of itself, and its
road length and build spots fit the level's place in the curve. The seeds are fixed, so the same
tables always give the same levels.

Road styles, one new shape per world:
  dunes      (World 2) long winding roads with diagonal runs between the dunes;
  switchback (World 3) roads that climb up and down the ridge in tight hairpins;
  fork       (World 4) roads that meet on the way and walk the last stretch together;
  cross      (World 5) roads that cross each other over the lava fields;
  coast      (World 6) short, direct roads from every side, merging near the home.

The curve inside a world: roads and waves grow by at most one a level, a new enemy kind joins at
the level its band names and stays, and the roads get shorter as the levels rise. Across worlds each
world starts and ends a step above the one before, World 6 the hardest.
"""
import math
import random

import spots

OFF_RIGHT, OFF_TOP, OFF_BOTTOM, OFF_LEFT = 10.4, 6.2, -6.2, -11.0
HOME_X = -5.75
XS = [8.0, 6.4, 4.8, 3.2, 1.6, 0.0, -1.6, -3.2]
YS = [3.3, 2.2, 1.1, 0.0, -1.1, -2.2]
HOME_YS = [-1.1, 0.0, 1.1, 2.2]
VISIBLE = (-6.7, 9.6, -3.0, 5.4)

S, A1, A2, A3, A4 = "Soldier", "Airplane_1", "Airplane_2", "Airplane_3", "Airplane_4"
C1, C2, C3, C4 = "Car_1", "Car_2", "Car_3", "Car_4"
T1, T2, T3, T4, T5 = "Tank_1", "Tank_2", "Tank_3", "Tank_4", "Tank_5"

# Per world: the background, the road style, and the bands of the curve. A band is
# (first level, last level, roads at its start, roads at its end, waves at its start, waves at its end,
#  road length at its start, at its end, kinds in the draw).
# The kinds keep the game's fixed order in the files, so the foot soldier always opens a level.
WORLDS = {
    2: {"background": 4, "style": "dunes", "bands": [
        (1, 6, 1, 1, 6, 8, 30, 26, [S, C1, C2]),
        (7, 12, 1, 2, 8, 10, 26, 22, [S, C1, C2, T1]),
        (13, 18, 2, 2, 10, 11, 22, 20, [S, C2, C3, T1, T2]),
        (19, 24, 2, 3, 12, 14, 21, 19, [S, C2, C3, C4, T2, T3]),
        (25, 30, 3, 3, 15, 16, 19, 17, [S, A1, C3, C4, T2, T3]),
    ]},
    3: {"background": 5, "style": "switchback", "bands": [
        (1, 6, 1, 1, 7, 9, 30, 26, [S, C1, C2, T1]),
        (7, 12, 1, 2, 9, 11, 26, 22, [S, C2, C3, T1, T2]),
        (13, 18, 2, 2, 11, 12, 22, 20, [S, A1, C2, C3, T2]),
        (19, 24, 2, 3, 12, 14, 21, 19, [S, A1, A2, C3, T2, T3]),
        (25, 30, 3, 3, 14, 16, 19, 17, [S, A1, A2, C3, C4, T3, T4]),
    ]},
    4: {"background": 6, "style": "fork", "bands": [
        (1, 6, 2, 2, 8, 10, 26, 23, [S, C1, C2, T1]),
        (7, 12, 2, 2, 10, 11, 23, 21, [S, A1, C2, C3, T2]),
        (13, 18, 2, 3, 11, 13, 21, 19, [S, A1, C3, C4, T2, T3]),
        (19, 24, 3, 3, 13, 14, 19, 18, [S, A1, A2, C3, C4, T3, T4]),
        (25, 30, 3, 4, 14, 16, 18, 16, [S, A2, A3, C3, C4, T3, T4]),
    ]},
    5: {"background": 7, "style": "cross", "bands": [
        (1, 6, 2, 2, 9, 11, 26, 23, [S, C2, C3, T1, T2]),
        (7, 12, 2, 3, 11, 12, 23, 21, [S, A1, C3, C4, T2, T3]),
        (13, 18, 3, 3, 12, 14, 21, 19, [S, A2, C3, C4, T3, T4]),
        (19, 24, 3, 4, 14, 15, 19, 18, [S, A2, A3, C4, T3, T4, T5]),
        (25, 30, 4, 4, 15, 17, 18, 16, [S, A3, C3, C4, T4, T5]),
    ]},
    6: {"background": 8, "style": "coast", "bands": [
        (1, 6, 2, 3, 10, 12, 24, 21, [S, A1, C2, C3, T2, T3]),
        (7, 12, 3, 3, 12, 13, 21, 19, [S, A2, C3, C4, T3, T4]),
        (13, 18, 3, 4, 14, 16, 19, 18, [S, A2, A3, C4, T3, T4, T5]),
        (19, 24, 4, 4, 16, 17, 18, 16, [S, A3, A4, C3, C4, T4, T5]),
        (25, 30, 4, 4, 18, 20, 16, 14, [S, A3, A4, C4, T4, T5]),
    ]},
}

# Levels whose first layout played far off their place in the curve (the balance matrix said so):
# the number picks another layout from the same rules.
LAYOUT = {(5, 26): 1, (6, 22): 1}

STYLES = {
    # diag: chance that a step runs diagonally; back: chance of a step back to the right;
    # hmin..hmax: columns moved left per horizontal step; merge: chance a later road joins the first.
    "dunes": {"diag": 0.55, "back": 0.15, "hmin": 1, "hmax": 2, "merge": 0.2, "cross": False},
    "switchback": {"diag": 0.1, "back": 0.0, "hmin": 2, "hmax": 2, "merge": 0.25, "cross": False, "tall": True},
    "fork": {"diag": 0.25, "back": 0.1, "hmin": 1, "hmax": 2, "merge": 0.9, "cross": False},
    "cross": {"diag": 0.35, "back": 0.15, "hmin": 1, "hmax": 3, "merge": 0.2, "cross": True},
    "coast": {"diag": 0.3, "back": 0.0, "hmin": 2, "hmax": 3, "merge": 0.6, "cross": True},
}


def band_of(world, number):
    for band in WORLDS[world]["bands"]:
        if band[0] <= number <= band[1]:
            return band
    raise ValueError(f"World {world} has no band for level {number}")


def lerp_int(a, b, t):
    return int(math.floor(a + (b - a) * t + 0.5))


def plan(world, number):
    """Roads, waves, target road length and kinds of one level, from its band."""
    first, last, r0, r1, w0, w1, l0, l1, kinds = band_of(world, number)
    t = 0.0 if last == first else (number - first) / (last - first)
    return {"roads": lerp_int(r0, r1, t), "waves": lerp_int(w0, w1, t), "length": l0 + (l1 - l0) * t,
            "kinds": kinds}


# ---- geometry ----

def seg_distance(p, a, b):
    return spots.seg_distance(p, a, b)


def visible_length(points):
    x0, x1, y0, y1 = VISIBLE
    total = 0.0
    for a, b in zip(points, points[1:]):
        n = max(1, int(math.hypot(b[0] - a[0], b[1] - a[1]) / 0.1))
        for i in range(n):
            p = (a[0] + (b[0] - a[0]) * (i + 0.5) / n, a[1] + (b[1] - a[1]) * (i + 0.5) / n)
            if x0 < p[0] < x1 and y0 < p[1] < y1:
                total += math.hypot(b[0] - a[0], b[1] - a[1]) / n
    return total


def segments_distance(a, b, c, d):
    return min(seg_distance(a, c, d), seg_distance(b, c, d), seg_distance(c, a, b), seg_distance(d, a, b),
               0.0 if segments_cross(a, b, c, d) else 99.0)


def segments_cross(a, b, c, d):
    def orient(p, q, r):
        return (q[0] - p[0]) * (r[1] - p[1]) - (q[1] - p[1]) * (r[0] - p[0])
    o1, o2, o3, o4 = orient(a, b, c), orient(a, b, d), orient(c, d, a), orient(c, d, b)
    return (o1 * o2 < 0) and (o3 * o4 < 0)


def clear_of_itself(points, gap=1.55):
    """A road must not run close beside itself. Two segments with one between them are a stair
    step when they run the same way (fine) and a hairpin when they run against each other, which
    must leave room for a build spot; segments further apart keep `gap` whatever their direction."""
    segs = list(zip(points, points[1:]))
    for i in range(len(segs)):
        for j in range(i + 2, len(segs)):
            (a, b), (c, d) = segs[i], segs[j]
            if j == i + 2:
                dot = (b[0] - a[0]) * (d[0] - c[0]) + (b[1] - a[1]) * (d[1] - c[1])
                if dot >= 0:
                    continue
            if segments_distance(a, b, c, d) < gap:
                return False
    return True


def samples(points, step=0.1):
    out = []
    for a, b in zip(points, points[1:]):
        n = max(1, int(math.hypot(b[0] - a[0], b[1] - a[1]) / step))
        out += [(a[0] + (b[0] - a[0]) * i / n, a[1] + (b[1] - a[1]) * i / n) for i in range(n)]
    return out


def road_distance(p, points):
    return min(seg_distance(p, a, b) for a, b in zip(points, points[1:]))


def side_by_side(a, b, limit):
    """How much of road a runs close beside road b without being on it (two roads squeezed into
    one strip read as a mess): map units of a between 0.05 and 1.5 from b."""
    close = 0
    for p in samples(a):
        if not (VISIBLE[0] < p[0] < VISIBLE[1] and VISIBLE[2] < p[1] < VISIBLE[3]):
            continue
        d = road_distance(p, b)
        if 0.05 < d < 1.5:
            close += 1
    return close * 0.1 <= limit


# ---- walking a road ----

def entry(rng, used):
    """An entry off the right, the top, or the lower right, and the first point on the map."""
    for _ in range(50):
        side = rng.choice(["right", "right", "top", "bottom"])
        if side == "right":
            y = rng.choice(YS)
            first = (rng.choice(XS[:2]), y)
            start = (OFF_RIGHT, y)
        elif side == "top":
            x = rng.choice(XS[:6])
            first = (x, rng.choice(YS[:2]))
            start = (x, OFF_TOP)
        else:
            x = rng.choice([v for v in XS if v > 3.5])
            first = (x, rng.choice(YS[-2:]))
            start = (x, OFF_BOTTOM)
        if start not in used:
            return start, first
    return None


def walk(rng, style, start, first, goal):
    """Lattice steps from `first` leftwards until the road can turn into `goal` (a point on the
    lattice), ending with an L into it."""
    points = [start, first]
    x, y = first
    horizontal = start[1] in (OFF_TOP, OFF_BOTTOM)  # came in vertically: go sideways next
    for _ in range(14):
        xi = XS.index(x)
        if x <= goal[0] + 1e-9:
            break
        if horizontal:
            if rng.random() < style["back"] and xi > 0:
                nx = XS[max(0, xi - 1)]
            else:
                step = rng.randint(style["hmin"], style["hmax"])
                nx = XS[min(len(XS) - 1, xi + step)]
                nx = max(nx, goal[0])
            if rng.random() < style["diag"]:
                choices = [v for v in YS if abs(v - y) > 0.5 and abs(v - y) < 2.5]
                ny = rng.choice(choices) if choices else y
                points.append((nx, ny))
                x, y = nx, ny
                continue
            x = nx
        else:
            if style.get("tall"):
                far = [v for v in YS if abs(v - y) >= 3.2]
                y = rng.choice(far) if far else rng.choice([v for v in YS if v != y])
            else:
                y = rng.choice([v for v in YS if v != y])
        points.append((x, y))
        horizontal = not horizontal
    # The L into the goal.
    if abs(x - goal[0]) > 1e-9 and abs(y - goal[1]) > 1e-9:
        points.append((goal[0], y))
    if points[-1] != goal:
        points.append(goal)
    return tidy(points)


def tidy(points):
    """Drops repeated points and points in the middle of a straight run."""
    out = []
    for p in points:
        if out and abs(out[-1][0] - p[0]) < 1e-9 and abs(out[-1][1] - p[1]) < 1e-9:
            continue
        out.append(p)
    i = 1
    while i < len(out) - 1:
        a, b, c = out[i - 1], out[i], out[i + 1]
        cross = (b[0] - a[0]) * (c[1] - b[1]) - (b[1] - a[1]) * (c[0] - b[0])
        dot = (b[0] - a[0]) * (c[0] - b[0]) + (b[1] - a[1]) * (c[1] - b[1])
        if abs(cross) < 1e-9 and dot > 0:
            out.pop(i)
        else:
            i += 1
    return [(round(x, 2), round(y, 2)) for x, y in out]


def air_road(rng, home):
    hx, hy = home
    start_y = rng.choice([-1.8, -0.8, 0.8, 1.8, 3.0, 3.6])
    slope = (hy - start_y) / (hx - OFF_RIGHT)
    return [(OFF_RIGHT, start_y), home, (OFF_LEFT, round(hy + slope * (OFF_LEFT - hx), 2))]


def try_level(rng, style, p, slack=1.0):
    home = (HOME_X, rng.choice(HOME_YS))
    end = (rng.choice([-3.2, -1.6]), home[1])
    roads = []
    used = set()
    for k in range(p["roads"]):
        e = entry(rng, used)
        if not e:
            return None
        start, first = e
        used.add(start)
        if k > 0 and rng.random() < style["merge"] and len(roads[0]) > 4:
            # Join the first road at one of its corners and share its way home.
            m = rng.randrange(2, len(roads[0]) - 1)
            joint = roads[0][m]
            if joint[0] >= first[0] - 1e-9:
                return None
            points = walk(rng, style, start, first, joint)[:-1] + roads[0][m:]
            points = tidy(points)
        else:
            points = walk(rng, style, start, first, end) + [home]
            points = tidy(points)
        if not clear_of_itself(points[:-1]):
            return None
        roads.append(points)
    lengths = [visible_length(r) for r in roads]
    target = p["length"]
    if abs(lengths[0] - target) > 3.5 * slack or any(abs(length - target) > 6 * slack for length in lengths):
        return None
    for i in range(len(roads)):
        for j in range(i):
            limit = (6.0 if style["cross"] else 4.0) * slack
            if not side_by_side(roads[i], roads[j], limit) or not side_by_side(roads[j], roads[i], limit):
                return None
    return home, roads


def make_level(world, number, check):
    """The level table entry (the shape levelgen writes) for one level of a generated world."""
    look = WORLDS[world]
    style = STYLES[look["style"]]
    p = plan(world, number)
    want_spots = min(12, 7 + p["roads"] + (1 if p["waves"] >= 13 else 0))
    rng = random.Random(world * 10007 + number * 101 + 7919 * LAYOUT.get((world, number), 0))
    # A level that will not come out within the tolerances gets a little more room every
    # thousand tries, rather than no level at all.
    for attempt in range(8000):
        found = try_level(rng, style, p, 1.0 + 0.25 * (attempt // 1000))
        if not found:
            continue
        home, roads = found
        paths = {f"Road_{i + 1}": r for i, r in enumerate(roads)}
        if any(k.startswith("Airplane_") for k in p["kinds"]):
            paths["Road_Air"] = air_road(rng, home)
        placed = spots.place(roads, home, want_spots)
        if len(placed) < want_spots - 1:
            continue
        level = {"roads": p["roads"], "waves": p["waves"], "background": look["background"],
                 "enemies": list(p["kinds"]), "home": home, "paths": paths, "spots": placed}
        if check(world, number, level):
            continue
        return level
    raise RuntimeError(f"World {world} Level {number}: no layout found")


def levels(world, check):
    return {n: make_level(world, n, check) for n in range(1, 31)}
