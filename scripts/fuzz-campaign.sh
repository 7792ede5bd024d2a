#!/usr/bin/env bash
# A fuzz campaign: builds the fuzz targets in build-fuzz/ with clang-14's
# libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer, then runs them
# side by side on CORES cores, each for SECONDS, and prints for each target
# its executions, executions a second, coverage and findings.
#
# Usage: scripts/fuzz-campaign.sh [-t SECONDS] [-j CORES] [TARGET[=SECONDS[:WORKERS]]...]
#   SECONDS  per target (default 600), or for one target after its name;
#            a whole number from 1 to 999999999
#   CORES    cores to use at once (default 4), from 1 to 999999999
#   WORKERS  fuzzing processes of one target, one core each (default 1),
#            from 1 to CORES: give the slow targets more
#   TARGET   rail_line polylines polygons objects picture_index text_stream png vorbis font
#            (default all, each named once); they start in the order named as
#            cores come free
#
# Each target's corpus grows in build-fuzz/fuzz/campaign/corpus/TARGET (from the
# seed corpus the build makes of the shipped data) and is kept from campaign
# to campaign; its findings land in build-fuzz/fuzz/campaign/findings/TARGET,
# its log in .../logs/TARGET.log. The exit status is 2 for a bad argument
# (refused before anything is installed or built), and 1 when this campaign
# found anything or a target measured nothing (its log holds no status line:
# the fuzzer could not run). Keep each finding, once mended, in
# fuzz/regressions/TARGET/: ./test replays it.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"

usage() { sed -n '/^# Usage:/,/^#$/{/^#$/d;s/^# \{0,1\}//;p}' "$0" >&2; exit 2; }
refuse() { echo "fuzz-campaign: $1" >&2; usage; }
# Refuses VALUE for NAME unless it is a whole number from MIN to MAX. libFuzzer
# reads times and process counts as an int (a larger one wraps, and a time of
# 0 is "no limit"), and bash reads a leading zero as octal: nine digits at
# most, read in base 10.
whole() {  # NAME UNIT MIN MAX VALUE
  [[ "$5" =~ ^0*[0-9]{1,9}$ ]] && (( 10#$5 >= $3 && 10#$5 <= $4 )) ||
    refuse "$1 takes a whole number of $2 from $3 to $4, not ${5:-''}"
}
most=999999999
seconds=600
cores=4
while getopts ":t:j:" option; do
  case "$option" in
    t) whole -t seconds 1 "$most" "$OPTARG"; seconds=$((10#$OPTARG)) ;;
    j) whole -j cores 1 "$most" "$OPTARG"; cores=$((10#$OPTARG)) ;;
    :) refuse "-$OPTARG needs a value" ;;
    *) refuse "no option -$OPTARG" ;;
  esac
done
shift $((OPTIND - 1))
all=(rail_line polylines polygons objects picture_index text_stream png vorbis font)
is_target() { local known; for known in "${all[@]}"; do [ "$known" = "$1" ] && return 0; done; return 1; }
runs=("$@")
[ "${#runs[@]}" -eq 0 ] && runs=("${all[@]}")
targets=()
declare -A time_of workers_of
for run in "${runs[@]}"; do
  target="${run%%=*}"
  is_target "$target" || refuse "no target ${target:-''}"
  [ -z "${time_of[$target]+named}" ] || refuse "$target is named twice"
  targets+=("$target")
  time_of[$target]="$seconds"
  workers_of[$target]=1
  if [[ "$run" == *=* ]]; then
    spec="${run#*=}"
    whole "$target=SECONDS" seconds 1 "$most" "${spec%%:*}"
    time_of[$target]=$((10#${spec%%:*}))
    if [[ "$spec" == *:* ]]; then
      whole "$target=SECONDS:WORKERS" "workers (one a core)" 1 "$cores" "${spec#*:}"
      workers_of[$target]=$((10#${spec#*:}))
    fi
  fi
done

# The fuzzing compiler and its libFuzzer runtime, by package name.
scripts/setup.sh clang-14 libclang-rt-14-dev

build="$root/build-fuzz"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 -DKESTRUNE_FUZZ=ON >/dev/null
cmake --build "$build" -j "$cores" --target kestrune_fuzz_seeds "${targets[@]/#/fuzz_}"

dictionary() {
  case "$1" in
    polylines|polygons) echo map_points ;;
    png|rail_line|objects|picture_index|text_stream) echo "$1" ;;
    *) echo "" ;;
  esac
}

campaign="$build/fuzz/campaign"
mkdir -p "$campaign/logs"
started="$campaign/started"
touch "$started"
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
  local rundir="$campaign/runs/$target"
  mkdir -p "$corpus" "$findings" "$rundir"
  # A memory bound of the campaign: any single allocation over 256 MB, or the
  # process past 1 GB, is a finding (the game's own bounds are far lower).
  local flags=(-fork="${workers_of[$target]}" -ignore_crashes=1 -ignore_ooms=1 -ignore_timeouts=1
               -max_total_time="${time_of[$target]}" -timeout=10 -rss_limit_mb=1024 -malloc_limit_mb=256
               -close_fd_mask=1 -print_final_stats=1 -artifact_prefix="$findings/")
  local dict
  dict="$(dictionary "$target")"
  [ -n "$dict" ] && flags+=(-dict="$root/fuzz/dict/$dict.dict")
  # Fork mode ends with the status of its last job: a crash, a timeout or an
  # out-of-memory as well, so the status says nothing alone; the report keeps
  # it to say why a target measured nothing.
  local status=0
  (cd "$rundir" && "$build/fuzz/fuzz_$target" "${flags[@]}" "$corpus" "$build/fuzz/seeds/$target") \
    >"$campaign/logs/$target.log" 2>&1 || status=$?
  echo "$status" >"$campaign/logs/$target.status"
}

# Starts each target once its workers' cores are free.
declare -A cores_of_pid
busy() {
  local used=0 pid
  for pid in "${!cores_of_pid[@]}"; do
    if kill -0 "$pid" 2>/dev/null; then
      used=$((used + cores_of_pid[$pid]))
    else
      unset "cores_of_pid[$pid]"
    fi
  done
  echo "$used"
}
echo "fuzz-campaign: ${#targets[@]} targets on $cores cores"
for target in "${targets[@]}"; do
  while [ $(($(busy) + workers_of[$target])) -gt "$cores" ]; do wait -n || true; done
  echo "fuzz-campaign: running $target for ${time_of[$target]} s on ${workers_of[$target]} core(s)"
  run_target "$target" &
  cores_of_pid[$!]="${workers_of[$target]}"
done
wait

# A field of the target's last status line; nothing when the line lacks it.
field() { sed -nE "s|$1|\\1|p" <<<"$line"; }
found_any=0
unmeasured=()
printf '\n%-14s %8s %12s %8s %6s %6s %7s %8s\n' target workers executions exec/s cov ft corpus findings
for target in "${targets[@]}"; do
  log="$campaign/logs/$target.log"
  # The fork-mode status line: "#N: cov: C ft: F corp: K exec/s E oom/timeout/crash: ...".
  line="$(grep -E '^#[0-9]+: cov:' "$log" | tail -n 1 || true)"
  execs="$(field '^#([0-9]+): .*')"
  cov="$(field '.* cov: ([0-9]+) .*')"
  ft="$(field '.* ft: ([0-9]+) .*')"
  corp="$(field '.* corp: ([0-9]+) .*')"
  rate="$(field '.* exec/s:? ([0-9]+).*')"
  found="$(find "$campaign/findings/$target" -type f -newer "$started" | wc -l)"
  [ "$found" -gt 0 ] && found_any=1
  if [ -n "$execs" ] && [ -n "$cov" ] && [ -n "$ft" ] && [ -n "$corp" ] && [ -n "$rate" ]; then
    printf '%-14s %8s %12s %8s %6s %6s %7s %8s\n' "$target" "${workers_of[$target]}" "$execs" \
      "$rate" "$cov" "$ft" "$corp" "$found"
  else
    printf '%-14s %8s %-43s %8s\n' "$target" "${workers_of[$target]}" "  measured nothing" "$found"
    unmeasured+=("$target")
  fi
done
status=0
if [ "$found_any" -ne 0 ]; then
  echo "fuzz-campaign: findings in $campaign/findings (the logs say what each is)"
  status=1
fi
for target in "${unmeasured[@]}"; do
  log="$campaign/logs/$target.log"
  ended="$(cat "$campaign/logs/$target.status" 2>/dev/null || echo unknown)"
  last="$(grep -v '^[[:space:]]*$' "$log" 2>/dev/null | tail -n 1 || true)"
  echo "fuzz-campaign: $target measured nothing: its log holds no status line of libFuzzer's" \
    "(the fuzzer ended with status $ended); its last line: ${last:-none, the log is empty};" \
    "the whole log: $log" >&2
  status=1
done
exit "$status"
