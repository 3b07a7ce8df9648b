#!/usr/bin/env bash
# Runs a program under Wine on a private Xvfb display and saves a PNG of the
# screen once it has had time to draw.
#   tools/screenshot.sh OUTPUT.png PROGRAM.exe [ARGS...]
# Environment: SCREENSHOT_DELAY seconds to wait (default 4); SCREENSHOT_CROP
# an ImageMagick geometry such as 560x370+360+320 to keep only that part.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="${KESTRUNE_BUILD_DIR:-$root/build}"

if [ $# -lt 2 ]; then
  echo "usage: tools/screenshot.sh OUTPUT.png PROGRAM.exe [ARGS...]" >&2
  exit 2
fi
if ! command -v import >/dev/null; then
  "$root/tools/setup.sh" --screens
  # In a new shell: this one cannot switch to a locale that setup has just generated.
  exec bash "${BASH_SOURCE[0]}" "$@"
fi
output=$(realpath -m "$1")
shift

. "$root/tools/build.sh"
kestrune_wine "$root" "$build"

log=$(mktemp)
wine_env_spawn "$log" "$@"
program_pid=$WINE_ENV_LAST_PID
sleep "${SCREENSHOT_DELAY:-4}"
if ! kill -0 "$program_pid" 2>/dev/null; then
  echo "screenshot.sh: the program ended before the picture was taken:" >&2
  cat "$log" >&2
  exit 1
fi
mkdir -p "$(dirname "$output")"
if [ -n "${SCREENSHOT_CROP:-}" ]; then
  import -display "$DISPLAY" -window root -crop "$SCREENSHOT_CROP" +repage "$output"
else
  import -display "$DISPLAY" -window root "$output"
fi
rm -f "$log"
echo "screenshot.sh: saved $output"
