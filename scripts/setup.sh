#!/usr/bin/env bash
# Installs what the build and the tests need on a fresh Debian machine; skips what is there.
# fonts-wine brings the metric-compatible dialog fonts that scripts/wine-env.sh puts into
# the Wine prefix. locales brings the sources from which a test generates the Japanese
# locale that gives Wine programs the double-byte code page 932.
# The i686 product is built everywhere. Where this machine cannot execute 32-bit
# programs (or HALDREX_FORCE_WIN64=1), the x86_64 compilers and 64-bit Wine are
# installed as well, to run the same sources as a 64-bit test build.
set -euo pipefail
source "$(dirname "$0")/machine-kind.sh"

packages=(cmake make g++ clang libclang-rt-14-dev xvfb x11-utils imagemagick xdotool googletest fp-utils nsis fonts-wine locales
          binutils-mingw-w64-i686 mingw-w64-i686-dev
          g++-mingw-w64-i686-win32 gcc-mingw-w64-i686-win32
          g++-mingw-w64-i686-posix gcc-mingw-w64-i686-posix)
add_i386=0
if [ "${HALDREX_FORCE_WIN64:-0}" = 1 ] || ! machine_runs_32bit; then
  packages+=(wine wine64 binutils-mingw-w64-x86-64 mingw-w64-x86-64-dev
             g++-mingw-w64-x86-64-win32 gcc-mingw-w64-x86-64-win32
             g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix)
else
  packages+=(wine wine32:i386)
  add_i386=1
fi

have_pkg() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"; }
need=()
for p in "${packages[@]}"; do have_pkg "$p" || need+=("$p"); done
[ ${#need[@]} -eq 0 ] && exit 0

SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
if [ "$add_i386" = 1 ] && ! dpkg --print-foreign-architectures | grep -qx i386; then
  $SUDO dpkg --add-architecture i386
fi
echo "setup: installing ${need[*]}"
$SUDO apt-get update -q
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q --no-install-recommends "${need[@]}"
