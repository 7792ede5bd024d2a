#!/usr/bin/env bash
# A fuzz campaign: builds the fuzz targets in build-fuzz/ with clang-14's
# libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer, then runs them
# side by side, JOBS at a time, each for SECONDS, and prints for each target
# its executions, executions a second, coverage and findings.
#
# Usage: scripts/fuzz-campaign.sh [-t SECONDS] [-j JOBS] [TARGET[=SECONDS]...]
#   SECONDS  per target (default 600), or for one target after its name
#   JOBS     targets at once (default 4), one core each
#   TARGET   rail_line polylines polygons objects picture_index text_stream png vorbis font
#            (default all)
#
# Each target's corpus grows in build-fuzz/fuzz/campaign/corpus/TARGET (from the
# seed corpus the build makes of the shipped data); its findings land in
# build-fuzz/fuzz/campaign/findings/TARGET, its log in .../logs/TARGET.log.
# Keep each finding, once mended, in fuzz/regressions/TARGET/: ./test replays it.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"

seconds=600
jobs=4
while getopts "t:j:" option; do
  case "$option" in
    t) seconds="$OPTARG" ;;
    j) jobs="$OPTARG" ;;
    *) sed -n '2,17p' "$0" >&2; exit 2 ;;
  esac
done
shift $((OPTIND - 1))
all=(rail_line polylines polygons objects picture_index text_stream png vorbis font)
runs=("$@")
[ "${#runs[@]}" -eq 0 ] && runs=("${all[@]}")
targets=()
declare -A time_of
for run in "${runs[@]}"; do
  target="${run%%=*}"
  if [[ ! " ${all[*]} " == *" $target "* ]]; then
    echo "fuzz-campaign: no target $target" >&2
    exit 2
  fi
  targets+=("$target")
  time_of[$target]="$seconds"
  [[ "$run" == *=* ]] && time_of[$target]="${run#*=}"
done

scripts/setup.sh

# The fuzzing compiler and its libFuzzer runtime, by package name.
missing=()
for p in clang-14 libclang-rt-14-dev; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ "${#missing[@]}" -gt 0 ]; then
  echo "fuzz-campaign: installing ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

build="$root/build-fuzz"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 -DKESTRUNE_FUZZ=ON >/dev/null
cmake --build "$build" -j "$jobs" --target kestrune_fuzz_seeds "${targets[@]/#/fuzz_}"

dictionary() {
  case "$1" in
    polylines|polygons) echo map_points ;;
    png|rail_line|objects|picture_index|text_stream) echo "$1" ;;
    *) echo "" ;;
  esac
}

campaign="$build/fuzz/campaign"
mkdir -p "$campaign/logs"
# Reports are fatal and leave a stack; the one leak of libvorbis's own is
# suppressed (see fuzz/lsan.supp). Freed memory is kept mapped and the
# quarantine is smaller than its default: fresh pages cost the runs most.
export ASAN_OPTIONS="detect_leaks=1:allocator_release_to_os_interval_ms=-1:quarantine_size_mb=64${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"
export LSAN_OPTIONS="suppressions=$root/fuzz/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
# The map targets write their input to a file each run: memory is quicker.
[ -d /dev/shm ] && [ -w /dev/shm ] && export TMPDIR=/dev/shm

run_target() {
  local target="$1"
  local corpus="$campaign/corpus/$target" findings="$campaign/findings/$target"
  local work="$campaign/work/$target"
  mkdir -p "$corpus" "$findings" "$work"
  local flags=(-fork=1 -ignore_crashes=1 -ignore_ooms=1 -ignore_timeouts=1
               -max_total_time="${time_of[$target]}" -timeout=10 -rss_limit_mb=1024 -malloc_limit_mb=256
               -close_fd_mask=1 -print_final_stats=1 -artifact_prefix="$findings/")
  local dict
  dict="$(dictionary "$target")"
  [ -n "$dict" ] && flags+=(-dict="$root/fuzz/dict/$dict.dict")
  # A memory bound of the campaign: any single allocation over 256 MB, or the
  # process past 1 GB, is a finding (the game's own bounds are far lower).
  (cd "$work" && "$build/fuzz/fuzz_$target" "${flags[@]}" "$corpus" "$build/fuzz/seeds/$target") \
    >"$campaign/logs/$target.log" 2>&1 || true
}

echo "fuzz-campaign: ${#targets[@]} targets, ${jobs} at a time"
for target in "${targets[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || true; done
  echo "fuzz-campaign: running $target for ${time_of[$target]} s"
  run_target "$target" &
done
wait

printf '\n%-14s %12s %8s %6s %7s %8s\n' target executions exec/s cov corpus findings
for target in "${targets[@]}"; do
  log="$campaign/logs/$target.log"
  # The fork-mode status line: "#N: cov: C ft: F corp: K exec/s: E oom/timeout/crash: ...".
  line="$(grep -E '^#[0-9]+: cov:' "$log" | tail -n 1 || true)"
  execs="$(sed -E 's/^#([0-9]+):.*/\1/' <<<"$line")"
  cov="$(sed -E 's/.* cov: ([0-9]+).*/\1/' <<<"$line")"
  corp="$(sed -E 's/.* corp: ([0-9]+).*/\1/' <<<"$line")"
  rate="$(sed -E 's/.* exec\/s:? ([0-9]+).*/\1/' <<<"$line")"
  found="$(find "$campaign/findings/$target" -type f | wc -l)"
  printf '%-14s %12s %8s %6s %7s %8s\n' "$target" "${execs:-?}" "${rate:-?}" "${cov:-?}" "${corp:-?}" "$found"
done
