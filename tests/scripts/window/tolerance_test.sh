#!/usr/bin/env bash
# The image comparison against faults it must catch: the journey's first three steps (first
# start, scan, paint) are rendered headless again and compared with the journey's references. A
# plain re-render matches; the car paint drawn by the plain lit program, fonts whose glyphs are
# blank, and a 3D view that draws nothing must each fail. Usage:
#   tolerance_test.sh EXE COMPARE PAGE_VIEW SOURCE_DIR
set -euo pipefail
exe=$(realpath "$1") compare=$(realpath "$2") pageview=$(realpath "$3") source=$(realpath "$4")
scripts="$source/tests/scripts/window/journey"
refs="$source/tests/fixtures/journey/reference"
. "$source/tests/scripts/window/journey_lib.sh"
export XDG_CACHE_HOME=$PWD/ar-test-cache
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
journey_views "$work/views" "$source" "$pageview"

# Blanks every glyph of a TrueType file: its glyph location table is zeroed, so each glyph's
# outline is empty while the metrics (and so the layout) stay.
blank_glyphs() {
  local file=$1 tables i record offset length
  tables=$((16#$(od -An -tx1 -j4 -N2 "$file" | tr -d ' \n')))
  for ((i = 0; i < tables; i++)); do
    record=$((12 + 16 * i))
    [ "$(dd if="$file" bs=1 skip=$record count=4 2>/dev/null)" = loca ] || continue
    offset=$((16#$(od -An -tx1 -j$((record + 8)) -N4 "$file" | tr -d ' \n')))
    length=$((16#$(od -An -tx1 -j$((record + 12)) -N4 "$file" | tr -d ' \n')))
    dd if=/dev/zero of="$file" bs=4096 seek="$offset" count="$length" iflag=count_bytes \
      oflag=seek_bytes conv=notrunc 2>/dev/null
    return 0
  done
  echo "FAIL: $file has no glyph location table"
  exit 1
}

cp -r "$source/content" "$work/content-broken-paint"
sed -i 's|"Ardeno/CarBodyPaint": *"carpaint"|"Ardeno/CarBodyPaint": "lit"|' "$work/content-broken-paint/shaders/Shaders.json"
grep -q '"Ardeno/CarBodyPaint": "lit"' "$work/content-broken-paint/shaders/Shaders.json" ||
  { echo "FAIL: the car paint's program is not named in shaders/Shaders.json"; exit 1; }
cp -r "$source/content" "$work/content-empty-font"
for font in "$work"/content-empty-font/fonts/*.ttf; do blank_glyphs "$font"; done
# The scene's camera keeps nothing within its range just before the painted car's screenshot.
sed '/^screenshot 3-paint-red.png/i set Camera.farClip 0.001' "$scripts/3_paint.ardeno" >"$work/empty-scene.ardeno"

# check NAME CONTENT PAINT_SCRIPT match|differ SHOT...: runs the three steps on a fresh store and
# checks that each named screenshot matches (or does not match) its reference.
status=0
check() {
  local name=$1 content=$2 paint=$3 want=$4
  shift 4
  mkdir "$work/$name" && cd "$work/$name" && ln -s ../views views
  journey_step "$exe" headless "$content" prefs.sqlite3 "$scripts/1_first_start.ardeno" first &&
    journey_step "$exe" headless "$content" prefs.sqlite3 "$scripts/2_ar_unlock.ardeno" scan &&
    journey_step "$exe" headless "$content" prefs.sqlite3 "$paint" paint || exit 1
  for shot in "$@"; do
    if "$compare" "$shot" "$refs/$shot"; then got=match; else got=differ; fi
    [ "$got" = "$want" ] || { echo "FAIL: $name: $shot should $want"; status=1; }
  done
}
all=(1-menu-info.png 1-menu.png 2-ar-searching.png 2-ar-tamo-found.png 2-ar-tamo-painted.png
     3-paint-picker.png 3-paint-red.png)
check re-render "$source/content" "$scripts/3_paint.ardeno" match "${all[@]}"
# The frames of the faults where a plain share of pixels off by more than 40 stays within 0.5 %
# (the car small or partly covered, a few labels) are among those checked.
check broken-paint "$work/content-broken-paint" "$scripts/3_paint.ardeno" differ 3-paint-red.png \
  3-paint-picker.png 2-ar-tamo-found.png
check empty-font "$work/content-empty-font" "$scripts/3_paint.ardeno" differ 1-menu.png 3-paint-picker.png \
  2-ar-searching.png
check empty-scene "$source/content" "$work/empty-scene.ardeno" differ 3-paint-red.png
exit $status
