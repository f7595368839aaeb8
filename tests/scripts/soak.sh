#!/usr/bin/env bash
# Soak run: 100,000 frames of random navigation (taps on whatever is clickable, drags, escape
# presses, AR pages found and lost, the app quitting and starting over), headless. It must end
# cleanly, write no error line, and its resident memory must not grow after the first 20,000
# frames (by more than 8 MB; the sanitizer build's quarantine is capped for the comparison).
set -u
exe=$1
content=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

echo "monkey 100000 20261222" >"$tmp/soak.ardeno"
ASAN_OPTIONS=${ASAN_OPTIONS:-quarantine_size_mb=16:detect_leaks=1} \
  "$exe" --headless --content "$content" --prefs "$tmp/prefs.sqlite3" --script "$tmp/soak.ardeno" \
  --trace "$tmp/trace.txt" 2>"$tmp/err" || fail "the run did not end cleanly: $(tail -5 "$tmp/err")"
if grep -q " log error " "$tmp/trace.txt"; then fail "error lines: $(grep " log error " "$tmp/trace.txt" | head -3)"; fi
grep "monkey: frame" "$tmp/trace.txt" | sed 's/.*frame \([0-9]*\), resident memory \([0-9]*\) kB/\1 \2/' >"$tmp/rss"
[ "$(wc -l <"$tmp/rss")" -eq 10 ] || fail "expected 10 memory samples"
first=$(awk '$1 == 20000 {print $2}' "$tmp/rss")
last=$(awk '$1 == 100000 {print $2}' "$tmp/rss")
echo "resident memory: $(tr '\n' ' ' <"$tmp/rss")"
[ "$last" -le $((first + 8192)) ] || fail "resident memory grew from $first kB to $last kB"
echo "soak holds: $(grep -c "scene " "$tmp/trace.txt") scene loads, memory $first -> $last kB"
