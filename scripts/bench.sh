#!/usr/bin/env bash
# Builds what the benchmarks need, runs them under Wine and prints one table: a
# line per figure with its name, our value, the reference measured beside it in
# the same run, the ratio (ours / reference) and the goal. Takes a few minutes.
# Starts and stops its own Xvfb and wineserver, like the test command.
set -euo pipefail
cd "$(dirname "$0")/.."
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
  awk -v d=$((after - before)) -v hz="$(getconf CLK_TCK)" -v s="$seconds" 'function shown(value, unit, spread) {
  text = sprintf("%.3f %s", value, unit)
  if (spread != "" && spread != "-") text = text sprintf(" ±%s%%", spread)
  return text
}
BEGIN { printf "%-84s %20s %20s %9s  %-12s %s\n", "figure", "ours (median ±spread)", "reference", "ratio", "goal", "result" }
$1 == "note" { notes[++n] = $2; next }
$1 == "figure" {
  name = $2; ours = $3; ref = $4; unit = $5; goal = $6; oursSpread = $7; refSpread = $8
  if (ours == "-") { printf "%-84s %20s %20s %9s  %-12s %s\n", name, "-", "-", "-", "-", "not measured: " goal; next }
  ratio = "-"
  if (ref != "-" && ref + 0 != 0) ratio = sprintf("%.3f", ours / ref)
  result = "-"
  if (match(goal, /^(ratio|value)(<=|>=|<|>)/)) {
    kind = substr(goal, 1, 5); rest = substr(goal, 6)
    op = substr(rest, 1, 1); if (substr(rest, 2, 1) == "=") op = op "="
    bound = substr(rest, length(op) + 1) + 0
    value = (kind == "ratio") ? ratio : ours
    result = (value == "-") ? "no reference" : (met(kind, op, bound, value + 0) ? "met" : "MISSED")
    goal = kind " " op " " bound
  }
  printf "%-84s %20s %20s %9s  %-12s %s\n", name, shown(ours, unit, oursSpread), (ref == "-") ? "-" : shown(ref, unit, refSpread), ratio, goal, result
}
END { for (i = 1; i <= n; ++i) print "note: " notes[i] }
' "$records"
