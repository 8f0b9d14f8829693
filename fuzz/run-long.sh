#!/usr/bin/env bash
# Runs every fuzz target (or the ones named) for a given time each, in
# parallel on the cores asked for, and prints executions, coverage and
# findings per target. Needs the fuzz build (scripts/run-tests.sh makes it in
# build-fuzz, or: cmake -S . -B build-fuzz -DCMAKE_C_COMPILER=clang
# -DCMAKE_CXX_COMPILER=clang++ -DVELAMOR_FUZZ=ON && cmake --build build-fuzz
# --target fuzz_targets).
#   fuzz/run-long.sh [-t seconds per target] [-j cores] [-b build folder] [target...]
# Each target's corpus grows in <build>/fuzz/long/<target>/corpus (kept
# between runs); findings land in <build>/fuzz/long/<target>/findings.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=900
cores=4
build=build-fuzz
while getopts "t:j:b:" o; do
  case $o in
    t) seconds=$OPTARG ;;
    j) cores=$OPTARG ;;
    b) build=$OPTARG ;;
    *) exit 2 ;;
  esac
done
shift $((OPTIND - 1))
fuzz=$build/fuzz
[ -f "$fuzz/targets.txt" ] || { echo "no fuzz build in $build" >&2; exit 1; }
if [ $# -gt 0 ]; then targets=("$@"); else mapfile -t targets < <(cut -d' ' -f1 "$fuzz/targets.txt"); fi

run_one() {
  local target=$1 seconds=$2 fuzz=$3
  local dict work=$fuzz/long/$target
  dict=$(awk -v t="$target" '$1 == t { print $2 }' "$fuzz/targets.txt")
  mkdir -p "$work/corpus" "$work/findings"
  local options=(-max_total_time="$seconds" -rss_limit_mb=2048 -timeout=60 -print_final_stats=1
    -artifact_prefix="$work/findings/")
  [ -n "$dict" ] && options+=(-dict="fuzz/dict/$dict.dict")
  "$fuzz/$target" "${options[@]}" "$work/corpus" "$fuzz/seeds/$target" >"$work/log" 2>&1 || true
}
export -f run_one
export LSAN_OPTIONS=suppressions=$PWD/fuzz/lsan.supp:print_suppressions=0
printf '%s\n' "${targets[@]}" | xargs -P "$cores" -I{} bash -c 'run_one "$@"' _ {} "$seconds" "$fuzz"

printf '%-20s %14s %8s %8s %8s %s\n' target executions cov ft corpus findings
for target in "${targets[@]}"; do
  work=$fuzz/long/$target
  log=$work/log
  execs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || true)
  cov=$(grep -o 'cov: [0-9]*' "$log" | tail -1 | grep -o '[0-9]*' || true)
  ft=$(grep -o 'ft: [0-9]*' "$log" | tail -1 | grep -o '[0-9]*' || true)
  corpus=$(find "$work/corpus" -type f | wc -l)
  findings=$(find "$work/findings" -type f | wc -l)
  printf '%-20s %14s %8s %8s %8s %s\n' "$target" "${execs:--}" "${cov:--}" "${ft:--}" "$corpus" "$findings"
  find "$work/findings" -type f -printf '    %p\n'
done
