#!/usr/bin/env bash
# Builds everything and runs every benchmark (build/tools/bench/bench_*.exe)
# under Wine, in a private Xvfb display and the build tree's own Wine prefix.
# Each benchmark prints one line per figure:
#   BENCH <name> <value> <unit> (goal <comparison> <number>)  [absolute times]
# and this script ends with a summary line. Arguments name benchmarks to run
# (e.g. report_list for bench_report_list.exe); none runs them all.
# The figures are not tests: a figure outside its goal is reported, and the
# script fails only when a benchmark cannot run.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="${KESTRUNE_BUILD_DIR:-$root/build}"

. "$root/tools/build.sh"
kestrune_setup "$root" "${BASH_SOURCE[0]}" "$@"
kestrune_build "$root" "$build"
kestrune_wine "$root" "$build"

benches=()
if [ $# -gt 0 ]; then
  for name in "$@"; do benches+=("$build/tools/bench/bench_$name.exe"); done
else
  benches=("$build"/tools/bench/bench_*.exe)
fi

# within VALUE COMPARISON GOAL: exit status 0 when the value meets the goal.
within() {
  awk -v v="$1" -v op="$2" -v g="$3" 'BEGIN {
    ok = (op == "<=" && v <= g) || (op == "<" && v < g) || (op == ">=" && v >= g) || (op == ">" && v > g)
    exit ok ? 0 : 1 }'
}

figures=0
met=0
missed=()
failed=0
for exe in "${benches[@]}"; do
  if [ ! -f "$exe" ]; then
    echo "bench.sh: no benchmark $exe" >&2
    failed=1
    continue
  fi
  if ! output=$(wine "$exe" 2>/dev/null | tr -d '\r'); then
    echo "bench.sh: $(basename "$exe") failed" >&2
    failed=1
  fi
  while IFS= read -r line; do
    case "$line" in
      "BENCH "*)
        echo "$line"
        read -r _ name value _ goal_op goal_value _ <<<"$(sed -E 's/\(goal ([^ ]+) ([^)]+)\)/\1 \2/' <<<"$line")"
        figures=$((figures + 1))
        if within "$value" "$goal_op" "$goal_value"; then
          met=$((met + 1))
        else
          missed+=("$name")
        fi
        ;;
    esac
  done <<<"$output"
done

summary="BENCH summary: $met of $figures figures within their goals"
[ ${#missed[@]} -gt 0 ] && summary+="; outside: ${missed[*]}"
echo "$summary"
exit $failed
