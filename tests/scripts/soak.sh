#!/usr/bin/env bash
# Soak run: 100,000 frames of random navigation (taps on whatever is clickable, drags, escape
# presses, AR pages found and lost, the app quitting and starting over), headless, in the
# sanitizer build. It must end cleanly, write no error line, and its resident memory must not
# grow: the highest sample of the second half of the run stays within 8 MB of the highest of the
# first half (the sanitizer's own allocator makes single samples swing by tens of megabytes).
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
first=$(awk '$1 <= 50000 && $2 > m {m = $2} END {print m}' "$tmp/rss")
last=$(awk '$1 > 50000 && $2 > m {m = $2} END {print m}' "$tmp/rss")
echo "resident memory (frame kB): $(tr '\n' ' ' <"$tmp/rss")"
[ "$last" -le $((first + 8192)) ] || fail "resident memory grew: highest $first kB in the first half, $last kB in the second"
echo "soak holds: $(grep -c "scene " "$tmp/trace.txt") scene loads, highest memory $first -> $last kB"
