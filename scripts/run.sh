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

had_display=${DISPLAY:-}
stop_all() {
  "$WINE_LOADER" "$stage/standin_service.exe" stop >/dev/null 2>&1 || true
  session_stop
}
trap stop_all EXIT
session_start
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
  "$WINE_LOADER" "$stage/tolvane.exe" /stop || true
  wait "$console" || true
fi
kill "$popup" 2>/dev/null || true
wait "$popup" 2>/dev/null || true
