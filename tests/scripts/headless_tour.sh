#!/usr/bin/env bash
# The built-in headless tour (no script given): it writes its three screenshots (the menu, the AR
# scan finding the demo video's page, which unlocks its car, and that car in the showroom), each of
# a different screen, prints only their paths on a calm terminal, and leaves the user's
# preferences file alone.
set -u
exe=$1
content=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

XDG_DATA_HOME="$tmp/data" "$exe" --headless --content "$content" --trace "$tmp/trace" >"$tmp/out" 2>&1 ||
    { cat "$tmp/out"; fail "the tour did not finish"; }
shots=(01-main-menu 02-ar-scan-demo-video 03-showroom-kesta)
for shot in "${shots[@]}"; do
  [ -s "$tmp/data/ardeno-catalogue/screenshots/tour/$shot.png" ] || fail "no $shot.png"
  grep -q "screenshot: .*/$shot.png" "$tmp/out" || fail "$shot.png not printed"
done
[ "$(cd "$tmp/data/ardeno-catalogue/screenshots/tour" && cksum "${shots[@]/%/.png}" | cut -d' ' -f1 | sort -u | wc -l)" -eq 3 ] ||
    fail "two of the tour's screenshots are the same picture"
grep -q "sfx Audio/CarUnlocked" "$tmp/trace" || fail "the demo video's page was not scanned"
grep -q "pref 4 = 1" "$tmp/trace" || fail "the Kesta was not unlocked in the tour's store"
grep -q "scene UI_MainExteriorRoom" "$tmp/trace" || fail "the tour did not reach the showroom"
# Information lines stay off the terminal: it shows the folder, the screenshots and nothing else.
extra=$(grep -v -e "^The headless tour writes its screenshots to " -e "^screenshot: " "$tmp/out" || true)
[ -z "$extra" ] || fail "the tour printed more than its screenshots: $extra"
[ ! -e "$tmp/data/ardeno-catalogue/preferences.sqlite3" ] || fail "the tour wrote the user's preferences"
echo "the tour took its screenshots, scanned the demo video and kept the user's store as it was"
