#!/usr/bin/env bash
# Configures and builds one CMake preset for run.sh and test.sh.
# Usage: tools/build-preset.sh PRESET [-DNAME=VALUE...] [TARGET...] (no target: everything).
# The build's own output goes to build/PRESET-build.log, whose end is shown when it fails; a build
# that takes more than a moment says in one line what it builds, and one that has nothing to do
# says nothing.
set -euo pipefail
cd "$(dirname "$0")/.."
preset=$1
shift
defines=()
targets=()
for arg in "$@"; do
  case $arg in
    -D*) defines+=("$arg") ;;
    *) targets+=(--target "$arg") ;;
  esac
done
log=build/$preset-build.log
mkdir -p build
cmake --preset "$preset" "${defines[@]}" >"$log" 2>&1 || { cat "$log" >&2; exit 1; }
what="everything"
[ ${#targets[@]} -eq 0 ] || what=$(printf '%s ' "${targets[@]}" | sed 's/--target //g; s/ $//')

started=$SECONDS
cmake --build --preset "$preset" -j"$(nproc)" "${targets[@]}" >>"$log" 2>&1 &
build=$!
announced=0
for _ in $(seq 20); do
  kill -0 "$build" 2>/dev/null || break
  sleep 0.1
done
if kill -0 "$build" 2>/dev/null; then
  echo "build: the $preset preset ($what) on $(nproc) cores (log: $log)"
  announced=1
fi
if ! wait "$build"; then
  echo "build: the $preset preset failed; the end of $log:" >&2
  tail -n 40 "$log" >&2
  exit 1
fi
[ $announced -eq 0 ] || echo "build: done in $((SECONDS - started)) s"
