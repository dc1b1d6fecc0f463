#!/usr/bin/env bash
# Runs one Windows program of the build under the project's Wine prefix.
# CMake uses it as the emulator of every test.
source "$(dirname "${BASH_SOURCE[0]}")/wine-env.sh"
exec "$WINE_LOADER" "$@"
