"""World 1: the grass lands. One entry per level; the tool writes each to its level file and draws
its road picture. Coordinates are map units, (0, 0) the centre of the screen, y up.

Layout rules the tool checks (see levelgen.check_level): roads start off the right, top or lower
right edge and end at the home just right of the left HUD strip; build spots stay clear of every
road and of each other, above the bottom HUD strip, right of the left strip and under the top band.

The curve, level by level:
   1-5   one road, foot soldiers only, 4-6 waves, long winding roads to learn on;
   6-10  one road, cars join (Car_1, then Car_2), 6-8 waves;
  11-15  two roads, soldiers and cars, 8-10 waves;
  16-20  two roads, the first tanks (Tank_1, Tank_2), 10-12 waves;
  21-25  two, then three roads, Car_3 and Tank_3, 12-13 waves;
  26-30  three roads, airplanes from 27 (with their air road over the home), Tank_4 at the end,
         14-15 waves.
The waves are drawn at random from the kinds a level lists, and the foot soldier, first in the
game's fixed order, always opens the first wave; so the curve comes from the wave count, the road
count, which kinds are in the draw and how long the roads are. Roads shorten as the levels rise.
A number in "spots" asks spots.place for that many spots by the roads; a list gives them by hand.
"""
import spots

OFF_RIGHT, OFF_TOP, OFF_BOTTOM, OFF_LEFT = 10.4, 6.2, -6.2, -11.0


def air(start_y, home):
    """The air road: in from off the right edge, straight over the home, on and out off the left
    edge. An airplane costs hearts as it leaves the home's area, so the line must cross it."""
    hx, hy = home
    slope = (hy - start_y) / (hx - OFF_RIGHT)
    return [(OFF_RIGHT, start_y), home, (OFF_LEFT, round(hy + slope * (OFF_LEFT - hx), 2))]


def level(waves, enemies, home, paths, spot_count, background=1):
    ground = [paths[n] for n in ("Road_1", "Road_2", "Road_3", "Road_4") if n in paths]
    for points in ground:
        points.append(home)
    if any(k.startswith("Airplane_") for k in enemies):
        paths["Road_Air"] = air(paths.pop("air_y", 0.0), home)
    return {
        "roads": len(ground),
        "waves": waves,
        "background": background,
        "enemies": enemies,
        "home": home,
        "paths": paths,
        "spots": spot_count if isinstance(spot_count, list) else spots.place(ground, home, spot_count),
    }


S, C1, C2, C3, T1, T2, T3, T4, A1 = "Soldier", "Car_1", "Car_2", "Car_3", "Tank_1", "Tank_2", "Tank_3", \
    "Tank_4", "Airplane_1"

# Each road lists its waypoints up to, not including, the home; level() ends every ground road there.
LEVELS = {
    # ---- one road, foot soldiers ----
    1: level(4, [S], (-5.75, 0.5), {
        "Road_1": [(OFF_RIGHT, 2.5), (5.4, 2.5), (3.6, -1.0), (-0.6, -1.0), (-2.4, 1.7), (-4.4, 1.7)],
    }, [(7.4, 1.1), (3.6, 3.6), (1.9, 0.45), (1.5, -2.35), (-1.0, 3.0), (-2.6, -1.0), (-4.3, -0.4)]),
    2: level(4, [S], (-5.75, 0.3), {
        "Road_1": [(OFF_RIGHT, -1.5), (4.5, -1.5), (4.5, 3.0), (-1.0, 3.0), (-1.0, -1.2), (-4.0, -1.2)],
    }, 7),
    3: level(5, [S], (-5.75, -0.5), {
        "Road_1": [(6.0, OFF_TOP), (6.0, -1.2), (2.0, -1.2), (2.0, 2.8), (-2.5, 2.8), (-2.5, -0.5)],
    }, 7),
    4: level(5, [S], (-5.75, 1.2), {
        "Road_1": [(OFF_RIGHT, 0.5), (7.3, 0.5), (5.6, 3.3), (3.6, -1.9), (1.0, 3.0), (-1.6, -1.9),
                   (-3.6, 1.2)],
    }, 8),
    5: level(6, [S], (-5.75, 0.0), {
        "Road_1": [(7.6, OFF_BOTTOM), (7.6, 2.9), (3.2, 2.9), (3.2, -1.6), (-0.6, -1.6), (-0.6, 2.9),
                   (-3.6, 2.9), (-3.6, 0.0)],
    }, 8),
    # ---- one road, cars join ----
    6: level(6, [S, C1], (-5.75, -1.0), {
        "Road_1": [(OFF_RIGHT, 2.0), (6.5, 2.0), (6.5, -1.8), (2.5, -1.8), (0.5, 1.6), (-2.5, 1.6),
                   (-4.0, -1.0)],
    }, 8),
    7: level(6, [S, C1], (-5.75, 1.8), {
        "Road_1": [(3.5, OFF_TOP), (3.5, 1.5), (7.0, 1.5), (7.0, -1.9), (0.0, -1.9), (-2.0, 1.8)],
    }, 8),
    8: level(7, [S, C1, C2], (-5.75, 1.2), {
        "Road_1": [(OFF_RIGHT, -1.8), (6.0, -1.8), (6.0, 3.3), (2.0, 3.3), (2.0, -0.6), (-1.2, -0.6),
                   (-1.2, 3.0), (-3.6, 3.0)],
    }, 9),
    9: level(7, [S, C1, C2], (-5.75, -0.5), {
        "Road_1": [(OFF_RIGHT, 3.4), (-1.5, 3.4), (-1.5, 0.8), (5.5, 0.8), (5.5, -1.9), (-3.5, -1.9)],
    }, 9),
    10: level(8, [S, C1, C2], (-5.75, 1.5), {
        "Road_1": [(OFF_RIGHT, -0.5), (6.6, -0.5), (4.6, 3.1), (0.6, 3.1), (0.6, -1.9), (-3.0, -1.9),
                   (-3.0, 1.5)],
    }, 9),
    # ---- two roads, soldiers and cars ----
    11: level(8, [S, C1], (-5.75, 0.5), {
        "Road_1": [(OFF_RIGHT, 2.9), (3.0, 2.9), (3.0, 0.5), (-2.0, 0.5)],
        "Road_2": [(OFF_RIGHT, -1.8), (3.0, -1.8), (3.0, 0.5), (-2.0, 0.5)],
    }, 9, 2),
    12: level(8, [S, C1, C2], (-5.75, 0.0), {
        "Road_1": [(1.0, OFF_TOP), (1.0, 2.6), (-3.0, 2.6), (-3.0, 0.0)],
        "Road_2": [(OFF_RIGHT, 1.0), (5.0, 1.0), (5.0, -1.9), (-1.0, -1.9), (-3.0, 0.0)],
    }, 9, 2),
    13: level(9, [S, C1, C2], (-5.75, 1.0), {
        "Road_1": [(OFF_RIGHT, 3.3), (5.5, 3.3), (5.5, 1.1), (0.8, 1.1), (0.8, 3.3), (-3.0, 3.3),
                   (-3.0, 1.0)],
        "Road_2": [(OFF_RIGHT, -1.9), (1.5, -1.9), (-1.0, -0.6), (-3.0, 1.0)],
    }, 10, 2),
    14: level(9, [S, C2], (-5.75, 0.5), {
        "Road_1": [(7.0, OFF_TOP), (7.0, 2.9), (-3.0, 2.9)],
        "Road_2": [(OFF_RIGHT, 0.6), (5.0, 0.6), (5.0, -1.9), (-3.0, -1.9)],
    }, 10, 2),
    15: level(10, [S, C1, C2], (-5.75, 0.0), {
        "Road_1": [(OFF_RIGHT, 3.1), (3.2, 3.1), (-0.8, -1.7), (-4.0, -1.7)],
        "Road_2": [(OFF_RIGHT, -1.7), (3.2, -1.7), (-0.8, 3.1), (-4.0, 3.1)],
    }, 10, 2),
    # ---- two roads, the first tanks ----
    16: level(10, [S, C1, C2, T1], (-5.75, 0.8), {
        "Road_1": [(5.0, OFF_TOP), (5.0, 1.0), (1.0, 1.0), (1.0, 3.3), (-2.5, 3.3), (-2.5, 0.8)],
        "Road_2": [(OFF_RIGHT, -1.4), (-1.0, -1.4), (-2.5, 0.8)],
    }, 10, 2),
    17: level(10, [S, C2, T1], (-5.75, 0.5), {
        "Road_1": [(8.0, OFF_BOTTOM), (8.0, -0.6), (4.0, -0.6), (4.0, 3.3), (-1.5, 3.3)],
        "Road_2": [(OFF_RIGHT, 1.3), (1.0, 1.3), (1.0, -1.9), (-3.0, -1.9)],
    }, 10, 2),
    18: level(11, [S, C1, C2, T1], (-5.75, 1.5), {
        "Road_1": [(OFF_RIGHT, 3.3), (6.2, 3.3), (4.0, 1.0), (0.0, 1.0), (0.0, -1.9), (-3.5, -1.9),
                   (-3.5, 1.5)],
        "Road_2": [(OFF_RIGHT, -1.9), (6.2, -1.9), (4.0, 1.0), (0.0, 1.0), (0.0, -1.9), (-3.5, -1.9),
                   (-3.5, 1.5)],
    }, 10, 2),
    19: level(11, [S, C2, T1, T2], (-5.75, 0.8), {
        "Road_1": [(-2.0, OFF_TOP), (-2.0, 3.3), (3.0, 3.3), (3.0, 0.8), (-3.5, 0.8)],
        "Road_2": [(OFF_RIGHT, -0.6), (6.5, -0.6), (6.5, -2.0), (-1.0, -2.0), (-3.5, 0.8)],
    }, 10, 2),
    20: level(12, [S, C1, C2, T1, T2], (-5.75, 1.0), {
        "Road_1": [(OFF_RIGHT, 3.4), (4.0, 3.4), (4.0, 1.3), (-0.5, 1.3), (-0.5, 3.4), (-3.5, 3.4)],
        "Road_2": [(OFF_RIGHT, -0.5), (6.5, -0.5), (6.5, -2.0), (1.0, -2.0), (-2.0, -0.5)],
    }, 10, 2),
    # ---- two, then three roads; Car_3 and Tank_3 ----
    21: level(12, [S, C2, C3, T1, T2], (-5.75, 0.3), {
        "Road_1": [(6.5, OFF_BOTTOM), (6.5, -0.6), (2.0, -0.6), (2.0, 2.9), (-2.5, 2.9), (-2.5, 0.3)],
        "Road_2": [(OFF_RIGHT, 1.4), (2.0, 1.4), (2.0, 2.9), (-2.5, 2.9), (-2.5, 0.3)],
    }, 11, 3),
    22: level(12, [S, C3, T1, T2, T3], (-5.75, 1.0), {
        "Road_1": [(OFF_RIGHT, 3.3), (2.5, 3.3), (0.5, 1.0), (-2.5, 1.0)],
        "Road_2": [(OFF_RIGHT, 0.6), (6.2, 0.6), (4.2, -1.9), (-2.5, -1.9), (-2.5, 1.0)],
    }, 11, 3),
    23: level(13, [S, C2, C3, T2, T3], (-5.75, 0.0), {
        "Road_1": [(OFF_RIGHT, 3.3), (4.8, 3.3), (2.6, 1.0), (-1.0, 1.0), (-1.0, -1.9), (-4.0, -1.9)],
        "Road_2": [(OFF_RIGHT, 1.0), (2.6, 1.0), (-1.0, 1.0), (-1.0, -1.9), (-4.0, -1.9)],
        "Road_3": [(OFF_RIGHT, -1.6), (4.8, -1.6), (2.6, 1.0), (-1.0, 1.0), (-1.0, -1.9), (-4.0, -1.9)],
    }, 11, 3),
    24: level(13, [S, C2, C3, T1, T2, T3], (-5.75, 0.7), {
        "Road_1": [(0.0, OFF_TOP), (0.0, 3.2), (-3.5, 3.2)],
        "Road_2": [(OFF_RIGHT, 1.9), (4.6, 1.9), (2.6, 0.4), (-1.5, 0.4), (-3.5, 0.7)],
        "Road_3": [(7.0, OFF_BOTTOM), (7.0, -2.2), (-2.5, -2.2)],
    }, 11, 3),
    25: level(13, [S, C3, T1, T2, T3], (-5.75, 0.7), {
        "Road_1": [(OFF_RIGHT, 0.7), (7.2, 0.7), (5.0, 3.5), (-2.0, 3.5), (-4.0, 0.7)],
        "Road_2": [(OFF_RIGHT, 0.7), (7.2, 0.7), (5.0, -2.0), (-2.0, -2.0), (-4.0, 0.7)],
        "Road_3": [(1.5, OFF_TOP), (1.5, 0.7), (-4.0, 0.7)],
    }, 12, 3),
    # ---- three roads, airplanes, the heavy tanks ----
    26: level(14, [S, C2, C3, T2, T3], (-5.75, 0.0), {
        "Road_1": [(5.5, OFF_TOP), (5.5, 1.0), (-2.0, 1.0), (-2.0, -1.6), (-4.0, -1.6)],
        "Road_2": [(0.5, OFF_TOP), (0.5, 1.0), (-2.0, 1.0), (-2.0, -1.6), (-4.0, -1.6)],
        "Road_3": [(OFF_RIGHT, 1.0), (-2.0, 1.0), (-2.0, -1.6), (-4.0, -1.6)],
    }, 11, 3),
    27: level(14, [S, A1, C3, T2, T3], (-5.75, 2.0), {
        "Road_1": [(OFF_RIGHT, 3.3), (3.5, 3.3), (3.5, 0.5), (-1.5, 0.5), (-3.5, 2.0)],
        "Road_2": [(OFF_RIGHT, 0.5), (3.5, 0.5), (-1.5, 0.5), (-3.5, 2.0)],
        "Road_3": [(8.0, OFF_BOTTOM), (8.0, -1.9), (-1.5, -1.9), (-1.5, 0.5), (-3.5, 2.0)],
        "air_y": -1.0,
    }, 11, 3),
    28: level(15, [S, A1, C2, C3, T2, T3], (-5.75, 0.3), {
        "Road_1": [(2.5, OFF_TOP), (2.5, 3.0), (-2.5, 3.0), (-2.5, 0.3)],
        "Road_2": [(OFF_RIGHT, 2.0), (5.5, 2.0), (5.5, -0.5), (0.0, -0.5), (-2.5, 0.3)],
        "Road_3": [(OFF_RIGHT, -2.1), (-1.5, -2.1)],
        "air_y": 3.6,
    }, 12, 3),
    29: level(15, [S, A1, C3, T2, T3, T4], (-5.75, 1.0), {
        "Road_1": [(OFF_RIGHT, 3.4), (7.0, 3.4), (7.0, 1.4), (3.0, 1.4), (3.0, 3.4), (-1.0, 3.4),
                   (-1.0, 1.0)],
        "Road_2": [(OFF_RIGHT, -0.4), (5.0, -0.4), (5.0, -2.0), (1.0, -2.0), (-1.0, 1.0)],
        "Road_3": [(8.0, OFF_BOTTOM), (8.0, -2.0), (5.0, -2.0), (1.0, -2.0), (-1.0, 1.0)],
        "air_y": -0.8,
    }, 12, 3),
    30: level(15, [S, A1, C2, C3, T3, T4], (-5.75, 0.5), {
        "Road_1": [(1.0, OFF_TOP), (1.0, 3.2), (-3.0, 3.2)],
        "Road_2": [(OFF_RIGHT, 2.4), (5.0, 2.4), (3.0, 0.5), (-2.5, 0.5)],
        "Road_3": [(OFF_RIGHT, -0.9), (7.5, -0.9), (6.0, -2.25), (-2.0, -2.25)],
        "air_y": 1.2,
    }, 12, 3),
}
