#!/usr/bin/env bash
# Runs the seeded fuzz of the edit model under Wine with any seed and step
# count, and prints what it checked.
#   tools/fuzz.sh [steps] [seed]     (default: 1000000 steps, seed 20261221)
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="${KESTRUNE_BUILD_DIR:-$root/build}"
steps="${1:-1000000}"
seed="${2:-20261221}"

. "$root/tools/build.sh"
kestrune_setup "$root" "${BASH_SOURCE[0]}" "$@"
kestrune_build "$root" "$build" edit_tests
kestrune_wine "$root" "$build"

start=$(date +%s%N)
KESTRUNE_FUZZ_SEED="$seed" KESTRUNE_FUZZ_STEPS="$steps" \
  wine "$build/tests/edit_tests.exe" --gtest_filter='EditFuzz.*' --gtest_brief=1
end=$(date +%s%N)
ms=$(((end - start) / 1000000))
printf 'fuzz.sh: %s steps, seed %s, %d.%03d s\n' "$steps" "$seed" $((ms / 1000)) $((ms % 1000))
