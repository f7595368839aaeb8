#!/usr/bin/env bash
# Per-frame time of the page recogniser built for WebAssembly (under Node) against the native
# build on the same frames, on one core (taskset): the AR test pictures and the demo video
# decoded natively, the video tracked and then every frame detected on its own. Each replay runs
# RUNS times (default 5); the table holds the median of the runs' mean times and the ratio
# (goal: at most 2.5 times native).
# Usage: bench/web_recogniser.sh [NATIVE_BUILD_DIR] (default build/release; it needs the targets
# ardeno-scan, decode_frames and recogniser_replay) with tools/web/build-recogniser.sh run first.
# BENCH_CORE=N picks the core (default: the machine's last).
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(cd "${1:-build/release}" && pwd)
wasm=$PWD/build/web-recogniser/recogniser_replay.js
core=${BENCH_CORE:-$(($(nproc) - 1))}
runs=${RUNS:-5}
[ -f "$wasm" ] || { echo "no $wasm: run tools/web/build-recogniser.sh" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$build/ardeno-scan" --pages content/pages --write-trained "$work/pages.trained"
"$build/tests/web/recogniser/decode_frames" "$work" tests/fixtures/ar/*.jpg content/video/demo.avi
frames=("$work"/*.frames)

# run NAME MODE COMMAND...: the timing lines of RUNS runs, as "NAME MODE SOURCE MEAN".
run() {
  local name=$1 mode=$2
  shift 2
  local flag=()
  [ "$mode" = detect ] && flag=(--detect)
  for _ in $(seq "$runs"); do
    taskset -c "$core" "$@" "$work/pages.trained" "${frames[@]}" "${flag[@]}" 2>&1 >/dev/null |
      awk -v n="$name" -v m="$mode" '/^timing:/ {print n, m, $2, $7}'
  done
}
for mode in track detect; do
  run native "$mode" "$build/tests/web/recogniser/recogniser_replay"
  run wasm "$mode" node "$wasm"
done >"$work/times.txt"

echo "recogniser per frame, one core (median of $runs runs' means, ms)"
printf '%-8s %-12s %10s %10s %7s\n' mode source native wasm ratio
awk '
  { key = $2 " " $3; t[$1, key, ++n[$1, key]] = $4; keys[key] = 1 }
  function median(who, key,   c, i, j, v, tmp) {
    c = n[who, key]
    for (i = 1; i <= c; ++i) v[i] = t[who, key, i]
    for (i = 1; i <= c; ++i) for (j = i + 1; j <= c; ++j) if (v[j] < v[i]) { tmp = v[i]; v[i] = v[j]; v[j] = tmp }
    return v[int((c + 1) / 2)]
  }
  END {
    for (key in keys) {
      split(key, k, " ")
      a = median("native", key); b = median("wasm", key)
      printf "%-8s %-12s %10.2f %10.2f %6.2fx\n", k[1], k[2], a, b, b / a
    }
  }' "$work/times.txt" | sort
