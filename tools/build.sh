# Sourced by the tool scripts: the set-up, build and Wine steps they share.

# kestrune_setup ROOT SCRIPT [ARGS...]: installs what is missing, then goes on
# with SCRIPT in a new shell: a process reads the locale archive once, so a
# shell that started before setup generated zh_CN.UTF-8 cannot switch to it.
kestrune_setup() {
  local root="$1"
  shift
  [ -n "${KESTRUNE_SETUP_DONE:-}" ] && return 0
  "$root/tools/setup.sh"
  KESTRUNE_SETUP_DONE=1 exec bash "$@"
}

# kestrune_build ROOT BUILD [TARGET...]: configures and builds the project into
# BUILD: the given targets, or everything.
kestrune_build() {
  local root="$1" build="$2"
  shift 2
  local targets=()
  [ $# -gt 0 ] && targets=(--target "$@")
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build "$build" -j"$(nproc)" "${targets[@]}"
}

# kestrune_wine ROOT BUILD [--user-display]: the Wine environment of BUILD,
# stopped when the script exits: a private Xvfb (the user's display with
# --user-display, when there is one), the build's prefix and its server.
kestrune_wine() {
  local root="$1" build="$2"
  . "$root/tools/wine_env.sh"
  trap wine_env_stop EXIT
  if [ "${3:-}" != --user-display ] || [ -z "${DISPLAY:-}" ]; then
    wine_env_start_xvfb
  fi
  wine_env_prefix "$build/wineprefix"
  wine_env_start_server
}
