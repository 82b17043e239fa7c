#!/usr/bin/env bash
# `vistrola compose` against the same work done by ImageMagick and by libvips in one process
# (bench/vips_compose.c), side by side: a 1920x1080 screenshot put on a 1280x800 gradient canvas
# with rounded corners and a soft shadow, written as PNG at export scale 2 (2560x1600; and 4 for
# memory). The commands run in turn, RUNS times each, and the medians of wall time, processor time
# and peak memory are printed with the ratios; then the PNG size against
# ImageMagick's default PNG writer for the same pixels, and the CPU mesh renderer's 4x4 surface
# against cairo's mesh pattern of the same lattice on one core.
#
#   bench/compose_vs_imagemagick.sh [RUNS]       (after ./scripts/build; RUNS defaults to 7)
#
# BUILD names another build folder to measure (default: build/).
#
# Needs the packages imagemagick, libcairo2-dev, fonts-dejavu-core and time (scripts/packages.txt);
# libvips-dev for the libvips figures, which are left out without it (apt-get install libvips-dev).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
runs=${1:-7}
build=${BUILD:-$top/build}
vistrola=$build/vistrola
surface_bench=$build/bench/chromafold_render_bench
convert=/usr/bin/convert
cores=$(nproc)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen

# A screenshot-like picture: title bar, dark sidebar, lines of text, coloured panels. The text is
# set in DejaVu Sans by file (fonts-dejavu-core): ImageMagick's default font comes from Ghostscript's
# fonts, which the setup does not install.
font=/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
text_lines=()
for line in $(seq 0 39); do
    text_lines+=(-annotate "+380+$((110 + line * 24))" "Line $line of a document that somebody wanted to show")
done
"$convert" -size 1920x1080 xc:'#f6f6f8' -fill '#e2e4e8' -draw 'rectangle 0,0 1919,55' \
    -fill '#262a36' -draw 'rectangle 0,56 319,1079' \
    -fill '#4285f4' -draw 'rectangle 1240,110 1839,289' -fill '#ea4335' -draw 'rectangle 1240,330 1839,509' \
    -fill '#fbbc05' -draw 'rectangle 1240,550 1839,729' -fill '#34a853' -draw 'rectangle 1240,770 1839,949' \
    -fill '#3c4048' -font "$font" -pointsize 18 "${text_lines[@]}" -depth 8 "$work/shot.png"

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# The ImageMagick pipeline drawing what compose draws at `scale`: canvas size from compose's own
# output, the picture in the canvas less the padding, corner radius 14 and a shadow of radius 20
# (deviation 10) at opacity 0.34 moved down by 9, all in points.
imagemagick_command() {
    local scale=$1 width=$2 height=$3 out=$4
    local pad=$((56 * scale)) radius=$((14 * scale)) sigma=$((10 * scale)) drop=$((9 * scale))
    local pw=$((width - 2 * pad))
    local ph=$((pw * 1080 / 1920))
    echo "$convert -size ${width}x${height} gradient:#1d3b8f-#e0457b" \
        "( $work/shot.png -resize ${pw}x${ph}! ( -size ${pw}x${ph} xc:none -fill white" \
        "-draw roundrectangle_0,0_$((pw - 1)),$((ph - 1))_$radius,$radius ) -alpha set -compose DstIn -composite" \
        "( +clone -background black -shadow 34x${sigma}+0+${drop} ) +swap -background none -compose over" \
        "-layers merge +repage ) -gravity center -compose over -composite $out"
}

# Runs a command line (words split on spaces; "_" in a word stands for a space) under GNU time;
# prints "wall-seconds peak-kilobytes user-seconds system-seconds".
timed() {
    local words=() word
    for word in $1; do words+=("${word//_/ }"); done
    /usr/bin/time -f '%e %M %U %S' -o "$work/time" "${words[@]}" >/dev/null 2>"$work/stderr" ||
        { cat "$work/stderr" >&2; exit 1; }
    cat "$work/time"
}

# The same pipeline in libvips, one process (bench/vips_compose.c), when libvips-dev is there.
vips_program=
if pkg-config --exists vips; then
    cc -O2 -o "$work/vips-compose" "$top/bench/vips_compose.c" $(pkg-config --cflags --libs vips)
    vips_program=$work/vips-compose # no "_": timed reads it as a space
fi

vips_command() {
    local scale=$1 width=$2 height=$3 out=$4
    local pw=$((width - 2 * 56 * scale))
    echo "$vips_program $work/shot.png $out $width $height $pw $((pw * 1080 / 1920)) $((14 * scale))" \
        "$((10 * scale)) $((9 * scale))"
}

# Median of wall, CPU and peak memory of one program's runs, as a printed line.
print_runs() {
    local name=$1 runs_file=$2
    printf '  %-12s wall %7.3f s  cpu %7.3f s  peak %6.1f MB\n' "$name" "$(cut -d' ' -f1 "$runs_file" | median)" \
        "$(awk '{ print $3 + $4 }' "$runs_file" | median)" \
        "$(cut -d' ' -f2 "$runs_file" | median | awk '{ print $1 * 1024 / 1e6 }')"
}

compare() {
    local scale=$1
    local ours="$vistrola compose $work/shot.png -o $work/vistrola.png --size 1280x800 --scale $scale --quiet"
    $ours
    local size width height
    size=$(identify -format '%w %h' "$work/vistrola.png")
    width=${size% *}
    height=${size#* }
    local theirs vips=
    theirs=$(imagemagick_command "$scale" "$width" "$height" "$work/imagemagick.png")
    [ -n "$vips_program" ] && vips=$(vips_command "$scale" "$width" "$height" "$work/libvips.png")
    : >"$work/ours"
    : >"$work/theirs"
    : >"$work/vips"
    : >"$work/ratios"
    : >"$work/vips-ratios"
    timed "$theirs" >/dev/null # warm-up
    [ -n "$vips" ] && timed "$vips" >/dev/null
    for _ in $(seq "$runs"); do
        local a b c
        a=$(timed "$ours")
        b=$(timed "$theirs")
        echo "$a" >>"$work/ours"
        echo "$b" >>"$work/theirs"
        echo "$a $b" | awk '{ print $1 / $5 }' >>"$work/ratios"
        if [ -n "$vips" ]; then
            c=$(timed "$vips")
            echo "$c" >>"$work/vips"
            # Paired on processor time as well: on a loaded machine the wall time mostly says how
            # long each waited for a core.
            echo "$a $c" | awk '{ print $1 / $5, ($3 + $4) / ($7 + $8) }' >>"$work/vips-ratios"
        fi
    done
    local ratio budget_mb
    ratio=$(median <"$work/ratios")
    budget_mb=$(awk -v w="$width" -v h="$height" 'BEGIN { printf "%.0f", (3 * w * h * 4 + 150e6) / 1e6 }')
    printf '%s\n' "compose ${width}x${height} PNG at scale $scale, $runs runs each in turn, medians, $cores cores, load $(cut -d' ' -f1-3 /proc/loadavg):"
    print_runs vistrola "$work/ours"
    print_runs imagemagick "$work/theirs"
    [ -n "$vips" ] && print_runs libvips "$work/vips"
    printf '  time ratio vistrola/imagemagick (median of pairs): %.2f (goal <= 0.5)\n' "$ratio"
    if [ -n "$vips" ]; then
        printf '  time ratio vistrola/libvips (median of pairs): wall %.2f, cpu %.2f (goal <= 0.5)\n' \
            "$(cut -d' ' -f1 "$work/vips-ratios" | median)" "$(cut -d' ' -f2 "$work/vips-ratios" | median)"
    else
        printf '  libvips: not measured (needs the package libvips-dev)\n'
    fi
    printf '  peak memory budget 3 x RGBA + 150 MB: %s MB\n' "$budget_mb"
    if [ "$scale" = 2 ]; then
        "$convert" "$work/vistrola.png" "$work/same-pixels.png"
        local ours_bytes theirs_bytes
        ours_bytes=$(stat -c %s "$work/vistrola.png")
        theirs_bytes=$(stat -c %s "$work/same-pixels.png")
        printf '  PNG bytes: vistrola %s, imagemagick default for the same pixels %s, ratio %.3f (goal <= 1.15)\n' \
            "$ours_bytes" "$theirs_bytes" "$(awk -v a="$ours_bytes" -v b="$theirs_bytes" 'BEGIN { print a / b }')"
    fi
}

compare 2
compare 4

# The surface against cairo, one run of each in turn (the ratio of each pair holds while the
# machine's speed drifts): ours on every core, cairo on one; wall-clock and processor time of all
# threads. On a loaded machine "every core" is what the others leave, so the processor-time ratio
# (ours over every core's count of cairo's) shows the work apart from the load.
if [ -x "$surface_bench" ]; then
    cc -O2 -o "$work/cairo_mesh_pattern" "$top/bench/cairo_mesh_pattern.c" $(pkg-config --cflags --libs cairo)
    : >"$work/surface"
    for _ in $(seq "$runs"); do
        read -r cairo_wall cairo_cpu < <(taskset -c 0 "$work/cairo_mesh_pattern" 1920 1080 3)
        read -r ours_wall ours_cpu < <("$surface_bench" --benchmark_filter='^Surface4x4/1920/1080' \
            --benchmark_format=csv 2>/dev/null | awk -F, '/Surface4x4/ { print $3, $4 }')
        echo "$ours_wall $ours_cpu $cairo_wall $cairo_cpu" >>"$work/surface"
    done
    column_median() { cut -d' ' -f"$1" "$work/surface" | median; }
    wall_ratio=$(awk '{ print $1 / $3 }' "$work/surface" | median)
    cpu_ratio=$(awk -v n="$cores" '{ print $2 / ($4 * n) }' "$work/surface" | median)
    printf '%s\n' "mesh 4x4 surface at 1920x1080, $runs runs each in turn, medians, $cores cores, load $(cut -d' ' -f1-3 /proc/loadavg):"
    printf '  %-28s wall %7.2f ms  cpu %7.2f ms\n' "vistrola on $cores cores" "$(column_median 1)" "$(column_median 2)"
    printf '  %-28s wall %7.2f ms  cpu %7.2f ms\n' "cairo mesh pattern, 1 core" "$(column_median 3)" "$(column_median 4)"
    printf '  wall ratio (median of pairs) %.3f (goal <= 0.25); cpu ratio over %s cores %.3f\n' \
        "$wall_ratio" "$cores" "$cpu_ratio"
fi
