#!/usr/bin/env bash
# What `vistrola compose` costs where it has many pictures to read, and its peak memory where its
# picture is large: 16 distinct 1920x1080 screenshots composed on the default background at the
# default scale (goal: at most 0.47 s of wall time on 8 quiet cores), and one of them on a 1280x800
# canvas at scale 4 beside libvips doing the same pipeline in one process (bench/vips_compose.c;
# goal: a peak at most 1.5x libvips's on the default background). That one is composed as an RGB PNG
# and a palette PNG, the opaque forms screenshots mostly come in, and as the same pixels with an alpha
# channel, each on the default background and with -b none (goal: the same peak for every form).
# Each command runs RUNS times in turn with the others; medians of wall time, processor time and
# peak memory are printed, with the machine's load before and after.
#
# BASELINE names another vistrola binary (an older build kept aside) measured in turn with this
# one, A B A B: on a busy machine the medians of the pairs' ratios say more than absolute times.
# SCALES lists the export scales of the one-picture part (default: 4).
#
#   bench/compose_many_pictures.sh [RUNS]        (after ./scripts/build; RUNS defaults to 7)
#   BASELINE=/tmp/vistrola-before SCALES="1 2 4" bench/compose_many_pictures.sh 9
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
if [ -n "$baseline" ]; then
    programs+=(baseline)
    command_file baseline-many "$baseline" compose "${pictures[@]}" -o "$work/many-baseline.png" --quiet
fi

before=$(load)
many=()
for program in "${programs[@]}"; do many+=("$program-many"); done
measure "${many[@]}"
echo "compose of 16 distinct 1920x1080 pictures, default background and scale, $runs runs each in turn, medians, $(nproc) cores, load $before before, $(load) after:"
print_runs vistrola "$work/this-many.runs"
against_baseline many
printf '    (goal: wall <= 0.47 s on 8 quiet cores)\n'

# One picture on a 1280x800 canvas at each of SCALES, in the forms screenshots come in: RGB and
# palette PNGs (opaque, as most are) and the same pixels with an alpha channel. A palette picture
# holds other colours (ImageMagick picks its 256), the RGB and alpha ones the same. Each on the
# default background and with -b none, beside libvips drawing it where compose puts it over a
# gradient or a transparent canvas (at the size compose saved for it).
convert "${pictures[0]}" "PNG8:$work/form-palette.png"
convert "${pictures[0]}" -alpha set "PNG32:$work/form-alpha.png"
cp "${pictures[0]}" "$work/form-rgb.png"
forms=(rgb palette alpha)
if pkg-config --exists vips; then
    cc -O2 -o "$work/vips-compose" "$top/bench/vips_compose.c" $(pkg-config --cflags --libs vips)
fi
for scale in ${SCALES:-4}; do
    # The picture's frame in pixels: width, height, corner radius, shadow deviation and drop.
    "$vistrola" compose "$work/form-rgb.png" -o "$work/frame.png" --size 1280x800 --scale "$scale" --quiet \
        --save "$work/canvas.vistrola"
    read -r width height < <(identify -format '%w %h\n' "$work/frame.png")
    frame=$(python3 -c '
import json, sys
picture = json.load(open(sys.argv[1]))["elements"][0]
scale = float(sys.argv[2])
width, height = picture["size"]
shadow = picture["shadow"]
print(round(width * scale), round(height * scale), round(picture["cornerRadius"] * scale), shadow / 2 * scale,
      round(0.45 * shadow * scale))' "$work/canvas.vistrola" "$scale")
    for background in default none; do
        clear=()
        [ "$background" = none ] && clear=(-b none)
        names=()
        for form in "${forms[@]}"; do
            for program in "${programs[@]}"; do
                binary=$vistrola
                [ "$program" = baseline ] && binary=$baseline
                command_file "$program-$form" "$binary" compose "$work/form-$form.png" -o "$work/$program.png" \
                    --size 1280x800 --scale "$scale" --quiet "${clear[@]}"
                names+=("$program-$form")
            done
            if [ -x "$work/vips-compose" ]; then
                vips_clear=()
                [ "$background" = none ] && vips_clear=(none)
                # shellcheck disable=SC2086 # the frame's five numbers are five arguments
                command_file "libvips-$form" "$work/vips-compose" "$work/form-$form.png" "$work/libvips.png" \
                    "$width" "$height" $frame "${vips_clear[@]}"
                names+=("libvips-$form")
            fi
        done
        before=$(load)
        measure "${names[@]}"
        echo "compose of one picture at scale $scale, background $background, $runs runs each in turn, medians, load $before before, $(load) after:"
        for form in "${forms[@]}"; do
            print_runs "vistrola, $form" "$work/this-$form.runs"
            if [ -n "$baseline" ]; then
                print_runs "baseline, $form" "$work/baseline-$form.runs"
                printf '  ratio vistrola/baseline (median of pairs): wall %.2f, cpu %.2f, peak %.3f\n' \
                    "$(pair_ratio "$work/this-$form.runs" "$work/baseline-$form.runs" 1)" \
                    "$(pair_ratio "$work/this-$form.runs" "$work/baseline-$form.runs" 3)" \
                    "$(pair_ratio "$work/this-$form.runs" "$work/baseline-$form.runs" 2)"
            fi
            if [ -f "$work/libvips-$form.runs" ]; then
                print_runs "libvips, $form" "$work/libvips-$form.runs"
                printf '  peak memory vistrola/libvips (median of pairs): %.3f%s\n' \
                    "$(pair_ratio "$work/this-$form.runs" "$work/libvips-$form.runs" 2)" \
                    "$([ "$scale" = 4 ] && [ "$background" = default ] && echo ' (goal <= 1.5)')"
            fi
        done
        for form in "${forms[@]}"; do cut -d' ' -f2 "$work/this-$form.runs" | median; done |
            awk '{ v[NR] = $1 } END { low = v[1]; high = v[1]; for (i in v) { if (v[i] < low) low = v[i]; if (v[i] > high) high = v[i] }
                   printf "  vistrola peaks of the three forms within %.1f MiB (goal: the same)\n", (high - low) / 1024 }'
    done
done
if [ ! -x "$work/vips-compose" ]; then
    printf '  libvips: not measured (needs the package libvips-dev)\n'
fi
