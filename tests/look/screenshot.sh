#!/usr/bin/env bash
# Writes screenshots of the look gallery for a person to look at: the plain white
# face into <output>.png and the tiled background picture into <output>-picture.png.
# Arguments: the gallery program, the output path without ".png".
# Needs DISPLAY (the test session's Xvfb).
set -euo pipefail
gallery="$1"
output="$2"
runner="$(dirname "$0")/../../scripts/wine-run.sh"
left=120
top=80

pixel() { import -window root -crop "1x1+$1+$2" -depth 8 txt:- 2>/dev/null | tail -1 | grep -o '#[0-9A-F]\{6\}' || true; }

shoot() {
  local file="$1"
  shift
  "$runner" "$gallery" /at:$left,$top /close-after:5000 "$@" &
  local pid=$!
  # Ready once the caption bar shows its red; a gallery that never shows it fails.
  local ready=0
  for _ in $(seq 100); do
    if [ "$(pixel $((left + 200)) $((top + 10)))" = "#CC0000" ]; then ready=1; break; fi
    sleep 0.1
  done
  if [ "$ready" != 1 ]; then
    echo "screenshot: the gallery's window never appeared" >&2
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    return 1
  fi
  sleep 0.5
  import -window root -crop 560x440+$((left - 10))+$((top - 10)) "$file"
  wait "$pid" || true
  test -s "$file"
  echo "screenshot: $file"
}

shoot "$output.png" /picture:none
shoot "$output-picture.png" /picture:0
