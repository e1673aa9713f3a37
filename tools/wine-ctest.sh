#!/usr/bin/env bash
# Runs ctest in a Windows build folder under wine: wine's prefix lives in the build folder, and
# one wine server serves the whole run (otherwise every test program pays for starting wine and
# its services), stopped again afterwards, also when tests fail or the run is interrupted.
#   tools/wine-ctest.sh BUILD_DIR [ctest arguments]
set -euo pipefail
build=$(cd "$1" && pwd)
shift

export WINEPREFIX="$build/wine" WINEDEBUG=-all
mkdir -p "$WINEPREFIX"
trap 'wineserver -k 2>/dev/null || true' EXIT
wineserver -p
# Creates the prefix on the first run (some seconds), afterwards only checks it. Without mscoree
# and mshtml it does not offer to fetch their add-ons, which no test needs. Its output goes to a
# file: the wine services it starts keep that open for as long as they run.
if ! WINEDLLOVERRIDES="mscoree,mshtml=" wineboot -i >"$build/wineboot.log" 2>&1; then
  cat "$build/wineboot.log" >&2
  exit 1
fi
ctest --test-dir "$build" "$@"
