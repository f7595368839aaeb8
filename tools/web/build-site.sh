#!/usr/bin/env bash
# Builds the web page into build/web/site/: the third-party libraries from Debian's source packages
# (tools/web/build-deps.sh, cached by version; its output in build/web-deps.log), then the CMake
# preset web. With --test-driver also installs the browser test's pinned npm packages into
# tests/web/node_modules. Expects tools/install-deps.sh web to have run.
set -euo pipefail
cd "$(dirname "$0")/../.."
mkdir -p build
if ! tools/web/build-deps.sh >build/web-deps.log 2>&1; then
  echo "web: building the third-party libraries failed; the end of build/web-deps.log:" >&2
  tail -n 30 build/web-deps.log >&2
  exit 1
fi
tools/build-preset.sh web
if [ "${1:-}" = "--test-driver" ]; then
  if ! npm ci --prefix tests/web --no-audit --no-fund --loglevel=error >build/web-npm.log 2>&1; then
    echo "web: installing the browser test's npm packages failed; build/web-npm.log:" >&2
    tail -n 20 build/web-npm.log >&2
    exit 1
  fi
fi
