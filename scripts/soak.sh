#!/usr/bin/env bash
# The long soak: three whole journeys by the autopilot back to back on the
# shipped map, then one with ENTER held the whole way, checked stop by stop,
# with the heap after the third journey against the heap after the first.
# Runs in the AddressSanitizer + UndefinedBehaviorSanitizer build (build-asan),
# or with "normal" in the normal build (build). ./test runs a one-journey form.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"

scripts/setup.sh

case "${1:-sanitizer}" in
  sanitizer)
    dir=build-asan
    cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKESTRUNE_SANITIZE=ON
    # The options ./test runs the sanitizer build with.
    export ASAN_OPTIONS="halt_on_error=1:abort_on_error=1:detect_leaks=1${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
    export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"
    export LSAN_OPTIONS="suppressions=$root/tests/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
    ;;
  normal)
    dir=build
    cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
    ;;
  *)
    echo "usage: scripts/soak.sh [sanitizer|normal]" >&2
    exit 2
    ;;
esac

cmake --build "$dir" -j "$(nproc)" --target kestrune_soak_tests
cd "$dir/game"
start=$(date +%s)
status=0
../tests/soak/kestrune_soak_tests --gtest_filter='LongSoak.*' || status=$?
echo "soak: $(( $(date +%s) - start )) s in $dir, $([ "$status" -eq 0 ] && echo passed || echo FAILED)"
exit "$status"
