#!/usr/bin/env bash
# Regenerates the browser journey's reference images (tests/fixtures/web-journey/reference) from
# the web build in build/web, then checks that a second run matches them. Run after a change of
# the look, the content, the journey's scripts or its gestures.
# Usage: tests/web/update_references.sh [BUILD_DIR]   (the desktop build with ardeno-image-compare,
# default build/default)
set -euo pipefail
source=$(cd "$(dirname "$0")/../.." && pwd)
build=$(realpath "${1:-$source/build/default}")
[ -f "$build/CMakeCache.txt" ] || { echo "no configured build in $build (run cmake --preset default first)"; exit 2; }
cmake --build "$build" --target ardeno-image-compare
cd "$build/tests"
bash "$source/tests/web/journey_test.sh" "$source" "$build/tests/ardeno-image-compare" --update
if bash "$source/tests/web/journey_test.sh" "$source" "$build/tests/ardeno-image-compare" >"$build/tests/update-web-journey.log" 2>&1; then
  echo "web journey: the new references match a second run"
else
  echo "web journey: a second run does NOT match the new references, see $build/tests/update-web-journey.log"
  exit 1
fi
