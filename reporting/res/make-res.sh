#!/usr/bin/env bash
# Draws the reporting program's own pictures; the files are kept in the
# repository, so this runs only when they change. button.ico (the OK buttons)
# and logo.bmp (the caption band) are the suite's, copied from the replacer and
# the console. Needs ImageMagick and python3.
set -euo pipefail
cd "$(dirname "$0")"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Icon 131, the program's: a white globe on the suite's red.
convert -size 32x32 xc:none -fill 'rgb(204,0,0)' -draw 'roundrectangle 1,1 30,30 6,6' \
  -stroke white -strokewidth 2 -fill none -draw 'circle 15.5,15.5 15.5,5' \
  -draw 'ellipse 15.5,15.5 4,10 0,360' -draw 'line 6,15.5 25,15.5' "$work/32.png"
convert "$work/32.png" -resize 16x16 "$work/16.png"
convert "$work/32.png" "$work/16.png" ombrix.ico

# Bitmap 132, the separator: a grey line one pixel high, as wide as the dialog's rows.
python3 - <<'PY'
import struct
width, height = 460, 1
row = bytes((160, 160, 160)) * width
row += bytes((-len(row)) % 4)
pixels = row * height
header = struct.pack('<2sIHHI', b'BM', 14 + 40 + len(pixels), 0, 0, 54)
info = struct.pack('<IiiHHIIiiII', 40, width, height, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
open('separator.bmp', 'wb').write(header + info + pixels)
PY
