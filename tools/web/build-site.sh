#!/usr/bin/env bash
# Builds the web page into build/web/site/: the third-party libraries from Debian's source packages
# (tools/web/build-deps.sh and tools/web/build-opencv.sh, cached by version; their output in
# build/web-deps.log), the catalogue pages trained natively for the page's recogniser (ardeno-scan
# --write-trained: $ARDENO_SCAN, else the debug or release build's, else the release preset's built
# here), then the CMake preset web. With --test-driver also installs the browser test's pinned npm
# packages into tests/web/node_modules. Expects tools/install-deps.sh web to have run.
set -euo pipefail
cd "$(dirname "$0")/../.."
mkdir -p build
if ! { tools/web/build-deps.sh && tools/web/build-opencv.sh; } >build/web-deps.log 2>&1; then
  echo "web: building the third-party libraries failed; the end of build/web-deps.log:" >&2
  tail -n 30 build/web-deps.log >&2
  exit 1
fi
scan=${ARDENO_SCAN:-}
for built in build/default/ardeno-scan build/release/ardeno-scan; do
  [ -n "$scan" ] || [ ! -x "$built" ] || scan=$built
done
if [ -z "$scan" ]; then
  tools/build-preset.sh release ardeno-scan
  scan=build/release/ardeno-scan
fi
trained=$PWD/build/web-pages.trained
if ! XDG_CACHE_HOME=$PWD/build/web-pages-cache "$scan" --pages content/pages --write-trained "$trained" \
  >build/web-pages.log 2>&1; then
  echo "web: training the catalogue pages failed; build/web-pages.log:" >&2
  tail -n 20 build/web-pages.log >&2
  exit 1
fi
tools/build-preset.sh web -DARDENO_TRAINED_PAGES="$trained"
if [ "${1:-}" = "--test-driver" ]; then
  if ! npm ci --prefix tests/web --no-audit --no-fund --loglevel=error >build/web-npm.log 2>&1; then
    echo "web: installing the browser test's npm packages failed; build/web-npm.log:" >&2
    tail -n 20 build/web-npm.log >&2
    exit 1
  fi
fi
