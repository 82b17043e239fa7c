#!/usr/bin/env python3
"""Writes resources/ColorFlowPresets.json, the ColorFlow background library.

Each scene is a colour field (a ramp, a bloom, a glowing band, four mixed corners) sampled onto
a small lattice whose nodes are then pushed along a gentle wave to make the colours flow. The
renderer mixes colour bilinearly between nodes, so two things keep the lattice lines from showing
as creases: the tangent handles give the colour the same rate on both sides of every node, and
wherever a field turns back (the middle of a bloom or a band) it has a flat core with a lattice
line through it. Everything is seeded: running the script again gives the same file.

    python3 tools/colorflow_presets.py            # writes the file
    python3 tools/colorflow_presets.py --check    # fails when the file is not up to date

Look at the result before committing it: build/tools/colorflow_contact_sheet draws every scene,
and reads a library file fresh from here with --library.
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


# --- colour fields ----------------------------------------------------------------------------
# A field gives the colour of each point of the unit square, and the lattice lines on which its
# colour turns back (a peak or a dip along a row or column). A lattice draws colour bilinearly
# between nodes, so a turn between nodes would be cut off, and a turn at a node with wide
# neighbours shows as a point: those lines get a node each, with close neighbours either side.

SPREAD = 0.07  # distance of the close neighbours of a turning line


def eased(t):
    t = min(1.0, max(0.0, t))
    return t * t * (3 - 2 * t)


class Field:
    def __init__(self, colour, xs=(), ys=()):
        self.colour = colour
        self.xs = list(xs)  # columns on which rows turn
        self.ys = list(ys)  # rows on which columns turn


def field_diagonal(palette, angle=35):
    """A ramp along a direction: never turns along a row or a column."""
    th = math.radians(angle)
    d = (math.cos(th), math.sin(th))
    k = 0.5 * abs(d[0]) + 0.5 * abs(d[1])
    return Field(lambda x, y: ramp(palette, ((x - 0.5) * d[0] + (y - 0.5) * d[1] + k) / (2 * k)))


def field_radial(palette, centre=(0.5, 0.5), reach=0.85, squash=1.0):
    """A bloom from `centre` (which may lie outside the picture); `squash` below 1 widens it."""
    cx, cy = centre
    # A flat core as wide as the close neighbours: the centre node and its neighbours agree.
    f = lambda x, y: ramp(palette, max(0.0, math.hypot((x - cx) * squash, y - cy) - SPREAD) / reach)
    return Field(f, [cx] if 0.03 < cx < 0.97 else [], [cy] if 0.03 < cy < 0.97 else [])


def field_band(palette, level=0.5, width=0.45, tilt=0.0):
    """A glowing band across the picture at `level`, the palette running from its middle outwards;
    `tilt` leans it (the turning row then runs through the middle of the picture)."""
    return Field(lambda x, y: ramp(palette, max(0.0, abs(y - level - tilt * (x - 0.5)) - SPREAD) / width),
                 ys=[level])


def field_corners(corners, angle=0.0):
    """Four colours (top-left, top-right, bottom-left, bottom-right) mixed over the square, the axes
    of the mix turned by `angle` so that the colours meet in a flowing diagonal."""
    labs = [oklab(hex_to_rgb(c)) for c in corners]
    th = math.radians(angle)
    cos_t, sin_t = math.cos(th), math.sin(th)
    span = abs(cos_t) + abs(sin_t)

    def f(x, y):
        u = eased(0.5 + ((x - 0.5) * cos_t + (y - 0.5) * sin_t) / span)
        v = eased(0.5 + (-(x - 0.5) * sin_t + (y - 0.5) * cos_t) / span)
        top = [a + (b - a) * u for a, b in zip(labs[0], labs[1])]
        bottom = [a + (b - a) * u for a, b in zip(labs[2], labs[3])]
        return from_oklab(tuple(a + (b - a) * v for a, b in zip(top, bottom)))
    return Field(f)


# --- lattice ----------------------------------------------------------------------------------

def lattice_lines(count, turns):
    """`count` evenly spaced lines; each turning line comes with its close neighbours, and even
    lines too close to those give way."""
    wanted = sorted({round(v, 4) for t in turns for v in (t - SPREAD, t, t + SPREAD)
                     if SPREAD * 0.5 < v < 1 - SPREAD * 0.5})
    lines = [0.0, 1.0] + wanted
    for i in range(1, count - 1):
        v = i / (count - 1)
        if all(abs(v - w) >= SPREAD * 0.9 for w in wanted):
            lines.append(v)
    return sorted(lines)


def build_lattice(xs, ys, field, rng, warp):
    """Positions (row-major) with the border kept on the picture's edges, and node colours.

    Colours are sampled from the field at the straight lattice; the nodes are then pushed along a
    smooth wave, so the colour bands bend with them. The wave fades out towards the edges it
    would push nodes across and its slope stays well below 1, so nodes never cross, however close.
    """
    phase = [rng.uniform(0, 2 * math.pi) for _ in range(4)]
    freq = [rng.uniform(0.5, 1.1) for _ in range(2)]
    amplitude = 0.05 * warp
    pos, colours = [], []
    for gy in ys:
        for gx in xs:
            colours.append(field.colour(gx, gy))
            dx = amplitude * math.sin(2 * math.pi * freq[0] * gy + phase[0]) * math.cos(phase[2] + 2 * gx)
            dy = amplitude * math.sin(2 * math.pi * freq[1] * gx + phase[1]) * math.cos(phase[3] + 2 * gy)
            pos.append((gx + dx * math.sin(math.pi * gx), gy + dy * math.sin(math.pi * gy)))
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


def grid(cells=7, angle=0, distortion=45, frost=0.0, bevel=0.18, corner=0.2, fresnel=0.45, aberration=0.0,
         ior=1.5):
    return {"type": "glassDistortion", "shape": "grid", "cells": cells, "angle": angle,
            "distortion": distortion, "frost": frost, "bevel": bevel, "cornerRadius": corner,
            "fresnel": fresnel, "aberration": aberration, "ior": ior}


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

SCENES = []


def scene(name, field, effects=(), lines=5, warp=1.0, blend="lch"):
    """One scene: its colour field, its effects, the number of even lattice lines across and
    down (a pair for different counts) and how far the lattice is bent."""
    across, down = lines if isinstance(lines, tuple) else (lines, lines)
    SCENES.append(dict(name=name, field=field, effects=list(effects), across=across, down=down, warp=warp,
                       blend=blend))


diagonal, bloom, band, corners = field_diagonal, field_radial, field_band, field_corners

# Featured, in the order the gallery shows them. c023, the last smooth one, is the default.
scene("a011", diagonal(["#1b1446", "#3b2a8c", "#7a4fd6", "#e08ad8", "#ffc9a8"], 30),
      [strips(cells=12, angle=12, distortion=85, fresnel=0.75, ior=1.6), grain(0.1, 1.3)])
scene("a003", bloom(["#fff1d6", "#ffb38a", "#ff6f7d", "#a33c8f", "#2c1b4f"], (0.22, 0.18), 1.15),
      [grain(0.12, 1.4)], warp=1.2)
scene("a005", bloom(["#f7ede2", "#a8dadc", "#5b9bb5", "#2f5f8a", "#1d3557"], (0.25, 0.8), 1.1, 0.8),
      [watercolor(1.0, 2.2, 0.5)], warp=1.4)
scene("a007", bloom(["#cfe8cf", "#a6d9c2", "#48b3a3", "#1d6f7a", "#0f2d3b"], (0.75, 0.2), 1.05),
      [grid(cells=7, distortion=90, bevel=0.3, corner=0.05, fresnel=0.45), grain(0.08, 1.3)])
scene("006", diagonal(["#ffd9a0", "#ff9a76", "#d2577d", "#5a3473", "#1c1a3a"], 95),
      [grain(0.12, 1.4)], warp=1.4)
scene("023", bloom(["#e3f6ff", "#8fd3f4", "#3a8fd9", "#1b4f9c", "#0b2545"], (0.72, 0.78), 1.1, 0.7),
      [grain(0.1, 1.3)], warp=1.3)
scene("a012", diagonal(["#04223a", "#0a5c6e", "#17a398", "#8fe3b8", "#f4ffd9"], -25),
      [strips(cells=20, angle=90, distortion=70, frost=0.1, fresnel=0.6), grain(0.08, 1.3)])
scene("a013", bloom(["#fbe3e8", "#f3a6b8", "#c86b98", "#7a4a88", "#33335c"], (0.7, 0.35), 0.95),
      [watercolor(0.6, 1.8, 0.45)], warp=1.2)
scene("c025", band(["#f9c35c", "#ec7250", "#9a2d5e", "#4b1d52", "#1f0f2e"], 0.68, 0.6, 0.12),
      [grain(0.12, 1.5)], lines=(5, 6), warp=1.2)
scene("c019", bloom(["#b9d5fa", "#93bef5", "#5a8dee", "#3a3fb8", "#1a1552"], (0.5, 0.55), 0.95),
      [grid(cells=6, distortion=100, bevel=0.35, corner=0.06, fresnel=0.45, frost=0.1), grain(0.08, 1.2)])
scene("c018", corners(["#f6e6c6", "#cf7440", "#86a38b", "#f2b86c"], 25),
      [watercolor(0.6, 1.8, 0.6)], warp=1.5)
scene("001", diagonal(["#0b132b", "#1c2541", "#3a506b", "#5bc0be", "#c6f7e2"], 55), [grain(0.12, 1.4)],
      warp=1.3)
scene("015", corners(["#1a1446", "#c2418f", "#3d2c8d", "#ff9e6d"], 30), [grain(0.12, 1.4)], warp=1.2)
scene("041", band(["#ffc4da", "#f48fb1", "#b13d6b", "#5b1a3c", "#260c1a"], 0.42, 0.65),
      [strips(cells=9, angle=160, distortion=90, aberration=0.5, fresnel=0.8, ior=1.8), grain(0.08, 1.3)])
scene("011", diagonal(["#dbeeff", "#93c5fd", "#6d8ee8", "#3b3f99", "#171a48"], 100), [grain(0.1, 1.4)],
      warp=1.2)
scene("c023", diagonal(["#1e1b4b", "#4338ca", "#7c5cf0", "#f472b6", "#fdba74"], 40), [grain(0.1, 1.4)],
      warp=1.3)

# Smooth flows.
scene("002", bloom(["#fdf0d5", "#f6bd60", "#e07a5f", "#81335a", "#2b193d"], (0.85, 0.85), 1.25),
      [grain(0.12, 1.4)], warp=1.2)
scene("004", bloom(["#f3e4ff", "#c77dff", "#7b2cbf", "#3c096c", "#10002b"], (0.4, 0.45), 0.95, 0.75),
      [grain(0.12, 1.5)], warp=1.2)
scene("008", diagonal(["#0a1f1c", "#134e4a", "#0f766e", "#6adcc8", "#ecfeff"], 120),
      [grain(0.1, 1.3), blur(start=(0.5, 0.0), end=(0.5, 1.0), start_blur=0, end_blur=24)], lines=6, warp=1.2)
scene("009", diagonal(["#fff3c4", "#f9d25e", "#f0a034", "#b0561a", "#451a08"], 80), [grain(0.12, 1.5)],
      warp=1.4)
scene("012", corners(["#102a52", "#7a2e6b", "#2a4d9c", "#ff8a7a"], 15), [grain(0.12, 1.4)], warp=1.2)
scene("014", band(["#e6e9ec", "#b8c7d3", "#7c8b99", "#3b4652", "#1e2022"], 0.5, 0.85), [grain(0.1, 1.3)],
      warp=1.2)
scene("017", bloom(["#f0fff4", "#b7f0c8", "#5fc995", "#2b8a72", "#123c4a"], (0.3, 0.35), 0.95),
      [grain(0.1, 1.3)], warp=1.2)
scene("019", diagonal(["#2d0c1f", "#6d1a36", "#c0392b", "#f2a03a", "#fde3a7"], 160),
      [grain(0.14, 1.5), exposure(-0.05, 0.08)], warp=1.2)
scene("020", corners(["#03045e", "#0077b6", "#00b4d8", "#caf0f8"], -20), [grain(0.1, 1.3)], warp=1.4)
scene("022", diagonal(["#b4f8c8", "#a0e7e5", "#9bb4e6", "#b9a4e4"], 90), [grain(0.08, 1.3)], warp=1.2,
      blend="rgb")
scene("026", corners(["#22262d", "#56606d", "#3a414b", "#e8e2d6"], 30), [grain(0.1, 1.4)], warp=1.2)
scene("028", bloom(["#fff0f3", "#ffc2d1", "#ff8fab", "#e05780", "#8c1c4d"], (0.5, 0.35), 1.0),
      [grain(0.1, 1.3)], warp=1.2)
scene("030", band(["#ffc15e", "#f7923a", "#d9482b", "#7a1c24", "#1c0f12"], 0.78, 0.8), [grain(0.14, 1.6)],
      warp=1.3)
scene("033", diagonal(["#eef6ff", "#cfe3ff", "#b8c6f5", "#c3b1e1", "#a88bd6"], 15), [grain(0.08, 1.3)],
      warp=1.2)
scene("035", diagonal(["#0b2b26", "#1e5245", "#3f8a5f", "#a3c97a", "#f0f4d8"], 125),
      [grain(0.12, 1.4), balance(0.0, -0.04, 0.04)], warp=1.5)
scene("037", bloom(["#fff8e7", "#ffd8a8", "#f4978e", "#8e5572", "#2e2a4f"], (0.15, 0.85), 1.2),
      [grain(0.12, 1.4)], warp=1.2)
scene("039", band(["#f3e8ff", "#e0b1cb", "#9f86c0", "#5e548e", "#231942"], 0.45, 0.65, -0.15),
      [grain(0.1, 1.4), aberration(1.5)], warp=1.2)
scene("044", diagonal(["#eef4fb", "#a6c8e8", "#5c8fc2", "#345f8c", "#1d3557"], 70), [grain(0.1, 1.3)],
      warp=1.3)
scene("046", diagonal(["#16181b", "#2b2f35", "#4a5058", "#9aa1ab", "#e9ecef"], 65), [grain(0.14, 1.5)],
      warp=1.2, blend="rgb")
scene("048", corners(["#241e4e", "#b5446e", "#3a3f8f", "#ffb38a"], 45), [grain(0.1, 1.4)], warp=1.3)
scene("c014", bloom(["#ffd3e8", "#e36bae", "#7b3fa0", "#3f1d63", "#1a0b2e"], (0.85, 0.15), 1.1),
      [grain(0.12, 1.4)], warp=1.2)
scene("c016", corners(["#153b44", "#5e8b7e", "#2f5d62", "#e4ecd1"], 20), [grain(0.1, 1.3)], warp=1.2)
scene("c020", band(["#b8f5c8", "#62cda9", "#2a8a8a", "#183a5c", "#0c1228"], 0.35, 0.75, 0.2),
      [grain(0.12, 1.5)], warp=1.4, blend="rgb")
scene("c021", bloom(["#e0fbfc", "#98f5e1", "#2ec4b6", "#1b6f8a", "#0b2c4a"], (0.35, 0.6), 0.9, 0.8),
      [grain(0.12, 1.4)], warp=1.2)
scene("c024", diagonal(["#fefae0", "#e9edc9", "#ccd5ae", "#a3b18a", "#588157"], -40), [grain(0.1, 1.3)],
      warp=1.3)
scene("c027", bloom(["#b9e3ff", "#4ea3dc", "#0d6299", "#07304e", "#04121c"], (0.5, 1.1), 1.15),
      [grain(0.12, 1.4)], warp=1.3)

# Glass strips.
scene("a001", diagonal(["#0f0c29", "#302b63", "#5c4fb5", "#3bbcd6", "#b3f8ec"], 20),
      [strips(cells=16, angle=0, distortion=80, fresnel=0.7), grain(0.08, 1.3)], blend="rgb")
scene("a004", bloom(["#fff5e1", "#ffc996", "#ff8474", "#9f5f80", "#583d72"], (0.7, 0.3), 1.0),
      [strips(cells=10, angle=30, distortion=90, frost=0.2, fresnel=0.6), grain(0.08, 1.3)])
scene("a008", band(["#c7f5dd", "#a5ecca", "#4aa886", "#1c604d", "#0a2c24"], 0.4, 0.6),
      [strips(cells=24, angle=90, distortion=70, fresnel=0.55), grain(0.08, 1.3)], lines=(5, 7))
scene("a014", corners(["#3b1f1a", "#c0603a", "#6e2f23", "#f7c59f"], 30),
      [strips(cells=7, angle=135, distortion=100, aberration=0.5, fresnel=0.8, ior=1.8), grain(0.08, 1.3)])
scene("c017", diagonal(["#fdfcfb", "#e2d1c3", "#c49a8a", "#7a5c61", "#2d2a32"], 90),
      [strips(cells=18, angle=0, distortion=60, frost=0.35, fresnel=0.5), grain(0.1, 1.4)])

# Glass grids.
scene("a002", bloom(["#dde4ff", "#bccafb", "#8ea6ff", "#5f5bd6", "#2b1f6b"], (0.3, 0.3), 1.0),
      [grid(cells=5, distortion=100, bevel=0.3, corner=0.1, fresnel=0.45, ior=1.8), grain(0.08, 1.3)])
scene("a009", bloom(["#fff3c4", "#ffd166", "#d98e04", "#6b3e00", "#1f1300"], (0.6, 0.4), 1.0),
      [grid(cells=8, angle=20, distortion=90, bevel=0.25, corner=0.05, frost=0.2, fresnel=0.6), grain(0.08, 1.3)])
scene("a015", diagonal(["#0a1d2a", "#0f3a57", "#1f6890", "#3f8cc4", "#d6f0fb"], 60),
      [grid(cells=7, distortion=80, bevel=0.2, corner=0.0, aberration=0.4, fresnel=0.6), grain(0.08, 1.2)])
scene("c022", corners(["#3a0ca3", "#f72585", "#7209b7", "#ffc6e0"], 20),
      [grid(cells=6, angle=45, distortion=100, bevel=0.3, corner=0.08, frost=0.15, fresnel=0.7), grain(0.08, 1.3)])

# Watercolour.
scene("a006", diagonal(["#faf3ee", "#f4d6d2", "#e5989b", "#b5838d", "#6d6875"], 65),
      [watercolor(1.0, 2.4, 0.6)], warp=1.6)
scene("a010", bloom(["#fff1e6", "#ffb3a1", "#ff5a5f", "#087e8b", "#0b3954"], (0.3, 0.4), 1.0, 0.8),
      [watercolor(0.6, 1.6, 0.45)], warp=1.4)
scene("a016", bloom(["#fff8e1", "#ffe0b2", "#ffab91", "#ce93d8", "#7e57c2"], (0.4, 0.3), 1.1),
      [watercolor(1.2, 2.4, 0.5)], warp=1.3)
scene("c015", diagonal(["#e8f1f2", "#a3c4bc", "#6b9080", "#3c6e71", "#284b63"], 60),
      [watercolor(1.5, 2.6, 0.55)], warp=1.5)


# --- output -----------------------------------------------------------------------------------

def build(spec):
    rng = random.Random(spec["name"])
    field = spec["field"]
    xs = lattice_lines(spec["across"], field.xs)
    ys = lattice_lines(spec["down"], field.ys)
    pos, colours = build_lattice(xs, ys, field, rng, spec["warp"])
    rows, cols = len(ys), len(xs)
    top, bottom = field.colour(0.5, 0.0), field.colour(0.5, 1.0)
    return {"name": spec["name"], "rows": rows, "cols": cols,
            "interpolation": blend_for(rows, cols, colours, spec["blend"]),
            "points": points(rows, cols, pos, colours), "effects": spec["effects"],
            # Only shows where the lattice would not reach: the field's own top and bottom.
            "background": {"angle": 180, "stops": [{"p": 0, "c": rgb_to_hex(top)}, {"p": 1, "c": rgb_to_hex(bottom)}]}}


def library_text(scenes):
    names = [s["name"] for s in scenes]
    if len(names) != len(set(names)):
        sys.exit("scene names must be unique")
    return json.dumps([build(s) for s in scenes], indent=1) + "\n"


def main():
    text = library_text(SCENES)
    if "--check" in sys.argv:
        if OUTPUT.read_text() != text:
            sys.exit(f"{OUTPUT} is out of date: run {Path(__file__).name}")
        return
    OUTPUT.write_text(text)
    print(f"{len(SCENES)} scenes written to {OUTPUT}")


if __name__ == "__main__":
    main()
