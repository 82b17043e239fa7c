#!/usr/bin/env bash
# The real editor's resident memory as a person meets it, a fresh `vistrola` process each run on a
# private Xvfb: opened on a 1920x1080 screenshot and left alone; the same, its window resized twice
# at 3 s; opened on a saved 1280x800 canvas (written by `vistrola compose --save`) and left alone.
# For each: the resident memory, the threads and whether the software OpenGL driver's compiler
# (libLLVM) is mapped, 5 s and 15 s after the last input (the start, or the last resize). Prints
# the medians of RUNS runs, the cases in turn (goal: <= 130 MiB at 15 s).
#
#   bench/editor_memory.sh [RUNS]       (after ./scripts/build; RUNS defaults to 3)
#
# BUILD names another build folder to measure (default: build/). Needs Xvfb, xdotool and
# ImageMagick.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
runs=${1:-3}
build=${BUILD:-$top/build}
# shellcheck source=bench/private_display.sh
. "$top/bench/private_display.sh"
start_private_display

paint_screenshot "$work/shot.png" '#3c8ad8'

# Each run starts as on a first run: its own empty settings and data folders, no session bus (so
# no other instance answers).
with_home() {
    local home=$work/home
    rm -rf "$home"
    mkdir -p -m 700 "$home/config" "$home/data" "$home/cache" "$home/runtime"
    HOME=$home XDG_CONFIG_HOME=$home/config XDG_DATA_HOME=$home/data XDG_CACHE_HOME=$home/cache \
        XDG_RUNTIME_DIR=$home/runtime DBUS_SESSION_BUS_ADDRESS=unix:path=$home/no-bus "$@"
}

with_home "$build/vistrola" compose "$work/shot.png" --size 1280x800 --save "$work/canvas.vistrola" \
    -o "$work/canvas.png" --quiet

sample() { # pid -> "rss_MiB threads llvm"
    local rss threads llvm
    rss=$(awk '/^VmRSS:/ { printf "%.1f", $2 / 1024 }' "/proc/$1/status")
    threads=$(awk '/^Threads:/ { print $2 }' "/proc/$1/status")
    llvm=$(grep -c 'libLLVM' "/proc/$1/maps" || true)
    echo "$rss $threads $([ "$llvm" -gt 0 ] && echo 1 || echo 0)"
}

# case name, then the file to open; prints "rss5 threads5 llvm5 rss15 threads15 llvm15".
run_once() {
    local name=$1 file=$2 pid wid
    # exec: the program is the process whose pid the window carries.
    with_home exec "$build/vistrola" "$file" >/dev/null 2>>"$work/errors" &
    pid=$!
    wid=$(timeout 30 xdotool search --sync --onlyvisible --pid "$pid" 2>/dev/null | head -n1 || true)
    if [ -z "$wid" ]; then
        echo "editor_memory: no window for $name" >&2
        kill "$pid" 2>/dev/null || true
        return 1
    fi
    if [ "$name" = resized ]; then
        sleep 3
        xdotool windowsize "$wid" 1500 950
        sleep 0.3
        xdotool windowsize "$wid" 1200 800
    fi
    sleep 5
    local at5
    at5=$(sample "$pid")
    sleep 10
    echo "$at5 $(sample "$pid")"
    kill "$pid"
    wait "$pid" 2>/dev/null || true
}

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

cases=(untouched resized saved-canvas)
for name in "${cases[@]}"; do : >"$work/$name"; done
for _ in $(seq "$runs"); do
    run_once untouched "$work/shot.png" >>"$work/untouched"
    run_once resized "$work/shot.png" >>"$work/resized"
    run_once saved-canvas "$work/canvas.vistrola" >>"$work/saved-canvas"
done

column() { cut -d' ' -f"$2" "$work/$1" | median; }
echo "editor memory after the last input, $runs runs each in turn, medians, $(nproc) cores," \
    "load $(cut -d' ' -f1-3 /proc/loadavg):"
for name in "${cases[@]}"; do
    printf '  %-13s at 5 s: rss %6.1f MiB %3d threads llvm %s   at 15 s: rss %6.1f MiB %3d threads llvm %s\n' \
        "$name" "$(column "$name" 1)" "$(column "$name" 2)" "$(column "$name" 3)" \
        "$(column "$name" 4)" "$(column "$name" 5)" "$(column "$name" 6)"
done
echo "  (goal: <= 130 MiB at 15 s; llvm 1 means the software OpenGL driver is loaded)"
