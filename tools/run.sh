#!/usr/bin/env bash
# Builds the program and starts it: under Wine on the user's display, or on a
# private Xvfb when there is none.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="${KESTRUNE_BUILD_DIR:-$root/build}"

if [ -z "${KESTRUNE_SETUP_DONE:-}" ]; then
  "$root/tools/setup.sh"
  # A process reads the locale archive once: a shell that started before setup
  # generated zh_CN.UTF-8 cannot switch to it. Go on in a new one.
  KESTRUNE_SETUP_DONE=1 exec bash "${BASH_SOURCE[0]}" "$@"
fi
. "$root/tools/build.sh"
kestrune_build "$root" "$build"

. "$root/tools/wine_env.sh"
trap wine_env_stop EXIT
[ -n "${DISPLAY:-}" ] || wine_env_start_xvfb
wine_env_prefix "$build/wineprefix"
wine_env_start_server
wine "$build/kestrune.exe"
