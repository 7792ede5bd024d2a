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
    . scripts/sanitizer-env.sh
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
