#!/usr/bin/env bash
# Writes screenshots of the look gallery for a person to look at: the plain white
# face into <output>.png, the tiled background picture into <output>-picture.png
# and the page of standard controls, skinned by the hook, into <output>-controls.png.
# Arguments: the gallery program, the output path without ".png".
# Needs DISPLAY (the test session's Xvfb).
set -euo pipefail
gallery="$1"
output="$2"
runner="$(dirname "$0")/../../scripts/wine-run.sh"
left=120
top=80

pixel() { import -window root -crop "1x1+$1+$2" -depth 8 txt:- 2>/dev/null | tail -1 | grep -o '#[0-9A-F]\{6\}' || true; }

# shoot <file> <colour that shows it is ready, or "drawn" for anything but the
# empty black screen> <gallery options>...
shoot() {
  local file="$1"
  local ready="$2"
  shift 2
  "$runner" "$gallery" /at:$left,$top /close-after:5000 "$@" &
  local pid=$!
  # Ready once the window shows; a gallery that never shows it fails.
  local shown=0
  for _ in $(seq 100); do
    local seen
    seen="$(pixel $((left + 200)) $((top + 10)))"
    if [ "$ready" = drawn ]; then
      [ -n "$seen" ] && [ "$seen" != "#000000" ] && shown=1
    else
      [ "$seen" = "$ready" ] && shown=1
    fi
    [ "$shown" = 1 ] && break
    sleep 0.1
  done
  if [ "$shown" != 1 ]; then
    echo "screenshot: the gallery's window never appeared" >&2
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    return 1
  fi
  sleep 0.5
  import -window root -crop 780x540+$((left - 10))+$((top - 10)) "$file"
  # A gallery that crashes or fails while it closes fails the step, picture or not.
  local status=0
  wait "$pid" || status=$?
  if [ "$status" != 0 ]; then
    echo "screenshot: the gallery ended with status $status" >&2
    return 1
  fi
  test -s "$file"
  echo "screenshot: $file"
}

# The skinned dialogs are ready once the caption bar shows its red; the page of
# standard controls once its system caption is drawn.
shoot "$output.png" "#CC0000" /picture:none
shoot "$output-picture.png" "#CC0000" /picture:0
shoot "$output-controls.png" drawn /page:controls
