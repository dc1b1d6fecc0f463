#!/usr/bin/env bash
# Measures how many plausible faults the tests catch: every entry of
# tests/native/mutation/mutations.txt is put into a copy of the sources, one at
# a time, and the tests that cover its file run against it.
#   bash scripts/mutation.sh [pattern]   only the entries whose file or fault matches
#   bash scripts/mutation.sh --list <file> [pattern]   the entries of another list
#                                        (a new list before it joins mutations.txt)
#
# An entry is "@ <file> | <the fault>", the lines "- <text>" (found exactly
# once in the file, leading blanks of its lines ignored) and "+ <replacement>".
# Without more, the fault runs natively: the sanitizer tests of the window-free
# core (tests/native). An entry whose file, or whose part of the file, is built
# only for Windows names the ctest tests that cover it in a line
#   % tests: <ctest regex>          e.g. % tests: ^(replacer_unit|path_names)$
# after its "@" line; it runs in the Windows test build (the one that
# scripts/test.sh runs: x86_64 under 64-bit Wine where 32-bit programs cannot
# run) with only those tests, in a Wine prefix, Xvfb and wineserver of the copy
# that the run starts and stops. Each set of tests first runs on the
# unchanged sources, and a fault's run may take at most twice that long plus a
# minute; a hang counts as caught, as in the native runs. A Wine test that
# fails runs once more: a fault counts as caught only when it fails both times.
#
# Prints one line per fault (caught, MISSED, or "no build") and the share
# caught. The working tree is never touched: the copy and its builds live in
# $HALDREX_BUILD_DIR/mutation/. A native run takes some minutes per ten faults;
# a Wine fault takes the rebuild of what uses the file and its tests' run.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
work="${HALDREX_BUILD_DIR:-$root/build}/mutation"
list=tests/native/mutation/mutations.txt
if [ "${1:-}" = --list ]; then
  list=$2
  shift 2
fi
pattern=${1:-}

# The entries of the list, in order, that match the pattern.
files=() faults=() froms=() tos=() tests=()
add_entry() {
  local file=$1 fault=$2 from=$3 to=$4 regex=$5
  [ -n "$file" ] || return 0
  if [ -n "$pattern" ] && ! grep -qi -- "$pattern" <<<"$file $fault"; then return 0; fi
  files+=("$file") faults+=("$fault") froms+=("$from") tos+=("$to") tests+=("$regex")
}
file="" fault="" from="" to="" regex=""
while IFS= read -r line || [ -n "$line" ]; do
  case "$line" in
    "@ "*)
      add_entry "$file" "$fault" "$from" "$to" "$regex"
      file=${line#@ }; file=${file%% | *}; fault=${line#* | }; from="" to="" regex="" ;;
    "% tests: "*) regex=${line#% tests: } ;;
    "- "*) from+="${from:+$'\n'}${line#- }" ;;
    "+ "*) to+="${to:+$'\n'}${line#+ }" ;;
  esac
done < "$list"
add_entry "$file" "$fault" "$from" "$to" "$regex"
[ "${#files[@]}" -gt 0 ] || { echo "mutation: no entry matches"; exit 0; }
native_wanted=0 wine_wanted=0
for regex in "${tests[@]}"; do
  if [ -n "$regex" ]; then wine_wanted=1; else native_wanted=1; fi
done

# The sources as they stand in the working tree, tracked files only. The
# Windows build lives in the copy's own build folder and is kept: laid out as
# the regular builds are, its compiler calls read as theirs, and the compiler
# cache answers most of them.
src="$work/src"
mkdir -p "$src"
find "$src" -mindepth 1 -maxdepth 1 ! -name build -exec rm -rf {} +
# Fresh times on the copy: an object left by a run that was stopped while a
# fault was in is older than them and is built again.
git ls-files -z | tar --null -T - -cf - | tar -xmf - -C "$src"

# The native build: the sanitizer tests of the window-free core.
native_build() { cmake --build "$work/build" -j"$(nproc)" >"$work/build.log" 2>&1 </dev/null; }
# True when every test program passes; a hang counts as a failure.
native_tests_pass() {
  (cd "$work/build" && ctest --timeout 300 >"$work/test.log" 2>&1 </dev/null)
}

if [ "$native_wanted" = 1 ]; then
  cmake -S "$src/tests/native" -B "$work/build" >/dev/null
  native_build || { echo "mutation: the unchanged sources do not build (see $work/build.log)"; exit 1; }
  native_tests_pass || { echo "mutation: the tests fail on the unchanged sources (see $work/test.log)"; exit 1; }
fi

# The Windows test build of the copy, with the copy's own scripts, prefix and session.
if [ "$wine_wanted" = 1 ]; then
  export HALDREX_BUILD_DIR="$src/build"
  source "$src/scripts/wine-env.sh"
  # Builds what the tests that the regex selects run (all without one): their
  # programs' targets, which bring the programs they start with them.
  wine_build() {
    cmake --build "$HALDREX_RUN_BUILD_DIR" -j"$(nproc)" ${1:+--target ${wine_targets[$1]}} \
      >"$work/wine-build.log" 2>&1 </dev/null
  }
  # The targets of the test programs: every ".exe" a test's command names
  # (directly, or handed to a script), when each is a target of the build.
  targets_of() {
    local names
    names=$(cd "$HALDREX_RUN_BUILD_DIR" && ctest -N --show-only=json-v1 -R "$1" | python3 -c '
import json, os, sys
names = set()
for test in json.load(sys.stdin).get("tests", []):
    for word in test.get("command", []):
        if word.lower().endswith(".exe"):
            names.add(os.path.basename(word)[:-4])
print(" ".join(sorted(names)))')
    local known name
    known=$(cmake --build "$HALDREX_RUN_BUILD_DIR" --target help | sed -n 's/^\.\.\. \([^ ]*\).*/\1/p')
    for name in $names; do
      grep -qx -- "$name" <<<"$known" || { echo all; return; }
    done
    echo "${names:-all}"
  }
  declare -A wine_limit=() wine_targets=()
  # True when the tests that the regex selects pass within limit seconds each.
  # Some Wine tests wait on other processes and may fail once on a busy
  # machine: a test that fails runs again (up to tries times in all), and only
  # one that fails every time counts.
  wine_tests_pass() {
    local regex=$1 limit=$2 tries=$3 status=0
    (cd "$HALDREX_RUN_BUILD_DIR" &&
      ctest --no-tests=error --timeout "$limit" --repeat until-pass:"$tries" -R "$regex" \
        >"$work/wine-test.log" 2>&1 </dev/null) || status=$?
    # A fault may leave Windows processes behind: a fresh wineserver for the
    # next run, with Wine's own services started outside ctest, whose output
    # they would otherwise hold open.
    "$WINE_SERVER" -k >/dev/null 2>&1 || true
    "$WINE_SERVER" -w >/dev/null 2>&1 || true
    "$WINE_SERVER" -p >/dev/null 2>&1 || true
    "$WINE_LOADER" cmd /c exit </dev/null >/dev/null 2>&1 || true
    return "$status"
  }
  trap session_stop EXIT
  cmake -S "$src" -B "$HALDREX_RUN_BUILD_DIR" -DCMAKE_TOOLCHAIN_FILE="$HALDREX_RUN_TOOLCHAIN" >/dev/null
  session_start
  for regex in "${tests[@]}"; do
    [ -n "$regex" ] && [ -z "${wine_limit[$regex]:-}" ] || continue
    wine_targets[$regex]=$(targets_of "$regex")
    wine_build "$regex" || {
      echo "mutation: the unchanged sources do not build for Windows (see $work/wine-build.log)"
      exit 1
    }
    started=$SECONDS
    wine_tests_pass "$regex" 3600 3 || {
      echo "mutation: the tests $regex fail on the unchanged sources (see $work/wine-test.log)"
      exit 1
    }
    wine_limit[$regex]=$(( 2 * (SECONDS - started) + 60 ))
    echo "mutation: $regex takes $((SECONDS - started)) s on the unchanged sources"
  done
fi

# Replaces the entry's lines (leading blanks of the file's lines ignored) in
# file; fails unless they occur exactly once.
apply() {
  local file=$1 from=$2 to=$3
  FROM=$from TO=$to perl -0777 -i -e '
    my @lines = split /\n/, $ENV{FROM};
    my $pattern = join "\\n[ \\t]*", map { quotemeta } @lines;
    local $_ = <>;
    my $count = () = /$pattern/g;
    if ($count != 1) { print; exit 3 }
    s/$pattern/$ENV{TO}/;
    print;' "$file"
}

# The build and the tests of an entry: native without a regex, else under Wine.
entry_build() { if [ -n "$1" ]; then wine_build "$1"; else native_build; fi; }
entry_tests_pass() { if [ -n "$1" ]; then wine_tests_pass "$1" "${wine_limit[$1]}" 2; else native_tests_pass; fi; }

caught=0 missed=0 unbuilt=0
run_entry() {
  local file=$1 fault=$2 from=$3 to=$4 regex=$5
  cp "$src/$file" "$work/original"
  if ! apply "$src/$file" "$from" "$to"; then
    cp "$work/original" "$src/$file"
    echo "mutation: $file: the text of \"$fault\" is not found exactly once; update the list"
    exit 1
  fi
  local result
  if ! entry_build "$regex"; then
    result="no build"; unbuilt=$((unbuilt + 1))
  elif entry_tests_pass "$regex"; then
    result="MISSED"; missed=$((missed + 1))
  else
    result="caught"; caught=$((caught + 1))
  fi
  printf '%-9s %-30s %s\n' "$result" "$file" "$fault"
  cp "$work/original" "$src/$file"
}

for i in "${!files[@]}"; do
  run_entry "${files[$i]}" "${faults[$i]}" "${froms[$i]}" "${tos[$i]}" "${tests[$i]}"
done
# The builds left as the unchanged sources give them.
[ "$native_wanted" = 0 ] || native_build >/dev/null || true
if [ "$wine_wanted" = 1 ]; then
  for regex in "${!wine_targets[@]}"; do wine_build "$regex" || true; done
fi

total=$((caught + missed))
[ "$total" -gt 0 ] || { echo "mutation: no fault built"; exit 0; }
echo "mutation: the tests caught $caught of $total faults that build ($((100 * caught / total)) %); $unbuilt did not build"
