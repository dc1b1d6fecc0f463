#!/usr/bin/env bash
# Runs the restart tests (the program given as the first argument) in a copy of
# the project's Wine prefix with a wineserver of its own: a restart of Windows
# ends every windowed program of its prefix, which must never happen to the
# prefix that the other tests share.
set -euo pipefail
test_program=$1
shift
source "$(dirname "$0")/../../scripts/wine-env.sh"

copy="$WINEPREFIX-restart-$$"
stop_copy() {
  WINEPREFIX="$copy" "$WINE_SERVER" -k >/dev/null 2>&1 || true
  WINEPREFIX="$copy" "$WINE_SERVER" -w >/dev/null 2>&1 || true
  rm -rf "$copy"
}
trap stop_copy EXIT
cp -a "$WINEPREFIX" "$copy"
export WINEPREFIX="$copy"
"$WINE_SERVER" -p
# Wine's own services start with the first program; they keep no output of ours.
"$WINE_LOADER" cmd /c exit </dev/null >/dev/null 2>&1 || true

HALDREX_PREFIX_COPY=1 "$WINE_LOADER" "$test_program" "$@"
