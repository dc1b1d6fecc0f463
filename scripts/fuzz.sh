#!/usr/bin/env bash
# Fuzzes every window-free reader of outside input (tests/native/fuzz) with
# libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer.
#   bash scripts/fuzz.sh [seconds [target]]  runs each target (or one) for that long (default 120)
#   bash scripts/fuzz.sh --replay            runs each target once over its corpus (the test command's check)
# HALDREX_FUZZ_JOBS=N runs N targets at once.
# New inputs collect in $HALDREX_BUILD_DIR/fuzz/corpus/<target>; a finding is
# written to $HALDREX_BUILD_DIR/fuzz/findings/<target>/ and fails the run.
# Once it is mended, copy the finding into tests/native/fuzz/corpus/<target>/.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
build="${HALDREX_BUILD_DIR:-$root/build}/fuzz"
mode=${1:-120}
only=${2:-}

cmake -S tests/native/fuzz -B "$build" -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build "$build" -j2 >/dev/null

# Seeds: the target's corpus in the tests; the settings files get every INI file
# of the sources as well.
seeds() {
  local target=$1 dir="$build/seeds/$1"
  rm -rf "$dir" && mkdir -p "$dir"
  cp tests/native/fuzz/corpus/"$target"/* "$dir"/ 2>/dev/null || true
  if [ "$target" = profile_file ]; then
    { git ls-files '*.ini' 2>/dev/null || find . -path ./build -prune -o -name '*.ini' -print; } |
      while read -r ini; do cp "$ini" "$dir/$(echo "${ini#./}" | tr / _)"; done
  fi
  echo "$dir"
}

# One target: replays its corpus, or fuzzes it for $mode seconds and prints
# its last status line (executions, coverage, speed). Fails on a finding.
fuzz_one() {
  local target=$1 program="$build/fuzz_$1" seed_dir dict=tests/native/fuzz/$1.dict
  seed_dir=$(seeds "$target")
  local dict_option=()
  [ -f "$dict" ] && dict_option=(-dict="$dict")
  if [ "$mode" = --replay ]; then
    "$program" -runs=0 -artifact_prefix="$build/" "$seed_dir" >"$build/$target.log" 2>&1 && return 0
    echo "fuzz: $target fails on its corpus:"; tail -n 30 "$build/$target.log"; return 1
  fi
  local corpus="$build/corpus/$target" findings="$build/findings/$target" failed=0
  mkdir -p "$corpus" "$findings"
  "$program" -max_total_time="$mode" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    "${dict_option[@]}" -artifact_prefix="$findings/" "$corpus" "$seed_dir" >"$build/$target.log" 2>&1 || failed=1
  echo "fuzz: $target: $(grep -a -E '^#[0-9]+' "$build/$target.log" | tail -n 1 || true)"
  # A slow unit is only a report, and on a busy machine often the machine's:
  # it is listed, not failed on. Crashes, leaks, timeouts and memory outs fail.
  if ls "$findings"/slow-unit-* >/dev/null 2>&1; then
    echo "fuzz: $target slow inputs (time them alone): $(cd "$findings" && ls slow-unit-*)"
  fi
  if ls "$findings"/* 2>/dev/null | grep -qv '/slow-unit-'; then
    echo "fuzz: $target FOUND: $(ls "$findings" | grep -v '^slow-unit-')"
    grep -a -m 3 -E 'ERROR|runtime error|abort|^[a-z].*:' "$build/$target.log" || true
    failed=1
  fi
  return "$failed"
}

# HALDREX_FUZZ_JOBS targets run side by side (default 1: one after another).
jobs=${HALDREX_FUZZ_JOBS:-1}
status=0
running=0
while read -r target; do
  [ -n "$target" ] || continue
  [ -z "$only" ] || [ "$only" = "$target" ] || continue
  if [ "$jobs" -le 1 ]; then
    fuzz_one "$target" || status=1
    continue
  fi
  if [ "$running" -ge "$jobs" ]; then
    wait -n || status=1
    running=$((running - 1))
  fi
  fuzz_one "$target" &
  running=$((running + 1))
done < "$build/targets.txt"
while [ "$running" -gt 0 ]; do
  wait -n || status=1
  running=$((running - 1))
done
exit "$status"
