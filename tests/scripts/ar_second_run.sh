#!/usr/bin/env bash
# A car scanned in one run stays unlocked in the next (one preferences file): the second run's
# first scan plays the scan sound, shows no tagline and writes nothing.
set -u
exe=$1
content=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

cat >"$tmp/first.ardeno" <<'SCRIPT'
frames 1
tap MenuUiHandler._btnCloseInfo
seconds 0.5
tap MenuUiHandler.BtnScanARScreen
frames 2
ar found Lunet
expect trace "sfx Audio/CarUnlocked"
expect pref 1 1
SCRIPT
# No information panel on a later run: straight to the scan.
cat >"$tmp/second.ardeno" <<'SCRIPT'
frames 1
tap MenuUiHandler.BtnScanARScreen
frames 2
expect pref 1 1
ar found Lunet
expect ARUIHandler._txtCarName = Lunet
expect trace "sfx Audio/CarScanned"
expect no-trace "sfx Audio/CarUnlocked"
expect no-trace "pref 1 ="
expect ARUIHandler._imgCarTagline inactive
ar found Pavena
expect trace "sfx Audio/CarUnlocked"
expect pref 11 1
SCRIPT
"$exe" --headless --content "$content" --prefs "$tmp/prefs.sqlite3" --script "$tmp/first.ardeno" || fail "first run"
"$exe" --headless --content "$content" --prefs "$tmp/prefs.sqlite3" --script "$tmp/second.ardeno" || fail "second run"
echo "the unlock holds across runs"
