#!/usr/bin/env bash
# Renders the program's icon (resources/icons/app.vistrola.Vistrola.svg, drawn by hand) to the
# 256-pixel PNG beside it, which the desktop and the tray item use. Run it after changing the SVG.
set -euo pipefail
icons=$(cd "$(dirname "$0")/../resources/icons" && pwd)
rsvg-convert -w 256 -h 256 "$icons/app.vistrola.Vistrola.svg" -o "$icons/app.vistrola.Vistrola.png"
