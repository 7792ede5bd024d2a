# shellcheck shell=bash
# Sourced by ./test, ./run, scripts/soak.sh and scripts/ways-out-stress.sh:
# the game's two builds, each in a folder of its own.
#
#   normal     build/       RelWithDebInfo
#   sanitizer  build-asan/  Debug, with AddressSanitizer and
#                           UndefinedBehaviorSanitizer (KESTRUNE_SANITIZE)
#
# configure_build KIND configures KIND's folder and sets build_dir to its name,
# relative to the checkout's top folder, where the callers stand. For the
# sanitizer build it also exports the options its programs run with, so that
# a report stops the run and a leak fails it; a caller that runs both builds
# in one shell runs the normal one first, or the sanitizer one in a subshell,
# so the options stay with the sanitizer build's runs.

configure_build() {
  case "$1" in
    normal)
      build_dir=build
      cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
      ;;
    sanitizer)
      build_dir=build-asan
      export_sanitizer_options
      cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKESTRUNE_SANITIZE=ON
      ;;
    *)
      echo "builds: no build $1 (normal or sanitizer)" >&2
      return 2
      ;;
  esac
}

# intercept_tls_get_addr=0: this compiler's sanitizer runtime takes a dynamic
# TLS block that starts 16 bytes into a page for one made by glibc 2.19, which
# kept the block's bounds in the two words before it, and keeps those words as
# its bounds. Now and then the GL driver's block in the main thread starts
# there; at the exit LeakSanitizer scans the garbage bounds and dies ("Tracer
# caught signal 11", "LeakSanitizer has encountered a fatal error", SIGABRT)
# with no leak to report. With it off the blocks are still scanned:
# LeakSanitizer counts what the dynamic loader allocates, these blocks among
# it, as reachable.
export_sanitizer_options() {
  local top
  top="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
  export ASAN_OPTIONS="halt_on_error=1:abort_on_error=1:detect_leaks=1:intercept_tls_get_addr=0${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
  export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"
  if [ -f "$top/tests/lsan.supp" ]; then
    export LSAN_OPTIONS="suppressions=$top/tests/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
  fi
}
