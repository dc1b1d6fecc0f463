#!/usr/bin/env bash
# Builds the suite, stages a program folder and starts the console under Wine.
# With a display the console runs there until it is closed; without one it
# runs on a private Xvfb, a screenshot is written and everything is stopped.
# "bash scripts/run.sh upgrade" shows the road of one upgrade instead
# (scripts/upgrade-demo.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
if [ "${1:-}" = upgrade ]; then
  shift
  exec bash scripts/upgrade-demo.sh "$@"
fi
bash scripts/setup.sh
source scripts/wine-env.sh

echo "run: running $HALDREX_RUN_BUILD_NAME, because $HALDREX_WINE_WHY"
build_product_and_runner

# A fresh program folder holds exactly what the build ships.
stage="$HALDREX_RUN_BUILD_DIR/stage"
rm -rf "$stage"
cmake --build "$HALDREX_RUN_BUILD_DIR" --target stage >/dev/null
# The suite's services lie outside this project: the service stand-in plays them,
# from the program folder, so the console's wait for them ends at once.
cp "$HALDREX_RUN_BUILD_DIR/bin/standin_service.exe" "$stage/"
echo "run: program folder $stage"

# The help viewer: Wine's own cannot draw the pages here (no HTML engine is
# installed), so for the demo a recorder outside the program folder is the open
# command of compiled help files and writes down what it is asked to open.
viewer="$HALDREX_RUN_BUILD_DIR/demo-viewer/viewer.exe"
mkdir -p "$(dirname "$viewer")"
cp "$HALDREX_RUN_BUILD_DIR/bin/help_viewer_recorder.exe" "$viewer"
rm -f "${viewer%.exe}.log"
help_open_command='HKCR\chm.file\shell\open\command'
set_help_viewer() { "$WINE_LOADER" reg add "$help_open_command" /ve /d "$1" /f >/dev/null 2>&1 || true; }

had_display=${DISPLAY:-}
stop_all() {
  "$WINE_LOADER" "$stage/standin_service.exe" stop >/dev/null 2>&1 || true
  set_help_viewer '"C:\windows\hh.exe" "%1"'
  session_stop
}
trap stop_all EXIT
session_start
set_help_viewer "\"Z:${viewer//\//\\}\" \"%1\""
"$WINE_LOADER" "$stage/standin_service.exe" &
for _ in $(seq 100); do grep -qs " start " "$stage/services.log" && break; sleep 0.1; done
# The news popup with the sample item, in test mode so that it shows within
# seconds; started first, so the console's own start of it finds it running.
"$WINE_LOADER" "$stage/pellow.exe" -test &
popup=$!
if [ -n "$had_display" ]; then
  "$WINE_LOADER" "$stage/tolvane.exe" "$@"
else
  shot="$HALDREX_BUILD_DIR/screenshot.png"
  "$WINE_LOADER" "$stage/tolvane.exe" "$@" &
  console=$!
  # The popup's first check in test mode comes after 10 seconds.
  sleep 12
  import -window root "$shot"
  echo "run: screenshot of the console and the news popup written to $shot"
  # The help button (dialog units 424, 2, 10 by 10 of 448 by 299), clicked as
  # a user does, then F1, the framework's help request: both open the
  # product's help file.
  window=$(xdotool search --name '^Haldrex v4\.0$' | head -1)
  if [ -n "$window" ]; then
    eval "$(xdotool getwindowgeometry --shell "$window")"
    xdotool mousemove --window "$window" $((WIDTH * 429 / 448)) $((HEIGHT * 7 / 299)) click 1 || true
    for _ in $(seq 50); do [ -s "${viewer%.exe}.log" ] && break; sleep 0.1; done
    xdotool key F1 || true
    for _ in $(seq 50); do [ "$(wc -l < "${viewer%.exe}.log" 2>/dev/null || echo 0)" -ge 2 ] && break; sleep 0.1; done
  fi
  "$WINE_LOADER" "$stage/tolvane.exe" /stop || true
  wait "$console" || true
fi
kill "$popup" 2>/dev/null || true
wait "$popup" 2>/dev/null || true
if [ -s "${viewer%.exe}.log" ]; then
  echo "run: the help viewer was asked to open:"
  cut -f1 "${viewer%.exe}.log"
fi
