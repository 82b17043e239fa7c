#!/usr/bin/env python3
"""Installs the build into a temporary prefix and checks the desktop program's layout there.

The executable, the desktop entry (which desktop-file-validate must pass), the icon as SVG and as a
256-pixel PNG, the canvas MIME type (which update-mime-database must take, mapping *.vistrola to
it) and the AppStream metainfo (which appstreamcli must pass offline), all named after the one
application id. The graph cut's module sits in the program's module folder, whence it loads, and the
executable does not load OpenCV itself. Usage: install_layout.py BUILD_DIR
"""

import ctypes
import glob
import os
import subprocess
import sys
import tempfile

APP_ID = "app.vistrola.Vistrola"
LAID_OUT = [
    "bin/vistrola",
    f"share/applications/{APP_ID}.desktop",
    f"share/icons/hicolor/scalable/apps/{APP_ID}.svg",
    f"share/icons/hicolor/256x256/apps/{APP_ID}.png",
    f"share/mime/packages/{APP_ID}.xml",
    f"share/metainfo/{APP_ID}.metainfo.xml",
]
MODULE = "libvistrola_grabcut.so"


def run(*command):
    result = subprocess.run(command, capture_output=True, text=True, timeout=300)
    if result.returncode != 0:
        sys.exit(f"{' '.join(command)} failed ({result.returncode}):\n{result.stdout}{result.stderr}")
    return result.stdout + result.stderr


def module_failures(prefix):
    """The program opens its modules from <libdir>/vistrola, libdir being lib or lib/<triplet>."""
    modules = glob.glob(os.path.join(prefix, "lib*", "**", "vistrola", MODULE), recursive=True)
    if len(modules) != 1:
        return [f"{MODULE} is not installed once under <prefix>/lib*/.../vistrola: {modules}"]
    failures = []
    try:
        if not hasattr(ctypes.CDLL(modules[0]), "vistrolaGraphCutSubject"):
            failures.append(f"{MODULE} lacks its entry point")
    except OSError as error:
        failures.append(f"{MODULE} does not load: {error}")
    needed = run("readelf", "-d", os.path.join(prefix, "bin/vistrola"))
    if "libopencv" in needed:
        failures.append("bin/vistrola links OpenCV instead of leaving it to the graph cut's module")
    return failures


def main():
    build = sys.argv[1]
    failures = []
    with tempfile.TemporaryDirectory() as prefix:
        run("cmake", "--install", build, "--prefix", prefix)
        for path in LAID_OUT:
            if not os.path.isfile(os.path.join(prefix, path)):
                failures.append(f"not installed: {path}")
        if not os.access(os.path.join(prefix, "bin/vistrola"), os.X_OK):
            failures.append("bin/vistrola is not executable")
        failures += module_failures(prefix)
        with open(os.path.join(prefix, f"share/icons/hicolor/256x256/apps/{APP_ID}.png"), "rb") as icon:
            header = icon.read(24)
        if header[:8] != b"\x89PNG\r\n\x1a\n" or header[16:24] != (256).to_bytes(4, "big") * 2:
            failures.append("the PNG icon is not a 256 x 256 PNG")

        complaints = run("desktop-file-validate", os.path.join(prefix, f"share/applications/{APP_ID}.desktop"))
        if complaints.strip():
            failures.append(f"desktop-file-validate: {complaints}")
        run("appstreamcli", "validate", "--no-net", os.path.join(prefix, f"share/metainfo/{APP_ID}.metainfo.xml"))

        mime = os.path.join(prefix, "share/mime")
        run("update-mime-database", mime)
        with open(os.path.join(mime, "globs2")) as globs:
            if "application/x-vistrola:*.vistrola" not in globs.read():
                failures.append("update-mime-database did not map *.vistrola to application/x-vistrola")
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
