#!/usr/bin/env bash
# The long run: builds the soak test, proves that each counter it reads sees a
# deliberate leak, then drives a running console, its plug-ins, the news popup
# and ombrix through the given number of rounds of a day (default 10000) and
# checks that the counters of the long-running programs stay flat after a
# warm-up. About 0.2 to 0.4 s a round.
#
#   bash scripts/soak.sh [rounds]
#
# It runs in a Wine prefix, a wineserver and an Xvfb of its own, so a test or
# demo run of the same build may go on beside it. Its output is also kept in
# soak.log of the build that runs.
set -euo pipefail
cd "$(dirname "$0")/.."
rounds="${1:-10000}"
if ! [[ "$rounds" =~ ^[1-9][0-9]*$ ]]; then
  echo "usage: bash scripts/soak.sh [rounds]" >&2
  exit 2
fi
bash scripts/setup.sh
caller_display="${DISPLAY:-}"
source scripts/wine-env.sh
# Not the display, prefix or session of another command of this build.
if [ -n "$caller_display" ]; then export DISPLAY="$caller_display"; else unset DISPLAY; fi
export WINEPREFIX="$HALDREX_RUN_BUILD_DIR/soak-wineprefix"
SESSION_DIR="$HALDREX_RUN_BUILD_DIR/soak-session"
echo "soak: $rounds rounds on $HALDREX_RUN_BUILD_NAME, because $HALDREX_WINE_WHY"

configure_and_build "$HALDREX_RUN_BUILD_DIR" "$HALDREX_RUN_TOOLCHAIN" soak_tests
trap session_stop EXIT
session_start
cd "$HALDREX_RUN_BUILD_DIR/bin"
log="$HALDREX_RUN_BUILD_DIR/soak.log"
status=0
"$WINE_LOADER" ./soak_tests.exe --gtest_filter='SoakLeakProof.*:Soak.*' --rounds="$rounds" 2>&1 | tee "$log" ||
  status=$?
exit "$status"
