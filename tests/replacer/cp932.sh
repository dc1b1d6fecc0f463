#!/usr/bin/env bash
# Runs a test program (the first argument) with the ANSI code page 932: a
# Japanese locale generated once into the build folder (LOCPATH), in a copy of
# the project's Wine prefix with a wineserver of its own, so that the locale
# the prefix records never reaches the tests that share the prefix.
set -euo pipefail
test_program=$1
shift
source "$(dirname "$0")/../../scripts/wine-env.sh"

locales="$HALDREX_RUN_BUILD_DIR/locale"
if [ ! -f "$locales/ja_JP.UTF-8/LC_CTYPE" ]; then
  mkdir -p "$locales"
  # localedef warns about the source's odd corners and then answers 1; what counts is the result.
  localedef -i ja_JP -f UTF-8 "$locales/ja_JP.UTF-8" >/dev/null 2>&1 || true
fi
if [ ! -f "$locales/ja_JP.UTF-8/LC_CTYPE" ]; then
  echo "cp932: no Japanese locale could be generated (localedef, package locales)" >&2
  exit 1
fi

copy="$WINEPREFIX-cp932-$$"
stop_copy() {
  WINEPREFIX="$copy" "$WINE_SERVER" -k >/dev/null 2>&1 || true
  WINEPREFIX="$copy" "$WINE_SERVER" -w >/dev/null 2>&1 || true
  rm -rf "$copy"
}
trap stop_copy EXIT
cp -a "$WINEPREFIX" "$copy"
export WINEPREFIX="$copy" LOCPATH="$locales" LANG=ja_JP.UTF-8
unset LC_ALL LC_CTYPE LANGUAGE
"$WINE_SERVER" -p
"$WINE_LOADER" cmd /c exit </dev/null >/dev/null 2>&1 || true

"$WINE_LOADER" "$test_program" "$@"
