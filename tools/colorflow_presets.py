#!/usr/bin/env python3
"""Writes resources/ColorFlowPresets.json, the ColorFlow background library.

Each scene is a colour field (a ramp, a bloom, a wave...) sampled onto a small lattice whose inner
nodes are pushed around to make the colours flow. The tangent handles are chosen so that the
colour changes at the same rate on both sides of every node, which keeps the lattice lines from
showing as creases. Everything is seeded: running the script again gives the same file.

    python3 tools/colorflow_presets.py            # writes the file
    python3 tools/colorflow_presets.py --check    # fails when the file is not up to date
"""

import json
import math
import random
import sys
from pathlib import Path

OUTPUT = Path(__file__).resolve().parent.parent / "resources" / "ColorFlowPresets.json"


# --- colour helpers ---------------------------------------------------------------------------

def hex_to_rgb(text):
    text = text.lstrip("#")
    return tuple(int(text[i:i + 2], 16) / 255 for i in (0, 2, 4))


def rgb_to_hex(rgb):
    return "#" + "".join("%02x" % max(0, min(255, int(round(c * 255)))) for c in rgb)


def to_linear(c):
    return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4


def to_srgb(c):
    c = max(c, 0.0)
    return 12.92 * c if c <= 0.0031308 else 1.055 * c ** (1 / 2.4) - 0.055


def oklab(rgb):
    r, g, b = (to_linear(c) for c in rgb)
    l = 0.4122214708 * r + 0.5363325363 * g + 0.0514459929 * b
    m = 0.2119034982 * r + 0.6806995451 * g + 0.1073969566 * b
    s = 0.0883024619 * r + 0.2817188376 * g + 0.6299787005 * b
    l, m, s = (math.copysign(abs(v) ** (1 / 3), v) for v in (l, m, s))
    return (0.2104542553 * l + 0.7936177850 * m - 0.0040720468 * s,
            1.9779984951 * l - 2.4285922050 * m + 0.4505937099 * s,
            0.0259040371 * l + 0.7827717662 * m - 0.8086757660 * s)


def from_oklab(lab):
    L, a, b = lab
    l = (L + 0.3963377774 * a + 0.2158037573 * b) ** 3
    m = (L - 0.1055613458 * a - 0.0638541728 * b) ** 3
    s = (L - 0.0894841775 * a - 1.2914855480 * b) ** 3
    r = 4.0767416621 * l - 3.3077115913 * m + 0.2309699292 * s
    g = -1.2684380046 * l + 2.6097574011 * m - 0.3413193965 * s
    bb = -0.0041960863 * l - 0.7034186147 * m + 1.7076147010 * s
    return tuple(min(1.0, max(0.0, to_srgb(c))) for c in (r, g, bb))


def ramp(palette, t):
    """The palette as evenly spaced stops, mixed in Oklab at t in 0...1."""
    t = min(1.0, max(0.0, t))
    labs = [oklab(hex_to_rgb(c)) for c in palette]
    x = t * (len(labs) - 1)
    i = min(int(x), len(labs) - 2)
    f = x - i
    f = f * f * (3 - 2 * f)  # eases into each stop so the ramp itself has no kinks
    return from_oklab(tuple(p + (q - p) * f for p, q in zip(labs[i], labs[i + 1])))


def distance(a, b):
    return math.dist(oklab(a), oklab(b))


# --- colour fields: t in 0...1 for a point of the unit square ---------------------------------

def field_diagonal(angle):
    th = math.radians(angle)
    d = (math.cos(th), math.sin(th))
    k = 0.5 * abs(d[0]) + 0.5 * abs(d[1])
    return lambda x, y: ((x - 0.5) * d[0] + (y - 0.5) * d[1] + k) / (2 * k)


def field_radial(cx, cy, reach=0.85):
    return lambda x, y: math.hypot(x - cx, y - cy) / reach


def field_wave(angle, amplitude, frequency, phase):
    base = field_diagonal(angle)
    return lambda x, y: base(x, y) + amplitude * math.sin(2 * math.pi * (frequency * (x + y) / 2) + phase)


def field_swirl(cx, cy, turns):
    """Two slow waves crossing: soft folds of colour around (cx, cy), never more than about half
    a cycle across the picture, so the lattice samples it finely enough."""
    def f(x, y):
        u, v = x - cx, y - cy
        return (0.5 + 0.32 * math.sin(math.pi * (0.9 * u + 0.5 * v) * (0.6 + turns))
                + 0.22 * math.cos(math.pi * (0.4 * u - 1.0 * v) * (0.5 + turns)))
    return f


def field_two(c1, c2, reach=0.7):
    def f(x, y):
        d1 = math.hypot(x - c1[0], y - c1[1]) / reach
        d2 = math.hypot(x - c2[0], y - c2[1]) / reach
        return min(1.0, d1) * 0.5 + (1 - min(1.0, d2)) * 0.5
    return f


def field_horizon(level, softness):
    return lambda x, y: 0.5 + (y - level) / (2 * softness)


FIELDS = {
    "diagonal": lambda o: field_diagonal(o.get("angle", 35)),
    "radial": lambda o: field_radial(*o.get("centre", (0.5, 0.5)), o.get("reach", 0.85)),
    "wave": lambda o: field_wave(o.get("angle", 90), o.get("amplitude", 0.18), o.get("frequency", 1.2),
                                 o.get("phase", 0.0)),
    "swirl": lambda o: field_swirl(*o.get("centre", (0.5, 0.5)), o.get("turns", 0.8)),
    "two": lambda o: field_two(o.get("from", (0.2, 0.2)), o.get("to", (0.8, 0.8)), o.get("reach", 0.7)),
    "horizon": lambda o: field_horizon(o.get("level", 0.55), o.get("softness", 0.45)),
}


# --- lattice ----------------------------------------------------------------------------------

def build_lattice(rows, cols, field, palette, rng, warp, accents):
    """Positions (row-major) with the border kept on the picture's edges, and node colours.

    Colours are sampled from the field at the regular grid; the nodes are then pushed along a
    smooth wave, so the colour bands bend with them instead of staying straight.
    """
    phase = [rng.uniform(0, 2 * math.pi) for _ in range(4)]
    freq = [rng.uniform(0.6, 1.3) for _ in range(2)]
    pos, colours = [], []
    for r in range(rows):
        for c in range(cols):
            gx, gy = c / (cols - 1), r / (rows - 1)
            colours.append(ramp(palette, field(gx, gy)))
            dx = warp / (cols - 1) * 0.5 * math.sin(2 * math.pi * freq[0] * gy + phase[0]) * math.cos(phase[2] + gx)
            dy = warp / (rows - 1) * 0.5 * math.sin(2 * math.pi * freq[1] * gx + phase[1]) * math.cos(phase[3] + gy)
            x = gx + (dx if 0 < c < cols - 1 else 0.0)
            y = gy + (dy if 0 < r < rows - 1 else 0.0)
            pos.append((x, y))
    for (r, c, colour) in accents:
        colours[r * cols + c] = hex_to_rgb(colour)
    return pos, colours


def hue_gap(a, b):
    """Angle in degrees between the hues of two colours, 0 when either is nearly grey."""
    la, lb = oklab(a), oklab(b)
    ca, cb = math.hypot(la[1], la[2]), math.hypot(lb[1], lb[2])
    if ca < 0.04 or cb < 0.04:
        return 0.0
    d = abs(math.degrees(math.atan2(la[2], la[1]) - math.atan2(lb[2], lb[1]))) % 360
    return min(d, 360 - d)


def blend_for(rows, cols, colours, wanted):
    """LCh keeps neighbouring hues vivid, but between far-apart hues it sweeps through a rainbow;
    such lattices are mixed in RGB instead."""
    if wanted != "lch":
        return wanted
    for r in range(rows):
        for c in range(cols):
            here = colours[r * cols + c]
            if c + 1 < cols and hue_gap(here, colours[r * cols + c + 1]) > 70:
                return "rgb"
            if r + 1 < rows and hue_gap(here, colours[(r + 1) * cols + c]) > 70:
                return "rgb"
    return "lch"


def handle_pair(prev_pos, here, next_pos, prev_col, col, next_col, along):
    """Opposite handles towards the previous and next node of a lattice line.

    The colour changes along each edge linearly in the patch parameter, so its rate per unit of
    distance at the node is (colour step) / (3 x handle length). Sharing one rate on both sides
    keeps the change smooth through the node; the lengths are capped so that edges never fold.
    """
    if prev_pos is None and next_pos is None:
        return (0.0, 0.0), (0.0, 0.0)
    if prev_pos is None:
        d = (next_pos[0] - here[0], next_pos[1] - here[1])
        return (0.0, 0.0), (d[0] / 3, d[1] / 3)
    if next_pos is None:
        d = (here[0] - prev_pos[0], here[1] - prev_pos[1])
        return (-d[0] / 3, -d[1] / 3), (0.0, 0.0)
    s_prev = math.dist(prev_pos, here)
    s_next = math.dist(here, next_pos)
    tangent = (next_pos[0] - prev_pos[0], next_pos[1] - prev_pos[1])
    if along is not None:  # border lines stay on the border
        tangent = (tangent[0], 0.0) if along == "x" else (0.0, tangent[1])
    n = math.hypot(*tangent) or 1.0
    tangent = (tangent[0] / n, tangent[1] / n)
    d_prev = distance(prev_col, col)
    d_next = distance(col, next_col)
    step_prev = [b - a for a, b in zip(oklab(prev_col), oklab(col))]
    step_next = [b - a for a, b in zip(oklab(col), oklab(next_col))]
    turns = sum(p * q for p, q in zip(step_prev, step_next)) < 0
    if d_prev + d_next < 1e-4:
        l_prev, l_next = s_prev / 3, s_next / 3
    elif turns:
        # A peak or a dip: long handles flatten it, where matched rates would leave a point.
        l_prev, l_next = 0.45 * s_prev, 0.45 * s_next
    else:
        rate = (d_prev + d_next) / (s_prev + s_next)
        l_prev = d_prev / (3 * rate)
        l_next = d_next / (3 * rate)
    l_prev = min(max(l_prev, 0.12 * s_prev), 0.48 * s_prev)
    l_next = min(max(l_next, 0.12 * s_next), 0.48 * s_next)
    return (-tangent[0] * l_prev, -tangent[1] * l_prev), (tangent[0] * l_next, tangent[1] * l_next)


def points(rows, cols, pos, colours):
    out = []
    for r in range(rows):
        for c in range(cols):
            i = r * cols + c
            left_i = i - 1 if c > 0 else None
            right_i = i + 1 if c < cols - 1 else None
            up_i = i - cols if r > 0 else None
            down_i = i + cols if r < rows - 1 else None
            horizontal_border = "x" if r in (0, rows - 1) else None
            vertical_border = "y" if c in (0, cols - 1) else None
            left, right = handle_pair(pos[left_i] if left_i is not None else None, pos[i],
                                      pos[right_i] if right_i is not None else None,
                                      colours[left_i] if left_i is not None else None, colours[i],
                                      colours[right_i] if right_i is not None else None, horizontal_border)
            up, down = handle_pair(pos[up_i] if up_i is not None else None, pos[i],
                                   pos[down_i] if down_i is not None else None,
                                   colours[up_i] if up_i is not None else None, colours[i],
                                   colours[down_i] if down_i is not None else None, vertical_border)
            rnd = lambda v: [round(v[0], 4), round(v[1], 4)]
            out.append({"x": round(pos[i][0], 4), "y": round(pos[i][1], 4), "c": rgb_to_hex(colours[i]),
                        "l": rnd(left), "r": rnd(right), "u": rnd(up), "d": rnd(down)})
    return out


# --- effects ----------------------------------------------------------------------------------

def grain(intensity=0.18, size=1.4):
    return {"type": "filmGrain", "intensity": intensity, "size": size}


def strips(cells=14, angle=0, distortion=40, frost=0.0, aberration=0.0, fresnel=0.45, ior=1.5):
    return {"type": "glassDistortion", "shape": "strips", "cells": cells, "angle": angle,
            "distortion": distortion, "frost": frost, "aberration": aberration, "fresnel": fresnel,
            "ior": ior}


def grid(cells=7, angle=0, distortion=45, frost=0.0, bevel=0.18, corner=0.2, fresnel=0.45, aberration=0.0):
    return {"type": "glassDistortion", "shape": "grid", "cells": cells, "angle": angle,
            "distortion": distortion, "frost": frost, "bevel": bevel, "cornerRadius": corner,
            "fresnel": fresnel, "aberration": aberration, "ior": 1.5}


def watercolor(edge=0.5, bleed=1.6, paper=0.35):
    return {"type": "watercolor", "edgeIntensity": edge, "colorBleed": bleed, "paperTexture": paper}


def exposure(exposure=0.0, contrast=0.0):
    return {"type": "exposureContrast", "exposure": exposure, "contrast": contrast}


def balance(cr=0.0, mg=0.0, yb=0.0):
    return {"type": "colorBalance", "cyanRed": cr, "magentaGreen": mg, "yellowBlue": yb}


def aberration(offset=2.0):
    return {"type": "chromaticAberration", "offset": offset}


def blur(start=(0.5, 0.0), end=(0.5, 1.0), start_blur=0, end_blur=16):
    return {"type": "progressiveBlur", "startX": start[0], "startY": start[1], "endX": end[0],
            "endY": end[1], "startBlur": start_blur, "endBlur": end_blur, "quality": 1.0}


# --- the scenes -------------------------------------------------------------------------------
# name, field and its options, palette (dark to light or along the flow), lattice, effects.

SCENES = []


def scene(name, field, palette, effects=(), rows=5, cols=5, warp=0.6, accents=(), blend="lch",
          backdrop=True, **options):
    SCENES.append(dict(name=name, field=field, options=options, palette=palette, effects=list(effects),
                       rows=rows, cols=cols, warp=warp, accents=list(accents), blend=blend, backdrop=backdrop))


# Featured, in the order the gallery shows them.
scene("a011", "diagonal", ["#1b1446", "#3b2a8c", "#7a4fd6", "#e08ad8", "#ffc9a8"], angle=30,
      effects=[strips(cells=12, angle=12, distortion=48, fresnel=0.5), grain(0.14, 1.3)])
scene("a003", "radial", ["#fff1d6", "#ffb38a", "#ff6f7d", "#a33c8f", "#2c1b4f"], centre=(0.25, 0.2), reach=1.1,
      effects=[grain(0.16, 1.4)])
scene("a005", "wave", ["#173a5e", "#2f7a9a", "#7cc6c4", "#f1e9d2", "#f7b38f"], angle=80, amplitude=0.15,
      effects=[watercolor(0.55, 1.7, 0.4)])
scene("a007", "two", ["#0f2d3b", "#1d6f7a", "#48b3a3", "#b9e6c9", "#fdf6d8"], **{"from": (0.85, 0.15),
      "to": (0.15, 0.9)}, effects=[grid(cells=6, distortion=50, bevel=0.2, corner=0.22), grain(0.12, 1.3)])
scene("006", "horizon", ["#ffd9a0", "#ff9a76", "#d2577d", "#5a3473", "#1c1a3a"], level=0.45, softness=0.55,
      effects=[grain(0.18, 1.5)])
scene("023", "swirl", ["#0d1b2a", "#1b4965", "#5fa8d3", "#cae9ff", "#62b6cb"], centre=(0.55, 0.45), turns=0.6,
      rows=5, cols=5, warp=0.55, effects=[grain(0.15, 1.3)])
scene("a012", "diagonal", ["#04223a", "#0a5c6e", "#17a398", "#8fe3b8", "#f4ffd9"], angle=-25,
      effects=[strips(cells=20, angle=90, distortion=36, frost=0.15, fresnel=0.4), grain(0.12, 1.3)])
scene("a013", "radial", ["#fbe3e8", "#f3a6b8", "#c86b98", "#7a4a88", "#33335c"], centre=(0.7, 0.35),
      effects=[watercolor(0.45, 2.0, 0.45)])
scene("c025", "wave", ["#1f0f2e", "#4b1d52", "#9e2a5e", "#ef6f4d", "#ffc857"], angle=100, amplitude=0.2,
      frequency=1.0, phase=0.8, effects=[grain(0.2, 1.5)])
scene("c019", "radial", ["#e9f5ff", "#9ecbff", "#5a8dee", "#3a3fb8", "#1a1552"], centre=(0.5, 0.6), reach=0.95,
      effects=[grid(cells=9, angle=45, distortion=40, bevel=0.16, corner=0.35, frost=0.1), grain(0.1, 1.2)])
scene("c018", "two", ["#2f1b12", "#7b3f22", "#d27a3c", "#f4c27a", "#fff3d8"], **{"from": (0.1, 0.8),
      "to": (0.85, 0.2)}, effects=[watercolor(0.7, 1.4, 0.5)])
scene("001", "diagonal", ["#0b132b", "#1c2541", "#3a506b", "#5bc0be", "#c6f7e2"], angle=55,
      effects=[grain(0.16, 1.4)])
scene("015", "two", ["#14213d", "#2a2f6b", "#6b5bd2", "#e07bb5", "#ffc48a"], **{"from": (0.2, 0.75),
      "to": (0.8, 0.25)}, effects=[grain(0.18, 1.4)])
scene("041", "wave", ["#260c1a", "#5b1a3c", "#b13d6b", "#f48fb1", "#ffe0ec"], angle=60, amplitude=0.12,
      effects=[strips(cells=9, angle=160, distortion=56, aberration=0.4, fresnel=0.55), grain(0.12, 1.3)])
scene("011", "horizon", ["#cfe8ff", "#93c5fd", "#6d8ee8", "#3b3f99", "#171a48"], level=0.35, softness=0.7,
      effects=[grain(0.15, 1.4)])
scene("c023", "diagonal", ["#1e1b4b", "#4338ca", "#7c5cf0", "#f472b6", "#fdba74"], angle=40, warp=0.6,
      effects=[grain(0.14, 1.4)])

# The rest of the library: smooth flows.
scene("002", "radial", ["#fdf0d5", "#f6bd60", "#e07a5f", "#81335a", "#2b193d"], centre=(0.8, 0.8), reach=1.2,
      effects=[grain(0.16, 1.4)])
scene("004", "swirl", ["#10002b", "#3c096c", "#7b2cbf", "#c77dff", "#e0aaff"], centre=(0.4, 0.5), turns=0.5,
      rows=5, cols=5, effects=[grain(0.18, 1.5)])
scene("008", "diagonal", ["#0a1f1c", "#134e4a", "#0f766e", "#5eead4", "#ecfeff"], angle=120,
      effects=[grain(0.14, 1.3), blur(start=(0.5, 0.0), end=(0.5, 1.0), start_blur=0, end_blur=14)])
scene("009", "horizon", ["#fef3c7", "#fcd34d", "#f59e0b", "#b45309", "#451a03"], level=0.6, softness=0.6,
      effects=[grain(0.2, 1.6)])
scene("012", "two", ["#1a1a2e", "#16213e", "#0f3460", "#e94560", "#ffb4a2"], **{"from": (0.15, 0.15),
      "to": (0.9, 0.85)}, effects=[grain(0.16, 1.4)])
scene("014", "wave", ["#e0fbfc", "#98c1d9", "#3d5a80", "#293241", "#ee6c4d"], angle=95, amplitude=0.16,
      phase=2.0, effects=[grain(0.14, 1.3)])
scene("017", "radial", ["#f0fff4", "#b7f0c8", "#5fc995", "#2b8a72", "#123c4a"], centre=(0.3, 0.35),
      effects=[grain(0.14, 1.3)])
scene("019", "diagonal", ["#2d0c1f", "#6d1a36", "#c0392b", "#f39c12", "#fde3a7"], angle=160,
      effects=[grain(0.2, 1.5), exposure(-0.1, 0.08)])
scene("020", "swirl", ["#03045e", "#0077b6", "#00b4d8", "#90e0ef", "#caf0f8"], centre=(0.6, 0.55), turns=0.9,
      rows=5, cols=5, warp=0.5, effects=[grain(0.14, 1.3)])
scene("022", "horizon", ["#fbe7c6", "#b4f8c8", "#a0e7e5", "#7a9cc6", "#3d3b6e"], level=0.5, softness=0.6,
      blend="rgb", effects=[grain(0.14, 1.3)])
scene("026", "two", ["#1b263b", "#415a77", "#778da9", "#c9cdd6", "#f4e9d8"], **{"from": (0.8, 0.8),
      "to": (0.25, 0.2)}, effects=[grain(0.15, 1.4)])
scene("028", "radial", ["#ffe5ec", "#ffc2d1", "#ff8fab", "#fb6f92", "#6a1b4d"], centre=(0.5, 0.4), reach=0.9,
      effects=[grain(0.14, 1.3)])
scene("030", "wave", ["#0b090a", "#161a1d", "#660708", "#ba181b", "#f5a25d"], angle=75, amplitude=0.14,
      phase=1.2, effects=[grain(0.22, 1.6)])
scene("033", "diagonal", ["#e3f2fd", "#bbdefb", "#90caf9", "#b39ddb", "#7e57c2"], angle=15,
      effects=[grain(0.12, 1.3)])
scene("035", "two", ["#0b2b26", "#1e5245", "#3f8a5f", "#a3c97a", "#f0f4d8"], **{"from": (0.85, 0.2),
      "to": (0.2, 0.8)}, reach=0.65, effects=[grain(0.18, 1.4), balance(0.0, -0.04, 0.04)])
scene("037", "radial", ["#fff8e7", "#ffd8a8", "#f4978e", "#8e5572", "#2e2a4f"], centre=(0.15, 0.85), reach=1.2,
      effects=[grain(0.16, 1.4)])
scene("039", "horizon", ["#231942", "#5e548e", "#9f86c0", "#be95c4", "#e0b1cb"], level=0.55, softness=0.65,
      effects=[grain(0.16, 1.4), aberration(1.5)])
scene("044", "swirl", ["#1d3557", "#345f8c", "#5c8fc2", "#a6c8e8", "#eef4fb"], centre=(0.5, 0.5), turns=0.4,
      rows=4, cols=5, effects=[grain(0.14, 1.3)])
scene("046", "diagonal", ["#212529", "#343a40", "#495057", "#adb5bd", "#f8f9fa"], angle=65, blend="rgb",
      effects=[grain(0.2, 1.5)])
scene("048", "wave", ["#2b2d42", "#4a4e6d", "#7d7aa8", "#c3b1e1", "#f2e8ff"], angle=110, amplitude=0.2,
      phase=3.0, effects=[grain(0.16, 1.4)])
scene("c014", "radial", ["#1a0b2e", "#3f1d63", "#7b3fa0", "#e36bae", "#ffd3e8"], centre=(0.8, 0.2), reach=1.1,
      effects=[grain(0.16, 1.4)])
scene("c016", "two", ["#0b2027", "#40798c", "#70a9a1", "#cfd7c7", "#f6f1d1"], **{"from": (0.2, 0.2),
      "to": (0.75, 0.8)}, effects=[grain(0.14, 1.3)])
scene("c020", "horizon", ["#03071e", "#370617", "#9d0208", "#e85d04", "#ffba08"], level=0.65, softness=0.5,
      effects=[grain(0.2, 1.5)])
scene("c021", "swirl", ["#240046", "#4a1486", "#7b3fc4", "#c77dff", "#f3d9ff"], centre=(0.35, 0.6), turns=0.7,
      rows=5, cols=5, effects=[grain(0.16, 1.4)])
scene("c024", "diagonal", ["#fefae0", "#e9edc9", "#ccd5ae", "#a3b18a", "#588157"], angle=-40,
      effects=[grain(0.14, 1.3)])
scene("c027", "radial", ["#00111c", "#002e4e", "#00619a", "#4aa3df", "#b9e3ff"], centre=(0.5, 1.0), reach=1.1,
      effects=[grain(0.16, 1.4)])

# Glass strips.
scene("a001", "diagonal", ["#0f0c29", "#302b63", "#5c4fb5", "#24c6dc", "#b3fff0"], angle=20,
      effects=[strips(cells=16, angle=0, distortion=42, fresnel=0.5), grain(0.12, 1.3)])
scene("a004", "radial", ["#fff5e1", "#ffc996", "#ff8474", "#9f5f80", "#583d72"], centre=(0.7, 0.3),
      effects=[strips(cells=10, angle=30, distortion=60, frost=0.2, fresnel=0.4), grain(0.12, 1.3)])
scene("a008", "wave", ["#022c22", "#065f46", "#10b981", "#a7f3d0", "#ecfdf5"], angle=90, amplitude=0.18,
      effects=[strips(cells=24, angle=90, distortion=30, fresnel=0.35), grain(0.12, 1.3)])
scene("a014", "two", ["#2a0845", "#6441a5", "#c86dd7", "#ff9a8b", "#ffe29f"], **{"from": (0.15, 0.25),
      "to": (0.85, 0.75)}, effects=[strips(cells=7, angle=135, distortion=70, aberration=0.5, fresnel=0.6),
                                    grain(0.12, 1.3)])
scene("c017", "horizon", ["#fdfcfb", "#e2d1c3", "#c49a8a", "#7a5c61", "#2d2a32"], level=0.5, softness=0.6,
      effects=[strips(cells=18, angle=0, distortion=34, frost=0.35, fresnel=0.35), grain(0.14, 1.4)])

# Glass grids.
scene("a002", "radial", ["#fefefe", "#c9d6ff", "#8ea6ff", "#5f5bd6", "#2b1f6b"], centre=(0.3, 0.3),
      effects=[grid(cells=5, distortion=55, bevel=0.22, corner=0.25), grain(0.12, 1.3)])
scene("a009", "swirl", ["#1f1300", "#6b3e00", "#d98e04", "#ffd166", "#fff3c4"], centre=(0.5, 0.5), turns=0.5,
      rows=5, cols=5, effects=[grid(cells=8, angle=20, distortion=45, bevel=0.15, corner=0.15, frost=0.2),
                               grain(0.12, 1.3)])
scene("a015", "two", ["#051923", "#003554", "#006494", "#0582ca", "#d6f4ff"], **{"from": (0.8, 0.8),
      "to": (0.2, 0.2)}, effects=[grid(cells=11, angle=0, distortion=35, bevel=0.12, corner=0.05,
                                       aberration=0.3), grain(0.1, 1.2)])
scene("c022", "diagonal", ["#3a0ca3", "#7209b7", "#b5179e", "#f72585", "#ffc6e0"], angle=140,
      effects=[grid(cells=6, angle=45, distortion=60, bevel=0.25, corner=0.45, frost=0.15), grain(0.12, 1.3)])

# Watercolour.
scene("a006", "diagonal", ["#f9f7f3", "#d8e2dc", "#ffcad4", "#f4acb7", "#9d8189"], angle=50, blend="rgb",
      effects=[watercolor(0.5, 1.8, 0.5)])
scene("a010", "swirl", ["#0b3954", "#087e8b", "#bfd7ea", "#ff5a5f", "#c81d25"], centre=(0.55, 0.5), turns=0.6,
      rows=5, cols=5, effects=[watercolor(0.6, 1.5, 0.35)])
scene("a016", "horizon", ["#fff8e1", "#ffe0b2", "#ffab91", "#ce93d8", "#7e57c2"], level=0.5, softness=0.6,
      effects=[watercolor(0.4, 2.4, 0.45)])
scene("c015", "radial", ["#e8f1f2", "#a3c4bc", "#6b9080", "#3c6e71", "#284b63"], centre=(0.35, 0.4),
      effects=[watercolor(0.8, 1.2, 0.3)])


# --- output -----------------------------------------------------------------------------------

def build(spec):
    rng = random.Random(spec["name"])
    field = FIELDS[spec["field"]](spec["options"])
    rows, cols = spec["rows"], spec["cols"]
    pos, colours = build_lattice(rows, cols, field, spec["palette"], rng, spec["warp"], spec["accents"])
    out = {"name": spec["name"], "rows": rows, "cols": cols,
           "interpolation": blend_for(rows, cols, colours, spec["blend"]),
           "points": points(rows, cols, pos, colours), "effects": spec["effects"]}
    if spec["backdrop"]:
        # Only shows where the lattice would not reach; it continues the palette's ends.
        out["background"] = {"angle": 180, "stops": [{"p": 0, "c": spec["palette"][0]},
                                                     {"p": 1, "c": spec["palette"][-1]}]}
    return out


def main():
    names = [s["name"] for s in SCENES]
    if len(names) != len(set(names)):
        sys.exit("scene names must be unique")
    text = json.dumps([build(s) for s in SCENES], indent=1) + "\n"
    if "--check" in sys.argv:
        if OUTPUT.read_text() != text:
            sys.exit(f"{OUTPUT} is out of date: run {Path(__file__).name}")
        return
    OUTPUT.write_text(text)
    print(f"{len(SCENES)} scenes written to {OUTPUT}")


if __name__ == "__main__":
    main()
