#!/usr/bin/env bash
# The built-in headless tour (no script given): it writes its three screenshots, the last one of
# the AR scan finding the demo video's page (the car unlocked, its name on screen), and leaves the
# user's preferences file alone.
set -u
exe=$1
content=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

XDG_DATA_HOME="$tmp/data" "$exe" --headless --content "$content" --trace "$tmp/trace" >"$tmp/out" 2>&1 ||
    { cat "$tmp/out"; fail "the tour did not finish"; }
for shot in 01-main-menu 02-main-menu-settled 03-ar-scan-demo-video; do
  [ -s "$tmp/data/ardeno-catalogue/screenshots/tour/$shot.png" ] || fail "no $shot.png"
  grep -q "screenshot: .*/$shot.png" "$tmp/out" || fail "$shot.png not printed"
done
grep -q "sfx Audio/CarUnlocked" "$tmp/trace" || fail "the demo video's page was not scanned"
grep -q "pref 4 = 1" "$tmp/trace" || fail "the Kesta was not unlocked in the tour's store"
[ ! -e "$tmp/data/ardeno-catalogue/preferences.sqlite3" ] || fail "the tour wrote the user's preferences"
echo "the tour took its screenshots, scanned the demo video and kept the user's store as it was"
