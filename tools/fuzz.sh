#!/usr/bin/env bash
# Runs the seeded fuzz of the edit model under Wine with any seed and step
# count, and prints what it checked.
#   tools/fuzz.sh [steps] [seed]     (default: 1000000 steps, seed 20261221)
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="${KESTRUNE_BUILD_DIR:-$root/build}"
steps="${1:-1000000}"
seed="${2:-20261221}"

if [ -z "${KESTRUNE_SETUP_DONE:-}" ]; then
  "$root/tools/setup.sh"
  # A process reads the locale archive once: a shell that started before setup
  # generated zh_CN.UTF-8 cannot switch to it. Go on in a new one.
  KESTRUNE_SETUP_DONE=1 exec bash "${BASH_SOURCE[0]}" "$@"
fi
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j8 --target edit_tests

. "$root/tools/wine_env.sh"
trap wine_env_stop EXIT
wine_env_start_xvfb
wine_env_prefix "$build/wineprefix"
wine_env_start_server

start=$(date +%s%N)
KESTRUNE_FUZZ_SEED="$seed" KESTRUNE_FUZZ_STEPS="$steps" \
  wine "$build/tests/edit_tests.exe" --gtest_filter='EditFuzz.*' --gtest_brief=1
end=$(date +%s%N)
ms=$(((end - start) / 1000000))
printf 'fuzz.sh: %s steps, seed %s, %d.%03d s\n' "$steps" "$seed" $((ms / 1000)) $((ms % 1000))
