#!/usr/bin/env bash
# The long run on the real main window under Wine: seeded adds, double clicks,
# scrolls and ticks of a clock driven faster than real time, checked as it
# goes; prints what it did and the object and memory figures.
#   tools/soak.sh [ticks] [seed]     (default: 100000 ticks, seed 20261222)
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="${KESTRUNE_BUILD_DIR:-$root/build}"
ticks="${1:-100000}"
seed="${2:-20261222}"

. "$root/tools/build.sh"
kestrune_setup "$root" "${BASH_SOURCE[0]}" "$@"
kestrune_build "$root" "$build" soak_tests launch_probe
kestrune_wine "$root" "$build"

start=$(date +%s%N)
KESTRUNE_SOAK_SEED="$seed" KESTRUNE_SOAK_TICKS="$ticks" \
  wine "$build/tests/soak_tests.exe" --gtest_brief=1
end=$(date +%s%N)
ms=$(((end - start) / 1000000))
printf 'soak.sh: %s ticks, seed %s, %d.%03d s\n' "$ticks" "$seed" $((ms / 1000)) $((ms % 1000))
