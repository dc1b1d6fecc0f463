# Sourced by the scripts: the project's Wine environment and the session that the
# test and run commands start and stop (private Xvfb, persistent wineserver).
#
# Two builds: the product, built for i686 into $HALDREX_BUILD_DIR, and on machines
# that cannot execute 32-bit programs the same sources built for x86_64 into
# $HALDREX_BUILD_DIR/x86_64, whose programs run under 64-bit Wine instead.
# HALDREX_FORCE_WIN64=1 takes the 64-bit path on any machine.
HALDREX_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
export HALDREX_BUILD_DIR="${HALDREX_BUILD_DIR:-$HALDREX_ROOT/build}"
source "$HALDREX_ROOT/scripts/machine-kind.sh"

if [ -z "${HALDREX_WINE_ARCH:-}" ]; then
  if [ "${HALDREX_FORCE_WIN64:-0}" = 1 ]; then
    HALDREX_WINE_ARCH=win64
    HALDREX_WINE_WHY="HALDREX_FORCE_WIN64=1 asks for the 64-bit path"
  elif machine_runs_32bit; then
    HALDREX_WINE_ARCH=win32
    HALDREX_WINE_WHY="this machine runs 32-bit programs"
  else
    HALDREX_WINE_ARCH=win64
    HALDREX_WINE_WHY="this machine cannot execute 32-bit programs"
  fi
fi
export HALDREX_WINE_ARCH HALDREX_WINE_WHY

if [ "$HALDREX_WINE_ARCH" = win64 ]; then
  export HALDREX_RUN_BUILD_DIR="$HALDREX_BUILD_DIR/x86_64"
  HALDREX_RUN_TOOLCHAIN="$HALDREX_ROOT/cmake/toolchain-x86_64-mingw.cmake"
  HALDREX_RUN_BUILD_NAME="the x86_64 build under 64-bit Wine"
  WINE_LOADER=/usr/lib/wine/wine64
else
  export HALDREX_RUN_BUILD_DIR="$HALDREX_BUILD_DIR"
  HALDREX_RUN_TOOLCHAIN="$HALDREX_ROOT/cmake/toolchain-i686-mingw.cmake"
  HALDREX_RUN_BUILD_NAME="the i686 build under 32-bit Wine"
  WINE_LOADER=/usr/lib/wine/wine
fi
export WINEARCH="$HALDREX_WINE_ARCH"
export WINEPREFIX="$HALDREX_RUN_BUILD_DIR/wineprefix"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
WINE_SERVER=/usr/lib/wine/wineserver
SESSION_DIR="$HALDREX_BUILD_DIR/session"

# A display left by session_start is used when the caller has none.
if [ -z "${DISPLAY:-}" ] && [ -f "$SESSION_DIR/display" ]; then
  export DISPLAY="$(cat "$SESSION_DIR/display")"
fi

# Configures and builds one of the two builds: configure_and_build <dir> <toolchain> [<target>...].
configure_and_build() {
  local folder=$1 toolchain=$2
  shift 2
  cmake -S "$HALDREX_ROOT" -B "$folder" -DCMAKE_TOOLCHAIN_FILE="$toolchain" >/dev/null
  cmake --build "$folder" -j"$(nproc)" ${1:+--target "$@"}
}

# The product is always built. Where another build runs the programs, the product
# needs only what the module checks read: its shipped modules, its installer and the
# fixture; "whole" builds all of the i686 tree, tests included, so that it is known
# to compile even where it cannot run (the test command asks for that).
build_product_and_runner() {
  if [ "$HALDREX_RUN_BUILD_DIR" = "$HALDREX_BUILD_DIR" ]; then
    configure_and_build "$HALDREX_BUILD_DIR" "$HALDREX_RUN_TOOLCHAIN"
  else
    if [ "${1:-}" = whole ]; then
      configure_and_build "$HALDREX_BUILD_DIR" "$HALDREX_ROOT/cmake/toolchain-i686-mingw.cmake"
    else
      # The installer is the product's too, where makensis is there to pack it.
      configure_and_build "$HALDREX_BUILD_DIR" "$HALDREX_ROOT/cmake/toolchain-i686-mingw.cmake" \
        stage newer_import_fixture $(command -v makensis >/dev/null && echo installer)
    fi
    configure_and_build "$HALDREX_RUN_BUILD_DIR" "$HALDREX_RUN_TOOLCHAIN"
  fi
}

# The dialog fonts the programs ask for ("MS Sans Serif", "MS Shell Dlg", which
# Wine maps to Tahoma), in the metric-compatible versions of Debian's fonts-wine.
# Without them Wine draws dialogs with a wider fallback font, so dialog units
# give other pixel sizes than on Windows and texts that fit there are clipped.
HALDREX_DIALOG_FONTS="ms_sans_serif.ttf sserife.fon tahoma.ttf tahomabd.ttf"

install_dialog_fonts() {
  local fonts="$WINEPREFIX/drive_c/windows/Fonts" name
  [ -f "$WINEPREFIX/.haldrex-fonts" ] && return 0
  mkdir -p "$fonts"
  for name in $HALDREX_DIALOG_FONTS; do
    if [ ! -f "/usr/share/wine/fonts/$name" ]; then
      echo "wine-env: /usr/share/wine/fonts/$name is missing (scripts/setup.sh installs fonts-wine)" >&2
      return 1
    fi
    cp "/usr/share/wine/fonts/$name" "$fonts/"
  done
  touch "$WINEPREFIX/.haldrex-fonts"
}

ensure_prefix() {
  if [ ! -f "$WINEPREFIX/.haldrex-ready-2" ]; then
    rm -rf "$WINEPREFIX"
    mkdir -p "$(dirname "$WINEPREFIX")"
    "$WINE_LOADER" wineboot -i >/dev/null 2>&1 || true
    # Without a window manager every GUI program otherwise stalls about 2 s at exit.
    "$WINE_LOADER" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f >/dev/null 2>&1
    # A program that crashes ends with its backtrace on standard error, instead of
    # waiting behind a crash dialog that nobody can answer until the test's time runs out.
    "$WINE_LOADER" reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null 2>&1
    "$WINE_SERVER" -w
    touch "$WINEPREFIX/.haldrex-ready-2"
  fi
  install_dialog_fonts
}

session_start() {
  mkdir -p "$SESSION_DIR"
  if [ -z "${DISPLAY:-}" ]; then
    local n=$(( 90 + RANDOM % 400 ))
    while [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ]; do n=$((n + 1)); done
    Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
    echo $! > "$SESSION_DIR/xvfb.pid"
    export DISPLAY=":$n"
    echo "$DISPLAY" > "$SESSION_DIR/display"
    for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$n" ] && break; sleep 0.1; done
  fi
  ensure_prefix
  # A wineserver that already serves this prefix (another command's) is used
  # as it is and left running.
  if "$WINE_SERVER" -p 2>/dev/null; then
    touch "$SESSION_DIR/wineserver.started"
  fi
  # The first program of a session starts Wine's own services, which keep the
  # standard streams they inherit; give them none of the caller's.
  "$WINE_LOADER" cmd /c exit </dev/null >/dev/null 2>&1 || true
}

session_stop() {
  if [ -f "$SESSION_DIR/wineserver.started" ]; then
    "$WINE_SERVER" -k >/dev/null 2>&1 || true
    "$WINE_SERVER" -w >/dev/null 2>&1 || true
    rm -f "$SESSION_DIR/wineserver.started"
  fi
  if [ -f "$SESSION_DIR/xvfb.pid" ]; then
    kill "$(cat "$SESSION_DIR/xvfb.pid")" 2>/dev/null || true
    rm -f "$SESSION_DIR/xvfb.pid" "$SESSION_DIR/display"
  fi
}
