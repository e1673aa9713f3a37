#!/usr/bin/env bash
# Runs every test program of a Linux build whole, its tests in a shuffled order and twice over: a
# test that depends on what another left behind, or leaves something behind, fails here although
# it passes in a process of its own. Each order's seed is printed with a failure; run the program
# with --gtest_shuffle --gtest_repeat=2 --gtest_random_seed=SEED to see it again.
#   tools/shuffled-tests.sh BUILD_DIR [JOBS]
set -euo pipefail
tests=$(cd "$1/tests" && pwd)
jobs=${2:-$(nproc)}
logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT

# program: 0 when it passed, else its output and 1.
run() {
  local preload=() asan
  # The libusb transport's tests talk to scanners that umockdev emulates; its preload library
  # comes after the sanitizer's runtime, where the program has one.
  if [[ $1 == test_platform_linux_usb ]]; then
    asan=$(ldd "$tests/$1" | awk '/libasan/ { print $3 }')
    preload=("LD_PRELOAD=${asan:+$asan:}libumockdev-preload.so.0")
  fi
  if (cd "$tests" && env "${preload[@]}" "./$1" --gtest_shuffle --gtest_repeat=2 >"$logs/$1" 2>&1); then
    return 0
  fi
  cat "$logs/$1"
  echo "FAILED run whole, shuffled and repeated: $1 (seeds: $(grep -o 'seed of [0-9]*' "$logs/$1" |
    cut -d' ' -f3 | paste -sd' '))"
  return 1
}
export -f run
export tests logs

mapfile -t programs < <(cd "$tests" && find . -maxdepth 1 -name 'test_*' -type f -executable -printf '%f\n' | sort)
status=0
# The platform's tests share this machine's in-use marker: one program after the other.
printf '%s\n' "${programs[@]}" | grep -v '^test_platform_' |
  xargs -r -P "$jobs" -I{} bash -c 'run {}' || status=1
for program in $(printf '%s\n' "${programs[@]}" | grep '^test_platform_'); do
  run "$program" || status=1
done
[[ $status -eq 0 ]] && echo "${#programs[@]} test programs passed run whole, shuffled and repeated"
exit $status
