#!/usr/bin/env bash
# The editor against ksnip's, opened on the same 1920x1080 screenshot: `vistrola shot.png` and
# `ksnip shot.png` run in turn, RUNS times each, on a private Xvfb. For each run: the time from the
# start until the picture shows on the screen (watched by bench/first_picture_probe.c), then the
# resident memory and processor time 3 s after the start (at the first picture, when that is later). Prints the medians, the median of the
# paired ratios of the first-picture times (goal <= 0.5) and the settled memory (goal <= 100 MiB).
#
#   bench/editor_vs_ksnip.sh [RUNS]       (after ./scripts/build; RUNS defaults to 5)
#
# BUILD names another build folder to measure (default: build/). Needs ksnip (apt-get install
# ksnip; not in scripts/packages.txt: only this comparison uses it), Xvfb, ImageMagick and
# libxcb1-dev.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
runs=${1:-5}
build=${BUILD:-$top/build}
settle_ms=3000
if ! command -v ksnip >/dev/null; then
    echo "editor_vs_ksnip: ksnip is not installed (apt-get install ksnip)" >&2
    exit 1
fi
# shellcheck source=bench/private_display.sh
. "$top/bench/private_display.sh"
start_private_display

cc -O2 -o "$work/probe" "$top/bench/first_picture_probe.c" $(pkg-config --cflags --libs xcb)

# A screenshot-like picture with a large panel in a colour nothing else on screen has: the probe
# waits for that colour.
marker=12ab34
paint_screenshot "$work/shot.png" "#$marker"

# Each program starts as on a first run: its own empty settings and data folders.
run_once() {
    local name=$1
    shift
    local home=$work/home-$name
    rm -rf "$home"
    mkdir -p "$home/config" "$home/data" "$home/cache"
    HOME=$home XDG_CONFIG_HOME=$home/config XDG_DATA_HOME=$home/data XDG_CACHE_HOME=$home/cache \
        "$work/probe" "$marker" "$settle_ms" "$@" 2>>"$work/$name.err"
}

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

: >"$work/vistrola"
: >"$work/ksnip"
run_once ksnip ksnip "$work/shot.png" >/dev/null # warm-up: the files of both from disk
run_once vistrola "$build/vistrola" "$work/shot.png" >/dev/null
for _ in $(seq "$runs"); do
    run_once vistrola "$build/vistrola" "$work/shot.png" >>"$work/vistrola"
    run_once ksnip ksnip "$work/shot.png" >>"$work/ksnip"
done
if [ "$(wc -l <"$work/vistrola")" -ne "$runs" ] || [ "$(wc -l <"$work/ksnip")" -ne "$runs" ]; then
    cat "$work/vistrola.err" "$work/ksnip.err" >&2
    exit 1
fi

column() { cut -d' ' -f"$2" "$work/$1" | median; }
echo "editor opening a 1920x1080 screenshot, $runs runs each in turn, medians, $(nproc) cores," \
    "load $(cut -d' ' -f1-3 /proc/loadavg):"
for name in vistrola ksnip; do
    printf '  %-9s first picture %7.0f ms   settled at %.1f s: rss %6.1f MiB  cpu %6.0f ms\n' "$name" \
        "$(column "$name" 1)" "$(echo "$settle_ms / 1000" | bc -l)" "$(column "$name" 2)" "$(column "$name" 3)"
done
paste -d' ' "$work/vistrola" "$work/ksnip" | awk '{ print $1 / $4 }' >"$work/ratios"
printf '  first picture ratio vistrola/ksnip (median of pairs): %.2f (goal <= 0.5)\n' "$(median <"$work/ratios")"
printf '  vistrola settled rss %.1f MiB (goal <= 100)\n' "$(column vistrola 2)"
