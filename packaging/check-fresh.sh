#!/usr/bin/env bash
# Checks the README's two commands and CI's script as a newcomer meets them on a fresh machine:
# bootstraps a minimal Debian 12 root (plus sudo and git, with this machine's apt sources), clones
# this repository's committed HEAD there as a plain user who may use sudo, and runs, as that user
# with no display, ./run.sh (it installs, builds and runs the headless tour), ./run.sh again,
# ./test.sh and CI's .ci/run, printing each step's time and result. It also checks that the first
# ./run.sh prints at most 30 lines and none of apt's or dpkg's, that the later start prints only
# the tour's lines and warnings, that no ctest result line is over 120 characters, and reports the
# disk space the builds take.
# A developer tool, not part of CI: it needs root, debootstrap and the network to the Debian mirror.
# Usage: sudo packaging/check-fresh.sh [WORK_DIR]   (default build/fresh-check; ARDENO_DEB_MIRROR
# overrides the mirror).
set -euo pipefail
cd "$(dirname "$0")/.."
source packaging/debian_root.sh
source_dir=$PWD
work=$(realpath -m "${1:-build/fresh-check}")
root=$work/root
started=$SECONDS
failures=0

fail() { echo "check-fresh: FAIL: $*" >&2; exit 1; }
note_failure() { echo "check-fresh: FAIL: $*"; failures=$((failures + 1)); }

[ "$(id -u)" -eq 0 ] || fail "run as root (debootstrap and chroot need it)"
command -v debootstrap >/dev/null || fail "debootstrap is missing (apt-get install debootstrap)"
mkdir -p "$work"

echo "== bootstrapping a minimal Debian 12 with sudo and git from $(debian_mirror)"
trap 'debian_root_unmount "$root"' EXIT
step_start=$SECONDS
debian_root_bootstrap "$root" "$work/debootstrap.log" sudo,git
# The machine's own apt sources and settings, as a new machine of this kind has them.
rm -f "$root/etc/apt/sources.list"
cp /etc/apt/sources.list.d/debian.sources "$root/etc/apt/sources.list.d/" 2>/dev/null ||
  cp /etc/apt/sources.list "$root/etc/apt/sources.list"
for conf in /etc/apt/apt.conf.d/*; do
  if grep -q "Acquire::" "$conf" 2>/dev/null; then cp "$conf" "$root/etc/apt/apt.conf.d/"; fi
done
cp /etc/resolv.conf "$root/etc/resolv.conf"
# The machine's own certificate authorities and npm settings (a network that reaches the npm
# registry through a proxy of its own needs them; elsewhere they are the system's defaults).
if ls /usr/local/share/ca-certificates/*.crt >/dev/null 2>&1; then
  mkdir -p "$root/usr/local/share/ca-certificates" "$root/etc/ssl/certs"
  cp /usr/local/share/ca-certificates/*.crt "$root/usr/local/share/ca-certificates/"
  cp /etc/ssl/certs/ca-certificates.crt "$root/etc/ssl/certs/ca-certificates.crt"
fi
[ ! -f /etc/npmrc ] || cp /etc/npmrc "$root/etc/npmrc"
chroot "$root" useradd -m -s /bin/bash newcomer
echo "newcomer ALL=(ALL) NOPASSWD: ALL" >"$root/etc/sudoers.d/newcomer"
chmod 440 "$root/etc/sudoers.d/newcomer"
git clone --quiet --bare "$source_dir" "$root/srv/ardeno.git"
chroot "$root" chown -R newcomer:newcomer /srv/ardeno.git
echo "bootstrapped in $((SECONDS - step_start)) s; the clone is of $(git -C "$source_dir" log -1 --format='%h %s')"

# A login's environment: no display, no XDG_RUNTIME_DIR, the user's own HOME.
as_user() {
  chroot --userspec=newcomer:newcomer "$root" env -i HOME=/home/newcomer USER=newcomer LOGNAME=newcomer \
    SHELL=/bin/bash LANG=C.UTF-8 PATH=/usr/local/bin:/usr/bin:/bin "$@" bash -c 'cd ~ && eval "$STEP"'
}
# step NAME COMMAND: runs COMMAND as the user in ~, its output in WORK/NAME.log; prints the result.
step() {
  local name=$1 command=$2 begin=$SECONDS status=0
  as_user STEP="$command" >"$work/$name.log" 2>&1 || status=$?
  local lines
  lines=$(wc -l <"$work/$name.log")
  if [ $status -eq 0 ]; then
    echo "$name: passed in $((SECONDS - begin)) s, $lines lines of output"
  else
    note_failure "$name: exit $status after $((SECONDS - begin)) s (log: $work/$name.log); its end:"
    tail -n 20 "$work/$name.log"
  fi
}

step clone "git clone --quiet /srv/ardeno.git ardeno"
step first-run "cd ardeno && ./run.sh"
step second-run "cd ardeno && ./run.sh"
step test "cd ardeno && ./test.sh"
step ci "cd ardeno && CI=true bash .ci/run </dev/null"

first=$work/first-run.log
[ "$(wc -l <"$first")" -le 30 ] || note_failure "the first ./run.sh printed $(wc -l <"$first") lines (at most 30)"
if grep -qE "^(Get:|Hit:|Ign:|Selecting |Preparing to|Unpacking |Setting up |Processing triggers|Reading |debconf|dpkg)" "$first"; then
  note_failure "the first ./run.sh printed apt's or dpkg's lines"
fi
extra=$(grep -v -e "^build: " -e "^The headless tour writes" -e "^screenshot: " -e "running headless$" \
  "$work/second-run.log" || true)
[ -z "$extra" ] || note_failure "the later start printed more than warnings and errors: $extra"
widest=$(grep -hE "Test +#[0-9]+: " "$work/test.log" "$work/ci.log" | awk '{ if (length($0) > n) n = length($0) } END { print n + 0 }')
[ "$widest" -le 120 ] || note_failure "a ctest result line is $widest characters wide (at most 120)"
if grep -hE "Test +#[0-9]+: " "$work/test.log" | grep -q "GetParam\|-byte object"; then
  note_failure "a test name carries a parameter's bytes"
fi
echo "the first ./run.sh printed:"
sed 's/^/  | /' "$first"
echo "widest ctest result line: $widest characters"
echo "disk space of the builds: $(cd "$root/home/newcomer/ardeno/build" 2>/dev/null && du -sh release default asan 2>/dev/null | tr '\t\n' ' ')"
echo "installed packages on the fresh system: $(chroot "$root" dpkg-query -W -f='${Installed-Size}\n' |
  awk '{ s += $1 } END { printf "%.0f MiB", s / 1024 }')"
if [ $failures -eq 0 ]; then
  echo "check-fresh: every step passed in $((SECONDS - started)) s (logs in $work)"
else
  echo "check-fresh: $failures failure(s) in $((SECONDS - started)) s (logs in $work)"
  exit 1
fi
