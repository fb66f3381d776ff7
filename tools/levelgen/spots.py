"""Build spots placed by the roads, for the level tables that ask for a number instead of a list.

A spot is worth the road it watches: each candidate point of a fine grid is scored by the road
samples within a soldier tower's reach, and a sample already watched by a chosen spot counts for
less. Inner bends and junctions see the most road, so they fill first; the falling weights then
spread the rest along the way. The result depends on the roads only, so it is the same every run.
"""
import math

# Keep these a margin inside what levelgen.check_level demands, so a placed spot never needs a fix.
ROAD_CLEARANCE = 1.25   # from a road's centre line (the road is 0.9 wide, a spot 1.2 square)
HOME_CLEARANCE = 1.55
SPOT_GAP = 1.6          # centre to centre
SPOT_BOX_GAP = 1.3      # on the larger axis, so the squares never touch
REACH = 2.2             # a little over a soldier tower's range of 2
X_RANGE = (-6.0, 8.9)
Y_RANGE = (-2.25, 3.65)
PAUSE_CORNER = (7.5, 2.9)  # the pause button sits above and right of this
GRID = 0.25
SAMPLE_STEP = 0.1
VISIBLE = (-6.7, 9.6, -3.0, 5.4)


def seg_distance(p, a, b):
    dx, dy = b[0] - a[0], b[1] - a[1]
    length2 = dx * dx + dy * dy
    t = 0.0 if length2 == 0 else max(0.0, min(1.0, ((p[0] - a[0]) * dx + (p[1] - a[1]) * dy) / length2))
    return math.hypot(p[0] - (a[0] + t * dx), p[1] - (a[1] + t * dy))


def road_samples(roads):
    """Points every SAMPLE_STEP along the visible part of the roads. A stretch that two roads share
    is sampled twice, which is right: twice the enemies walk it."""
    x0, x1, y0, y1 = VISIBLE
    out = []
    for points in roads:
        for a, b in zip(points, points[1:]):
            n = max(1, int(math.hypot(b[0] - a[0], b[1] - a[1]) / SAMPLE_STEP))
            for i in range(n):
                t = i / n
                x, y = a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t
                if x0 < x < x1 and y0 < y < y1:
                    out.append((x, y))
    return out


def candidates(roads, home):
    out = []
    y = Y_RANGE[0]
    while y <= Y_RANGE[1] + 1e-9:
        x = X_RANGE[0]
        while x <= X_RANGE[1] + 1e-9:
            p = (round(x, 2), round(y, 2))
            if not (p[0] > PAUSE_CORNER[0] and p[1] > PAUSE_CORNER[1]) and \
                    math.hypot(p[0] - home[0], p[1] - home[1]) >= HOME_CLEARANCE and \
                    all(seg_distance(p, a, b) >= ROAD_CLEARANCE for pts in roads for a, b in zip(pts, pts[1:])):
                out.append(p)
            x += GRID
        y += GRID
    return out


def place(roads, home, count):
    """Up to `count` spots for the ground roads (lists of waypoints) of a level whose home is `home`."""
    samples = road_samples(roads)
    watched = [0] * len(samples)
    reach2 = REACH * REACH
    seen = {}
    for c in candidates(roads, home):
        seen[c] = [i for i, (sx, sy) in enumerate(samples) if (sx - c[0]) ** 2 + (sy - c[1]) ** 2 <= reach2]
    chosen = []
    while len(chosen) < count:
        best, best_score = None, 0.0
        for c, near in seen.items():
            if any(math.hypot(c[0] - o[0], c[1] - o[1]) < SPOT_GAP or
                   max(abs(c[0] - o[0]), abs(c[1] - o[1])) < SPOT_BOX_GAP for o in chosen):
                continue
            score = sum(1.0 / (1 + watched[i]) ** 2 for i in near)
            if score > best_score + 1e-9:
                best, best_score = c, score
        if best is None:
            break
        chosen.append(best)
        for i in seen.pop(best):
            watched[i] += 1
    return chosen
