#!/usr/bin/env bash
# The long soak: three whole journeys by the autopilot back to back on the
# shipped map, then one with ENTER held the whole way, checked stop by stop,
# with the heap after the third journey against the heap after the first.
# Runs in the AddressSanitizer + UndefinedBehaviorSanitizer build (build-asan),
# or with "normal" in the normal build (build). ./test runs a one-journey form.
#
# Usage: scripts/soak.sh [sanitizer|normal]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"

usage() { sed -n 's/^# \(Usage: \)/\1/p' "$0" >&2; exit 2; }
refuse() { echo "soak: $1" >&2; usage; }
[ $# -le 1 ] || refuse "takes one build at most, not $# arguments ($*)"
kind="${1-sanitizer}"
case "$kind" in
  sanitizer|normal) ;;
  *) refuse "no build ${kind:-''} (sanitizer or normal)" ;;
esac

. scripts/builds.sh
scripts/setup.sh
configure_build "$kind"
dir="$build_dir"

cmake --build "$dir" -j "$(nproc)" --target kestrune_soak_tests
cd "$dir/game"
start=$(date +%s)
status=0
../tests/soak/kestrune_soak_tests --gtest_filter='LongSoak.*' || status=$?
echo "soak: $(( $(date +%s) - start )) s in $dir, $([ "$status" -eq 0 ] && echo passed || echo FAILED)"
exit "$status"
