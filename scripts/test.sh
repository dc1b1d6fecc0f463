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

# A test may skip for want of a tool, with a message "needs <tool>". The tools
# that setup.sh installs are there by now, so such a skip means the build missed
# one: the run fails rather than pass with a part untested.
setup_tools=(makensis chmcmd)
fail_on_setup_tool_skips() {
  local tool
  for tool in "${setup_tools[@]}"; do
    if grep -q "needs $tool" "$1"; then
      echo "test: a test skipped because it needs $tool, which scripts/setup.sh installs (see $1)" >&2
      return 1
    fi
  done
}

build_product_and_runner whole
# What needs no Windows process is checked on the product itself, on every machine.
checks_log="$HALDREX_BUILD_DIR/module-checks.log"
"$HALDREX_BUILD_DIR/native/module_checks" "$HALDREX_BUILD_DIR/bin" "$HALDREX_RUN_BUILD_DIR/bin" --gtest_brief=1 \
  | tee "$checks_log"
fail_on_setup_tool_skips "$checks_log"

trap session_stop EXIT
session_start
cd "$HALDREX_RUN_BUILD_DIR"
# Every test's whole output is kept in the results, skipped ones' included.
results="$HALDREX_RUN_BUILD_DIR/test-results.xml"
rm -f "$results"
status=0
ctest --output-on-failure --no-tests=error --timeout 600 \
  --output-junit "$results" --test-output-size-passed 4194304 "$@" || status=$?
[ ! -f "$results" ] || fail_on_setup_tool_skips "$results" || status=1
exit "$status"
