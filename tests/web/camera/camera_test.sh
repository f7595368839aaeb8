#!/usr/bin/env bash
# The AR scan through the browser's camera, in headless Chromium emulating a phone with a fake
# camera (tests/web/run_in_browser.mjs, ARDENO_WEB_CAMERA): the demo video and two still pictures
# are turned into the camera's .y4m files here (make_y4m). On the demo video the Kesta page is
# found and unlocks its car, whose flag survives a reload (the catalogue then offers Kesta); on the
# demo's first frame held still the car stands on the page, in portrait and in landscape (the
# screenshots match tests/fixtures/web/reference/ by the render tests' comparison, with up to 2 %
# of the pixels differing: the pose follows the camera at the recogniser's pace and settles only to
# a fraction of a pixel, which the reflections on paint and glass show); a picture without a page
# finds nothing; a refused camera is told on the AR screen. Skipped (77) as browser_test.sh is.
# Usage: camera_test.sh SOURCE_DIR MAKE_Y4M IMAGE_COMPARE [--update] (--update rewrites the reference)
set -u
source_dir=$1 make_y4m=$2 compare=$3 update=${4:-}
site=$source_dir/build/web/site
skip() {
  echo "skipped: $1"
  exit 77
}
[ -f "$site/ardeno-recogniser.wasm" ] || skip "no web build with the recogniser in $site (tools/web/build-site.sh)"
[ -x /usr/bin/chromium ] || skip "no /usr/bin/chromium (tools/install-deps.sh web)"
command -v node >/dev/null || skip "no node"
[ -d "$source_dir/tests/web/node_modules/puppeteer-core" ] || skip "no driver packages (npm ci --prefix tests/web)"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAIL: $*"
  exit 1
}
"$make_y4m" "$source_dir/content/video/demo.avi" "$work/demo.y4m" || fail "make_y4m on the demo video"
"$make_y4m" "$source_dir/content/video/demo.avi" "$work/demo-still.y4m" --frames 20 || fail "make_y4m on its first frame"
"$make_y4m" "$source_dir/tests/fixtures/ar/no_page.jpg" "$work/no-page.y4m" --frames 20 || fail "make_y4m on no_page.jpg"

shots=$PWD/web-camera-screenshots
rm -rf "$shots"
mkdir -p "$shots"
driver=$source_dir/tests/web/run_in_browser.mjs
# run CAMERA CASE...: one browser with that camera for the cases.
run() {
  local camera=$1
  shift
  echo "== camera: $(basename "$camera")"
  ARDENO_WEB_CAMERA=$camera node "$driver" "$site" "$source_dir/tests" "$shots" "$@" || failed=1
}
failed=0
run "$work/demo.y4m" tests/web/scripts/camera_scan.ardeno=0@stored tests/web/scripts/camera_scan_reloaded.ardeno=0@stored
run "$work/demo-still.y4m" tests/web/scripts/camera_car_on_page.ardeno=0 tests/web/scripts/camera_car_on_page.ardeno=0@landscape
run "$work/no-page.y4m" tests/web/scripts/camera_no_page.ardeno=0
run refused tests/web/scripts/camera_refused.ardeno=0
[ $failed -eq 0 ] || fail "a case above failed"

refs=$source_dir/tests/fixtures/web/reference
for view in "" -landscape; do
  shot=$shots/camera_car_on_page$view-car_on_page.png
  ref=$refs/camera-car-on-page$view.png
  [ -f "$shot" ] || fail "no screenshot $shot"
  if [ "$update" = "--update" ]; then
    mkdir -p "$refs"
    cp "$shot" "$ref"
    echo "reference written: $ref"
  elif ! "$compare" --max-differing 2 "$shot" "$ref"; then
    fail "the car on the page differs from $ref (screenshot: $shot)"
  fi
done
echo "the camera scan works in the browser"
