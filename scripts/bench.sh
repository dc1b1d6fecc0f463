#!/usr/bin/env bash
# Builds what the benchmarks need, runs them under Wine and prints one table: a
# line per figure with its name, our value, the reference measured beside it in
# the same run, the ratio (ours / reference) and the goal. Takes a few minutes.
# Starts and stops its own Xvfb and wineserver, like the test command.
# Where the machine runs 32-bit code, the i686 product is measured under 32-bit
# Wine and then the x86_64 build under 64-bit Wine, a table each; elsewhere only
# the x86_64 build can run, and a line says so.
set -euo pipefail
cd "$(dirname "$0")/.."
callers_display="${DISPLAY:-}"
bash scripts/setup.sh
source scripts/wine-env.sh
echo "bench: running $HALDREX_RUN_BUILD_NAME, because $HALDREX_WINE_WHY"
build_product_and_runner

bin="$HALDREX_RUN_BUILD_DIR/bin"
records="$HALDREX_BUILD_DIR/bench-records.txt"
: > "$records"

# A program folder of the benchmarks' own, so their runs leave the staged one as it was.
cmake --build "$HALDREX_RUN_BUILD_DIR" --target stage >/dev/null
folder="$HALDREX_RUN_BUILD_DIR/bench-stage"
rm -rf "$folder"
cp -a "$HALDREX_RUN_BUILD_DIR/stage" "$folder"
# The suite's services lie outside this project; the service stand-in plays them.
have_services=0
if [ -f "$bin/standin_service.exe" ]; then
  cp "$bin/standin_service.exe" "$folder/"
  have_services=1
fi

# A figure of one reading: no spread.
record() { echo "figure|$1|$2|$3|$4|$5|-|-" >> "$records"; }

# CPU time (user and system, in clock ticks) of a Linux process, from its own accounting.
cpu_ticks() { sed 's/^.*) //' "/proc/$1/stat" | awk '{ print $12 + $13 }'; }
# Percent of one core that a process used over the given seconds.
cpu_percent() {
  local pid=$1 seconds=$2 before after
  before=$(cpu_ticks "$pid")
  sleep "$seconds"
  after=$(cpu_ticks "$pid")
  awk -v d=$((after - before)) -v hz="$(getconf CLK_TCK)" -v s="$seconds" 'BEGIN { printf "%.3f", d / hz / s * 100 }'
}

services_pid=
stop_services() {
  if [ -n "$services_pid" ]; then
    "$WINE_LOADER" "$folder/standin_service.exe" stop >/dev/null 2>&1 || true
    wait "$services_pid" 2>/dev/null || true
    services_pid=
  fi
}
stop_all() {
  stop_services
  session_stop
}
trap stop_all EXIT
session_start

run_bench() {
  echo "bench: $*" >&2
  # Windows programs end their lines with CR LF; a CR left in the last field would
  # send the table's cursor back to the start of the line.
  "$WINE_LOADER" "$@" </dev/null | tr -d '\r' | grep -E '^(figure|note)\|' >> "$records" || true
}

run_bench "$bin/profile_bench.exe"
run_bench "$bin/save_bench.exe"
run_bench "$bin/walk_bench.exe"
# The upgrade road of the real fernix with the service and module stand-ins (about half a minute).
run_bench "$bin/road_bench.exe"

console_figures=""
if [ "$have_services" = 1 ]; then
  "$WINE_LOADER" "$folder/standin_service.exe" </dev/null >/dev/null 2>&1 &
  services_pid=$!
  for _ in $(seq 100); do grep -qs " start " "$folder/services.log" && break; sleep 0.1; done
  console_figures=console
fi
run_bench "$bin/start_bench.exe" "Z:$folder" $console_figures

# Idle CPU of the console, read from the Linux process because Wine does not give
# another process's times. The reading first has to see a deliberate load.
echo "bench: CPU readings" >&2
"$WINE_LOADER" "$bin/bench_busy.exe" 4000 </dev/null >/dev/null 2>&1 &
busy=$!
sleep 1
record "CPU reading sees a busy stand-in (% of one core over 2 s)" "$(cpu_percent "$busy" 2)" - "%" "value>=20"
wait "$busy" || true
if [ "$have_services" = 1 ]; then
  "$WINE_LOADER" "$folder/tolvane.exe" </dev/null >/dev/null 2>&1 &
  console=$!
  if "$WINE_LOADER" "$bin/start_bench.exe" --wait-shown tolvane.exe </dev/null; then
    # The start's own work (plug-ins, the news popup it starts) settles first.
    sleep 5
    record "idle console CPU over 60 s (% of one core)" "$(cpu_percent "$console" 60)" - "%" "value<0.1"
  else
    echo "figure|idle console CPU over 60 s (% of one core)|-|-|-|no main window" >> "$records"
  fi
  "$WINE_LOADER" "$folder/tolvane.exe" /stop </dev/null >/dev/null 2>&1 || true
  wait "$console" || true
else
  echo "figure|idle console CPU over 60 s (% of one core)|-|-|-|no service stand-in in this build" >> "$records"
fi
stop_services

# Requests that each step of the start makes of the Wine server, the console's
# against the reference's: a count that, unlike a time, the machine's load does
# not move. A wineserver of the benchmark's own logs every request (-d1); at
# trace level 2 both programs name each step with an atom lookup, which shows
# in that log. The rest of the run no longer needs the session's server.
count_start_requests() {
  local log="$HALDREX_BUILD_DIR/bench-requests.log" server pid
  "$WINE_SERVER" -k >/dev/null 2>&1 || true
  "$WINE_SERVER" -w >/dev/null 2>&1 || true
  "$WINE_SERVER" -f -d1 2> "$log" &
  server=$!
  touch "$SESSION_DIR/wineserver.started"
  "$WINE_LOADER" cmd /c exit </dev/null >/dev/null 2>&1 || true
  "$WINE_LOADER" "$folder/standin_service.exe" </dev/null >/dev/null 2>&1 &
  services_pid=$!
  for _ in $(seq 100); do grep -qs " start " "$folder/services.log" && break; sleep 0.1; done
  # A window program first, so that neither traced start pays for starting the desktop.
  "$WINE_LOADER" "$bin/bench_bare_dialog.exe" </dev/null >/dev/null 2>&1 &
  pid=$!
  sleep 2
  "$WINE_LOADER" "$folder/tolvane.exe" /trace:2 </dev/null >/dev/null 2>&1 &
  pid="$pid $!"
  "$WINE_LOADER" "$bin/start_bench.exe" --wait-shown tolvane.exe </dev/null || true
  sleep 2
  "$WINE_LOADER" "$folder/tolvane.exe" /stop </dev/null >/dev/null 2>&1 || true
  "$WINE_LOADER" "$bin/bench_start_reference.exe" /trace:2 </dev/null >/dev/null 2>&1 &
  pid="$pid $!"
  "$WINE_LOADER" "$bin/start_bench.exe" --wait-shown bench_start_reference.exe </dev/null || true
  sleep 2
  kill $pid 2>/dev/null || true
  wait $pid 2>/dev/null || true
  stop_services
  "$WINE_SERVER" -k >/dev/null 2>&1 || true
  wait "$server" 2>/dev/null || true
  # Requests of the thread that traced "modules loaded", from its first request
  # to each step; the first such thread is the console's, the second the reference's.
  awk '
  /^[0-9a-f][0-9a-f][0-9a-f][0-9a-f]: [a-z_]+\(/ {
    if ($0 ~ /^....: [a-z_]+\(\) = /) next
    thread = substr($0, 1, 4)
    if (match($0, /find_atom\( name=L"[a-z -]+"/)) {
      step = substr($0, RSTART + 18, RLENGTH - 19)
      if (step == "modules loaded" && !(thread in run) && runs < 2) run[thread] = ++runs
      if (thread in run) at[run[thread], step] = seen[thread]
      next
    }
    ++seen[thread]
  }
  END {
    if (runs < 2) { print "figure|console start, server requests|-|-|-|no traced start in the log"; exit }
    n = split("main window initialising|services answered|frame set up|plug-ins loaded|tray icon made|first paint", steps, "|")
    split("start to main window initialising (modules, settings, main dialog made)|service wait|frame|plug-in loading|tray icon|to first paint", names, "|")
    for (i = 1; i <= n; ++i) {
      if (!((1, steps[i]) in at) || !((2, steps[i]) in at)) { printf "figure|console start, server requests, %s|-|-|-|step not traced\n", names[i]; continue }
      ours = at[1, steps[i]] - (i > 1 ? at[1, steps[i - 1]] : 0)
      ref = at[2, steps[i]] - (i > 1 ? at[2, steps[i - 1]] : 0)
      printf "figure|console start, server requests, %s|%d|%d|requests|-|-|-\n", names[i], ours, ref
    }
    if (((1, "first paint") in at) && ((2, "first paint") in at))
      printf "figure|console start, server requests, whole (to first paint)|%d|%d|requests|ratio<=1.2|-|-\n", at[1, "first paint"], at[2, "first paint"]
  }' "$log" >> "$records"
  rm -f "$log"
}
if [ "$have_services" = 1 ]; then
  echo "bench: server requests of the start steps" >&2
  count_start_requests
fi

# Sizes of the stripped shipped modules of the product (the i686 build).
while read -r module; do
  [ -n "$module" ] || continue
  size=$(stat -c %s "$HALDREX_BUILD_DIR/bin/$module")
  record "size of $module (stripped, i686)" "$(awk -v b="$size" 'BEGIN { printf "%.1f", b / 1024 }')" - "KB" "value<=400"
done < "$HALDREX_BUILD_DIR/bin/shipped-modules.txt"

# One table, the same columns every run.
echo
echo "bench: figures of $HALDREX_RUN_BUILD_NAME ($(date -u '+%Y-%m-%d %H:%M UTC'))"
awk -F'|' '
function met(kind, op, bound, value) {
  if (op == "<=") return value <= bound
  if (op == "<") return value < bound
  if (op == ">=") return value >= bound
  return value > bound
}
function shown(value, unit, spread) {
  text = sprintf("%.3f %s", value, unit)
  if (spread != "" && spread != "-") text = text sprintf(" ±%s%%", spread)
  return text
}
BEGIN { printf "%-84s %22s %22s %9s  %-12s %s\n", "figure", "ours (median ±spread)", "reference", "ratio", "goal", "result" }
$1 == "note" { notes[++n] = $2; next }
$1 == "figure" {
  name = $2; ours = $3; ref = $4; unit = $5; goal = $6; oursSpread = $7; refSpread = $8
  if (ours == "-") { printf "%-84s %22s %22s %9s  %-12s %s\n", name, "-", "-", "-", "-", "not measured: " goal; next }
  # The goal is judged on the exact ratio; the shown one keeps three significant
  # figures of a small ratio, so 0.0054 is not shown as 0.005 beside a goal of 0.005.
  ratio = "-"; ratioText = "-"
  if (ref != "-" && ref + 0 != 0) {
    ratio = ours / ref
    ratioText = sprintf(ratio < 0.1 ? "%.3g" : "%.3f", ratio)
  }
  result = "-"
  if (match(goal, /^(ratio|value)(<=|>=|<|>)/)) {
    kind = substr(goal, 1, 5); rest = substr(goal, 6)
    op = substr(rest, 1, 1); if (substr(rest, 2, 1) == "=") op = op "="
    bound = substr(rest, length(op) + 1) + 0
    value = (kind == "ratio") ? ratio : ours
    result = (value == "-") ? "no reference" : (met(kind, op, bound, value + 0) ? "met" : "MISSED")
    goal = kind " " op " " bound
  }
  printf "%-84s %22s %22s %9s  %-12s %s\n", name, shown(ours, unit, oursSpread), (ref == "-") ? "-" : shown(ref, unit, refSpread), ratioText, goal, result
}
END { for (i = 1; i <= n; ++i) print "note: " notes[i] }
' "$records"

# The other build, or why there is none. The second run is this script again on
# the 64-bit path, with a session of its own and the caller's display.
if [ -z "${HALDREX_BENCH_SECOND_BUILD:-}" ]; then
  if [ "$HALDREX_WINE_ARCH" = win32 ]; then
    stop_all
    trap - EXIT
    echo
    echo "bench: the x86_64 build under 64-bit Wine, to set beside the i686 figures above"
    env -u HALDREX_WINE_ARCH -u HALDREX_WINE_WHY -u HALDREX_RUN_BUILD_DIR -u WINEARCH -u WINEPREFIX -u DISPLAY \
      ${callers_display:+DISPLAY="$callers_display"} HALDREX_FORCE_WIN64=1 HALDREX_BENCH_SECOND_BUILD=1 \
      bash scripts/bench.sh
  elif machine_runs_32bit; then
    echo "bench: no i686 figures: HALDREX_FORCE_WIN64=1 asked for the x86_64 build alone"
  else
    echo "bench: no i686 figures: the i686 product's figures need a machine that runs 32-bit code; these are the x86_64 build's"
  fi
fi
