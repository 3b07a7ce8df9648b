# Sourced by the run and test commands: one private Xvfb display and one
# 32-bit Wine prefix in the build tree, in a zh_CN locale (code page 936),
# with a persistent wineserver. Both are stopped by wine_env_stop.

export WINEARCH=win32
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
export LANG=zh_CN.UTF-8
export LC_ALL=zh_CN.UTF-8

WINE_ENV_XVFB_PID=
WINE_ENV_SERVER_STARTED=
WINE_ENV_PIDS=()
WINE_ENV_LAST_PID=

# wine_env_start_xvfb: a new Xvfb on a free display; exports DISPLAY.
wine_env_start_xvfb() {
  local fifo
  fifo=$(mktemp -u)
  mkfifo "$fifo"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$fifo" >/dev/null 2>&1 &
  WINE_ENV_XVFB_PID=$!
  local display
  read -r -t 20 display <"$fifo" || true
  rm -f "$fifo"
  if [ -z "$display" ]; then
    echo "wine_env: Xvfb did not start" >&2
    return 1
  fi
  export DISPLAY=":$display"
}

# wine_env_prefix PREFIX: makes the prefix once, with the font replacements
# for "宋体" and "SimSun", and exports WINEPREFIX.
wine_env_prefix() {
  export WINEPREFIX="$1"
  local stamp="$WINEPREFIX/.kestrune-ready"
  [ -f "$stamp" ] && return 0
  echo "wine_env: preparing the Wine prefix $WINEPREFIX"
  rm -rf "$WINEPREFIX"
  mkdir -p "$WINEPREFIX"
  wineboot -i >/dev/null 2>&1
  local face
  for face in "宋体" "SimSun"; do
    wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v "$face" /t REG_SZ \
      /d "WenQuanYi Micro Hei" /f >/dev/null 2>&1
  done
  wineserver -w
  grep -q 'WenQuanYi Micro Hei' "$WINEPREFIX/user.reg" || {
    echo "wine_env: the font replacements were not written" >&2
    return 1
  }
  touch "$stamp"
}

# wine_env_start_server: a persistent wineserver for this prefix. One that is
# already running for it (another run on the same tree) is used as it is and
# left running.
wine_env_start_server() {
  if wineserver -p 2>/dev/null; then
    WINE_ENV_SERVER_STARTED=1
  fi
  wine_env_window_management
}

# wine_env_window_management: on the private Xvfb, which has no window manager,
# Wine places and activates the windows itself (unmanaged): hiding a managed
# window there waits two seconds for a window manager that never answers. On
# the user's display the window manager manages them again.
wine_env_window_management() {
  local key='HKCU\Software\Wine\X11 Driver' unmanaged=
  # The server writes the registry out every few seconds and when it stops, so
  # a value just written may not be in the file yet: then it is written again.
  grep -qx '"Managed"="N"' "$WINEPREFIX/user.reg" 2>/dev/null && unmanaged=1
  if [ -n "$WINE_ENV_XVFB_PID" ] && [ -z "$unmanaged" ]; then
    wine reg add "$key" /v Managed /t REG_SZ /d N /f >/dev/null 2>&1 || {
      echo "wine_env: cannot make the windows unmanaged" >&2
      return 1
    }
  elif [ -z "$WINE_ENV_XVFB_PID" ] && [ -n "$unmanaged" ]; then
    wine reg delete "$key" /v Managed /f >/dev/null 2>&1 || true
  fi
}

# wine_env_spawn OUTPUT PROGRAM [ARGS...]: starts a Wine program in the
# background, reading nothing and writing to the file OUTPUT (a pipe would be
# held open by the helper processes Wine starts from it); sets
# WINE_ENV_LAST_PID. wine_env_stop ends it.
wine_env_spawn() {
  local output="$1"
  shift
  wine "$@" >"$output" 2>&1 </dev/null &
  WINE_ENV_LAST_PID=$!
  WINE_ENV_PIDS+=("$WINE_ENV_LAST_PID")
}

wine_env_stop() {
  local pid
  for pid in "${WINE_ENV_PIDS[@]}"; do
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  WINE_ENV_PIDS=()
  if [ -n "$WINE_ENV_SERVER_STARTED" ] && [ -n "${WINEPREFIX:-}" ]; then
    wineserver -k >/dev/null 2>&1 || true
    WINE_ENV_SERVER_STARTED=
  fi
  if [ -n "$WINE_ENV_XVFB_PID" ]; then
    kill "$WINE_ENV_XVFB_PID" 2>/dev/null || true
    wait "$WINE_ENV_XVFB_PID" 2>/dev/null || true
    WINE_ENV_XVFB_PID=
  fi
}
