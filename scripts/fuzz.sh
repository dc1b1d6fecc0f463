#!/usr/bin/env bash
# Fuzzes every window-free reader of outside input (tests/native/fuzz) with
# libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer.
#   bash scripts/fuzz.sh [seconds [target]]  runs each target (or one) for that long (default 120)
#   bash scripts/fuzz.sh --replay            runs each target once over its corpus (the test command's check)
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

status=0
while read -r target; do
  [ -n "$target" ] || continue
  [ -z "$only" ] || [ "$only" = "$target" ] || continue
  program="$build/fuzz_$target"
  seed_dir=$(seeds "$target")
  dict=tests/native/fuzz/$target.dict
  dict_option=()
  [ -f "$dict" ] && dict_option=(-dict="$dict")
  if [ "$mode" = --replay ]; then
    if ! "$program" -runs=0 -artifact_prefix="$build/" "$seed_dir" >"$build/$target.log" 2>&1; then
      echo "fuzz: $target fails on its corpus:"; tail -n 30 "$build/$target.log"; status=1
    fi
    continue
  fi
  corpus="$build/corpus/$target" findings="$build/findings/$target"
  mkdir -p "$corpus" "$findings"
  if ! "$program" -max_total_time="$mode" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
      "${dict_option[@]}" -artifact_prefix="$findings/" "$corpus" "$seed_dir" >"$build/$target.log" 2>&1; then
    status=1
  fi
  # The last status line: executions, coverage and speed.
  summary=$(grep -E '^#[0-9]+' "$build/$target.log" | tail -n 1 || true)
  echo "fuzz: $target: $summary"
  if ls "$findings"/* >/dev/null 2>&1; then
    echo "fuzz: $target FOUND: $(ls "$findings")"; grep -m 3 -E 'ERROR|runtime error|abort|^[a-z].*:' "$build/$target.log" || true
    status=1
  fi
done < "$build/targets.txt"
exit "$status"
