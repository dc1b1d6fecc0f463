#!/usr/bin/env bash
# Regenerates the gallery's pictures and icons. They are committed; run this only
# to change them. Needs ImageMagick and python3.
set -euo pipefail
cd "$(dirname "$0")"

# 32 x 32 true-colour gradient: pixel (x, y) from the top is RGB(8x, 8y, 128).
convert -size 32x32 xc:black -channel R -fx 'i*8/255' -channel G -fx 'j*8/255' \
        -channel B -fx '128/255' +channel -type TrueColor -compress None BMP3:picture24.bmp
# 16 x 16 with exactly 256 colours: pixel (x, y) is RGB(16x, 16y, 64).
convert -size 16x16 xc:black -channel R -fx 'i*16/255' -channel G -fx 'j*16/255' \
        -channel B -fx '64/255' +channel -type Palette -colors 256 -compress None BMP3:picture8.bmp

# Icons: 24-bit colour with a 1-bit mask, so every opaque pixel has an exact colour.
python3 - <<'PY'
import struct

def write_icon(name, size, pixel):
    """pixel(x, y) gives (r, g, b) or None for transparent; y counts from the top."""
    rows = []
    mask_rows = []
    mask_stride = ((size + 31) // 32) * 4
    for y in reversed(range(size)):
        row = bytearray()
        mask = bytearray(mask_stride)
        for x in range(size):
            colour = pixel(x, y)
            if colour is None:
                row += bytes((0, 0, 0))
                mask[x // 8] |= 0x80 >> (x % 8)
            else:
                r, g, b = colour
                row += bytes((b, g, r))
        row += bytes((-len(row)) % 4)
        rows.append(bytes(row))
        mask_rows.append(bytes(mask))
    header = struct.pack('<IiiHHIIiiII', 40, size, size * 2, 1, 24, 0, 0, 0, 0, 0, 0)
    image = header + b''.join(rows) + b''.join(mask_rows)
    directory = struct.pack('<HHH', 0, 1, 1)
    entry = struct.pack('<BBBBHHII', size, size, 0, 0, 1, 24, len(image), 6 + 16)
    with open(name, 'wb') as f:
        f.write(directory + entry + image)

# Eight stripes of 4 pixels; the top-left 4 x 4 corner is transparent.
STRIPES = [(255, 0, 0), (0, 255, 0), (0, 0, 255), (255, 255, 255),
           (0, 0, 0), (100, 150, 200), (255, 200, 0), (10, 20, 30)]
write_icon('stripes.ico', 32, lambda x, y: None if x < 4 and y < 4 else STRIPES[x // 4])
write_icon('hot.ico', 32, lambda x, y: (255, 0, 255))
write_icon('normal.ico', 32, lambda x, y: (0, 160, 160))

def close_pixel(x, y):
    if 3 <= x <= 12 and (abs(x - y) <= 1 or abs(x - (15 - y)) <= 1):
        return (255, 255, 255)
    return None
write_icon('close.ico', 16, close_pixel)
PY
