#!/usr/bin/env bash
# The browser's camera scan against the native recogniser: the demo video made into a fake camera
# file (make_y4m), played to the web page in headless Chromium (bench/web/web_camera.mjs: the
# main thread's time per frame and the drawing rate while scanning and with the recogniser idle,
# alternately, the worker's time per picture, the pictures to the first detection and the share
# held after it), then the native replay tracking the same video's frames (ms per frame) on one
# core and one thread, as the worker runs (BENCH_CORE=N picks the core; default: the last).
# Usage: bench/web_camera.sh [NATIVE_BUILD_DIR] (default build/default; it needs make_y4m,
# decode_frames and recogniser_replay) with tools/web/build-site.sh --test-driver run first.
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(cd "${1:-build/default}" && pwd)
core=${BENCH_CORE:-$(($(nproc) - 1))}
[ -f build/web/site/ardeno-recogniser.wasm ] || { echo "no web build: run tools/web/build-site.sh --test-driver" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$build/tests/web/camera/make_y4m" content/video/demo.avi "$work/demo.y4m"
node bench/web/web_camera.mjs "$PWD/build/web/site" "$PWD/bench/web" "$work/demo.y4m" Kesta
"$build/tests/web/recogniser/decode_frames" "$work" content/video/demo.avi
OPENCV_FOR_THREADS_NUM=1 taskset -c "$core" "$build/tests/web/recogniser/recogniser_replay" build/web-pages.trained "$work/demo.frames" 2>&1 >/dev/null |
  sed -n 's/^timing: demo \([0-9]*\) frames (tracking), mean \([0-9.]*\) ms, median \([0-9.]*\) ms.*/native tracking: mean \2 ms, median \3 ms per frame over \1 frames/p'
