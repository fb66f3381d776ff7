"""Each world's look: the colours of its ground, road and ground strip, its build-spot pad, and the
scenery set beside its roads. The art follows the battle's own: flat fills lit from the top left,
one dark ink outline (#1d1d1d) of about the same weight everywhere, nothing finer than a phone
shows. World 1's road keeps the colours it shipped with, so its level pictures do not change.
"""
import math

INK = "#1d1d1d"

# Road surface per world: outer verge, surface, the worn centre dashes, and the pebbles.
ROADS = {
    1: {"verge": "#b08a4a", "surface": "#d9b36c", "dash": "#c9a25e", "pebble": "#9aa3ad"},
    # packed red clay of the desert tracks
    2: {"verge": "#8f4f2a", "surface": "#c07a45", "dash": "#a9653a", "pebble": "#e0c9a0"},
    # trampled snow, blue in the shade of the ruts
    3: {"verge": "#8aa2b8", "surface": "#c9d7e4", "dash": "#a9bccd", "pebble": "#6f7f8f"},
    # dark forest mud
    4: {"verge": "#3e2a1a", "surface": "#6b4a2f", "dash": "#57391f", "pebble": "#8c8f7a"},
    # basalt cobbles between the lava
    5: {"verge": "#2e2826", "surface": "#6f6560", "dash": "#564c48", "pebble": "#ff8a2a"},
    # wet sand of the shore, with shells
    6: {"verge": "#8f7a52", "surface": "#cdb98d", "dash": "#b3a074", "pebble": "#f3ede0"},
}

# Battlefield ground per background number. World 1 has backgrounds 1 to 3 (see levelgen); worlds 2
# to 6 have one each. "marks" picks what is strewn over the ground.
GROUNDS = {
    4: {"name": "Desert Pass", "base": "#e2bf78", "dark": "#c89d55", "light": "#f0d69a", "marks": "ripples",
        "dots": ["#b98a4a", "#8a9a5a"], "stones": 22, "earth": ("#b4834a", "#9a6d3a"), "lip": "#c89d55"},
    5: {"name": "Frozen Ridge", "base": "#e6eef6", "dark": "#c3d3e3", "light": "#ffffff", "marks": "drifts",
        "dots": ["#a8c6e0", "#ffffff"], "stones": 16, "earth": ("#6f7f8f", "#5d6c7b"), "lip": "#e6eef6"},
    6: {"name": "Dark Forest", "base": "#3f6a39", "dark": "#2b4c29", "light": "#56844a", "marks": "leaves",
        "dots": ["#c0562f", "#d9a23a", "#8a5a2e"], "stones": 12, "earth": ("#4a3421", "#3a2818"), "lip": "#2b4c29"},
    7: {"name": "Volcano Fort", "base": "#4b4341", "dark": "#332c2b", "light": "#6a5f59", "marks": "cracks",
        "dots": ["#ff7a1a", "#ffb43a"], "stones": 24, "earth": ("#2f2928", "#241f1e"), "lip": "#5a504c"},
    8: {"name": "Storm Coast", "base": "#7c9f86", "dark": "#5f8169", "light": "#9bbb9f", "marks": "tufts",
        "dots": ["#e8e2d0", "#c9d6dd"], "stones": 20, "earth": ("#8c8f8a", "#72756f"), "lip": "#5f8169"},
}

# Build-spot pads: outer stone, inner stone, joints, and the marker's two colours.
PADS = {
    2: {"outer": "#d6ae72", "inner": "#e6c48e", "joint": "#a57f48", "mark": "#f2b90f", "mark_light": "#ffd24a",
        "mark_dark": "#c9950a", "what": "a sandstone pad with a gold marker"},
    3: {"outer": "#a9c1d6", "inner": "#cfe0ee", "joint": "#7f99b0", "mark": "#f2b90f", "mark_light": "#ffd24a",
        "mark_dark": "#c9950a", "what": "a pad of blue ice with a gold marker"},
    4: {"outer": "#7d8a6e", "inner": "#95a384", "joint": "#56624a", "mark": "#e8d04a", "mark_light": "#f5e27a",
        "mark_dark": "#b39c22", "what": "a mossy stone pad with a yellow marker"},
    5: {"outer": "#4f4745", "inner": "#655b58", "joint": "#2f2928", "mark": "#ff7a1a", "mark_light": "#ffb43a",
        "mark_dark": "#c2510a", "what": "a basalt pad with a glowing marker"},
    6: {"outer": "#7f8e9c", "inner": "#9cabb8", "joint": "#5b6875", "mark": "#f2b90f", "mark_light": "#ffd24a",
        "mark_dark": "#c9950a", "what": "a slate pad with a gold marker"},
}

# What stands beside the roads (drawn into each level's road picture, clear of roads and spots).
SCENERY = {2: ["cactus", "cactus", "boulder", "bush"], 3: ["pine", "pine", "ice", "boulder"],
           4: ["tree", "tree", "mushroom", "stump"], 5: ["lava", "vent", "boulder"],
           6: ["pool", "rock", "driftwood", "shell"]}


def pad_svg(world):
    p = PADS[world]
    return f"""<svg xmlns="http://www.w3.org/2000/svg" width="200" height="200" viewBox="0 0 200 200">
  <!-- A free build spot in World {world}: {p["what"]}. Drawn at scale 0.6 (1.2 units). -->
  <path d="M 62 8 L 138 8 L 192 62 L 192 138 L 138 192 L 62 192 L 8 138 L 8 62 Z"
        fill="{p["outer"]}" stroke="{INK}" stroke-width="8" stroke-linejoin="round"/>
  <path d="M 70 28 L 130 28 L 172 70 L 172 130 L 130 172 L 70 172 L 28 130 L 28 70 Z"
        fill="{p["inner"]}" stroke="{p["joint"]}" stroke-width="4" stroke-linejoin="round"/>
  <path d="M 100 8 L 100 46 M 100 154 L 100 192 M 8 100 L 46 100 M 154 100 L 192 100
           M 35 35 L 62 62 M 165 35 L 138 62 M 35 165 L 62 138 M 165 165 L 138 138"
        stroke="{p["joint"]}" stroke-width="4" stroke-linecap="round"/>
  <circle cx="100" cy="100" r="46" fill="{p["mark"]}" stroke="{INK}" stroke-width="7"/>
  <circle cx="100" cy="100" r="31" fill="{p["mark_light"]}" stroke="{p["mark_dark"]}" stroke-width="4"/>
  <path d="M 100 78 L 100 122 M 78 100 L 122 100" stroke="{INK}" stroke-width="11" stroke-linecap="round"/>
</svg>
"""


def ground_svg(n, rng):
    """The ground of background n seen from above, 1129 x 755 (stretched by (1.7, 1.43) over the
    map): soft patches in two tones and the marks of its world. Nothing large, since every level
    lays its own road and scenery over it."""
    g = GROUNDS[n]
    w, h = 1129, 755
    out = [f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">',
           f"  <!-- Battlefield background {n} ({g['name']}): stretched by (1.7, 1.43) to cover the 19.2 x 10.8 map. -->",
           f'  <rect width="{w}" height="{h}" fill="{g["base"]}"/>']
    for colour, count in ((g["dark"], 24), (g["light"], 18)):
        for _ in range(count):
            x, y = rng.uniform(0, w), rng.uniform(0, h)
            out.append(f'  <ellipse cx="{x:.0f}" cy="{y:.0f}" rx="{rng.uniform(35, 110):.0f}" '
                       f'ry="{rng.uniform(22, 65):.0f}" fill="{colour}" opacity="0.4"/>')
    marks = g["marks"]
    for _ in range(120):
        x, y = rng.uniform(10, w - 10), rng.uniform(10, h - 10)
        if marks == "ripples":  # wind ripples on the sand
            out.append(f'  <path d="M {x - 14:.0f} {y:.0f} Q {x - 7:.0f} {y - 5:.0f} {x:.0f} {y:.0f} T {x + 14:.0f} {y:.0f}" '
                       f'stroke="{g["dark"]}" stroke-width="2.5" fill="none" stroke-linecap="round"/>')
        elif marks == "drifts":  # wind-blown snow crests
            out.append(f'  <path d="M {x - 12:.0f} {y + 3:.0f} Q {x:.0f} {y - 6:.0f} {x + 12:.0f} {y + 3:.0f}" '
                       f'stroke="{g["dark"]}" stroke-width="2.5" fill="none" stroke-linecap="round"/>')
        elif marks == "leaves":  # fallen leaves and needles
            colour = rng.choice(g["dots"])
            a = rng.uniform(0, 180)
            out.append(f'  <ellipse cx="{x:.0f}" cy="{y:.0f}" rx="6" ry="3" transform="rotate({a:.0f} {x:.0f} {y:.0f})" '
                       f'fill="{colour}" stroke="{INK}" stroke-width="1"/>')
        elif marks == "cracks":  # glowing cracks in the ash
            x2, y2 = x + rng.uniform(-22, 22), y + rng.uniform(-16, 16)
            x3, y3 = x2 + rng.uniform(-18, 18), y2 + rng.uniform(-12, 12)
            out.append(f'  <path d="M {x:.0f} {y:.0f} L {x2:.0f} {y2:.0f} L {x3:.0f} {y3:.0f}" stroke="#1d1d1d" '
                       f'stroke-width="4" fill="none" stroke-linecap="round" stroke-linejoin="round"/>')
            out.append(f'  <path d="M {x:.0f} {y:.0f} L {x2:.0f} {y2:.0f} L {x3:.0f} {y3:.0f}" stroke="{rng.choice(g["dots"])}" '
                       f'stroke-width="1.6" fill="none" stroke-linecap="round" stroke-linejoin="round"/>')
        else:  # salt-grass tufts
            out.append(f'  <path d="M {x - 6:.0f} {y + 4:.0f} L {x - 3:.0f} {y - 5:.0f} M {x:.0f} {y + 4:.0f} L {x:.0f} {y - 7:.0f} '
                       f'M {x + 6:.0f} {y + 4:.0f} L {x + 3:.0f} {y - 5:.0f}" stroke="{g["dark"]}" stroke-width="2.5" '
                       f'stroke-linecap="round" fill="none"/>')
    if marks != "cracks" and marks != "leaves":
        for _ in range(30):
            x, y = rng.uniform(10, w - 10), rng.uniform(10, h - 10)
            out.append(f'  <circle cx="{x:.0f}" cy="{y:.0f}" r="3" fill="{rng.choice(g["dots"])}" stroke="{INK}" '
                       f'stroke-width="1.2"/>')
    for _ in range(g["stones"]):
        x, y = rng.uniform(10, w - 10), rng.uniform(10, h - 10)
        out.append(f'  <ellipse cx="{x:.0f}" cy="{y:.0f}" rx="{rng.uniform(5, 9):.1f}" ry="{rng.uniform(4, 6):.1f}" '
                   f'fill="{"#5a504c" if marks == "cracks" else "#9aa3ad"}" stroke="{INK}" stroke-width="2"/>')
    out.append("</svg>")
    return "\n".join(out) + "\n"


def strip_svg(n, rng):
    """The ground strip under the skill bar, in the shape of World 1's: earth under a wavy lip."""
    g = GROUNDS[n]
    earth, earth_dark = g["earth"]
    lip = " ".join(f"Q {x + 60} 44 {x} 30" for x in range(1800, -1, -120))
    stone = "#5a504c" if g["marks"] == "cracks" else "#9aa3ad"
    out = ['<svg xmlns="http://www.w3.org/2000/svg" width="1920" height="220" viewBox="0 0 1920 220">',
           f"  <!-- Ground strip {n} ({g['name']}) along the bottom of the battle screen. -->",
           f'  <rect x="0" y="24" width="1920" height="196" fill="{earth}"/>',
           f'  <path d="M 0 60 Q 240 78 480 62 T 960 64 T 1440 60 T 1920 62 L 1920 220 L 0 220 Z" fill="{earth_dark}"/>',
           f'  <path d="M 0 0 L 1920 0 L 1920 30 {lip} Z" fill="{g["lip"]}" stroke="{INK}" stroke-width="5" '
           'stroke-linejoin="round"/>',
           f'  <g fill="{stone}" stroke="{INK}" stroke-width="4">']
    for i in range(7):
        x = 140 + i * 275 + rng.uniform(-40, 40)
        out.append(f'    <ellipse cx="{x:.0f}" cy="{rng.uniform(105, 175):.0f}" rx="{rng.uniform(22, 40):.0f}" '
                   f'ry="{rng.uniform(14, 22):.0f}"/>')
    out.append("  </g>")
    if g["marks"] == "cracks":
        for i in range(6):
            x = 260 + i * 280 + rng.uniform(-30, 30)
            out.append(f'  <path d="M {x:.0f} 70 L {x + 20:.0f} 110 L {x + 5:.0f} 150" stroke="#ff7a1a" stroke-width="5" '
                       'fill="none" stroke-linecap="round" stroke-linejoin="round"/>')
    out.append(f'  <path d="M 40 200 L 1880 200" stroke="{earth_dark}" stroke-width="4" stroke-dasharray="60 90" '
               'stroke-linecap="round"/>')
    out.append("</svg>")
    return "\n".join(out) + "\n"


# ---- scenery pieces, drawn at (x, y) in screen pixels, about 60-110 px across ----

def piece(kind, x, y, rng, world):
    s = rng.uniform(0.85, 1.15)
    if kind == "cactus":
        return (f'  <g transform="translate({x:.0f} {y:.0f}) scale({s:.2f})">'
                f'<ellipse cx="6" cy="34" rx="26" ry="9" fill="#1d1d1d" opacity="0.18"/>'
                f'<path d="M -6 34 L -6 -30 Q 0 -40 6 -30 L 6 34 Z M -6 4 L -20 4 Q -26 4 -26 -4 L -26 -18 Q -20 -24 -16 -18 '
                f'L -16 -6 L -6 -6 Z M 6 -2 L 18 -2 L 18 -22 Q 22 -28 28 -22 L 28 2 Q 28 8 22 8 L 6 8 Z" '
                f'fill="#5f9a41" stroke="#1d1d1d" stroke-width="4" stroke-linejoin="round"/>'
                f'<path d="M 0 -28 L 0 30" stroke="#46732f" stroke-width="3"/></g>')
    if kind == "bush":
        return (f'  <g transform="translate({x:.0f} {y:.0f}) scale({s:.2f})">'
                f'<path d="M -22 10 L -10 -14 M -4 12 L 2 -20 M 8 12 L 20 -10 M -14 12 L -22 -4 M 14 12 L 26 4" '
                f'stroke="#1d1d1d" stroke-width="7" stroke-linecap="round"/>'
                f'<path d="M -22 10 L -10 -14 M -4 12 L 2 -20 M 8 12 L 20 -10 M -14 12 L -22 -4 M 14 12 L 26 4" '
                f'stroke="#9a7a4a" stroke-width="3" stroke-linecap="round"/></g>')
    if kind == "boulder":
        fill = "#5a504c" if world == 5 else "#e0c9a0" if world == 2 else "#9aa3ad"
        return (f'  <g transform="translate({x:.0f} {y:.0f}) scale({s:.2f})">'
                f'<ellipse cx="6" cy="16" rx="34" ry="12" fill="#1d1d1d" opacity="0.18"/>'
                f'<path d="M -30 12 Q -34 -12 -12 -22 Q 10 -30 26 -14 Q 36 0 28 14 Q 0 22 -30 12 Z" fill="{fill}" '
                f'stroke="#1d1d1d" stroke-width="4" stroke-linejoin="round"/>'
                f'<path d="M -16 -12 Q -4 -20 10 -16" stroke="#c3cad2" stroke-width="4" fill="none" stroke-linecap="round"/></g>')
    if kind == "pine":
        return (f'  <g transform="translate({x:.0f} {y:.0f}) scale({s:.2f})">'
                f'<ellipse cx="8" cy="30" rx="30" ry="10" fill="#1d1d1d" opacity="0.15"/>'
                f'<path d="M 0 -42 L 24 -6 L 12 -6 L 30 20 L -30 20 L -12 -6 L -24 -6 Z" fill="#3f6b52" '
                f'stroke="#1d1d1d" stroke-width="4" stroke-linejoin="round"/>'
                f'<path d="M 0 -42 L 12 -24 L -12 -24 Z M -14 -4 L 14 -4 L 8 4 L -8 4 Z" fill="#ffffff" '
                f'stroke="#1d1d1d" stroke-width="2.5" stroke-linejoin="round"/>'
                f'<rect x="-5" y="20" width="10" height="12" fill="#6b4a2f" stroke="#1d1d1d" stroke-width="3"/></g>')
    if kind == "ice":
        return (f'  <g transform="translate({x:.0f} {y:.0f}) scale({s:.2f})">'
                f'<path d="M -26 14 L -14 -20 L 0 -8 L 10 -28 L 26 12 Z" fill="#bfe0f5" stroke="#1d1d1d" stroke-width="4" '
                f'stroke-linejoin="round"/><path d="M -14 -20 L -6 10 M 10 -28 L 8 8" stroke="#ffffff" stroke-width="3"/></g>')
    if kind == "tree":
        return (f'  <g transform="translate({x:.0f} {y:.0f}) scale({s:.2f})">'
                f'<ellipse cx="10" cy="12" rx="44" ry="30" fill="#1d1d1d" opacity="0.22"/>'
                f'<path d="M -40 0 Q -44 -30 -16 -38 Q 4 -54 26 -38 Q 48 -30 42 -4 Q 46 24 18 30 Q -4 40 -24 28 Q -46 22 -40 0 Z" '
                f'fill="#2e5a2c" stroke="#1d1d1d" stroke-width="4" stroke-linejoin="round"/>'
                f'<path d="M -24 -14 Q -12 -32 8 -28 M -6 6 Q 8 -8 26 -4" stroke="#4f8a45" stroke-width="6" fill="none" '
                f'stroke-linecap="round"/></g>')
    if kind == "mushroom":
        return (f'  <g transform="translate({x:.0f} {y:.0f}) scale({s:.2f})">'
                f'<rect x="-6" y="-4" width="12" height="18" rx="4" fill="#efe6d0" stroke="#1d1d1d" stroke-width="3"/>'
                f'<path d="M -20 0 Q -20 -22 0 -22 Q 20 -22 20 0 Z" fill="#c0392b" stroke="#1d1d1d" stroke-width="4" '
                f'stroke-linejoin="round"/><circle cx="-8" cy="-10" r="3.5" fill="#ffffff"/><circle cx="7" cy="-14" r="3" '
                f'fill="#ffffff"/></g>')
    if kind == "stump":
        return (f'  <g transform="translate({x:.0f} {y:.0f}) scale({s:.2f})">'
                f'<ellipse cx="0" cy="0" rx="22" ry="18" fill="#8a5a2e" stroke="#1d1d1d" stroke-width="4"/>'
                f'<ellipse cx="0" cy="0" rx="13" ry="10" fill="#c49a62" stroke="#6b4a2f" stroke-width="3"/>'
                f'<ellipse cx="0" cy="0" rx="5" ry="4" fill="none" stroke="#6b4a2f" stroke-width="2.5"/></g>')
    if kind == "lava":
        return (f'  <g transform="translate({x:.0f} {y:.0f}) scale({s:.2f})">'
                f'<path d="M -40 0 Q -38 -24 -10 -26 Q 20 -32 38 -12 Q 50 10 24 22 Q -6 32 -30 18 Q -44 12 -40 0 Z" '
                f'fill="#ff6a1a" stroke="#1d1d1d" stroke-width="5" stroke-linejoin="round"/>'
                f'<path d="M -24 -4 Q -8 -18 14 -12 Q 28 -4 20 8 Q 0 16 -18 8 Z" fill="#ffc04a"/>'
                f'<circle cx="-4" cy="-2" r="4" fill="#fff2b0"/></g>')
    if kind == "vent":
        return (f'  <g transform="translate({x:.0f} {y:.0f}) scale({s:.2f})">'
                f'<path d="M -28 16 L -12 -12 L 12 -12 L 28 16 Z" fill="#4a4240" stroke="#1d1d1d" stroke-width="4" '
                f'stroke-linejoin="round"/><ellipse cx="0" cy="-12" rx="12" ry="5" fill="#ff7a1a" stroke="#1d1d1d" '
                f'stroke-width="3"/><circle cx="-6" cy="-32" r="10" fill="#8a817c" opacity="0.7"/>'
                f'<circle cx="8" cy="-46" r="13" fill="#8a817c" opacity="0.5"/></g>')
    if kind == "pool":
        return (f'  <g transform="translate({x:.0f} {y:.0f}) scale({s:.2f})">'
                f'<path d="M -38 0 Q -36 -20 -6 -22 Q 30 -24 38 -4 Q 42 16 10 20 Q -30 24 -38 0 Z" fill="#4f8fb0" '
                f'stroke="#1d1d1d" stroke-width="4" stroke-linejoin="round"/>'
                f'<path d="M -20 -6 Q -6 -12 8 -8" stroke="#bfe6f5" stroke-width="4" fill="none" stroke-linecap="round"/></g>')
    if kind == "rock":
        return (f'  <g transform="translate({x:.0f} {y:.0f}) scale({s:.2f})">'
                f'<path d="M -30 14 L -24 -14 L -2 -26 L 24 -16 L 32 10 L 8 20 Z" fill="#6f7c88" stroke="#1d1d1d" '
                f'stroke-width="4" stroke-linejoin="round"/><path d="M -24 -14 L -2 -8 L 24 -16 M -2 -8 L 8 20" '
                f'stroke="#55616c" stroke-width="3" fill="none"/></g>')
    if kind == "driftwood":
        a = rng.uniform(-30, 30)
        return (f'  <g transform="translate({x:.0f} {y:.0f}) rotate({a:.0f}) scale({s:.2f})">'
                f'<path d="M -36 -5 L 34 -7 Q 40 0 34 7 L -36 5 Q -40 0 -36 -5 Z M 6 -6 L 18 -18" fill="#b69a72" '
                f'stroke="#1d1d1d" stroke-width="4" stroke-linejoin="round" stroke-linecap="round"/>'
                f'<path d="M -28 0 L 26 0" stroke="#8f7a52" stroke-width="2.5"/></g>')
    # shell
    return (f'  <g transform="translate({x:.0f} {y:.0f}) scale({s:.2f})">'
            f'<path d="M 0 14 L -16 -6 Q 0 -20 16 -6 Z" fill="#f3d6c0" stroke="#1d1d1d" stroke-width="3" '
            f'stroke-linejoin="round"/><path d="M 0 14 L -6 -10 M 0 14 L 6 -10 M 0 14 L 0 -12" stroke="#c99a7a" '
            f'stroke-width="2"/></g>')


def scenery(world, level, rng, to_px, seg_distance):
    """Scenery pieces for one level: free ground only (off the roads, the spots and the home, and
    out from under the HUD), spread out, the same every run."""
    kinds = SCENERY.get(world)
    if not kinds:
        return []
    ground = [p for n, p in level["paths"].items() if n != "Road_Air"]
    taken = list(level["spots"]) + [level["home"]]
    out, placed = [], []
    for _ in range(400):
        if len(placed) >= 14:
            break
        x, y = rng.uniform(-6.2, 9.2), rng.uniform(-2.5, 3.9)
        if x > 7.0 and y > 2.6:  # the pause button
            continue
        if any(min(seg_distance((x, y), a, b) for a, b in zip(pts, pts[1:])) < 1.1 for pts in ground):
            continue
        if any(math.hypot(x - sx, y - sy) < 1.25 for sx, sy in taken):
            continue
        if any(math.hypot(x - px, y - py) < 1.5 for px, py in placed):
            continue
        placed.append((x, y))
    # Drawn from the top of the screen down, so lower pieces overlap the ones behind them.
    for x, y in sorted(placed, key=lambda p: -p[1]):
        px, py = to_px((x, y))
        out.append(piece(rng.choice(kinds), px, py, rng, world))
    return out


# ---- the world buttons of world selection, "UI/Worlds/World_<w>": the world's battlefield seen
# from above, in the card frame of the selection screen, with the bands its name and stars sit on ----

BUTTON_GROUND = {1: ("#6fa34a", "#4f7f35", "#86b85c"), 2: ("#e2bf78", "#c89d55", "#f0d69a"),
                 3: ("#e6eef6", "#c3d3e3", "#ffffff"), 4: ("#3f6a39", "#2b4c29", "#56844a"),
                 5: ("#4b4341", "#332c2b", "#6a5f59"), 6: ("#7c9f86", "#5f8169", "#9bbb9f")}
BUTTON_SCENERY = {1: ["boulder", "bush"], 2: ["cactus", "boulder"], 3: ["pine", "ice"], 4: ["tree", "mushroom"],
                  5: ["lava", "vent"], 6: ["pool", "rock"]}


def button_svg(world, rng):
    base, dark, light = BUTTON_GROUND[world]
    road = ROADS[world]
    pad = PADS.get(world, {"outer": "#9aa3ad", "inner": "#aeb6bf", "joint": "#6c747d", "mark": "#f2b90f",
                           "mark_light": "#ffd24a", "mark_dark": "#c9950a"})
    out = ['<svg xmlns="http://www.w3.org/2000/svg" width="500px" height="310px" viewBox="0 0 500 310">',
           f"  <!-- World {world} on the world selection: its battlefield from above. Written by tools/levelgen. -->",
           '  <defs><clipPath id="card"><rect x="8" y="8" width="484" height="288" rx="30"/></clipPath></defs>',
           # The drop shadow only where it shows, below and beside the card (the locked shade lies on top).
           '  <path d="M38 16 L462 16 A30 30 0 0 1 492 46 L492 274 A30 30 0 0 1 462 304 L38 304 A30 30 0 0 1 8 274 L8 46 '
           'A30 30 0 0 1 38 16 Z M38 8 L462 8 A30 30 0 0 1 492 38 L492 266 A30 30 0 0 1 462 296 L38 296 A30 30 0 0 1 8 266 '
           'L8 38 A30 30 0 0 1 38 8 Z" fill="#000" fill-rule="evenodd" opacity="0.3"/>',
           '  <g clip-path="url(#card)">',
           f'    <rect x="8" y="8" width="484" height="288" fill="{base}"/>']
    for colour, count in ((dark, 7), (light, 5)):
        for _ in range(count):
            # Kept inside the card: the picture renderer of some platforms ignores clip paths.
            rx, ry = rng.uniform(30, 70), rng.uniform(18, 40)
            out.append(f'    <ellipse cx="{rng.uniform(14 + rx, 486 - rx):.0f}" cy="{rng.uniform(14 + ry, 290 - ry):.0f}" '
                       f'rx="{rx:.0f}" ry="{ry:.0f}" fill="{colour}" opacity="0.4"/>')
    if world == 5:
        for _ in range(14):
            x, y = rng.uniform(20, 480), rng.uniform(20, 290)
            out.append(f'    <path d="M {x:.0f} {y:.0f} l {rng.uniform(-16, 16):.0f} {rng.uniform(-10, 10):.0f} '
                       f'l {rng.uniform(-12, 12):.0f} {rng.uniform(-8, 8):.0f}" stroke="#ff7a1a" stroke-width="2.5" '
                       'fill="none" stroke-linecap="round"/>')
    # The road winds in from the right and out at the left, where the home would be.
    d = "M 489 112 L 400 112 Q 360 112 360 152 L 360 190 Q 360 214 336 214 L 188 214 Q 160 214 160 186 L 160 150 Q 160 126 136 126 L 11 126"
    for colour, width, extra in ((INK, 52, ""), (road["verge"], 44, ""), (road["surface"], 32, ""),
                                 (road["dash"], 3, ' stroke-dasharray="13 11"')):
        out.append(f'    <path d="{d}" fill="none" stroke="{colour}" stroke-width="{width}" stroke-linecap="butt" '
                   f'stroke-linejoin="round"{extra}/>')
    # A build spot beside the road.
    out.append(f'    <g transform="translate(262 148) scale(0.3) translate(-100 -100)">'
               f'<path d="M 62 8 L 138 8 L 192 62 L 192 138 L 138 192 L 62 192 L 8 138 L 8 62 Z" fill="{pad["outer"]}" '
               f'stroke="{INK}" stroke-width="10" stroke-linejoin="round"/>'
               f'<path d="M 70 28 L 130 28 L 172 70 L 172 130 L 130 172 L 70 172 L 28 130 L 28 70 Z" fill="{pad["inner"]}" '
               f'stroke="{pad["joint"]}" stroke-width="5"/>'
               f'<circle cx="100" cy="100" r="46" fill="{pad["mark"]}" stroke="{INK}" stroke-width="9"/>'
               f'<path d="M 100 76 L 100 124 M 76 100 L 124 100" stroke="{INK}" stroke-width="14" stroke-linecap="round"/></g>')
    kinds = BUTTON_SCENERY[world]
    # Only between the bands, where the name and the stars leave the picture in view.
    for i, (x, y) in enumerate([(66, 190), (440, 192)]):
        out.append(f'    <g transform="translate({x} {y}) scale(0.75) translate({-x} {-y})">')
        out.append("  " + piece(kinds[i % len(kinds)], x, y, rng, world))
        out.append("    </g>")
    out += ['    <path d="M8 78 L8 8 L492 8 L492 78 Z" fill="#000" opacity="0.35"/>',
            '    <path d="M8 236 L492 236 L492 296 L8 296 Z" fill="#000" opacity="0.35"/>',
            "  </g>",
            '  <path d="M6 6 L38 6 A32 32 0 0 0 6 38 Z M494 6 L462 6 A32 32 0 0 1 494 38 Z M6 298 L38 298 A32 32 0 0 1 6 266 Z '
            'M494 298 L462 298 A32 32 0 0 0 494 266 Z" fill="#f4e4bc"/>',
            f'  <rect x="8" y="8" width="484" height="288" rx="30" fill="none" stroke="{INK}" stroke-width="7"/>',
            '  <rect x="16" y="14" width="468" height="10" rx="5" fill="#ffffff" opacity="0.25"/>',
            "</svg>"]
    return "\n".join(out) + "\n"
