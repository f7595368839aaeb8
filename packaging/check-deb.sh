#!/usr/bin/env bash
# Checks that the Debian package installs and runs on a clean machine: builds the release preset,
# makes the .deb with CPack, bootstraps a minimal Debian 12 root from the mirror this machine's
# apt uses, installs the package there with apt-get --no-install-recommends (so every run-time
# library must be a declared dependency) and, as a plain user, runs the version, a headless scan
# with a camera picture of a page that unlocks its car and showroom screenshots, a second run that
# reads the unlock back while scanning the demo video, the window on a virtual framebuffer, and the
# page scanner on a page and on a page-free picture. The scans go through the camera tracker and
# the image and video input, so a module or library missing from the package fails them.
# A developer tool, not part of CI: it needs root, debootstrap and a few minutes of network.
# Usage: sudo packaging/check-deb.sh [WORK_DIR]   (default build/deb-check; ARDENO_DEB_MIRROR
# overrides the mirror).
set -euo pipefail
cd "$(dirname "$0")/.."
source packaging/debian_root.sh
source_dir=$PWD
work=$(realpath -m "${1:-build/deb-check}")
root=$work/root
started=$(date +%s)

fail() { echo "check-deb: FAIL: $*" >&2; exit 1; }
step() { echo "== $* ($(($(date +%s) - started)) s)"; }

[ "$(id -u)" -eq 0 ] || fail "run as root (debootstrap and chroot need it)"
command -v debootstrap >/dev/null || fail "debootstrap is missing (apt-get install debootstrap)"

step "building the release preset and the package"
cmake --preset release >/dev/null
cmake --build --preset release -j"${JOBS:-6}" --target ardeno-catalogue ardeno-scan
(cd build/release && cpack -G DEB >/dev/null)
deb=$(ls -t build/release/ardeno-catalogue_*.deb | head -1)
[ -f "$deb" ] || fail "cpack made no package"
echo "package: $deb, $(du -k "$deb" | cut -f1) KiB"
dpkg-deb -f "$deb" Depends

trap 'debian_root_unmount "$root"' EXIT
step "bootstrapping a minimal Debian 12 root from $(debian_mirror)"
debian_root_bootstrap "$root" "$work/debootstrap.log"
in_root() { chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin DEBIAN_FRONTEND=noninteractive "$@"; }
as_user() { chroot --userspec=tester:tester "$root" env -i PATH=/usr/bin:/bin HOME=/home/tester \
  XDG_RUNTIME_DIR=/tmp/tester-runtime SDL_AUDIODRIVER=dummy "$@"; }

step "installing the package with apt-get --no-install-recommends"
cp "$deb" "$root/tmp/"
in_root apt-get update -qq
before=$(in_root dpkg-query -W -f='${Installed-Size}\n' | awk '{ s += $1 } END { print s }')
in_root apt-get install -y -qq --no-install-recommends "/tmp/$(basename "$deb")" >"$work/install.log" 2>&1 ||
  { tail -20 "$work/install.log"; fail "the package does not install"; }
after=$(in_root dpkg-query -W -f='${Installed-Size}\n' | awk '{ s += $1 } END { print s }')
own=$(in_root dpkg-query -W -f='${Installed-Size}' ardeno-catalogue)
echo "installed: the package $own KiB; with its dependencies $((after - before)) KiB"
in_root useradd -m tester
mkdir -p "$root/tmp/tester-runtime" && chmod 700 "$root/tmp/tester-runtime"
in_root chown tester:tester /tmp/tester-runtime

step "version"
as_user ardeno-catalogue --version | tee "$work/version.txt"
grep -q '^ardeno-catalogue [0-9]' "$work/version.txt" || fail "--version prints no version"

step "headless: a scan unlocks a car, then the showroom"
mkdir -p "$root/home/tester/check"
cat >"$root/home/tester/check/first.ardeno" <<'SCRIPT'
frames 1
tap MenuUiHandler._btnCloseInfo
seconds 0.5
screenshot menu.png
tap MenuUiHandler.BtnScanARScreen
frames 2
expect scene AR
ar frame kesta_page.jpg
expect ARUIHandler._txtCarName = Kesta
expect trace "sfx Audio/CarUnlocked"
expect pref 4 1
screenshot ar.png
key escape
frames 2
expect scene UI_MainMenu
tap MenuUiHandler.BtnCatalogueScreen
frames 3
tap UIButtonCarOnCatalogue(_carModel=Kesta)
seconds 1
expect scene UI_MainExteriorRoom
screenshot showroom.png
SCRIPT
# The second run scans the demo video (the camera tracker over the video input).
cat >"$root/home/tester/check/second.ardeno" <<'SCRIPT'
frames 1
expect pref 4 1
tap MenuUiHandler.BtnScanARScreen
frames 2
seconds 3
expect ARUIHandler._txtCarName = Kesta
expect trace "sfx Audio/CarScanned"
expect no-trace "sfx Audio/CarUnlocked"
SCRIPT
cat >"$root/home/tester/check/window.ardeno" <<'SCRIPT'
frames 3
screenshot window.png
SCRIPT
cp "$source_dir/tests/fixtures/ar/kesta_page.jpg" "$root/home/tester/check/"
in_root chown -R tester:tester /home/tester/check
cd_user() { as_user sh -c "cd /home/tester/check && $*"; }
cd_user ardeno-catalogue --headless --prefs prefs.sqlite3 --script first.ardeno >"$work/first.log" 2>&1 ||
  { cat "$work/first.log"; fail "the headless run failed"; }
step "headless: a second run reads the unlock back"
cd_user ardeno-catalogue --headless --prefs prefs.sqlite3 --camera /usr/share/ardeno-catalogue/content/video/demo.avi \
  --script second.ardeno >"$work/second.log" 2>&1 ||
  { cat "$work/second.log"; fail "the second run did not read the unlock back"; }

# The window needs a virtual framebuffer: installed only now, so that the package alone had to
# bring what the headless runs use.
step "window on a virtual framebuffer"
in_root apt-get install -y -qq --no-install-recommends xvfb xauth >>"$work/install.log" 2>&1 ||
  fail "xvfb does not install"
cd_user xvfb-run -a -s "\"-screen 0 1280x720x24\"" ardeno-catalogue --prefs prefs.sqlite3 --size 1280x720 \
  --script window.ardeno >"$work/window.log" 2>&1 || { cat "$work/window.log"; fail "the window run failed"; }
if grep -q "running headless" "$work/window.log"; then
  cat "$work/window.log"
  fail "no window: the run fell back to headless"
fi

step "ardeno-scan on a page and on a page-free picture"
cp "$source_dir/content/pages/Kesta.png" "$root/home/tester/check/page.png"
cp "$source_dir/content/Sprites/Brand/Emblem.png" "$root/home/tester/check/no-page.png"
in_root chown tester:tester /home/tester/check/page.png /home/tester/check/no-page.png
cd_user ardeno-scan --json page.png >"$work/scan-page.json" 2>"$work/scan.log" ||
  { cat "$work/scan.log"; fail "ardeno-scan failed on the page"; }
cat "$work/scan-page.json"
grep -q '"model":"Kesta"' "$work/scan-page.json" || fail "ardeno-scan did not find Kesta on its page"
cd_user ardeno-scan --json no-page.png >"$work/scan-none.json" 2>>"$work/scan.log" ||
  { cat "$work/scan.log"; fail "ardeno-scan failed on the page-free picture"; }
cat "$work/scan-none.json"
grep -q '"found":\[\]' "$work/scan-none.json" || fail "ardeno-scan found a page on a page-free picture"

for shot in menu ar showroom window; do
  f=$root/home/tester/check/$shot.png
  [ -s "$f" ] || fail "no screenshot $shot.png"
  cp "$f" "$work/$shot.png"
done
step "the package works on a clean Debian 12 (screenshots in $work)"
