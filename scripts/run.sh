#!/usr/bin/env bash
# Builds the suite, stages a program folder and starts the console under Wine.
# With a display the console runs there until it is closed; without one it
# runs on a private Xvfb, a screenshot is written and everything is stopped.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
source scripts/wine-env.sh

cmake -S . -B "$HALDREX_BUILD_DIR" -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-i686-mingw.cmake >/dev/null
cmake --build "$HALDREX_BUILD_DIR" -j"$(nproc)"

stage="$HALDREX_BUILD_DIR/stage"
rm -rf "$stage"
mkdir -p "$stage"
for program in tolvane fernix pellow ombrix; do
  [ -f "$HALDREX_BUILD_DIR/bin/$program.exe" ] && cp "$HALDREX_BUILD_DIR/bin/$program.exe" "$stage/"
done
cp "$HALDREX_BUILD_DIR"/bin/framework.dll "$stage/"
for library in tethra taskvue; do
  [ -f "$HALDREX_BUILD_DIR/bin/$library.dll" ] && cp "$HALDREX_BUILD_DIR/bin/$library.dll" "$stage/"
done
for settings in console/tolvane.ini replacer/live.ini; do
  [ -f "$settings" ] && cp "$settings" "$stage/"
done
echo "run: program folder $stage"

had_display=${DISPLAY:-}
trap session_stop EXIT
session_start
if [ -n "$had_display" ]; then
  "$WINE_LOADER" "$stage/tolvane.exe" "$@"
else
  shot="$HALDREX_BUILD_DIR/screenshot.png"
  "$WINE_LOADER" "$stage/tolvane.exe" "$@" &
  console=$!
  sleep 4
  import -window root "$shot"
  echo "run: screenshot of the console written to $shot"
  "$WINE_LOADER" "$stage/tolvane.exe" /stop || true
  wait "$console" || true
fi
