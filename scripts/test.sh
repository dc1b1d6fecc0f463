#!/usr/bin/env bash
# Builds everything and runs every test under Wine. Extra arguments go to ctest
# (for example -R ProfileFile). Starts and stops its own Xvfb and wineserver.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
source scripts/wine-env.sh
echo "test: running $HALDREX_RUN_BUILD_NAME, because $HALDREX_WINE_WHY"

# The portable core, built natively with the address and undefined-behaviour sanitizers.
cmake -S tests/native -B "$HALDREX_BUILD_DIR/native" >/dev/null
cmake --build "$HALDREX_BUILD_DIR/native" -j"$(nproc)"
(cd "$HALDREX_BUILD_DIR/native" && ctest --output-on-failure --no-tests=error)
# Every fuzz target once over its corpus: the seeds and every finding mended so far.
bash scripts/fuzz.sh --replay

build_product_and_runner
# What needs no Windows process is checked on the product itself, on every machine.
"$HALDREX_BUILD_DIR/native/module_checks" "$HALDREX_BUILD_DIR/bin" "$HALDREX_RUN_BUILD_DIR/bin" --gtest_brief=1

trap session_stop EXIT
session_start
cd "$HALDREX_RUN_BUILD_DIR"
ctest --output-on-failure --no-tests=error --timeout 600 "$@"
