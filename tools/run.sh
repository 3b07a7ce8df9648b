#!/usr/bin/env bash
# Builds the program and starts it: under Wine on the user's display, or on a
# private Xvfb when there is none.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="${KESTRUNE_BUILD_DIR:-$root/build}"

. "$root/tools/build.sh"
kestrune_setup "$root" "${BASH_SOURCE[0]}" "$@"
kestrune_build "$root" "$build"
kestrune_wine "$root" "$build" --user-display
wine "$build/kestrune.exe"
