#!/usr/bin/env bash
# Measures how many plausible faults the native tests catch: every entry of
# tests/native/mutation/mutations.txt is put into a copy of the sources, one at
# a time, and the sanitizer tests of the window-free core run against it.
#   bash scripts/mutation.sh [pattern]   only the entries whose file or fault matches
# Prints one line per fault (caught, MISSED, or "no build") and the share
# caught. The working tree is never touched: the copy lives in
# $HALDREX_BUILD_DIR/mutation/. A run takes some minutes per ten faults.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
work="${HALDREX_BUILD_DIR:-$root/build}/mutation"
list=tests/native/mutation/mutations.txt
pattern=${1:-}

# The sources as they stand in the working tree, tracked files only.
rm -rf "$work/src"
mkdir -p "$work/src"
# Fresh times on the copy: an object left by a run that was stopped while a
# fault was in is older than them and is built again.
git ls-files -z | tar --null -T - -cf - | tar -xmf - -C "$work/src"
src="$work/src"

build() { cmake --build "$work/build" -j"$(nproc)" >"$work/build.log" 2>&1 </dev/null; }
# True when every test program passes; a hang counts as a failure.
tests_pass() {
  (cd "$work/build" && ctest --timeout 300 >"$work/test.log" 2>&1 </dev/null)
}

cmake -S "$src/tests/native" -B "$work/build" >/dev/null
build || { echo "mutation: the unchanged sources do not build (see $work/build.log)"; exit 1; }
tests_pass || { echo "mutation: the tests fail on the unchanged sources (see $work/test.log)"; exit 1; }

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

caught=0 missed=0 unbuilt=0
run_entry() {
  local file=$1 fault=$2 from=$3 to=$4
  [ -n "$file" ] || return 0
  if [ -n "$pattern" ] && ! grep -qi -- "$pattern" <<<"$file $fault"; then return 0; fi
  cp "$src/$file" "$work/original"
  if ! apply "$src/$file" "$from" "$to"; then
    cp "$work/original" "$src/$file"
    echo "mutation: $file: the text of \"$fault\" is not found exactly once; update the list"
    exit 1
  fi
  local result
  if ! build; then
    result="no build"; unbuilt=$((unbuilt + 1))
  elif tests_pass; then
    result="MISSED"; missed=$((missed + 1))
  else
    result="caught"; caught=$((caught + 1))
  fi
  printf '%-9s %-30s %s\n' "$result" "$file" "$fault"
  cp "$work/original" "$src/$file"
}

file="" fault="" from="" to=""
while IFS= read -r line || [ -n "$line" ]; do
  case "$line" in
    "@ "*)
      run_entry "$file" "$fault" "$from" "$to"
      file=${line#@ }; file=${file%% | *}; fault=${line#* | }; from="" to="" ;;
    "- "*) from+="${from:+$'\n'}${line#- }" ;;
    "+ "*) to+="${to:+$'\n'}${line#+ }" ;;
  esac
done < "$list"
run_entry "$file" "$fault" "$from" "$to"
build >/dev/null || true

total=$((caught + missed))
[ "$total" -gt 0 ] || { echo "mutation: no entry matches"; exit 0; }
echo "mutation: the tests caught $caught of $total faults that build ($((100 * caught / total)) %); $unbuilt did not build"
