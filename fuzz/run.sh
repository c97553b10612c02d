#!/usr/bin/env bash
# Runs the libFuzzer programs of a fuzz build, each for a set time, a few at
# a time, and prints what each did. New inputs go to the build's own corpus
# folders; the checked-in seeds (fuzz/corpus/<target>) and the inputs that
# once broke a target (fuzz/crashes/<target>) are read, never written. An
# input that breaks a target is kept in <build>/fuzz/artifacts/<target>/.
#
# Usage: fuzz/run.sh BUILD_DIR SECONDS JOBS TARGET...
# With FUZZ_RUNS set, a target also stops after that many runs.
# Exit status 1 when any target broke.
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "$1") seconds=$2 jobs=$3
shift 3

run_one() {
  local build=$1 seconds=$2 target=$3
  # Absolute paths: the targets work in a game directory of their own.
  local work="$build/fuzz/work/$target" artifacts="$build/fuzz/artifacts/$target"
  mkdir -p "$work" "$artifacts"
  "$build/fuzz/fuzz_$target" "$work" "$PWD/fuzz/corpus/$target" "$PWD/fuzz/crashes/$target" \
    -max_total_time="$seconds" -runs="${FUZZ_RUNS:--1}" -timeout=30 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$artifacts/" >"$build/fuzz/$target.log" 2>&1 || true
}
export -f run_one
export FUZZ_RUNS="${FUZZ_RUNS:-}"
# clang 14's leak checker cannot walk this glibc's dynamic thread-local
# blocks (see test-asan in the Makefile).
export ASAN_OPTIONS="${ASAN_OPTIONS:-intercept_tls_get_addr=0}"
# The targets write their input files into a game directory under TMPDIR.
if [ -z "${TMPDIR:-}" ] && [ -d /dev/shm ]; then export TMPDIR=/dev/shm; fi

printf '%s\n' "$@" | xargs -P "$jobs" -I{} bash -c 'run_one "$@"' _ "$build" "$seconds" {}

status=0
printf '%-14s %14s %10s  %s\n' target runs seconds result
for target in "$@"; do
  log="$build/fuzz/$target.log"
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  took=$(sed -n 's/^Done [0-9]* runs in \([0-9]*\) second.*/\1/p' "$log" | tail -1)
  found=$(find "$build/fuzz/artifacts/$target" -type f | wc -l)
  result=clean
  if [ "$found" -gt 0 ] || ! grep -q '^Done ' "$log"; then
    result="BROKE: see $log and $build/fuzz/artifacts/$target/"
    status=1
  fi
  printf '%-14s %14s %10s  %s\n' "$target" "${runs:-?}" "${took:-?}" "$result"
done
exit $status
