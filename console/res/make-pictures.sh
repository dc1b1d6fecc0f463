#!/usr/bin/env bash
# Draws the console's icons and its background tile with ImageMagick; the
# files are kept in the repository, so this runs only when the pictures change.
set -euo pipefail
cd "$(dirname "$0")"
convert=/usr/bin/convert
red='rgb(204,0,0)'
grey='rgb(90,90,90)'

# Frame buttons on the red caption bar: white glyphs on nothing.
"$convert" -size 16x16 xc:none -fill white -draw 'rectangle 4,10 11,12' minimize.ico
"$convert" -size 16x16 xc:none -stroke white -strokewidth 2 -fill none -draw 'arc 4,2 11,9 180,30' \
  -draw 'line 9,8 8,10' -stroke none -fill white -draw 'rectangle 7,12 8,13' help.ico

# Push buttons of the wait and exit dialogs: a red disc with a white tick.
"$convert" -size 16x16 xc:none -fill "$red" -draw 'circle 7.5,7.5 7.5,0.5' \
  -stroke white -strokewidth 2 -fill none -draw 'polyline 4,8 7,11 12,4' button.ico

# The header of the Instructions panel: a red disc with a white "i", 14 pixels
# wide, so that "Instructions" fits beside it in the header's 71 pixels.
"$convert" -size 14x14 xc:none -fill "$red" -draw 'circle 6.5,6.5 6.5,0.5' -fill white \
  -draw 'rectangle 6,2 7,3' -draw 'rectangle 6,5 7,11' help-header.ico

# Tab icons in pairs: grey when the tab is not selected, red when it is.
tab() {  # tab <name> <draw arguments...>
  local name=$1
  shift
  "$convert" -size 32x32 xc:none -stroke "$grey" -fill none -strokewidth 3 "$@" "tab-$name.ico"
  "$convert" -size 32x32 xc:none -stroke "$red" -fill none -strokewidth 3 "$@" "tab-$name-selected.ico"
}
tab scan -draw 'circle 13,13 13,4' -draw 'line 20,20 28,28'
tab update -draw 'arc 6,6 26,26 200,340' -draw 'arc 6,6 26,26 20,160' \
  -draw 'polyline 21,4 26,10 19,11' -draw 'polyline 11,28 6,22 13,21'
tab quarantine -draw 'rectangle 5,11 27,27' -draw 'line 3,11 29,11' -draw 'line 12,5 20,5' \
  -draw 'line 12,5 12,11' -draw 'line 20,5 20,11'
tab shield -draw 'polygon 16,3 28,8 26,20 16,29 6,20 4,8'

# The main window's background, one tile as large as the client area below the
# caption (672 by 466 pixels): white with a faint 24-pixel grid, and the help
# panel's area (client 500,40 to 645,460) in the panel's grey, RGB(247,247,247),
# the colour its page is wiped with. Three colours, kept as a 4-bit picture.
"$convert" -size 24x24 xc:white -fill 'rgb(238,238,238)' -draw 'rectangle 0,0 23,0' \
  -draw 'rectangle 0,0 0,23' -type TrueColor BMP3:grid.bmp
"$convert" -size 672x466 tile:grid.bmp -fill 'rgb(247,247,247)' -draw 'rectangle 500,20 645,440' \
  -type Palette -colors 16 BMP3:background.bmp
rm grid.bmp
