#!/usr/bin/env bash
# The real program's resident memory after a background slider drag, read from outside as a person
# meets it: `vistrola shot.png` (1920x1080) on a private Xvfb, its window at 1600x1000, the
# Background popover opened with the button at the window's bottom right, its first adjustment
# slider ("Added grain") dragged back and forth with xdotool for 10 s, then let go. VmRSS from
# /proc before the drag (8 s after the popover opened) and 5 s and 15 s after the release (goal:
# <= 130 MiB at 15 s). A fresh process each run; prints each run and the medians, with the load.
#
#   bench/slider_memory_outside.sh [RUNS]     (after ./scripts/build; RUNS defaults to 3)
#
# BUILD names another build folder to measure (default: build/); CPUS pins the program to those
# processors (taskset -c); XVFB_DISPLAY takes that display number instead of a free one; SHOT
# names a PNG to write of the screen in the middle of the last drag, MAPS a file to write the
# memory map (/proc/PID/smaps) of the last run to, 15 s after the release (and before the drag,
# ".before" added). Needs Xvfb, xdotool and
# ImageMagick.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
runs=${1:-3}
build=${BUILD:-$top/build}
# shellcheck source=bench/private_display.sh
. "$top/bench/private_display.sh"
start_private_display
program_pid=
trap '[ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null; [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null;
    rm -rf "$work"' EXIT

paint_screenshot "$work/shot.png" '#3c8ad8'
pin=()
[ -n "${CPUS:-}" ] && pin=(taskset -c "$CPUS")

rss_mib() { awk '/^VmRSS:/ { printf "%.1f", $2 / 1024 }' "/proc/$program_pid/status"; }
# The window's pixels in the canvas's top left, where the background shows: they change while the
# slider moves the grain.
canvas_crop() { import -window root -crop 300x200+200+150 +repage -depth 8 rgb:- | md5sum; }

# One run: prints "before after5 after15".
run() {
    local home=$work/home wid
    rm -rf "$home"
    mkdir -p -m 700 "$home/config" "$home/data" "$home/cache" "$home/runtime"
    HOME=$home XDG_CONFIG_HOME=$home/config XDG_DATA_HOME=$home/data XDG_CACHE_HOME=$home/cache \
        XDG_RUNTIME_DIR=$home/runtime DBUS_SESSION_BUS_ADDRESS=unix:path=$home/no-bus \
        "${pin[@]}" "$build/vistrola" "$work/shot.png" >/dev/null 2>>"$work/errors" &
    program_pid=$!
    wid=$(timeout 30 xdotool search --sync --onlyvisible --pid "$program_pid" 2>/dev/null | head -n1 || true)
    if [ -z "$wid" ]; then
        echo "slider_memory_outside: no window" >&2
        cat "$work/errors" >&2
        exit 1
    fi
    xdotool windowmove --sync "$wid" 0 0 windowsize --sync "$wid" 1600 1000
    sleep 3
    # The Background button, then the slider's knob at its left end (the grain starts at 0).
    xdotool mousemove 1562 977 click 1
    sleep 8
    local before
    before=$(rss_mib)
    [ -n "${MAPS:-}" ] && cat "/proc/$program_pid/smaps" >"$MAPS.before"
    local still
    still=$(canvas_crop)
    # Across the track and back, 4 px a move, a move every 20 ms: one xdotool for 5 s of moves.
    local moves=() offset
    for step in $(seq 0 249); do
        offset=$((step % 60))
        [ "$offset" -ge 30 ] && offset=$((60 - offset))
        moves+=(mousemove $((1372 + offset * 4)) 804 sleep 0.02)
    done
    xdotool mousemove 1372 804 mousedown 1
    xdotool "${moves[@]}"
    if [ "$(canvas_crop)" = "$still" ]; then
        echo "slider_memory_outside: the drag changed nothing on the canvas" >&2
        exit 1
    fi
    [ -n "${SHOT:-}" ] && import -window root -crop 1600x1000+0+0 "$SHOT"
    xdotool "${moves[@]}"
    xdotool mouseup 1
    sleep 5
    local after5
    after5=$(rss_mib)
    sleep 10
    echo "$before $after5 $(rss_mib)"
    [ -n "${MAPS:-}" ] && cat "/proc/$program_pid/smaps" >"$MAPS"
    kill "$program_pid"
    wait "$program_pid" 2>/dev/null || true
    program_pid=
}

echo "background slider drag of 10 s, $build, $runs runs, $(nproc) cores${CPUS:+, pinned to $CPUS}:"
echo "  before_MiB  after_5s_MiB  after_15s_MiB  load"
: >"$work/runs"
for _ in $(seq "$runs"); do
    line=$(run)
    echo "$line" >>"$work/runs"
    printf '  %s  %s\n' "$line" "$(cut -d' ' -f1 /proc/loadavg)"
done
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
column() { cut -d' ' -f"$1" "$work/runs" | median; }
printf '  medians: before %s MiB, 5 s after %s MiB, 15 s after %s MiB (goal <= 130); load %s\n' \
    "$(column 1)" "$(column 2)" "$(column 3)" "$(cut -d' ' -f1-3 /proc/loadavg)"
