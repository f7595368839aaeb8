#!/usr/bin/env bash
# First and second run on one preferences file: the information panel opens by itself only the
# first time, and the cleared first-run flag survives the restart.
set -u
exe=$1
content=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

cat >"$tmp/first.ardeno" <<'SCRIPT'
frames 1
expect MenuUiHandler._isPanelInfoEnabled = true
expect trace "sfx Audio/OpenInfo"
expect pref 13 0
SCRIPT
cat >"$tmp/second.ardeno" <<'SCRIPT'
frames 2
expect MenuUiHandler._isPanelInfoEnabled = false
expect /Canvas/PanelInfo inactive
expect no-trace "sfx Audio/OpenInfo"
expect no-trace "pref 13"
expect pref 13 0
SCRIPT
"$exe" --headless --content "$content" --prefs "$tmp/prefs.sqlite3" --script "$tmp/first.ardeno" || fail "first run"
"$exe" --headless --content "$content" --prefs "$tmp/prefs.sqlite3" --script "$tmp/second.ardeno" || fail "second run"
echo "first and second run hold"
