#!/usr/bin/env bash
# Remakes everything that derives from the catalogue pages, in order: the cars rendered with the
# app's own renderer (into a temporary folder, never committed), the thirteen pages and the PDF
# (content/pages), the AR test pictures (tests/fixtures/ar, checked with the recogniser) and the
# demo video (content/video/demo.avi). Deterministic: the same sources give the same files.
#   tools/pagegen/regenerate.sh [BUILD_DIR]     (default: build/release)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build/release}
if [[ ! -f $build/CMakeCache.txt ]]; then
    echo "usage: tools/pagegen/regenerate.sh [BUILD_DIR]   ($build is not a configured build folder)" >&2
    exit 2
fi
build=$(cd "$build" && pwd)
cmake --build "$build" --target ardeno-carpictures ardeno-pagegen ardeno-arpictures ardeno-demovideo -j6
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

echo "== car renders"
"$build/tools/carpictures/ardeno-carpictures" --content "$root/content" --page-renders "$tmp/renders" >/dev/null
echo "== pages and PDF (trained afresh; page scores below)"
"$build/ardeno-pagegen" --out "$root/content/pages" --content "$root/content" --renders "$tmp/renders" \
    --cache "$tmp/cache"
echo "== AR test pictures"
"$build/ardeno-arpictures" --pages "$root/content/pages" --out "$root/tests/fixtures/ar" --cache "$tmp/cache"
echo "== demo video"
"$build/ardeno-demovideo" --out "$root/content/video/demo.avi"
