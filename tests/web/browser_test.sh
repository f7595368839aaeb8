#!/usr/bin/env bash
# The web build in a real browser: scripts run in the page in headless Chromium emulating a phone
# (tests/web/run_in_browser.mjs), each with the exit status the desktop would give and a console
# free of errors, the first-run flag survives a reload (first_start, then second_start on the
# stored preferences), the live page is driven by Escape, a tap and the back step, the content
# cases (tests/web/content_cases.mjs) hold: the first screen without the models, offline after a
# visit, a new version taking over, a refused fetch reported and tried again, and so do the phone
# manners' (tests/web/phone_cases.mjs), and the main screens work at phone and tablet sizes
# (tests/web/sizes_case.mjs). The cases run in four groups, each in a browser of its own, so that
# they run side by side: scripts, content, phone and sizes. Screenshots land in the working folder.
# The desktop's scripts that reach the catalogue assume a landscape screen, so those run in
# landscape. Skipped (77) unless the web build (cmake --preset web), Chromium and the driver's npm
# packages are there.
# Usage: browser_test.sh SOURCE_DIR scripts|content|phone|sizes
set -u
source_dir=$1
group=${2:-}
site=$source_dir/build/web/site
skip() {
  echo "skipped: $1"
  exit 77
}
case $group in
  # The stored cases keep one browser profile in order: the first start, then the second.
  scripts)
    cases=(live
      tests/web/scripts/first_start.ardeno=0@stored
      tests/web/scripts/second_start.ardeno=0@stored
      tests/scripts/menu_screen.ardeno=0
      tests/scripts/showroom_one_back_press.ardeno=0@landscape
      tests/web/scripts/screenshot_hold.ardeno=0
      tests/web/scripts/screenshot_hold.ardeno=0@landscape
      tests/web/scripts/failing_expect.ardeno=1
      tests/web/scripts/bad_line.ardeno=2
      tests/web/scripts/missing.ardeno=2!
      /etc/passwd=2!) ;;
  content) cases=(first-screen offline new-version late-content-refused) ;;
  phone)
    cases=(store-refused store-full sound sound-missing sound-undecodable safe-area wake-lock
      wake-lock-missing drawing-buffer memory) ;;
  sizes) cases=(sizes) ;;
  *)
    echo "usage: browser_test.sh SOURCE_DIR scripts|content|phone|sizes" >&2
    exit 2 ;;
esac
[ -f "$site/ardeno-catalogue.wasm" ] || skip "no web build in $site (./run.sh --web or cmake --preset web)"
[ -x /usr/bin/chromium ] || skip "no /usr/bin/chromium (tools/install-deps.sh web)"
command -v node >/dev/null || skip "no node"
[ -d "$source_dir/tests/web/node_modules/puppeteer-core" ] || skip "no driver packages (npm ci --prefix tests/web)"
mkdir -p web-screenshots
exec node "$source_dir/tests/web/run_in_browser.mjs" "$site" "$source_dir/tests" "$PWD/web-screenshots" "${cases[@]}"
