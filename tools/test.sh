#!/usr/bin/env bash
# Builds everything and runs every test under Wine, in a private Xvfb display
# and the build tree's own Wine prefix. Extra arguments go to ctest.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="${KESTRUNE_BUILD_DIR:-$root/build}"

. "$root/tools/build.sh"
kestrune_setup "$root" "${BASH_SOURCE[0]}" "$@"
kestrune_build "$root" "$build"
kestrune_wine "$root" "$build"
# One process on the desktop from first to last (see tests/helpers/desktop_keeper.cpp).
wine_env_spawn /dev/null "$build/tests/desktop_keeper.exe"

if ! wine "$build/tests/platform_tests.exe" --gtest_filter=Platform.CodePageIs936 >/dev/null 2>&1; then
  echo "test.sh: Wine's ANSI code page is not 936; is the zh_CN.UTF-8 locale generated?" >&2
  exit 1
fi

ctest --test-dir "$build" --output-on-failure -j"$(nproc)" "$@"
