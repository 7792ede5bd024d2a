# Sourced by ./test, scripts/soak.sh and scripts/ways-out-stress.sh: the
# options the sanitizer build runs with, so a report stops the run and a leak
# fails it. Expects $root set.
#
# intercept_tls_get_addr=0: this compiler's sanitizer runtime takes a dynamic
# TLS block that starts 16 bytes into a page for one made by glibc 2.19, which
# kept the block's bounds in the two words before it, and keeps those words as
# its bounds. Now and then the GL driver's block in the main thread starts
# there; at the exit LeakSanitizer scans the garbage bounds and dies ("Tracer
# caught signal 11", "LeakSanitizer has encountered a fatal error", SIGABRT)
# with no leak to report. With it off the blocks are still scanned:
# LeakSanitizer counts what the dynamic loader allocates, these blocks among
# it, as reachable.
export ASAN_OPTIONS="halt_on_error=1:abort_on_error=1:detect_leaks=1:intercept_tls_get_addr=0${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"
if [ -f "$root/tests/lsan.supp" ]; then
  export LSAN_OPTIONS="suppressions=$root/tests/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
fi
