#!/usr/bin/env bash
# Builds the suite, stages a program folder and starts the console under Wine.
# With a display the console runs there until it is closed; without one it
# runs on a private Xvfb, a screenshot is written and everything is stopped.
# "bash scripts/run.sh upgrade" shows the road of one upgrade instead
# (scripts/upgrade-demo.sh). HALDREX_LANG=de runs the suite with the German
# language pack (lang/de), as the installer's /LANG=de installs it. Without a
# display it also writes screenshots of the console, the news popup, ombrix and
# fernix's reboot prompt, in English and in German, to build/screenshots/.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ "${1:-}" = upgrade ]; then
  shift
  exec bash scripts/upgrade-demo.sh "$@"
fi
bash scripts/setup.sh
source scripts/wine-env.sh

echo "run: running $HALDREX_RUN_BUILD_NAME, because $HALDREX_WINE_WHY"
build_product_and_runner

# Applies a language pack of the program folder as the installer does: its
# whole-text files replace the English ones, its "LangSupport" sections replace
# those of the settings files.
apply_language() {
  local folder=$1 language=$2 name
  [ "$language" = en ] && return 0
  if [ ! -d "$folder/lang/$language" ]; then
    echo "run: no language pack lang/$language" >&2
    return 1
  fi
  for name in pellow.ini help.ini news.txt; do cp "$folder/lang/$language/$name" "$folder/"; done
  for name in tolvane.ini live.ini; do
    sed -i '/^\[LangSupport\]/,$d' "$folder/$name"
    cat "$folder/lang/$language/$name" >> "$folder/$name"
  done
}

# A fresh program folder holds exactly what the build ships.
stage="$HALDREX_RUN_BUILD_DIR/stage"
rm -rf "$stage"
cmake --build "$HALDREX_RUN_BUILD_DIR" --target stage >/dev/null
language=${HALDREX_LANG:-en}
apply_language "$stage" "$language"
echo "run: language $language"
# The suite's services lie outside this project: the service stand-in plays them,
# from the program folder, so the console's wait for them ends at once.
cp "$HALDREX_RUN_BUILD_DIR/bin/standin_service.exe" "$stage/"
echo "run: program folder $stage"

# The help viewer: Wine's own cannot draw the pages here (no HTML engine is
# installed), so for the demo a recorder outside the program folder is the open
# command of compiled help files and writes down what it is asked to open.
viewer="$HALDREX_RUN_BUILD_DIR/demo-viewer/viewer.exe"
mkdir -p "$(dirname "$viewer")"
cp "$HALDREX_RUN_BUILD_DIR/bin/help_viewer_recorder.exe" "$viewer"
rm -f "${viewer%.exe}.log"
help_open_command='HKCR\chm.file\shell\open\command'
set_help_viewer() { "$WINE_LOADER" reg add "$help_open_command" /ve /d "$1" /f >/dev/null 2>&1 || true; }

had_display=${DISPLAY:-}
stop_all() {
  "$WINE_LOADER" "$stage/standin_service.exe" stop >/dev/null 2>&1 || true
  set_help_viewer '"C:\windows\hh.exe" "%1"'
  session_stop
}
trap stop_all EXIT
session_start
set_help_viewer "\"Z:${viewer//\//\\}\" \"%1\""
"$WINE_LOADER" "$stage/standin_service.exe" &
for _ in $(seq 100); do grep -qs " start " "$stage/services.log" && break; sleep 0.1; done
# The news popup with the sample item, in test mode so that it shows within
# seconds; started first, so the console's own start of it finds it running.
"$WINE_LOADER" "$stage/pellow.exe" -test &
popup=$!
if [ -n "$had_display" ]; then
  "$WINE_LOADER" "$stage/tolvane.exe" "$@"
else
  shot="$HALDREX_BUILD_DIR/screenshot.png"
  "$WINE_LOADER" "$stage/tolvane.exe" "$@" &
  console=$!
  # The popup's first check in test mode comes after 10 seconds.
  sleep 12
  import -window root "$shot"
  echo "run: screenshot of the console and the news popup written to $shot"
  # The help button (dialog units 424, 2, 10 by 10 of 448 by 299), clicked as
  # a user does, then F1, the framework's help request: both open the
  # product's help file.
  window=$(xdotool search --name '^Haldrex v4\.0$' | head -1)
  if [ -n "$window" ]; then
    eval "$(xdotool getwindowgeometry --shell "$window")"
    xdotool mousemove --window "$window" $((WIDTH * 429 / 448)) $((HEIGHT * 7 / 299)) click 1 || true
    for _ in $(seq 50); do [ -s "${viewer%.exe}.log" ] && break; sleep 0.1; done
    xdotool key F1 || true
    for _ in $(seq 50); do [ "$(wc -l < "${viewer%.exe}.log" 2>/dev/null || echo 0)" -ge 2 ] && break; sleep 0.1; done
  fi
  "$WINE_LOADER" "$stage/tolvane.exe" /stop || true
  wait "$console" || true
fi
kill "$popup" 2>/dev/null || true
wait "$popup" 2>/dev/null || true
if [ -s "${viewer%.exe}.log" ]; then
  echo "run: the help viewer was asked to open:"
  cut -f1 "${viewer%.exe}.log"
fi
[ -n "$had_display" ] && exit 0

# The screenshots: each program's window alone, in each language, from a copy
# of the program folder with that pack applied.
shots="$HALDREX_BUILD_DIR/screenshots"
mkdir -p "$shots"
# shoot <xdotool search arguments> <file>: the first visible matching window.
shoot() {
  local file=${*: -1} id
  id=$(xdotool search --onlyvisible "${@:1:$#-1}" 2>/dev/null | head -1 || true)
  if [ -n "$id" ]; then
    import -window "$id" "$file" && echo "run: $file"
  else
    echo "run: no window for $file" >&2
  fi
}
wait_window() {
  for _ in $(seq 100); do xdotool search --onlyvisible "$@" >/dev/null 2>&1 && return 0; sleep 0.2; done
  return 1
}
pending_key='HKLM\System\CurrentControlSet\Control\Session Manager'
for shot_language in en de; do
  folder="$HALDREX_RUN_BUILD_DIR/stage-$shot_language"
  rm -rf "$folder"
  cp -a "$stage/." "$folder/"
  rm -f "$folder/pellow.dat" "$folder/services.log"
  # The staged folder may already hold another pack: start again from the build's.
  cmake -E copy "$HALDREX_RUN_BUILD_DIR/lang/tolvane.ini" "$HALDREX_RUN_BUILD_DIR/lang/live.ini" "$folder/"
  for name in pellow.ini help.ini news.txt; do cp "$folder/lang/en/$name" "$folder/"; done
  apply_language "$folder" "$shot_language"
  "$WINE_LOADER" "$folder/standin_service.exe" &
  for _ in $(seq 100); do grep -qs " start " "$folder/services.log" && break; sleep 0.1; done
  "$WINE_LOADER" "$folder/pellow.exe" -test &
  popup=$!
  "$WINE_LOADER" "$folder/tolvane.exe" &
  console=$!
  wait_window --name '^Haldrex v4\.0$' || true
  sleep 12
  # Wine's own notification area sits at the top left, over the console.
  for id in $(xdotool search --onlyvisible --class 'explorer.exe' 2>/dev/null || true); do
    xdotool windowunmap "$id" 2>/dev/null || true
  done
  shoot --name '^Haldrex v4\.0$' "$shots/console-$shot_language.png"
  shoot --class 'pellow.exe' "$shots/news-$shot_language.png"
  kill "$popup" 2>/dev/null || true
  wait "$popup" 2>/dev/null || true

  "$WINE_LOADER" "$folder/ombrix.exe" &
  reporting=$!
  wait_window --class 'ombrix.exe' && sleep 1
  shoot --class 'ombrix.exe' "$shots/ombrix-$shot_language.png"
  kill "$reporting" 2>/dev/null || true
  wait "$reporting" 2>/dev/null || true

  # fernix asks for a restart when a pending file's target is in use: a
  # product folder with one such file, held open by the locker stand-in.
  product="$folder/demo-product"
  mkdir -p "$product"
  echo old > "$product/engine.dat"
  echo new > "$product/engine.dat.zelpnd"
  { printf '[Settings]\r\nProducts=1\r\nPathToProd0="Z:%s"\r\n\r\n' "${product//\//\\}"
    cat "$folder/lang/$shot_language/live.ini"; } > "$folder/live.ini"
  cp "$HALDREX_RUN_BUILD_DIR/bin/standin_locker.exe" "$folder/"
  "$WINE_LOADER" "$folder/standin_locker.exe" "Z:${product//\//\\}\\engine.dat" &
  locker=$!
  sleep 2
  "$WINE_LOADER" "$folder/fernix.exe" >/dev/null &
  replacer=$!
  wait_window --class 'fernix.exe' && sleep 1
  shoot --class 'fernix.exe' "$shots/fernix-$shot_language.png"
  kill "$replacer" "$locker" 2>/dev/null || true
  wait "$replacer" "$locker" 2>/dev/null || true
  # The replacement it scheduled for the next start of Windows is not wanted here.
  "$WINE_LOADER" reg delete "$pending_key" /v PendingFileRenameOperations /f >/dev/null 2>&1 || true

  "$WINE_LOADER" "$folder/tolvane.exe" /stop >/dev/null 2>&1 || true
  wait "$console" 2>/dev/null || true
  "$WINE_LOADER" "$folder/standin_service.exe" stop >/dev/null 2>&1 || true
done
