#!/usr/bin/env bash
# Runs ctest in a Windows build folder under wine: wine's prefix lives in the build folder, and
# one wine server serves the whole run (otherwise every test program pays for starting wine and
# its services), stopped again afterwards, also when tests fail or the run is interrupted.
#   tools/wine-ctest.sh BUILD_DIR [ctest arguments]
#
# Now and then wine does not start a test program at all: the test fails without a word, in under
# a tenth of a second. Such a test, and only such a test, is run again (at most twice) and named
# as wine's failure; any other failure fails the run.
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

results="$build/Testing/Temporary"
# ctest with these arguments; afterwards $results holds the failed tests' numbers and names.
run() {
  rm -f "$results/LastTestsFailed.log"
  ctest --test-dir "$build" "$@"
}

# The numbers of the last run's failed tests that wine did not start: no output, under 0.1 s.
unstarted() {
  [[ -f $results/LastTestsFailed.log ]] || return 0
  awk -F: 'NR == FNR { failed[$1] = 1; next }
    match($0, /^[0-9]+\/[0-9]+ Test: /) { split($0, n, "/"); number = n[1]; output = -1 }
    output == -1 && /^Output:$/ { output = 0; next }
    output == 0 && /^-+$/ { output = 1; next }
    output == 1 { silent = $0 == "<end of output>"; output = 2 }
    /^Test time = / && (number in failed) {
      split($0, t, "= *"); if (silent && t[2] + 0 < 0.1) print number }' \
    "$results/LastTestsFailed.log" "$results/LastTest.log"
}

status=0
run "$@" || status=$?
for _ in 1 2; do
  [[ $status -ne 0 ]] || break
  mapfile -t failed < <(cut -d: -f1 "$results/LastTestsFailed.log" 2>/dev/null || true)
  mapfile -t silent < <(unstarted)
  # Any other failure is the tests' own: the run fails.
  [[ ${#failed[@]} -gt 0 && ${#failed[@]} -eq ${#silent[@]} ]] || break
  echo "wine did not start ${#silent[@]} test program(s) (no output, under 0.1 s); run again:"
  grep -E "^($(IFS='|'; echo "${silent[*]}")):" "$results/LastTestsFailed.log" | sed 's/^/  /'
  status=0
  run "$@" -I "0,0,0,$(IFS=,; echo "${silent[*]}")" || status=$?
done
exit $status
