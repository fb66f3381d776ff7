"""World 1: the grass lands. One entry per level; the tool writes each to its level file and draws
its road picture. Coordinates are map units, (0, 0) the centre of the screen, y up.

Layout rules the tool checks (see levelgen.check_level): roads start off the right or top edge and
end at the home just right of the left HUD strip; build spots stay clear of every road, above the
bottom HUD strip (y >= -3.0), right of the left strip (x > -6.7) and under the top band (y <= 4.3).
"""

LEVELS = {
    1: {
        "roads": 1,
        "waves": 4,
        "background": 1,
        "enemies": ["Soldier"],
        "home": (-5.75, 0.5),
        "paths": {
            "Road_1": [
                (10.4, 2.5),
                (5.4, 2.5),
                (3.6, -1.0),
                (-0.6, -1.0),
                (-2.4, 1.7),
                (-4.4, 1.7),
                (-5.75, 0.5),
            ],
        },
        "spots": [
            (7.4, 1.1),
            (3.6, 3.6),
            (1.9, 0.45),
            (1.5, -2.4),
            (-1.0, 3.0),
            (-2.6, -1.0),
            (-4.3, -0.4),
        ],
    },
}
