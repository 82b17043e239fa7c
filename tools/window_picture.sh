#!/usr/bin/env bash
# Makes the README's picture of the editor window (docs/window.png) with the program itself: on a
# private Xvfb and settings folder it takes a shot of Vistrola's own start screen, opens that shot
# in a fresh editor, draws an arrow, a note and a step marker the way a person would (keys and
# drags through xdotool), and grabs the window.
#   tools/window_picture.sh [build/vistrola] [docs/window.png]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
program=${1:-$top/build/vistrola}
output=${2:-$top/docs/window.png}
for tool in Xvfb xdotool import convert; do
    command -v "$tool" >/dev/null || { echo "window_picture: $tool is missing (scripts/setup installs it)" >&2; exit 1; }
done

work=$(mktemp -d "${TMPDIR:-/tmp}/vistrola-window-XXXXXX")
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1440x900x24 -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(head -n1 "$work/display")"
for name in config data cache state runtime; do mkdir -m 700 "$work/$name"; done
export HOME="$work" XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" XDG_CACHE_HOME="$work/cache" \
    XDG_STATE_HOME="$work/state" XDG_RUNTIME_DIR="$work/runtime"
unset WAYLAND_DISPLAY SESSION_MANAGER
export DBUS_SESSION_BUS_ADDRESS="unix:path=$work/no-session-bus"
# No welcome card, tips or hint line in the picture.
mkdir -p "$XDG_CONFIG_HOME/Vistrola"
version=$("$program" version | awk '{print $NF}')
cat >"$XDG_CONFIG_HOME/Vistrola/Vistrola.conf" <<CONF
[General]
vistrola.hasSeenWelcome=true
vistrola.tips.enabled=false
vistrola.showToolHints=false
vistrola.whatsNew.lastSeen=$version
CONF

window_of() { # waits for the program's window and prints its id
    local pid=$1 id=""
    for _ in $(seq 200); do
        id=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | tail -n1) && [ -n "$id" ] && break
        sleep 0.1
    done
    [ -n "$id" ] || { echo "window_picture: no window appeared" >&2; exit 1; }
    echo "$id"
}

# The screenshot on the canvas: the start screen of a first editor.
"$program" >/dev/null 2>&1 &
first=$!
pids+=($first)
id=$(window_of $first)
xdotool windowsize "$id" 1000 640 windowmove "$id" 0 0
sleep 2
import -window "$id" "$work/start-screen.png"
kill "$first"
wait "$first" 2>/dev/null || true

"$program" "$work/start-screen.png" >/dev/null 2>&1 &
editor=$!
pids+=($editor)
id=$(window_of $editor)
xdotool windowsize "$id" 1400 860 windowmove "$id" 0 0
sleep 3
xdotool mousemove --window "$id" 700 500
drag() { # x1 y1 x2 y2, window coordinates
    xdotool mousemove --window "$id" "$1" "$2" mousedown 1
    for step in 1 2 3 4 5 6 7 8; do
        xdotool mousemove --window "$id" $(($1 + ($3 - $1) * step / 8)) $(($2 + ($4 - $2) * step / 8))
        sleep 0.03
    done
    xdotool mouseup 1
}
xdotool key t
xdotool mousemove --window "$id" 330 195 click 1
sleep 0.5
xdotool type --delay 40 "Start here"
xdotool key Escape
sleep 0.5
xdotool key a
sleep 0.3
drag 650 185 575 425
sleep 0.3
xdotool key c
sleep 0.3
xdotool mousemove --window "$id" 1000 300
sleep 0.3
# The first click with the step tool only clears the arrow's selection; the second places.
xdotool click 1
sleep 0.3
xdotool click 1
sleep 0.5
xdotool key Escape
sleep 0.3
xdotool key Escape
sleep 0.3
# The step marker selected, so the style bar shows.
xdotool mousemove --window "$id" 1000 300 click 1
xdotool mousemove --window "$id" 700 845
sleep 3
import -window "$id" "$work/window.png"
convert "$work/window.png" -strip "$output"
echo "wrote $output"
