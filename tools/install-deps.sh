#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, where some are missing and this
# user may install them (root, or sudo without a password). Otherwise says what is missing.
#   tools/install-deps.sh [windows] [bench] [package ...]
set -euo pipefail

packages=(cmake ninja-build g++ pkg-config libgtest-dev libgmock-dev googletest libbenchmark-dev
          libusb-1.0-0-dev umockdev libumockdev-dev imagemagick)
# "windows": the cross compiler for tolmarix.dll and wine to run its tests; wine64 is the loader
# of 64-bit programs, which the wine package only asks for as one choice among two.
# "bench": OpenCV's image processing, which the rotation's benchmark runs beside ours (the
# library never links it).
for extra in "$@"; do
  if [ "$extra" = windows ]; then
    packages+=(g++-mingw-w64-x86-64 wine wine64)
  elif [ "$extra" = bench ]; then
    packages+=(libopencv-imgproc-dev)
  else
    packages+=("$extra")
  fi
done

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
  sudo=()
elif command -v sudo >/dev/null && sudo -n true 2>/dev/null; then
  sudo=(sudo -n)
else
  echo "missing Debian packages (install them and run again): ${missing[*]}" >&2
  exit 1
fi
echo "installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
