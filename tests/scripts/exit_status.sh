#!/usr/bin/env bash
# Exit statuses of the executable: 0 for a script that holds, 1 at the first failing check (with
# its line on standard error), 2 for a bad command line (a store path that names no regular file
# among them), a bad script line or a content error (a damaged font among them).
set -u
exe=$1
content=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

run() { "$exe" --headless --prefs :memory: --content "$content" "$@" 2>"$tmp/err"; }

echo "expect scene UI_MainMenu" >"$tmp/ok.ardeno"
run --script "$tmp/ok.ardeno" || fail "a holding script must exit 0"

printf 'frames 1\nexpect scene AR\n' >"$tmp/bad-expect.ardeno"
run --script "$tmp/bad-expect.ardeno"; [ $? -eq 1 ] || fail "a failing expect must exit 1"
grep -q "expect failed at line 2: scene AR" "$tmp/err" || fail "missing the expect failure line: $(cat "$tmp/err")"

# "!=" fails on the very value it excludes, as "=" does on any other.
printf 'frames 1\nexpect GameInstance.exteriorCommand != OpenCatalogue\n' >"$tmp/bad-differs.ardeno"
run --script "$tmp/bad-differs.ardeno"; [ $? -eq 1 ] || fail "a failing != must exit 1"
grep -q "expect failed at line 2: GameInstance.exteriorCommand != OpenCatalogue (reads OpenCatalogue)" "$tmp/err" ||
    fail "missing the != failure line: $(cat "$tmp/err")"

printf 'frames 1\nfly away\n' >"$tmp/bad-line.ardeno"
run --script "$tmp/bad-line.ardeno"; [ $? -eq 2 ] || fail "a bad script line must exit 2"
grep -q ":2: unknown command" "$tmp/err" || fail "missing the bad line report"

# Every syntactically bad line is found before the run, status 2 with FILE:LINE; a well-formed
# selector that names nothing fails only when reached, status 1.
while IFS='|' read -r line status text; do
    printf 'frames 1\n%s\n' "$line" >"$tmp/case.ardeno"
    run --script "$tmp/case.ardeno"
    got=$?
    [ "$got" -eq "$status" ] || fail "\"$line\" must exit $status, not $got: $(cat "$tmp/err")"
    grep -qF -- "$text" "$tmp/err" || fail "\"$line\" must report \"$text\": $(cat "$tmp/err")"
done <<'CASES'
tap Foo((|2|case.ardeno:2: tap: expected Type(field=value)
expect ]]] active|2|case.ardeno:2: expect: a selector starts with a type name
seconds 1e30|2|case.ardeno:2: usage: seconds
frames 1000000001|2|case.ardeno:2: usage: frames
press 1e39 0|2|case.ardeno:2: usage: press
tap NoSuchType|1|line 2: tap NoSuchType: unknown type
expect NoSuchType.field active|1|expect failed at line 2: NoSuchType.field active
CASES

run --script "$tmp"; [ $? -eq 2 ] || fail "a folder as the script must exit 2"
grep -q "is a folder" "$tmp/err" || fail "a folder as the script: $(cat "$tmp/err")"

run --bogus; [ $? -eq 2 ] || fail "a bad option must exit 2"
grep -q "usage:" "$tmp/err" || fail "a bad option must print the usage"

mkfifo "$tmp/fifo"
"$exe" --headless --prefs "$tmp/fifo" --content "$content" --script "$tmp/ok.ardeno" 2>"$tmp/err"
[ $? -eq 2 ] || fail "a store path that names no regular file must exit 2"
grep -q "usage:" "$tmp/err" || fail "a refused store path must print the usage"

"$exe" --version | grep -q "^ardeno-catalogue [0-9]" || fail "--version"

# A content error: file:line: message, status 2, before the first frame.
cp -r "$content" "$tmp/content"
sed -i 's/"type": "Text"/"type": "NoSuchType"/' "$tmp/content/scenes/UI_MainMenu.json"
"$exe" --headless --prefs :memory: --content "$tmp/content" --script "$tmp/ok.ardeno" 2>"$tmp/err"
[ $? -eq 2 ] || fail "a content error must exit 2"
grep -qE "scenes/UI_MainMenu.json:[0-9]+: unknown behaviour type \"NoSuchType\"" "$tmp/err" ||
    fail "content error text: $(cat "$tmp/err")"
cp "$content/scenes/UI_MainMenu.json" "$tmp/content/scenes/"

# Every file a scene, a template or the code refers to is checked before the first frame: a file
# cut short, a damaged byte or a missing text resource is status 2 naming the file.
while IFS='|' read -r file change text; do
    case $change in
        cut:*) head -c "${change#cut:}" "$content/$file" >"$tmp/content/$file" ;;
        damage:*) printf 'Z' | dd of="$tmp/content/$file" bs=1 seek="${change#damage:}" conv=notrunc 2>/dev/null ;;
        remove) rm "$tmp/content/$file" ;;
    esac
    "$exe" --headless --prefs :memory: --content "$tmp/content" --script "$tmp/ok.ardeno" 2>"$tmp/err"
    got=$?
    [ "$got" -eq 2 ] || fail "$file ($change) must exit 2, not $got"
    grep -qF -- "$text" "$tmp/err" || fail "$file ($change) must report \"$text\": $(cat "$tmp/err")"
    cp "$content/$file" "$tmp/content/$file"
done <<'CASES'
Sprites/Icons/ArrowDown.png|cut:300|content/Sprites/Icons/ArrowDown.png: truncated PNG
Sprites/Icons/ArrowDown.png|damage:100|content/Sprites/Icons/ArrowDown.png: corrupt PNG: chunk IDAT fails its checksum
Audio/Tap.wav|cut:2000|content/Audio/Tap.wav: chunk runs past the end
models/Tamo.glb|cut:5000|content/models/Tamo.glb: truncated model
Specs/Tamo.txt|remove|no readable text resource "Specs/Tamo"
Taglines/Tagline_Kesta.png|cut:3000|content/Taglines/Tagline_Kesta.png: cannot load resource "Taglines/Tagline_Kesta": truncated PNG
CASES
"$exe" --headless --prefs :memory: --content "$tmp/content" --script "$tmp/ok.ardeno" || fail "the restored copy must run"
# A damaged font is a content error too (file: message, status 2), never a crash: cut short,
# and bytes that are no font at all.
cp -r "$content" "$tmp/content-font"
font="$tmp/content-font/fonts/DejaVuSans.ttf"
head -c 300000 "$content/fonts/DejaVuSans.ttf" >"$font"
"$exe" --headless --prefs :memory: --content "$tmp/content-font" --script "$tmp/ok.ardeno" 2>"$tmp/err"
[ $? -eq 2 ] || fail "a cut-short font must exit 2"
grep -q "fonts/DejaVuSans.ttf: the table 'glyf' lies past the end of the file" "$tmp/err" ||
    fail "cut-short font text: $(cat "$tmp/err")"
head -c 4096 /dev/urandom >"$font"
"$exe" --headless --prefs :memory: --content "$tmp/content-font" --script "$tmp/ok.ardeno" 2>"$tmp/err"
[ $? -eq 2 ] || fail "a font of random bytes must exit 2"
grep -q "fonts/DejaVuSans.ttf: not a TrueType font" "$tmp/err" || fail "random font text: $(cat "$tmp/err")"
echo "exit statuses hold"
