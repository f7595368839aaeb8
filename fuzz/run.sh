#!/usr/bin/env bash
# Builds the asan preset (clang, address and undefined sanitizers, libFuzzer) and runs every fuzz
# target: `fuzz/run.sh` for a short run (CI: about 15 s a target), `fuzz/run.sh SECONDS [RUNS]
# [JOBS]` for a long one: at most SECONDS (0: no limit) and RUNS executions a target in total,
# shared by JOBS fuzzing processes (default 1) that exchange new inputs through one corpus folder.
# E.g. `fuzz/run.sh 0 10000000 4` for ten million executions a target on four cores;
# FUZZ_TARGETS="content specs" runs some targets only. The committed seed corpora are read, never
# written; new inputs go to build/asan/corpus/. A crash, a sanitizer report or a hang (a run over
# 10 s) fails the run and leaves the input in build/asan/artifacts/; each process's log is in
# build/asan/fuzz-logs/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-15}
runs=${2:--1}
jobs=${3:-1}
targets=${FUZZ_TARGETS:-content specs script frames media fonts}
[ "$jobs" -ge 1 ] || { echo "usage: fuzz/run.sh [SECONDS [RUNS [JOBS]]]" >&2; exit 2; }
cmake --preset asan >/dev/null
# shellcheck disable=SC2086
cmake --build --preset asan -j"${BUILD_JOBS:-6}" --target $(printf 'fuzz_%s ' $targets)
mkdir -p build/asan/artifacts build/asan/fuzz-logs
status=0
for target in $targets; do
  work=build/asan/corpus/$target
  logs=build/asan/fuzz-logs/$target
  mkdir -p "$work"
  rm -rf "$logs" build/asan/artifacts/"$target"-*
  mkdir -p "$logs"
  echo "== fuzz_$target: $jobs job(s) =="
  start=$(date +%s)
  per_job=$runs
  [ "$runs" -lt 0 ] || per_job=$(((runs + jobs - 1) / jobs))
  # The frames target's inputs describe a frame in a few bytes; the scheduler favours the inputs
  # that run fastest (tiny frames over photos), which keeps the rate of executions up.
  options=(-max_len=65536)
  [ "$target" = frames ] && options=(-max_len=64 -entropic_scale_per_exec_time=1)
  pids=()
  for ((j = 0; j < jobs; ++j)); do
    ./build/asan/fuzz/fuzz_$target "$work" "fuzz/corpus/$target" -max_total_time="$seconds" -runs="$per_job" \
      -timeout=10 -rss_limit_mb=4096 "${options[@]}" -print_final_stats=1 -seed=$((start + j)) \
      -artifact_prefix=build/asan/artifacts/$target- >"$logs/job$j.log" 2>&1 &
    pids+=($!)
  done
  for pid in "${pids[@]}"; do wait "$pid" || true; done
  executed=$(cat "$logs"/job*.log | awk '/^stat::number_of_executed_units/ { s += $2 } END { print s + 0 }')
  elapsed=$(($(date +%s) - start))
  # Coverage reached: the last status line of the first job (edges and features, as libFuzzer counts).
  # (None yet when the seeds themselves crash: the fault is reported below, and the next target runs.)
  coverage=$({ grep -hE "^#[0-9]+" "$logs/job0.log" || true; } | tail -1 |
    sed -nE 's/.* cov: ([0-9]+) ft: ([0-9]+).*/\1 edges, \2 features/p')
  echo "fuzz_$target: $executed executions in $elapsed s ($((executed / (elapsed > 0 ? elapsed : 1))) a second)," \
    "corpus $(find "$work" -type f | wc -l) inputs, coverage ${coverage:-unknown}"
  grep -h -E "^(SUMMARY|==[0-9]+==ERROR)|deadly signal|timeout after" "$logs"/job*.log || true
  if ls build/asan/artifacts/"$target"-* >/dev/null 2>&1; then
    echo "fuzz_$target found a fault: $(ls build/asan/artifacts/"$target"-*)"
    status=1
  fi
done
[ $status -eq 0 ] && echo "fuzzing found no fault"
exit $status
