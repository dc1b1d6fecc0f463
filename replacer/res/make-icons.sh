#!/usr/bin/env bash
# Draws the replacer's icons with ImageMagick; the .ico files are kept in the
# repository, so this runs only when the pictures change.
set -euo pipefail
cd "$(dirname "$0")"
convert=/usr/bin/convert
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Icon 128, the application's: white arrows turning round on the suite's red.
"$convert" -size 32x32 xc:none -fill 'rgb(204,0,0)' -draw 'roundrectangle 1,1 30,30 6,6' \
  -stroke white -strokewidth 3 -fill none -draw 'arc 8,8 24,24 200,340' -draw 'arc 8,8 24,24 20,160' \
  -stroke none -fill white -draw 'polygon 22,6 27,13 19,13' -draw 'polygon 10,26 5,19 13,19' "$work/32.png"
"$convert" "$work/32.png" -resize 16x16 "$work/16.png"
"$convert" "$work/32.png" "$work/16.png" fernix.ico

# Icon 133, on both buttons of the reboot prompt: a red disc with a white tick.
"$convert" -size 16x16 xc:none -fill 'rgb(204,0,0)' -draw 'circle 7.5,7.5 7.5,0.5' \
  -stroke white -strokewidth 2 -fill none -draw 'polyline 4,8 7,11 12,4' button.ico
