#!/usr/bin/env python3
"""Renders small canvas files built the way an attacker would build them.

Each must either render within the processor time and memory below or be refused with a clear
message (status 1, "vistrola: " and a reason on standard error). Processor time rather than wall
time, so that a busy machine does not fail a run that did its work in time; a run that does not end
within a generous wall-clock bound is stopped as hung. Usage: hostile_files.py VISTROLA
"""

import base64
import copy
import json
import os
import random
import struct
import subprocess
import sys
import tempfile
import time
import uuid
import zlib

SECONDS = 10
HUNG_AFTER_SECONDS = 120
PEAK_BYTES = 1 << 30


def png(width, height, rgb=(40, 90, 200)):
    """A PNG of one colour, made row by row so that a huge one stays small and quick to write."""

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    row = b"\x00" + bytes(rgb) * width
    packer = zlib.compressobj(9)
    parts = [packer.compress(row) for _ in range(height)]
    parts.append(packer.flush())
    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", b"".join(parts)) +
            chunk(b"IEND", b""))


def run(vistrola, arguments, cwd):
    """Status (None when it had to be stopped), standard error, processor seconds and peak bytes of one run."""
    started = time.monotonic()
    with tempfile.TemporaryFile() as errors:
        process = subprocess.Popen([vistrola] + arguments, cwd=cwd, stdout=subprocess.DEVNULL, stderr=errors,
                                   env=dict(os.environ, QT_QPA_PLATFORM="offscreen"))
        while True:
            pid, status, usage = os.wait4(process.pid, os.WNOHANG)
            if pid:
                break
            if time.monotonic() - started > HUNG_AFTER_SECONDS:
                process.kill()
                pid, status, usage = os.wait4(process.pid, 0)
                status = None
                break
            time.sleep(0.02)
        process.returncode = 0  # reaped here already
        errors.seek(0)
        error = errors.read().decode(errors="replace")
    if status is not None:
        status = os.waitstatus_to_exitcode(status)
    return status, error, usage.ru_utime + usage.ru_stime, usage.ru_maxrss * 1024


def base_canvas(vistrola, folder):
    """A plain canvas as the program saves it, made in `folder` from a small shot; None if it fails."""
    with open(os.path.join(folder, "shot.png"), "wb") as shot:
        shot.write(png(320, 200))
    status, error, _, _ = run(vistrola, ["compose", "shot.png", "-o", "base.png", "--save", "base.vistrola",
                                         "--quiet"], folder)
    if status != 0:
        print("could not make the base canvas:", error)
        return None
    with open(os.path.join(folder, "base.vistrola"), encoding="utf-8") as file:
        return json.load(file)


def element(template, kind, size=(200, 200), position=(400, 300)):
    item = copy.deepcopy(template)
    item["id"] = str(uuid.uuid4()).upper()
    item["kind"] = kind
    item["size"] = list(size)
    item["position"] = list(position)
    return item


def zigzag(count):
    generator = random.Random(7)
    return [[generator.random(), generator.random()] for _ in range(count)]


def hostile_canvases(base):
    """(name, canvas) pairs, each one small file with one way of making work grow."""
    image = base["elements"][0]
    plain = {k: v for k, v in base.items() if k != "elements"}

    def canvas(elements):
        made = copy.deepcopy(plain)
        made["elements"] = elements
        return made

    shadowed = copy.deepcopy(image)
    shadowed["shadow"] = 2000
    yield "huge shadow", canvas([shadowed])

    wide = element(image, {"type": "image", "png": ""}, size=(800, 200))
    wide["kind"]["png"] = base64.b64encode(png(20000, 5000)).decode()
    copies = []
    for _ in range(10):
        copies.append(copy.deepcopy(wide))
        copies[-1]["id"] = str(uuid.uuid4()).upper()
    yield "ten huge pictures", canvas(copies)

    blurs = []
    for index in range(60):
        blur = element(image, {"type": "blur"}, position=(400 + index % 7, 300 + index % 5))
        blur["redaction"] = "blur"
        blur["blurRadius"] = 12
        blurs.append(blur)
    yield "sixty overlapping blurs", canvas([image] + blurs)

    pile = []
    for index in range(400):
        blur = element(image, {"type": "blur"}, position=(400 + index % 11, 300 + index % 13))
        blur["redaction"] = "pixelate" if index % 2 else "blur"
        blur["blurRadius"] = 8
        pile.append(blur)
    yield "four hundred redactions on one spot", canvas([image] + pile)

    yield "long note", canvas([element(image, {"type": "text", "text": "word " * 50000})])
    yield "long note within the limit", canvas([element(image, {"type": "text", "text": "word " * 3999})])

    yield "long stroke", canvas([element(image, {"type": "highlight", "points": zigzag(1000000)})])
    highlight = element(image, {"type": "highlight", "points": zigzag(10000)}, size=(600, 400))
    highlight["lineWidth"] = 24
    yield "highlight of ten thousand points", canvas([highlight])
    drawing = copy.deepcopy(highlight)
    drawing["kind"]["type"] = "draw"
    yield "drawing of ten thousand points", canvas([drawing])

    huge = copy.deepcopy(plain)
    huge["settings"]["size"] = [65536, 65536]
    huge["elements"] = []
    yield "largest canvas", huge


def main():
    vistrola = sys.argv[1]
    failures = []
    with tempfile.TemporaryDirectory() as folder:
        base = base_canvas(vistrola, folder)
        if base is None:
            return 1

        for name, made in hostile_canvases(base):
            path = os.path.join(folder, "hostile.vistrola")
            with open(path, "w", encoding="utf-8") as file:
                json.dump(made, file)
            status, error, seconds, peak = run(vistrola, ["render", "hostile.vistrola", "-o", "out.png", "--quiet"],
                                               folder)
            verdict = {0: "rendered", None: "stopped"}.get(status, "refused")
            print(f"{name}: {verdict} in {seconds:.1f} s of processor time, peak {peak / 1e6:.0f} MB, {error.strip()[:160]}")
            if status is None:
                failures.append(f"{name}: did not finish")
            elif status == 0 and (seconds > SECONDS or peak > PEAK_BYTES):
                failures.append(f"{name}: {seconds:.1f} s and {peak / 1e6:.0f} MB")
            elif status != 0 and (status != 1 or not error.startswith("vistrola: ") or len(error) < 30):
                failures.append(f"{name}: status {status} without a clear message: {error!r}")
            elif status != 0 and seconds > SECONDS:
                failures.append(f"{name}: refused only after {seconds:.1f} s of processor time")
    for failure in failures:
        print("FAILED", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
