#!/usr/bin/env bash
# The road of one upgrade as a demo, run by "bash scripts/run.sh upgrade": on a
# fresh Wine prefix the build's installer installs version 1 silently, the
# console starts from its Run value with the service stand-in, a new updates
# plug-in and a new version of a locked file wait as pending files, and fernix
# runs, once with "/auto" and once with its reboot prompt and OK, each in its
# own copy of the installed prefix. The road's end-to-end test program drives
# it and takes the screenshots; the log and the pictures land in
# <build>/upgrade-demo/.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
source scripts/wine-env.sh

echo "upgrade: running $HALDREX_RUN_BUILD_NAME, because $HALDREX_WINE_WHY"
build_product_and_runner
road="$HALDREX_RUN_BUILD_DIR/bin/upgrade_road_tests.exe"
if [ ! -f "$HALDREX_RUN_BUILD_DIR/bin/haldrex-setup.exe" ]; then
  echo "upgrade: no installer in the build (makensis is missing)" >&2
  exit 1
fi

out="$HALDREX_BUILD_DIR/upgrade-demo"
rm -rf "$out"
mkdir -p "$out"
stop_prefix() {
  WINEPREFIX="$1" "$WINE_SERVER" -k >/dev/null 2>&1 || true
  WINEPREFIX="$1" "$WINE_SERVER" -w >/dev/null 2>&1 || true
}
stop_demo() {
  for prefix in "$out"/prefix*; do [ -d "$prefix" ] && stop_prefix "$prefix"; done
  rm -rf "$out"/prefix*
  session_stop
}
trap stop_demo EXIT
session_start

echo "upgrade: a fresh Wine prefix"
(export WINEPREFIX="$out/prefix" && ensure_prefix)
shots="Z:$(echo "$out" | tr / '\\')"
status=0
for way in Automatic Prompt; do
  echo "upgrade: the road with $([ $way = Automatic ] && echo '"/auto"' || echo 'the reboot prompt')"
  copy="$out/prefix-$way"
  cp -a "$out/prefix" "$copy"
  (
    export WINEPREFIX="$copy"
    "$WINE_SERVER" -p
    "$WINE_LOADER" cmd /c exit </dev/null >/dev/null 2>&1 || true
    HALDREX_PREFIX_COPY=1 HALDREX_ROAD_SHOTS="$shots" "$WINE_LOADER" "$road" \
      --gtest_filter="UpgradeRoad.$way*" --gtest_brief=1
  ) 2>&1 | tee -a "$out/road.log" || status=1
  stop_prefix "$copy"
  rm -rf "$copy"
done

for picture in "$out"/*.bmp; do
  [ -f "$picture" ] && convert "$picture" "${picture%.bmp}.png" && rm "$picture"
done
echo "upgrade: log $out/road.log, screenshots:"
ls "$out"/*.png 2>/dev/null || true
exit "$status"
