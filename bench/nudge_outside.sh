#!/usr/bin/env bash
# A nudge of many selected elements in the real program, measured from outside as a person meets
# it (bench/nudge_probe.c): `vistrola shot.png` on a private Xvfb, COUNT rectangles pasted onto the
# 1920x1080 screenshot through the clipboard (Ctrl+V, so all of them are selected), then arrow
# presses, left and right in turn, each once the program is at rest. For each press: the time
# until the canvas shows it, the GUI thread's processor time until then, and the GUI thread's and
# the whole process's in the 3 s after the press (the autosave 1.5 s later included); the same 3 s
# of a window left alone is measured too, to subtract. Prints each press and the medians, with
# the machine's load; `editor_nudge_bench --benchmark_filter=Pasted` measures the same inside.
#
#   bench/nudge_outside.sh [PRESSES] [COUNT]    (after ./scripts/build; defaults 8 and 5000)
#
# BUILD names another build folder to measure (default: build/); CPUS pins the program to those
# processors (taskset -c); XVFB_DISPLAY takes that display number instead of a free one. Needs
# Xvfb, xdotool, xclip, ImageMagick and libxtst-dev.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
presses=${1:-8}
count=${2:-5000}
build=${BUILD:-$top/build}
settle_ms=3000
# shellcheck source=bench/private_display.sh
. "$top/bench/private_display.sh"
start_private_display
clipboard_pid=
program_pid=
trap '[ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null; [ -n "$clipboard_pid" ] && kill "$clipboard_pid" 2>/dev/null;
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null; rm -rf "$work"' EXIT

cc -O2 -o "$work/probe" "$top/bench/nudge_probe.c" $(pkg-config --cflags --libs x11 xtst)
paint_screenshot "$work/shot.png" '#3c8ad8'
# The elements as this tree's benchmark copies them: the same payload whichever build is measured.
"$top/build/bench/editor_nudge_bench" --rectangles-payload "$count" "$work/payload"

home=$work/home
mkdir -p -m 700 "$home/config" "$home/data" "$home/cache" "$home/runtime"
pin=()
[ -n "${CPUS:-}" ] && pin=(taskset -c "$CPUS")
HOME=$home XDG_CONFIG_HOME=$home/config XDG_DATA_HOME=$home/data XDG_CACHE_HOME=$home/cache \
    XDG_RUNTIME_DIR=$home/runtime DBUS_SESSION_BUS_ADDRESS=unix:path=$home/no-bus \
    "${pin[@]}" "$build/vistrola" "$work/shot.png" >/dev/null 2>>"$work/errors" &
program_pid=$!
wid=$(timeout 30 xdotool search --sync --onlyvisible --pid "$program_pid" 2>/dev/null | head -n1 || true)
if [ -z "$wid" ]; then
    echo "nudge_outside: no window" >&2
    cat "$work/errors" >&2
    exit 1
fi
xdotool windowmove "$wid" 0 0 windowsize "$wid" 1600 1000

gui_ms() { awk '{ printf "%d", $1 / 1e6 }' "/proc/$program_pid/task/$program_pid/schedstat"; }
# Threads come and go: one gone between the listing and the reading counts nothing.
process_ms() { { cat /proc/"$program_pid"/task/*/schedstat 2>/dev/null || true; } | awk '{ s += $1 } END { printf "%d", s / 1e6 }'; }
# Waits until the program's threads used under 20 ms in a second: the press before is over.
rest() {
    local before now
    for _ in $(seq 240); do
        before=$(process_ms)
        sleep 1
        now=$(process_ms)
        [ $((now - before)) -lt 20 ] && return 0
    done
    echo "nudge_outside: the program never came to rest" >&2
    return 1
}

rest
# In the foreground (-quiet), so that it can be ended; the program pastes once it owns the clipboard.
xclip -quiet -selection clipboard -t application/x-vistrola-elements -i "$work/payload" 2>/dev/null &
clipboard_pid=$!
for _ in $(seq 100); do
    xclip -o -selection clipboard -t TARGETS 2>/dev/null | grep -q vistrola && break
    sleep 0.1
done
xdotool windowfocus --sync "$wid" key ctrl+v
rest
# The first press anchors the pasted rectangles to the screenshot; the later ones are measured.
xdotool key Right
rest
# The canvas's middle, where the rectangles lie thick.
read -r x y < <(xdotool getwindowgeometry --shell "$wid" | awk -F= '/^X=/ { x = $2 } /^Y=/ { y = $2 } END { print x, y }')
region=("$((x + 500))" "$((y + 350))" 600 300)

: >"$work/presses"
echo "nudge of $count pasted rectangles, $build, $presses presses, $(nproc) cores${CPUS:+, pinned to $CPUS}:"
echo "  key        shown_ms  gui_at_frame_ms  gui_3s_ms  process_3s_ms  load"
for i in $(seq "$presses"); do
    key=Right
    [ $((i % 2)) -eq 1 ] && key=Left
    rest
    line=$("$work/probe" "$program_pid" "$key" "${region[@]}" "$settle_ms")
    echo "$line" >>"$work/presses"
    printf '  %-6s %s  %s\n' "$key" "$line" "$(cut -d' ' -f1 /proc/loadavg)"
done
rest
idle=$("$work/probe" "$program_pid" none "${region[@]}" "$settle_ms")
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
column() { cut -d' ' -f"$1" "$work/presses" | median; }
printf '  medians: shown %.0f ms, GUI thread %.0f ms to the frame, %.0f ms in 3 s, process %.0f ms in 3 s\n' \
    "$(column 1)" "$(column 2)" "$(column 3)" "$(column 4)"
printf '  left alone 3 s: GUI thread %s ms, process %s ms; load %s\n' "$(echo "$idle" | cut -d' ' -f3)" \
    "$(echo "$idle" | cut -d' ' -f4)" "$(cut -d' ' -f1-3 /proc/loadavg)"
if [ -n "${SHOT:-}" ]; then
    import -window root "$SHOT"
fi
