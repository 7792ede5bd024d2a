#!/usr/bin/env bash
# Every way out of the program, many times, in the normal build (build) and in
# the AddressSanitizer + UndefinedBehaviorSanitizer build (build-asan), with
# every core kept busy beside it; prints the runs and failures per way out and
# build. Each failure's account (how the program ended, what it wrote) goes to
# build*/ways-out-stress.log.
#
# Usage: scripts/ways-out-stress.sh [-n RUNS] [-l LOOPS] [-j PLAYERS] [--cold] [--no-sound]
#                                   [normal|sanitizer]... [-- WAY...]
#   -n   runs of each way out in each build (50), from 1 to 999999999
#   -l   busy loops beside the runs (one a core), from 0 (none) to 999999999
#   -j   players at once, each on an X server of its own (4), from 1 to 999999999
#   --cold      a fresh Xvfb and an empty shader cache for every run
#   --no-sound  the program opens no sound device (by default SDL's dummy one)
#   WAY  only these ways out (kestrune_ways_out names them)
#
# The exit status is 2 for a bad argument (refused before anything is set up
# or built; a WAY that kestrune_ways_out does not know, once it is built), and
# 1 when a run failed.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"

usage() { sed -n '/^# Usage:/,/^#$/{/^#$/d;s/^# \{0,1\}//;p}' "$0" >&2; exit 2; }
refuse() { echo "ways-out-stress: $1" >&2; usage; }
# Refuses VALUE for NAME unless it is a whole number from MIN up: nine digits
# at most, read in base 10 (bash reads a leading zero as octal).
whole() {  # NAME UNIT MIN VALUE
  [[ "$4" =~ ^0*[0-9]{1,9}$ ]] && (( 10#$4 >= $3 )) ||
    refuse "$1 takes a whole number of $2 from $3 to 999999999, not ${4:-''}"
}
runs=50
loops="$(nproc)"
players=4
options=()
builds=()
ways=()
while [ $# -gt 0 ]; do
  case "$1" in
    -n|-l|-j)
      [ $# -ge 2 ] || refuse "$1 needs a value"
      case "$1" in
        -n) whole -n runs 1 "$2"; runs=$((10#$2)) ;;
        -l) whole -l "busy loops" 0 "$2"; loops=$((10#$2)) ;;
        -j) whole -j players 1 "$2"; players=$((10#$2)) ;;
      esac
      shift 2 ;;
    --cold|--no-sound) options+=("$1"); shift ;;
    normal|sanitizer) builds+=("$1"); shift ;;
    --) shift; ways=("$@"); break ;;
    -*) refuse "no option $1" ;;
    *) refuse "no build ${1:-''} (normal or sanitizer)" ;;
  esac
done
[ "${#builds[@]}" -gt 0 ] || builds=(normal sanitizer)

. scripts/builds.sh
scripts/setup.sh

# The busy loops end with their build's runs, also when those are broken off.
load=()
stop_load() {
  for pid in "${load[@]}"; do kill "$pid" 2>/dev/null || true; done
  load=()
}

status=0
for build in "${builds[@]}"; do
  # Each build in a shell of its own, so the sanitizer options stay with it.
  (
    trap stop_load EXIT
    configure_build "$build" >/dev/null
    dir="$build_dir"
    cmake --build "$dir" -j "$(nproc)" --target kestrune_ways_out kestrune_content >/dev/null

    work="$(mktemp -d)"
    # The runs split between the players; the last takes what is left over.
    share=$(( (runs + players - 1) / players ))
    left="$runs"
    pids=()
    for ((p = 1; p <= players && left > 0; p++)); do
      n=$(( left < share ? left : share ))
      left=$(( left - n ))
      "$dir/tests/e2e/kestrune_ways_out" --runs "$n" "${options[@]}" "${ways[@]}" \
        >"$work/summary.$p" 2>"$work/failures.$p" &
      pids+=($!)
    done
    for ((i = 0; i < loops; i++)); do
      sh -c 'while :; do :; done' &
      load+=($!)
    done
    start=$(date +%s)
    failed=0
    for pid in "${pids[@]}"; do wait "$pid" || failed=1; done
    stop_load
    # Every player takes the same ways: the first says when one is unknown.
    if [ "$failed" -ne 0 ] && grep -q '^unknown argument' "$work/failures.1"; then
      sed 's/^/ways-out-stress: kestrune_ways_out: /' "$work/failures.1" >&2
      rm -rf "$work"
      exit 2
    fi
    cat "$work"/failures.* >"$dir/ways-out-stress.log"
    echo "ways-out-stress: $build build, $loops busy loops, $players players," \
      "${options[*]:-warm, dummy sound device}, $(( $(date +%s) - start )) s"
    # Each player prints "WAY runs N failures M"; add them up per way.
    awk '{ if (!($1 in runs)) order[++n] = $1; runs[$1] += $3; fails[$1] += $5 }
         END { for (i = 1; i <= n; i++) printf "  %-18s runs %4d  failures %4d\n", order[i], runs[order[i]], fails[order[i]] }' \
      "$work"/summary.*
    [ "$failed" -eq 0 ] || echo "  failures' accounts: $dir/ways-out-stress.log"
    rm -rf "$work"
    exit "$failed"
  ) || { code=$?; [ "$code" -eq 2 ] && usage; status=1; }
done
exit "$status"
