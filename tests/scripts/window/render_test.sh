#!/usr/bin/env bash
# Renders the reference scene with tests/scripts/window/render_tour.ardeno, taps through the main
# menu with menu_tour.ardeno and through the menu and showroom upright with portrait_tour.ardeno,
# and compares each screenshot with tests/fixtures/render/reference/. Usage:
#   render_test.sh EXE COMPARE SOURCE_DIR window|headless [--update]
# "window" runs the app in a window on a virtual framebuffer (xvfb-run, started here, so no display
# is needed; skipped with status 77 on a machine with a camera, which a window run would open);
# "headless" renders offscreen. --update rewrites the reference images instead.
set -euo pipefail
exe=$(realpath "$1") compare=$(realpath "$2") source=$(realpath "$3") mode=$4 update=${5:-}
if [ "$mode" = window ] && [ -e /dev/video0 ]; then
  echo "skipped: this machine has a camera (/dev/video0), which a window run would open"
  exit 77
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The app's content with the fixture's scene list, scene and sprite laid over it.
cp -r "$source/content" "$work/content"
cp -r "$source/tests/fixtures/render/scenes/." "$work/content/scenes/"
cp -r "$source/tests/fixtures/render/Sprites" "$work/content/"
mkdir "$work/out"
cd "$work/out"
run() {
  local content=$1 script=$2 size=${3:-1280x720}
  local args=(--content "$content" --prefs :memory: --size "$size" --script "$source/tests/scripts/window/$script"
              "${@:4}")
  if [ "$mode" = window ]; then
    # The search for a free display starts at a number of this process's own, so that runs started
    # together (ctest -j) do not race for the same one. The virtual screen is the window's size.
    SDL_AUDIODRIVER=dummy xvfb-run -a -n $((100 + $$ % 800)) -s "-screen 0 ${size}x24" "$exe" "${args[@]}" \
      2>&1 | tee "$work/run.log"
    # Without a display the app goes on headless; a window run must have had its window.
    if grep -q "running headless" "$work/run.log"; then echo "$script opened no window"; exit 1; fi
  else
    "$exe" --headless "${args[@]}"
  fi
}
run "$work/content" render_tour.ardeno
run "$source/content" menu_tour.ardeno
run "$source/content" portrait_tour.ardeno 720x1280 --full-unlock
refs="$source/tests/fixtures/render/reference"
status=0
# An update replaces the whole set, so that a screenshot no longer taken leaves no reference behind.
[ "$update" != --update ] || rm -f "$refs"/*.png
for shot in *.png; do
  if [ "$update" = --update ]; then
    mkdir -p "$refs" && cp "$shot" "$refs/$shot" && echo "updated $refs/$shot"
  elif [ ! -f "$refs/$shot" ]; then
    echo "no reference for $shot (run with --update to make one)"; status=1
  elif ! "$compare" "$shot" "$refs/$shot"; then
    mkdir -p "$source/build/render-failures" && cp "$shot" "$source/build/render-failures/$mode-$shot"
    status=1
  fi
done
[ -n "$(ls ./*.png 2>/dev/null)" ] || { echo "no screenshot was written"; status=1; }
exit $status
