#!/usr/bin/env bash
# Writes the picture kinds the editor must show true, as ImageMagick writes screenshot-like
# pictures: 240 by 160, four flat panels of 120 by 80 (blue, yellow, green, and a fourth that
# differs by kind). Kept in the repository; run again only to change them.
set -euo pipefail
cd "$(dirname "$0")"
font=$(fc-match -f '%{file}' 'DejaVu Sans')
panels() { # the three coloured panels over a canvas of the fourth panel's fill, $1
    local fill=$1
    args=(-size 240x160 "xc:$fill"
        -fill '#4285F4' -draw 'rectangle 0,0 119,79'
        -fill '#FBBC05' -draw 'rectangle 120,0 239,79'
        -fill '#34A853' -draw 'rectangle 0,80 119,159')
}
text=(-fill '#202124' -font "$font" -pointsize 18 -annotate +128+126 'Hello, text')
# Without the chunks that change from run to run; "plain" also without the gamma chunks.
stamp=(-define png:exclude-chunks=bKGD,tIME,tEXt,zTXt,date)
plain=(-define png:exclude-chunks=gAMA,cHRM,sRGB,bKGD,tIME,tEXt,zTXt,date)
palette() { echo -define "png:bit-depth=$1" -define png:color-type=3; }

# One colour on another: 1-bit.
convert -size 240x160 'xc:#D0D4DA' -fill '#4285F4' -draw 'rectangle 0,0 119,79' \
    "${stamp[@]}" $(palette 1) palette-1bit-gamma.png
# Four colours: 2-bit.
panels '#D0D4DA'
convert "${args[@]}" "${stamp[@]}" $(palette 2) palette-2bit-gamma.png
# A few more colours in the fourth panel's corner: 4-bit.
convert "${args[@]}" -fill '#EA4335' -draw 'rectangle 200,140 219,159' \
    -fill '#202124' -draw 'rectangle 220,140 239,159' -fill '#9AA0A6' -draw 'rectangle 180,140 199,159' \
    "${stamp[@]}" $(palette 4) palette-4bit-gamma.png
# Text in the fourth panel: many colours, 8-bit, with and without the gamma chunks.
panels white
convert "${args[@]}" "${text[@]}" "${stamp[@]}" PNG8:palette-8bit-gamma.png
convert "${args[@]}" "${text[@]}" "${plain[@]}" PNG8:palette-8bit-plain.png
convert "${args[@]}" "${text[@]}" -colorspace Gray -depth 8 "${stamp[@]}" -define png:bit-depth=8 -define png:color-type=0 grey-8bit.png
convert "${args[@]}" "${text[@]}" "${stamp[@]}" -depth 16 -define png:bit-depth=16 -define png:color-type=2 rgb-16bit.png
convert "${args[@]}" "${text[@]}" -depth 8 "${stamp[@]}" -define png:bit-depth=8 -define png:color-type=2 rgb-8bit.png
convert "${args[@]}" "${text[@]}" -strip -quality 92 photo.jpg
# The fourth panel transparent.
panels none
convert "${args[@]}" "${text[@]}" "${stamp[@]}" PNG8:palette-8bit-transparent.png
convert "${args[@]}" "${text[@]}" "${stamp[@]}" -define png:color-type=6 rgba-8bit.png
