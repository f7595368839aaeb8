#!/usr/bin/env bash
# Installs the tween engine's npm peers into bench/peers/node_modules, dumps the engine's values
# with tween_bench, compares them with the peers, and runs the speed benchmark (which checks that
# its loop and the two JavaScript peers do the engine's work, then measures them in the same run).
# Usage: bench/peers/compare_tween.sh [build-dir [bench-args...]]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="${1:-$here/../../build/release}"
(cd "$here" && npm install --no-audit --no-fund --silent)
bench="$build/bench/tween_bench"
if [[ ! -x "$bench" ]]; then
  echo "no $bench: build it first (cmake --preset release && cmake --build --preset release --target tween_bench)" >&2
  exit 2
fi
values="$(mktemp)"
trap 'rm -f "$values"' EXIT
"$bench" --dump-values > "$values"
node "$here/compare_tween_oracles.mjs" "$values"
"$bench" --benchmark_min_time=0.2 "${@:2}"
