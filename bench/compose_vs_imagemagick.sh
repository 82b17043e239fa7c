#!/usr/bin/env bash
# `vistrola compose` against the same work done by ImageMagick and by libvips in one process
# (bench/vips_compose.c), side by side: a 1920x1080 screenshot put on a 1280x800 canvas with
# rounded corners and a soft shadow, written as PNG at export scale 2 (2560x1600; and 4 for
# memory). The others draw the picture where compose puts it, with the size, corner radius and
# shadow that compose saves for it (--save). The commands run in turn, RUNS times each, and the
# medians of wall time, processor time and peak memory are printed with the medians of the ratios
# of pairs; then the PNG size against ImageMagick's default PNG writer for the same pixels, and the
# CPU mesh renderer's 4x4 surface against cairo's mesh pattern of the same lattice on one core.
#
# Backgrounds: compose's default one (a mesh gradient with film grain) is not something ImageMagick
# or libvips draw, and compose has no plain two-colour gradient. So the libvips goal compares the
# same pipeline without a background: `compose -b none` against libvips drawing over a transparent
# canvas, both writing RGBA. The default background is measured on a line of its own against
# ImageMagick and libvips drawing a two-colour gradient, which is less work than ours.
#
#   bench/compose_vs_imagemagick.sh [RUNS]       (after ./scripts/build; RUNS defaults to 7)
#
# BUILD names another build folder to measure (default: build/).
#
# Needs the packages imagemagick, libcairo2-dev, libvips-dev, fonts-dejavu-core, python3 and time
# (scripts/packages.txt); the libvips figures are left out without libvips-dev.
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

# A screenshot-like picture: title bar, dark sidebar, lines of text, coloured panels, written as an
# RGB PNG without alpha, as screenshots mostly are (compose_many_pictures.sh composes its palette and
# alpha forms too). The text is set in DejaVu Sans by file (fonts-dejavu-core): ImageMagick's default
# font comes from Ghostscript's fonts, which the setup does not install.
font=/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
text_lines=()
for line in $(seq 0 39); do
    text_lines+=(-annotate "+380+$((110 + line * 24))" "Line $line of a document that somebody wanted to show")
done
"$convert" -size 1920x1080 xc:'#f6f6f8' -fill '#e2e4e8' -draw 'rectangle 0,0 1919,55' \
    -fill '#262a36' -draw 'rectangle 0,56 319,1079' \
    -fill '#4285f4' -draw 'rectangle 1240,110 1839,289' -fill '#ea4335' -draw 'rectangle 1240,330 1839,509' \
    -fill '#fbbc05' -draw 'rectangle 1240,550 1839,729' -fill '#34a853' -draw 'rectangle 1240,770 1839,949' \
    -fill '#3c4048' -font "$font" -pointsize 18 "${text_lines[@]}" -depth 8 "PNG24:$work/shot.png"

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# The ImageMagick pipeline drawing what compose draws: the canvas, then the picture's frame in
# pixels (in the canvas's centre, as compose puts it), corner radius, shadow deviation and drop.
imagemagick_command() {
    local width=$1 height=$2 pw=$3 ph=$4 radius=$5 sigma=$6 drop=$7 out=$8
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

# The same arguments; a last "none" draws over a transparent canvas instead of the gradient.
vips_command() {
    local width=$1 height=$2 pw=$3 ph=$4 radius=$5 sigma=$6 drop=$7 out=$8 background=${9:-}
    echo "$vips_program $work/shot.png $out $width $height $pw $ph $radius $sigma $drop $background"
}

# The picture's frame as compose saved it, in pixels at `scale`: width, height, corner radius,
# shadow deviation (half the shadow's radius, as compose blurs it) and drop (0.45 of the radius).
picture_frame() {
    python3 -c '
import json, sys
canvas = json.load(open(sys.argv[1]))
scale = float(sys.argv[2])
picture = canvas["elements"][0]
width, height = picture["size"]
shadow = picture["shadow"]
print(round(width * scale), round(height * scale), round(picture["cornerRadius"] * scale),
      shadow / 2 * scale, round(0.45 * shadow * scale))' "$1" "$2"
}

# Median of wall, CPU and peak memory of one program's runs, as a printed line.
print_runs() {
    local name=$1 runs_file=$2
    printf '  %-18s wall %7.3f s  cpu %7.3f s  peak %6.1f MB\n' "$name" "$(cut -d' ' -f1 "$runs_file" | median)" \
        "$(awk '{ print $3 + $4 }' "$runs_file" | median)" \
        "$(cut -d' ' -f2 "$runs_file" | median | awk '{ print $1 * 1024 / 1e6 }')"
}

# Appends the ratios of one pair of runs ("wall-seconds peak user system" each): wall, then
# processor time. Paired on processor time as well: on a loaded machine the wall time mostly says
# how long each waited for a core.
pair_ratios() { echo "$1 $2" | awk '{ print $1 / $5, ($3 + $4) / ($7 + $8) }'; }

print_ratios() {
    local label=$1 ratios=$2
    printf '  %s (median of pairs): wall %.2f, cpu %.2f\n' "$label" \
        "$(cut -d' ' -f1 "$ratios" | median)" "$(cut -d' ' -f2 "$ratios" | median)"
}

compare() {
    local scale=$1
    local ours="$vistrola compose $work/shot.png -o $work/vistrola.png --size 1280x800 --scale $scale --quiet"
    local ours_jpeg="$vistrola compose $work/shot.png -o $work/vistrola.jpg --size 1280x800 --scale $scale --quiet --quality 0.85"
    local ours_clear="$vistrola compose $work/shot.png -o $work/vistrola-clear.png --size 1280x800 --scale $scale --quiet -b none"
    $ours --save "$work/canvas.vistrola"
    local size width height frame
    size=$(identify -format '%w %h' "$work/vistrola.png")
    width=${size% *}
    height=${size#* }
    frame=$(picture_frame "$work/canvas.vistrola" "$scale")
    local theirs vips="" vips_clear=""
    # shellcheck disable=SC2086 # the frame's five numbers are five arguments
    theirs=$(imagemagick_command "$width" "$height" $frame "$work/imagemagick.png")
    if [ -n "$vips_program" ]; then
        # shellcheck disable=SC2086
        vips=$(vips_command "$width" "$height" $frame "$work/libvips.png")
        # shellcheck disable=SC2086
        vips_clear=$(vips_command "$width" "$height" $frame "$work/libvips-clear.png" none)
    fi
    local file
    for file in ours ours-clear theirs vips vips-clear ratios vips-ratios clear-ratios; do
        : >"$work/$file"
    done
    timed "$theirs" >/dev/null # warm-up
    if [ -n "$vips_program" ]; then
        timed "$vips" >/dev/null
        timed "$vips_clear" >/dev/null
    fi
    for _ in $(seq "$runs"); do
        local a b c d e
        a=$(timed "$ours")
        b=$(timed "$theirs")
        echo "$a" >>"$work/ours"
        echo "$b" >>"$work/theirs"
        pair_ratios "$a" "$b" >>"$work/ratios"
        if [ -n "$vips_program" ]; then
            c=$(timed "$vips")
            d=$(timed "$ours_clear")
            e=$(timed "$vips_clear")
            echo "$c" >>"$work/vips"
            echo "$d" >>"$work/ours-clear"
            echo "$e" >>"$work/vips-clear"
            pair_ratios "$a" "$c" >>"$work/vips-ratios"
            pair_ratios "$d" "$e" >>"$work/clear-ratios"
        fi
    done
    local budget_mb
    budget_mb=$(awk -v w="$width" -v h="$height" 'BEGIN { printf "%.0f", (3 * w * h * 4 + 150e6) / 1e6 }')
    printf '%s\n' "compose ${width}x${height} PNG at scale $scale, picture $(echo "$frame" | cut -d' ' -f1,2 | tr ' ' x), $runs runs each in turn, medians, $cores cores, load $(cut -d' ' -f1-3 /proc/loadavg):"
    print_runs vistrola "$work/ours"
    print_runs imagemagick "$work/theirs"
    print_ratios 'time ratio vistrola/imagemagick, our background against a gradient' "$work/ratios"
    printf '    (goal <= 0.5 on wall)\n'
    if [ -n "$vips_program" ]; then
        print_runs libvips "$work/vips"
        print_ratios 'time ratio vistrola/libvips, our background against a gradient' "$work/vips-ratios"
        print_runs 'vistrola -b none' "$work/ours-clear"
        print_runs 'libvips none' "$work/vips-clear"
        print_ratios 'time ratio vistrola/libvips, same pipeline (no background)' "$work/clear-ratios"
        printf '    (goal <= 0.5 on wall)\n'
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
        # JPEG at quality 85 and the 4:2:0 chroma sampling our writer uses, against ImageMagick
        # writing the pixels of the PNG above (the same canvas) with the same settings.
        $ours_jpeg
        "$convert" "$work/vistrola.png" -quality 85 -sampling-factor 2x2 "$work/same-pixels.jpg"
        ours_bytes=$(stat -c %s "$work/vistrola.jpg")
        theirs_bytes=$(stat -c %s "$work/same-pixels.jpg")
        printf '  JPEG bytes at quality 85, 4:2:0: vistrola %s, imagemagick for the same pixels %s, ratio %.3f (goal <= 1)\n' \
            "$ours_bytes" "$theirs_bytes" "$(awk -v a="$ours_bytes" -v b="$theirs_bytes" 'BEGIN { print a / b }')"
    fi
}

compare 2
compare 4

# The CPU mesh renderer's surface against cairo's mesh pattern.
if [ -x "$surface_bench" ]; then
    BUILD=$build "$top/bench/mesh_vs_cairo.sh" "$runs"
fi
