#!/usr/bin/env bash
# Configures and builds one CMake preset for run.sh and test.sh, saying in one line what it builds.
# Usage: tools/build-preset.sh PRESET [-DNAME=VALUE...] [TARGET...] (no target: everything).
# On a terminal the build shows its one-line progress; otherwise its output goes to
# build/PRESET-build.log, whose end is shown when it fails.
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
echo "build: the $preset preset ($what) on $(nproc) cores"
started=$SECONDS
if [ -t 1 ]; then
  cmake --build --preset "$preset" -j"$(nproc)" "${targets[@]}"
elif ! cmake --build --preset "$preset" -j"$(nproc)" "${targets[@]}" >>"$log" 2>&1; then
  echo "build: the $preset preset failed; the end of $log:" >&2
  tail -n 40 "$log" >&2
  exit 1
fi
echo "build: done in $((SECONDS - started)) s"
