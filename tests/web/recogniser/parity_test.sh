#!/usr/bin/env bash
# The web build's recogniser against the native one on the same frames: the pages trained natively
# (ardeno-scan --write-trained, as the web content ships them), the AR test pictures and the demo
# video decoded natively into frame files, both replays over them (the video tracked, then every
# frame detected on its own); the native run must find the pictures' pages and the video's page,
# and the WebAssembly run (under Node) the same pages and events on every frame with corners
# within 0.5 px (below). Skipped (77) without the WebAssembly replay
# (tools/web/build-recogniser.sh) or without Node.
# Usage: parity_test.sh ARDENO_SCAN DECODE_FRAMES NATIVE_REPLAY WASM_REPLAY_JS SOURCE_DIR
set -euo pipefail
scan=$1 decode=$2 native=$3 wasm=$4 root=$5
if [ ! -f "$wasm" ]; then
  echo "skipped: no WebAssembly replay at $wasm (tools/web/build-recogniser.sh builds it)"
  exit 77
fi
if ! command -v node >/dev/null; then
  echo "skipped: no node to run the WebAssembly replay"
  exit 77
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$scan" --pages "$root/content/pages" --write-trained "$work/pages.trained"
"$decode" "$work" "$root"/tests/fixtures/ar/*.jpg "$root/content/video/demo.avi"
"$native" "$work/pages.trained" "$work"/*.frames >"$work/native.txt"
"$native" "$work/pages.trained" "$work"/*.frames --detect >"$work/native-detect.txt"

# The native run itself is right, so that agreeing on nothing cannot pass.
expect() {
  if ! grep -q "$1" "$work/native.txt"; then
    echo "FAIL: the native replay lacks '$1'"
    cat "$work/native.txt"
    exit 1
  fi
}
expect '^kesta_page 0 page Kesta '
expect '^tamo_page 0 page Tamo '
expect '^demo 0 found Kesta$'
expect '^demo 79 page Kesta '
if [ "$(grep -c '^demo [0-9]* page Kesta ' "$work/native-detect.txt")" -lt 40 ]; then
  echo "FAIL: the native replay detects Kesta on fewer than half the video's frames"
  exit 1
fi
if grep -q '^no_page ' "$work/native.txt"; then
  echo "FAIL: the native replay found a page in the page-free picture"
  exit 1
fi

# The same pages and found/lost events on every frame, always, and corners within 0.5 px (0.05 px
# measured on the tracked video, 0.36 px with every frame detected). Ties between equal FAST
# scores are ordered by position, not by the standard library's sort, so both builds pick the same
# corners; what is left is the native OpenCV's decompositions (LAPACK) against the WebAssembly
# build's own, which differ in the last digits.
grep -v '^demo ' "$work/native.txt" >"$work/native-pictures.txt"
check() {
  local what=$1 results=$2
  shift 2
  if ! node "$wasm" "$work/pages.trained" "$@" --compare "$results" >"$work/wasm.txt"; then
    echo "FAIL: the WebAssembly replay ($what) differs from the native one (lines above)"
    exit 1
  fi
}
check pictures "$work/native-pictures.txt" "$work"/{kesta_page,no_page,tamo_page}.frames --tolerance 0.5
check "video, tracked" "$work/native.txt" "$work"/*.frames --tolerance 0.5
check "video, detected" "$work/native-detect.txt" "$work"/*.frames --detect --tolerance 0.5
echo "the WebAssembly replay matches the native one"
