#!/usr/bin/env bash
# Draws the popup's icons, its logo and the sample news picture with ImageMagick.
# The results are kept in the repository, so this runs only when they change.
set -euo pipefail
cd "$(dirname "$0")"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Icon 133, the program's: a white folded news sheet on the suite's red.
convert -size 32x32 xc:none -fill 'rgb(204,0,0)' -draw 'roundrectangle 1,1 30,30 6,6' \
  -fill white -draw 'polygon 8,6 20,6 25,11 25,26 8,26' -fill 'rgb(204,0,0)' \
  -draw 'rectangle 11,12 22,13' -draw 'rectangle 11,16 22,17' -draw 'rectangle 11,20 19,21' "$work/32.png"
convert "$work/32.png" -resize 16x16 "$work/16.png"
convert "$work/32.png" "$work/16.png" pellow.ico

# Icon 134, on the close button: a red disc with a white cross.
convert -size 16x16 xc:none -fill 'rgb(204,0,0)' -draw 'circle 7.5,7.5 7.5,0.5' \
  -stroke white -strokewidth 2 -draw 'line 5,5 10,10' -draw 'line 10,5 5,10' close.ico

# Bitmap 131, the logo on the red caption band.
convert -size 120x14 xc:'rgb(204,0,0)' -font DejaVu-Sans-Bold -pointsize 10 -fill white \
  -gravity west -annotate +4+0 'HALDREX NEWS' -type TrueColor BMP3:logo.bmp

# The sample news picture, exactly the popup's picture area (128 x 164).
convert -size 128x164 xc:white -fill 'rgb(204,0,0)' \
  -draw 'path "M 64,14 L 112,32 L 112,78 C 112,112 88,134 64,148 C 40,134 16,112 16,78 L 16,32 Z"' \
  -stroke white -strokewidth 9 -fill none -draw 'stroke-linejoin round stroke-linecap round polyline 40,80 58,98 90,58' \
  -type TrueColor BMP3:../news.bmp
