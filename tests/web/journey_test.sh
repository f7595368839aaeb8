#!/usr/bin/env bash
# The browser journey (tests/web/journey.mjs) in headless Chromium emulating a phone, in portrait
# and landscape: every screenshot is compared with its web reference in
# tests/fixtures/web-journey/reference by the desktop journey's comparison rule
# (ardeno-image-compare); the interior turned by the device orientation must match the interior
# turned by the equivalent "gyro" in both orientations, and the device's turn and the drag
# fallback's must each change the view. Skipped (77) unless the web build, Chromium and the
# driver's npm packages are there. --update rewrites the references instead of comparing.
# Usage: journey_test.sh SOURCE_DIR COMPARE [--update]
set -u
source_dir=$(realpath "$1") compare=$(realpath "$2") update=${3:-}
site=$source_dir/build/web/site
refs=$source_dir/tests/fixtures/web-journey/reference
skip() {
  echo "skipped: $1"
  exit 77
}
[ -f "$site/ardeno-catalogue.wasm" ] || skip "no web build in $site (./run.sh --web or cmake --preset web)"
[ -x /usr/bin/chromium ] || skip "no /usr/bin/chromium (tools/install-deps.sh web)"
command -v node >/dev/null || skip "no node"
[ -d "$source_dir/tests/web/node_modules/puppeteer-core" ] || skip "no driver packages (npm ci --prefix tests/web)"
shots=$PWD/web-journey
rm -rf "$shots" && mkdir -p "$shots"
node "$source_dir/tests/web/journey.mjs" "$site" "$source_dir/tests" "$shots" || exit 1
cd "$shots"

status=0
# same A B: the two pictures match; differ A B: they do not.
same() { "$compare" "$1" "$2" >/dev/null || { echo "FAIL: $1 does not match $2"; status=1; }; }
differ() { ! "$compare" "$1" "$2" >/dev/null || { echo "FAIL: $1 matches $2, the view did not turn"; status=1; }; }
for orientation in portrait landscape; do
  same "$orientation-8-interior-turned.png" "$orientation-8-interior-gyro.png"
  differ "$orientation-8-interior.png" "$orientation-8-interior-turned.png"
done
differ portrait-1-interior.png portrait-1-interior-dragged.png

if [ "$update" = --update ]; then
  rm -rf "$refs" && mkdir -p "$refs"
  cp ./*.png "$refs/" && echo "updated $(ls ./*.png | wc -l) references in $refs"
  exit $status
fi
for shot in *.png; do
  if [ ! -f "$refs/$shot" ]; then
    echo "no reference for $shot (tests/web/update_references.sh makes them)"; status=1
  elif ! "$compare" "$shot" "$refs/$shot"; then
    mkdir -p "$source_dir/build/render-failures" && cp "$shot" "$source_dir/build/render-failures/web-journey-$shot"
    status=1
  fi
done
for ref in "$refs"/*.png; do
  [ -f "$(basename "$ref")" ] || { echo "no screenshot was written for the reference $(basename "$ref")"; status=1; }
done
[ $status = 0 ] && echo "the journey's $(ls ./*.png | wc -l) screenshots match their web references"
exit $status
