#!/usr/bin/env bash
# Builds the page recogniser for WebAssembly (tests/web/recogniser/wasm) into build/web-recogniser:
# OpenCV first (tools/web/build-opencv.sh, cached by version), then the recogniser library and the
# replay program Node runs, which the desktop build's test web.recogniser_parity sets beside the
# native recogniser. Prints the replay's path. JOBS=N sets the build jobs (default 4).
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$PWD
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
prefix=$(tools/web/build-opencv.sh)
out=$root/build/web-recogniser
if [ ! -f "$out/build.ninja" ]; then
  emcmake cmake -S tests/web/recogniser/wasm -B "$out" -G Ninja -DARDENO_WEB_DEPS="$prefix" \
    -DARDENO_WERROR=ON >/dev/null
fi
cmake --build "$out" -j"${JOBS:-4}" >/dev/null
echo "$out/recogniser_replay.js"
