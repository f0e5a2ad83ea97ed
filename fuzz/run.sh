#!/usr/bin/env bash
# Runs every libFuzzer target of a fuzz build for the same number of seconds,
# all at once, each from its seed corpus under fuzz/corpus/NAME (read only:
# what a run finds goes to a corpus in the build directory). Any finding
# (a crash, a leak, undefined behaviour, an input slower than the per-input
# limit, too much memory) fails the run; its input is kept as an artifact
# and printed with the target's log.
#
#   fuzz/run.sh BUILD_DIRECTORY [SECONDS]
set -u
build=$(cd "$1" && pwd)
seconds=${2:-60}
here=$(cd "$(dirname "$0")" && pwd)
# Every target with a source here (NAME_fuzz.cpp) runs.
targets=$(cd "$here" && ls *_fuzz.cpp | sed 's/_fuzz\.cpp$//')
out=$build/fuzz-out
mkdir -p "$out"

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:symbolize=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

pids=()
for t in $targets; do
  bin=$build/fuzz/${t}_fuzz
  if [ ! -x "$bin" ]; then
    echo "missing fuzz target $bin"
    exit 1
  fi
  mkdir -p "$out/corpus/$t" "$out/artifacts/$t"
  "$bin" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$out/artifacts/$t/" "$out/corpus/$t" "$here/corpus/$t" \
    > "$out/$t.log" 2>&1 &
  pids+=($!)
done

failed=0
i=0
for t in $targets; do
  wait "${pids[$i]}"
  status=$?
  i=$((i + 1))
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$out/$t.log" | tail -n 1)
  if [ "$status" -ne 0 ]; then
    failed=1
    echo "FAIL $t (exit status $status, ${runs:-?} executions); the end of its log:"
    tail -n 60 "$out/$t.log"
    for a in "$out/artifacts/$t"/*; do
      [ -f "$a" ] || continue
      echo "input $a:"
      od -c "$a" | head -n 20
    done
  else
    echo "ok   $t: ${runs:-?} executions in ${seconds} s"
  fi
done
exit $failed
