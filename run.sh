#!/usr/bin/env bash
# Installs what is missing, builds the release preset and runs Ardeno Catalogue: in a window when
# a display is available, otherwise the built-in headless tour. Extra arguments go to the app.
set -euo pipefail
cd "$(dirname "$0")"
tools/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -j"$(nproc)"
exec ./build/release/ardeno-catalogue "$@"
