#!/usr/bin/env bash
# What `vistrola compose` costs where it has many pictures to read, and its peak memory where its
# picture is large: 16 distinct 1920x1080 screenshots composed on the default background at the
# default scale (goal: at most 0.47 s of wall time on 8 quiet cores), and one of them at scale 4
# beside libvips doing the same pipeline in one process (bench/vips_compose.c; goal: a peak at most
# 1.5x libvips's). Each command runs RUNS times in turn with the others; medians of wall time,
# processor time and peak memory are printed, with the machine's load before and after.
#
# BASELINE names another vistrola binary (an older build kept aside) measured in turn with this
# one, A B A B: on a busy machine the medians of the pairs' ratios say more than absolute times.
#
#   bench/compose_many_pictures.sh [RUNS]        (after ./scripts/build; RUNS defaults to 7)
#   BASELINE=/tmp/vistrola-before bench/compose_many_pictures.sh 9
#
# BUILD names another build folder to measure (default: build/). Needs imagemagick, time,
# fonts-dejavu-core and, for the libvips line, libvips-dev (scripts/packages.txt).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
runs=${1:-7}
build=${BUILD:-$top/build}
vistrola=$build/vistrola
baseline=${BASELINE:-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen

# Screenshot-like pictures, each its own: a window with a sidebar, lines of text, and a panel of a
# noisy gradient (as a photo or a rendered page in the window), so that each decodes as much as a
# real screenshot does.
font=/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
for index in $(seq 0 15); do
    text_lines=()
    for line in $(seq 0 39); do
        text_lines+=(-annotate "+$((380 + index * 7))+$((110 + line * 24))"
            "Line $line of picture $index that somebody wanted to show")
    done
    convert -size 1920x1080 xc:'#f6f6f8' \
        \( -size 600x800 gradient:"hsl($((index * 22)),60%,40%)-hsl($((index * 22 + 90)),70%,70%)" \
        -seed "$index" -attenuate 0.3 +noise Uniform \) -geometry +1240+110 -composite \
        -fill '#262a36' -draw 'rectangle 0,56 319,1079' -fill '#3c4048' -font "$font" -pointsize 18 \
        "${text_lines[@]}" -depth 8 "PNG24:$work/shot-$index.png" &
done
wait
pictures=("$work"/shot-{0..15}.png)

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# Runs a command under GNU time; prints "wall-seconds peak-kilobytes processor-seconds".
timed() {
    /usr/bin/time -f '%e %M %U %S' -o "$work/time" "$@" >/dev/null 2>"$work/stderr" ||
        { cat "$work/stderr" >&2; exit 1; }
    awk '{ print $1, $2, $3 + $4 }' "$work/time"
}

print_runs() {
    printf '  %-22s wall %6.3f s  cpu %6.3f s  peak %6.1f MiB\n' "$1" "$(cut -d' ' -f1 "$2" | median)" \
        "$(cut -d' ' -f3 "$2" | median)" "$(cut -d' ' -f2 "$2" | median | awk '{ print $1 / 1024 }')"
}

# The median over pairs of runs (same line of two files) of the ratio of one column.
pair_ratio() { paste -d' ' "$1" "$2" | awk -v c="$3" '{ print $c / $(c + 3) }' | median; }

load() { cut -d' ' -f1-3 /proc/loadavg; }

# The baseline's runs of a case, and the ratios of this build's to them, when there is a baseline.
against_baseline() {
    [ -n "$baseline" ] || return 0
    local ours=$work/this-$1.runs theirs=$work/baseline-$1.runs
    print_runs baseline "$theirs"
    printf '  ratio vistrola/baseline (median of pairs): wall %.2f, cpu %.2f, peak %.3f\n' \
        "$(pair_ratio "$ours" "$theirs" 1)" "$(pair_ratio "$ours" "$theirs" 3)" "$(pair_ratio "$ours" "$theirs" 2)"
}

# Runs the named commands (files of arguments in $work) in turn, RUNS times; each run's figures are
# appended to $work/<name>.runs.
measure() {
    local name
    for name in "$@"; do
        : >"$work/$name.runs"
        mapfile -t -d '' command <"$work/$name.command"
        timed "${command[@]}" >/dev/null # warm-up: files in the page cache
    done
    for _ in $(seq "$runs"); do
        for name in "$@"; do
            mapfile -t -d '' command <"$work/$name.command"
            timed "${command[@]}" >>"$work/$name.runs"
        done
    done
}

command_file() {
    local name=$1
    shift
    printf '%s\0' "$@" >"$work/$name.command"
}

programs=(this)
command_file this-many "$vistrola" compose "${pictures[@]}" -o "$work/many.png" --quiet
command_file this-scale4 "$vistrola" compose "${pictures[0]}" -o "$work/scale4.png" --size 1280x800 --scale 4 --quiet
if [ -n "$baseline" ]; then
    programs+=(baseline)
    command_file baseline-many "$baseline" compose "${pictures[@]}" -o "$work/many-baseline.png" --quiet
    command_file baseline-scale4 "$baseline" compose "${pictures[0]}" -o "$work/scale4-baseline.png" \
        --size 1280x800 --scale 4 --quiet
fi

before=$(load)
many=()
for program in "${programs[@]}"; do many+=("$program-many"); done
measure "${many[@]}"
echo "compose of 16 distinct 1920x1080 pictures, default background and scale, $runs runs each in turn, medians, $(nproc) cores, load $before before, $(load) after:"
print_runs vistrola "$work/this-many.runs"
against_baseline many
printf '    (goal: wall <= 0.47 s on 8 quiet cores)\n'

# The libvips pipeline drawing the picture where compose puts it, at the size compose saved for it.
scale4=()
for program in "${programs[@]}"; do scale4+=("$program-scale4"); done
if pkg-config --exists vips; then
    cc -O2 -o "$work/vips-compose" "$top/bench/vips_compose.c" $(pkg-config --cflags --libs vips)
    "$vistrola" compose "${pictures[0]}" -o "$work/scale4.png" --size 1280x800 --scale 4 --quiet \
        --save "$work/canvas.vistrola"
    read -r width height < <(identify -format '%w %h\n' "$work/scale4.png")
    # The picture's frame in pixels: width, height, corner radius, shadow deviation and drop.
    frame=$(python3 -c '
import json, sys
picture = json.load(open(sys.argv[1]))["elements"][0]
width, height = picture["size"]
shadow = picture["shadow"]
print(round(width * 4), round(height * 4), round(picture["cornerRadius"] * 4), shadow / 2 * 4, round(0.45 * shadow * 4))' \
        "$work/canvas.vistrola")
    # shellcheck disable=SC2086 # the frame's five numbers are five arguments
    command_file libvips "$work/vips-compose" "${pictures[0]}" "$work/libvips.png" "$width" "$height" $frame
    scale4+=(libvips)
fi
before=$(load)
measure "${scale4[@]}"
echo "compose of one picture at scale 4 (default background), $runs runs each in turn, medians, load $before before, $(load) after:"
print_runs vistrola "$work/this-scale4.runs"
against_baseline scale4
if [ -f "$work/libvips.runs" ]; then
    print_runs libvips "$work/libvips.runs"
    printf '  peak memory vistrola/libvips (median of pairs): %.3f (goal <= 1.5)\n' \
        "$(pair_ratio "$work/this-scale4.runs" "$work/libvips.runs" 2)"
else
    printf '  libvips: not measured (needs the package libvips-dev)\n'
fi
