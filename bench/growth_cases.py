#!/usr/bin/env python3
"""Time and peak memory of one render for each way a canvas file makes work grow, at 1x, 10x and
100x of a normal size: overlapping blurs, note length, stroke points, redactions over one spot,
shadow radius and embedded pictures. Each render is a process of its own, so its peak resident size
is its own. Usage: growth_cases.py VISTROLA
"""

import base64
import copy
import json
import os
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests"))
from hostile_files import base_canvas, element, png, run, zigzag  # noqa: E402


def cases(base):
    """(name, normal size, canvas maker) for each growth case."""
    image = base["elements"][0]
    plain = {k: v for k, v in base.items() if k != "elements"}

    def canvas(elements):
        made = copy.deepcopy(plain)
        made["elements"] = elements
        return made

    def blurs(count, redaction):
        made = []
        for index in range(count):
            blur = element(image, {"type": "blur"}, position=(400 + index % 7, 300 + index % 5))
            blur["redaction"] = redaction
            blur["blurRadius"] = 12
            made.append(blur)
        return canvas([image] + made)

    def note(length):
        return canvas([element(image, {"type": "text", "text": ("word " * length)[:length]})])

    def stroke(points):
        highlight = element(image, {"type": "highlight", "points": zigzag(points)}, size=(600, 400))
        highlight["lineWidth"] = 24
        return canvas([highlight])

    def shadow(radius):
        shadowed = copy.deepcopy(image)
        shadowed["shadow"] = radius
        return canvas([shadowed])

    picture = base64.b64encode(png(1000, 800)).decode()

    def pictures(count):
        made = []
        for index in range(count):
            item = element(image, {"type": "image", "png": picture}, size=(200, 160),
                           position=(100 + index % 10 * 60, 100 + index // 10 * 40))
            made.append(item)
        return canvas(made)

    yield "overlapping blurs", 1, lambda n: blurs(n, "blur")
    yield "note characters", 200, note
    yield "stroke points", 100, stroke
    yield "redactions over one spot", 1, lambda n: blurs(n, "pixelate")
    yield "shadow radius", 10, shadow
    yield "embedded pictures", 1, pictures


def main():
    vistrola = sys.argv[1]
    with tempfile.TemporaryDirectory() as folder:
        base = base_canvas(vistrola, folder)
        if base is None:
            return 1
        print(f"cores: {os.cpu_count()}")
        print(f"{'case':<26}{'size':>8}{'seconds':>10}{'peak MB':>10}  result")
        for name, normal, make in cases(base):
            for factor in (1, 10, 100):
                size = normal * factor
                with open(os.path.join(folder, "case.vistrola"), "w", encoding="utf-8") as file:
                    json.dump(make(size), file)
                status, error, seconds, peak = run(vistrola, ["render", "case.vistrola", "-o", "out.png",
                                                              "--quiet"], folder)
                result = {0: "rendered", None: "stopped"}.get(status, "refused: " + error.strip()[:70])
                print(f"{name:<26}{size:>8}{seconds:>10.2f}{peak / 1e6:>10.0f}  {result}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
