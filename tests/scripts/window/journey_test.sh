#!/usr/bin/env bash
# The typical run end to end, one process per step on one preferences file: first start, the AR
# scan and unlock through the camera tracker on generated camera pictures, paint after a restart,
# the catalogue, the specification, a comparison, the interior and back. Between steps the store
# file is read with sqlite3; every screenshot is compared with tests/fixtures/journey/reference/.
# Usage:
#   journey_test.sh EXE COMPARE PAGE_VIEW SOURCE_DIR window|headless [--update]
# "window" runs every step in a window on one virtual framebuffer started here (xvfb-run), and is
# skipped (status 77) on a machine with a camera, which the window run would open. --update
# rewrites the reference images instead of comparing.
set -euo pipefail
exe=$(realpath "$1") compare=$(realpath "$2") pageview=$(realpath "$3") source=$(realpath "$4")
mode=$5 update=${6:-}
scripts="$source/tests/scripts/window/journey"
refs="$source/tests/fixtures/journey/reference"

if [ "$mode" = window ] && [ -z "${ARDENO_JOURNEY_DISPLAY:-}" ]; then
  if [ -e /dev/video0 ]; then
    echo "skipped: this machine has a camera (/dev/video0), which a window run would open"
    exit 77
  fi
  # The search for a free display starts at a number of this process's own, so that runs started
  # together (ctest -j) do not race for the same one.
  ARDENO_JOURNEY_DISPLAY=1 SDL_AUDIODRIVER=dummy exec xvfb-run -a -n $((100 + $$ % 800)) \
    -s "-screen 0 1280x720x24" bash "$0" "$@"
fi

# Trained pages are cached next to the test run, not in the user's cache.
export XDG_CACHE_HOME=$PWD/ar-test-cache
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/run"
cd "$work/run"
prefs="$work/prefs.sqlite3"
fail() { echo "FAIL: $*"; exit 1; }

. "$source/tests/scripts/window/journey_lib.sh"
journey_views views "$source" "$pageview"

# The store's keys and values, "KEY=VALUE" in key order, one line.
store() {
  sqlite3 "$prefs" "SELECT key || '=' || value FROM preferences ORDER BY CAST(key AS INTEGER)" | paste -sd' '
}

step() {
  local script=$1 expected=$2
  journey_step "$exe" "$mode" "$source/content" "$prefs" "$scripts/$script.ardeno" "$work/$script" || exit 1
  local held
  held=$(store)
  [ "$held" = "$expected" ] || fail "after $script the store holds \"$held\", not \"$expected\""
  echo "$script: the store holds $held"
}

step 1_first_start "13=0"
step 2_ar_unlock "0=1 4=1 13=0"
for script in 3_paint 4_catalogue 5_specification 6_comparison 7_interior; do
  step "$script" "0=1 4=1 13=0"
done
# Only the first start and the scan write to the store.
for script in 3_paint 4_catalogue 5_specification 6_comparison 7_interior; do
  if grep -q " pref " "$work/$script.trace"; then fail "$script wrote to the store"; fi
done

status=0
if [ "$update" = --update ]; then
  rm -rf "$refs" && mkdir -p "$refs"
  cp ./*.png "$refs/" && echo "updated $(ls ./*.png | wc -l) references in $refs"
  exit 0
fi
for shot in *.png; do
  if [ ! -f "$refs/$shot" ]; then
    echo "no reference for $shot (tests/scripts/window/update_references.sh makes them)"; status=1
  elif ! "$compare" "$shot" "$refs/$shot"; then
    mkdir -p "$source/build/render-failures" && cp "$shot" "$source/build/render-failures/journey-$mode-$shot"
    status=1
  fi
done
for ref in "$refs"/*.png; do
  [ -f "$(basename "$ref")" ] || { echo "no screenshot was written for the reference $(basename "$ref")"; status=1; }
done
exit $status
