#!/usr/bin/env bash
# Installs what building and testing need on Debian 12, with apt (as root or
# through sudo). Idempotent, and quick when everything is there.
#   tools/setup.sh             build and test tools
#   tools/setup.sh --artwork   also what resources/draw_skins.py needs
#   tools/setup.sh --screens   also what tools/screenshot.sh needs
set -euo pipefail

packages=(cmake make g++-mingw-w64-i686 googletest wine wine32:i386 xvfb xauth fonts-wqy-microhei
          locales)
for arg in "$@"; do
  case "$arg" in
    --artwork) packages+=(python3-pil) ;;
    --screens) packages+=(imagemagick) ;;
    *) echo "setup.sh: unknown option $arg" >&2; exit 2 ;;
  esac
done

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${db:Status-Status}' "$p" 2>/dev/null || true)
  [ "$status" = installed ] || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "setup.sh: installing ${missing[*]}"
  if ! dpkg --print-foreign-architectures | grep -qx i386; then
    as_root dpkg --add-architecture i386
  fi
  as_root apt-get update -q
  as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -q "${missing[@]}"
fi

# Wine reads code page 936 only from a generated zh_CN.UTF-8 locale.
if ! locale -a 2>/dev/null | grep -qix 'zh_CN.utf8'; then
  echo "setup.sh: generating the zh_CN.UTF-8 locale"
  as_root sed -i 's/^# *\(zh_CN.UTF-8 UTF-8\)/\1/' /etc/locale.gen
  grep -q '^zh_CN.UTF-8 UTF-8' /etc/locale.gen || echo 'zh_CN.UTF-8 UTF-8' | as_root tee -a /etc/locale.gen >/dev/null
  as_root locale-gen
fi
