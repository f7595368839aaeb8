#!/usr/bin/env bash
# Regenerates every reference image: the rendering references (tests/fixtures/render/reference)
# and the journey's (tests/fixtures/journey/reference), rendered headless, then checks that the
# new set matches both a headless and (where a virtual framebuffer can be started and there is no
# camera) a window re-render. Run after a change of the look, the content or the scripts.
# Usage: tests/scripts/window/update_references.sh [BUILD_DIR]   (default build/default)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source=$(cd "$here/../../.." && pwd)
build=$(realpath "${1:-$source/build/default}")
[ -f "$build/CMakeCache.txt" ] || { echo "no configured build in $build (run cmake --preset default first)"; exit 2; }
cmake --build "$build" --target ardeno-catalogue ardeno-image-compare ardeno-page-view
exe=$build/ardeno-catalogue
compare=$build/tests/ardeno-image-compare
pageview=$build/tools/pageview/ardeno-page-view
# The journey's trained pages are cached where its tests keep them.
cd "$build/tests"
export ASAN_OPTIONS=detect_leaks=0
bash "$here/render_test.sh" "$exe" "$compare" "$source" headless --update
bash "$here/journey_test.sh" "$exe" "$compare" "$pageview" "$source" headless --update
status=0
for mode in headless window; do
  for test in render journey; do
    if [ "$test" = render ]; then
      args=("$exe" "$compare" "$source" "$mode")
    else
      args=("$exe" "$compare" "$pageview" "$source" "$mode")
    fi
    set +e
    bash "$here/${test}_test.sh" "${args[@]}" >"$build/tests/update-$test-$mode.log" 2>&1
    result=$?
    set -e
    case $result in
      0) echo "$test $mode: the new references match a re-render" ;;
      77) echo "$test $mode: skipped ($(tail -1 "$build/tests/update-$test-$mode.log"))" ;;
      *) echo "$test $mode: a re-render does NOT match the new references, see $build/tests/update-$test-$mode.log"
         status=1 ;;
    esac
  done
done
exit $status
