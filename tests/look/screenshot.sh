#!/usr/bin/env bash
# Writes a screenshot of the look gallery for a person to look at.
# Arguments: the gallery program, the picture to write. Needs DISPLAY (the test session's Xvfb).
set -euo pipefail
gallery="$1"
output="$2"
runner="$(dirname "$0")/../../scripts/wine-run.sh"
left=120
top=80

"$runner" "$gallery" /at:$left,$top /close-after:6000 &
pid=$!
pixel() { import -window root -crop "1x1+$1+$2" -depth 8 txt:- 2>/dev/null | tail -1 | grep -o '#[0-9A-F]\{6\}' || true; }
# Ready once the caption bar shows its red.
for _ in $(seq 100); do
  [ "$(pixel $((left + 200)) $((top + 10)))" = "#CC0000" ] && break
  sleep 0.1
done
sleep 0.5
import -window root -crop 560x440+$((left - 10))+$((top - 10)) "$output"
wait "$pid" || true
echo "screenshot: $output"
test -s "$output"
