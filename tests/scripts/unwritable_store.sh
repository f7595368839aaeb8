#!/usr/bin/env bash
# A preferences store that cannot be written: the run says so once (a log line, in the trace too,
# and a notice on screen), a car unlocked in the run stays unlocked in it, no "pref" event claims a
# write that did not happen, and the next run finds nothing saved. A --prefs path that names no
# regular file is refused with status 2 and left as it was.
set -u
exe=$1
content=$2
tmp=$(mktemp -d)
chmod 755 "$tmp"
mkdir -m 777 "$tmp/traces"
trap 'chmod -R u+w "$tmp"; rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

# Root writes whatever the permissions say: the read-only cases run as the user "nobody" when that
# user can reach the program and the content, and are skipped (said below) when it cannot.
as_plain_user=()
plain_user=yes
if [ "$(id -u)" = 0 ]; then
    as_plain_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
    "${as_plain_user[@]}" test -x "$exe" -a -r "$content/scenes/BuildList.json" || plain_user=no
fi

run() { "$exe" --headless --content "$content" "$@" 2>>"$tmp/err"; }

cat >"$tmp/unlock-tamo.ardeno" <<'SCRIPT'
frames 1
tap MenuUiHandler._btnCloseInfo
seconds 0.5
tap MenuUiHandler.BtnScanARScreen
frames 2
ar found Tamo
expect pref 0 1
SCRIPT

# $1: whether a store with Tamo unlocked was there before.
blocked_script() {
    echo 'frames 2'
    echo 'expect trace "cannot save here"'
    echo 'expect /GameInstance/NoticeCanvas/StoreNotice active'
    if [ "$1" = yes ]; then
        echo 'expect pref 0 1'
    else
        printf 'tap MenuUiHandler._btnCloseInfo\nseconds 0.5\nexpect pref 0 absent\n'
    fi
    cat <<'SCRIPT'
tap MenuUiHandler.BtnScanARScreen
frames 2
ar found Kesta
expect trace "sfx Audio/CarUnlocked"
expect no-trace "pref 4 ="
expect pref 4 1
ar lost Kesta
ar found Kesta
expect trace "sfx Audio/CarScanned"
expect no-trace "sfx Audio/CarUnlocked"
seconds 7
expect /GameInstance/NoticeCanvas/StoreNotice inactive
SCRIPT
}
printf 'frames 2\nexpect pref 4 absent\n' >"$tmp/next.ardeno"

# $1 name, $2 store path, $3 whether a store was there before; the rest: how to run the program.
check_case() {
    local name=$1 prefs=$2 before=$3
    shift 3
    blocked_script "$before" >"$tmp/$name.ardeno"
    "$@" "$exe" --headless --content "$content" --prefs "$prefs" --script "$tmp/$name.ardeno" \
        --trace "$tmp/traces/$name" 2>>"$tmp/err" || fail "$name: the blocked run: $(tail -3 "$tmp/err")"
    [ "$(grep -c "cannot save here" "$tmp/traces/$name")" = 1 ] || fail "$name: not said exactly once"
    grep -q "log error Preferences $prefs: not saved: " "$tmp/traces/$name" || fail "$name: the loss unsaid"
    ! grep -q "pref 4 =" "$tmp/traces/$name" || fail "$name: a write claimed"
    "$@" "$exe" --headless --content "$content" --prefs "$prefs" --script "$tmp/next.ardeno" 2>>"$tmp/err" ||
        fail "$name: the next run"
}

# The store's folder is a plain file: nothing can be created there, for root neither.
echo "not a folder" >"$tmp/plain"
check_case folder-is-a-file "$tmp/plain/prefs.sqlite3" no

if [ "$plain_user" = yes ]; then
    mkdir "$tmp/file" "$tmp/folder"
    run --prefs "$tmp/file/prefs.sqlite3" --script "$tmp/unlock-tamo.ardeno" || fail "unlock run"
    cp "$tmp/file/prefs.sqlite3" "$tmp/folder/"
    [ "$(id -u)" = 0 ] && chown -R 65534:65534 "$tmp/file" "$tmp/folder"
    chmod a-w "$tmp/file/prefs.sqlite3" "$tmp/folder"
    check_case read-only-file "$tmp/file/prefs.sqlite3" yes "${as_plain_user[@]}"
    check_case read-only-folder "$tmp/folder/prefs.sqlite3" yes "${as_plain_user[@]}"
else
    echo "the read-only cases are skipped: the user nobody cannot reach $exe or $content"
fi

# Only a regular file (or nothing yet) is a store.
mkfifo "$tmp/fifo"
ln -s /dev/null "$tmp/null-link"
for refused in "fifo:FIFO" "null-link:character device"; do
    path="$tmp/${refused%%:*}"
    run --prefs "$path" --script "$tmp/next.ardeno"
    [ $? -eq 2 ] || fail "$path must be refused with status 2"
    grep -q "refusing the preferences store: $path is a ${refused#*:}, not a regular file" "$tmp/err" ||
        fail "the refusal of $path: $(tail -3 "$tmp/err")"
done
[ -p "$tmp/fifo" ] && [ -L "$tmp/null-link" ] && [ -c /dev/null ] || fail "a refused path was replaced"
echo "unwritable and refused stores hold"
