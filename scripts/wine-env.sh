# Sourced by the scripts: the project's Wine environment and the session that the
# test and run commands start and stop (private Xvfb, persistent wineserver).
HALDREX_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
HALDREX_BUILD_DIR="${HALDREX_BUILD_DIR:-$HALDREX_ROOT/build}"
export WINEPREFIX="$HALDREX_BUILD_DIR/wineprefix"
export WINEARCH=win32
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
WINE_LOADER=/usr/lib/wine/wine
WINE_SERVER=/usr/lib/wine/wineserver
command -v wine >/dev/null 2>&1 && [ ! -x "$WINE_LOADER" ] && WINE_LOADER=$(command -v wine)
SESSION_DIR="$HALDREX_BUILD_DIR/session"

# A display left by session_start is used when the caller has none.
if [ -z "${DISPLAY:-}" ] && [ -f "$SESSION_DIR/display" ]; then
  export DISPLAY="$(cat "$SESSION_DIR/display")"
fi

ensure_prefix() {
  [ -f "$WINEPREFIX/.haldrex-ready" ] && return 0
  rm -rf "$WINEPREFIX"
  mkdir -p "$(dirname "$WINEPREFIX")"
  "$WINE_LOADER" wineboot -i >/dev/null 2>&1 || true
  # Without a window manager every GUI program otherwise stalls about 2 s at exit.
  "$WINE_LOADER" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f >/dev/null 2>&1
  "$WINE_SERVER" -w
  touch "$WINEPREFIX/.haldrex-ready"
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
