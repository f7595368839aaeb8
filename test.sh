#!/usr/bin/env bash
# Installs what is missing and runs every test: the web build is made first (so that the debug
# build's tests include the page in headless Chromium), then the debug build and its tests, then
# the build with the address and undefined-behaviour sanitizers and its tests.
# ARDENO_TEST_PRESETS picks the steps (default "web default asan"; "default" runs only one).
set -euo pipefail
cd "$(dirname "$0")"
presets=${ARDENO_TEST_PRESETS:-"web default asan"}
groups=()
[[ " $presets " == *" web "* ]] && groups+=(web)
tools/install-deps.sh "${groups[@]}"
for preset in $presets; do
  if [ "$preset" = web ]; then
    # The page ships catalogue pages trained by the debug build's page scanner.
    tools/build-preset.sh default -DARDENO_BUILD_BENCH=OFF -DARDENO_WERROR=ON ardeno-scan
    ARDENO_SCAN=build/default/ardeno-scan tools/web/build-site.sh --test-driver
    # The glTF validator that the models' test runs, pinned by its lock file (Node came with web).
    if ! npm ci --prefix tools/gltf-check --no-audit --no-fund --loglevel=error >build/gltf-check-npm.log 2>&1; then
      echo "test: installing the glTF validator failed; build/gltf-check-npm.log:" >&2
      tail -n 20 build/gltf-check-npm.log >&2
      exit 1
    fi
    continue
  fi
  echo "== $preset =="
  tools/build-preset.sh "$preset" -DARDENO_BUILD_BENCH=OFF -DARDENO_WERROR=ON
  ctest --preset "$preset" -j"$(nproc)"
done
