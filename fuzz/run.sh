#!/usr/bin/env bash
# Builds the fuzz preset and runs every fuzz target: `fuzz/run.sh` for a short run (CI: about 15 s
# a target), `fuzz/run.sh SECONDS [RUNS]` for a long one (e.g. `fuzz/run.sh 3600`, or
# `fuzz/run.sh 0 10000000` for ten million executions a target). The committed seed corpora are
# read, never written; new inputs go to build/fuzz/corpus/. A crash, a sanitizer report or a hang
# (a run over 10 s) fails the run and leaves the input in build/fuzz/artifacts/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-15}
runs=${2:--1}
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j"$(nproc)" --target fuzz_content fuzz_specs fuzz_script fuzz_frames
rm -rf build/fuzz/artifacts
mkdir -p build/fuzz/artifacts
for target in content specs script frames; do
  work=build/fuzz/corpus/$target
  mkdir -p "$work"
  echo "== fuzz_$target =="
  ./build/fuzz/fuzz/fuzz_$target "$work" "fuzz/corpus/$target" -max_total_time="$seconds" -runs="$runs" \
    -timeout=10 -rss_limit_mb=4096 -max_len=65536 -print_final_stats=1 \
    -artifact_prefix=build/fuzz/artifacts/$target- 2>&1 | grep -E "^(stat::number_of_executed_units|==|SUMMARY|Done)|ERROR" || true
  if ls build/fuzz/artifacts/$target-* >/dev/null 2>&1; then
    echo "fuzz_$target found a fault: $(ls build/fuzz/artifacts/$target-*)"
    exit 1
  fi
done
echo "fuzzing found no fault"
