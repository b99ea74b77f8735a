#!/usr/bin/env bash
# Runs every fuzz program of a fuzzing build for a number of seconds each, a few at a time,
# and prints runs and crashes per target; fails if any target crashed.
set -uo pipefail
usage="usage: run_fuzzers.sh BUILD_DIR SECONDS [PARALLEL]"
build=${1:?$usage}
seconds=${2:?$usage}
parallel=${3:-1}
root=$(cd "$(dirname "$0")/.." && pwd)
export SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=halt_on_error=1

# One target: libFuzzer learns into the build folder's copy, never into the seeds.
fuzz_one() {
  local program=$1 target=${1##*/fuzz_}
  local work="$build/corpus/$target" crashes="$build/crashes/$target" log="$build/fuzz_$target.log"
  mkdir -p "$work" "$crashes"
  # The scratch data folder of a target lives in the build folder, not in the system's /tmp.
  TMPDIR="$build" "$program" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$crashes/" "$work" "$root/fuzz/corpus/$target" >"$log" 2>&1
  echo $? > "$log.status"
}

running=0
for program in "$build"/fuzz/fuzz_*; do
  [ -x "$program" ] || continue
  fuzz_one "$program" &
  running=$((running + 1))
  if [ "$running" -ge "$parallel" ]; then
    wait -n
    running=$((running - 1))
  fi
done
wait

failed=0
for program in "$build"/fuzz/fuzz_*; do
  [ -x "$program" ] || continue
  target=${program##*/fuzz_}
  log="$build/fuzz_$target.log"
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' | tail -n 1)
  found=$(find "$build/crashes/$target" -type f | wc -l)
  printf 'fuzz %-16s %10s runs, %d crash inputs\n' "$target" "${runs:-?}" "$found"
  if [ "$(cat "$log.status")" -ne 0 ] || [ "$found" -gt 0 ]; then
    failed=1
    echo "  see $log; keep each input of $build/crashes/$target in fuzz/crashes/$target/ as a regression case" >&2
  fi
done
exit "$failed"
