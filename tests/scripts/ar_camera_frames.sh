#!/usr/bin/env bash
# The camera tracker on camera pictures fed by the script (generated views of catalogue pages):
# the Tamo page is found and unlocks the car, which stands on the page and answers a touch, and the
# no-camera hint is gone; a picture without a page loses it; then the Kesta page is found, also when
# another page cannot be read. Then the same tracker on the demo
# video given with --camera (played at its frame rate in the run's fixed steps). Without the camera
# tracker module beside the executable, both say so in one line. A picture of a few bytes that
# declares 30000x30000 pixels is refused in one line naming it, before it is decoded.
set -u
exe=$1
content=$2
fixtures=$(cd "$(dirname "$0")/../fixtures/ar" && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
# Trained pages are cached next to the test run, not in the user's cache.
export XDG_CACHE_HOME=$PWD/ar-test-cache

cat >"$tmp/frames.ardeno" <<SCRIPT
frames 1
tap MenuUiHandler._btnCloseInfo
seconds 0.5
tap MenuUiHandler.BtnScanARScreen
frames 2
ar frame $fixtures/tamo_page.jpg
expect ARUIHandler._txtCarName = Tamo
expect pref 0 1
expect trace "sfx Audio/CarUnlocked"
tap /Target_Tamo/Tamo
expect ARCarManager.SelectedCar = /Target_Tamo/Tamo
expect /Canvas/CameraHint.Text.text = ""
ar frame $fixtures/no_page.jpg
ar frame $fixtures/no_page.jpg
ar frame $fixtures/no_page.jpg
ar frame $fixtures/no_page.jpg
expect ARUIHandler._txtCarName = AR
expect ARUIHandler._uiCarColorSelector inactive
ar frame $fixtures/kesta_page.jpg
expect ARUIHandler._txtCarName = Kesta
expect pref 4 1
SCRIPT
"$exe" --headless --content "$content" --prefs :memory: --script "$tmp/frames.ardeno" || fail "camera frames"
cat >"$tmp/video.ardeno" <<'SCRIPT'
frames 1
tap MenuUiHandler._btnCloseInfo
seconds 0.5
tap MenuUiHandler.BtnScanARScreen
frames 2
expect /Canvas/CameraHint.Text.text = ""
seconds 3
expect ARUIHandler._txtCarName = Kesta
expect pref 4 1
SCRIPT
"$exe" --headless --content "$content" --prefs :memory: --camera "$content/video/demo.avi" --script "$tmp/video.ardeno" ||
    fail "demo video"
# One catalogue page that cannot be read (cut short) is skipped with one error line; the other
# pages are still recognised.
cp -r "$content" "$tmp/content"
head -c 4000 "$content/pages/Tamo.png" >"$tmp/content/pages/Tamo.png"
cat >"$tmp/bad-page.ardeno" <<SCRIPT
frames 1
tap MenuUiHandler._btnCloseInfo
seconds 0.5
tap MenuUiHandler.BtnScanARScreen
frames 2
ar frame $fixtures/kesta_page.jpg
expect trace "log error catalogue page skipped: $tmp/content/pages/Tamo.png: not a readable page image"
expect no-trace "catalogue page skipped"
expect ARUIHandler._txtCarName = Kesta
expect pref 4 1
SCRIPT
"$exe" --headless --content "$tmp/content" --prefs :memory: --script "$tmp/bad-page.ardeno" || fail "a bad page"
printf '\xff\xd8\xff\xc0\x00\x11\x08\x75\x30\x75\x30\x03\x01\x22\x00\x02\x11\x01\x03\x11\x01' >"$tmp/huge.jpg"
sed "6s|.*|ar frame $tmp/huge.jpg|" "$tmp/frames.ardeno" >"$tmp/huge.ardeno"
"$exe" --headless --content "$content" --prefs :memory: --script "$tmp/huge.ardeno" 2>"$tmp/err" &&
    fail "a picture declaring 30000x30000 pixels"
grep -q "^command failed at line 6: ar frame: $tmp/huge.jpg: declares 30000x30000 pixels, more than" "$tmp/err" ||
    fail "a picture declaring 30000x30000 pixels: $(cat "$tmp/err")"
# A copy of the executable alone: no module next to it (nor in ../lib/ardeno-catalogue).
mkdir "$tmp/bin"
cp "$exe" "$tmp/bin/"
alone=$tmp/bin/$(basename "$exe")
"$alone" --headless --content "$content" --prefs :memory: --script "$tmp/frames.ardeno" 2>"$tmp/err" &&
    fail "fed picture without the module"
grep -q "^command failed at line 6: ar frame: the camera tracker module ardeno-camera-tracker.so is missing" "$tmp/err" ||
    fail "fed picture without the module: $(cat "$tmp/err")"
"$alone" --headless --content "$content" --prefs :memory: --camera "$content/video/demo.avi" \
    --script "$tmp/video.ardeno" 2>"$tmp/err" && fail "--camera without the module"
grep -q "^ardeno-catalogue: --camera .*: the camera tracker module ardeno-camera-tracker.so is missing" "$tmp/err" ||
    fail "--camera without the module: $(cat "$tmp/err")"
echo "pages found, placed and lost from camera pictures and from the demo video; one line without the module"
