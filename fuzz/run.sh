#!/usr/bin/env bash
# Builds the asan preset (clang, address and undefined sanitizers, libFuzzer) and runs every fuzz target: `fuzz/run.sh` for a short run (CI: about 15 s
# a target), `fuzz/run.sh SECONDS [RUNS]` for a long one (e.g. `fuzz/run.sh 3600`, or
# `fuzz/run.sh 0 10000000` for ten million executions a target). The committed seed corpora are
# read, never written; new inputs go to build/asan/corpus/. A crash, a sanitizer report or a hang
# (a run over 10 s) fails the run and leaves the input in build/asan/artifacts/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-15}
runs=${2:--1}
cmake --preset asan >/dev/null
cmake --build --preset asan -j"$(nproc)" --target fuzz_content fuzz_specs fuzz_script fuzz_frames
rm -rf build/asan/artifacts
mkdir -p build/asan/artifacts
for target in content specs script frames; do
  work=build/asan/corpus/$target
  mkdir -p "$work"
  echo "== fuzz_$target =="
  ./build/asan/fuzz/fuzz_$target "$work" "fuzz/corpus/$target" -max_total_time="$seconds" -runs="$runs" \
    -timeout=10 -rss_limit_mb=4096 -max_len=65536 -print_final_stats=1 \
    -artifact_prefix=build/asan/artifacts/$target- 2>&1 | grep -E "^(stat::number_of_executed_units|==|SUMMARY|Done)|ERROR" || true
  if ls build/asan/artifacts/$target-* >/dev/null 2>&1; then
    echo "fuzz_$target found a fault: $(ls build/asan/artifacts/$target-*)"
    exit 1
  fi
done
echo "fuzzing found no fault"
