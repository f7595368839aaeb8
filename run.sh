#!/usr/bin/env bash
# Installs what is missing, builds the release preset's app (the app, the page scanner and the
# camera tracker module; the tests and tools are test.sh's) and runs Ardeno Catalogue: in a window
# when a display is available, otherwise the built-in headless tour. Extra arguments go to the app.
set -euo pipefail
cd "$(dirname "$0")"
tools/install-deps.sh
tools/build-preset.sh release ardeno-catalogue ardeno-scan ardeno-camera-tracker
exec ./build/release/ardeno-catalogue "$@"
