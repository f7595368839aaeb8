#!/usr/bin/env bash
# Installs what is missing, builds and runs every test: the debug build, then the build with the
# address and undefined-behaviour sanitizers. ARDENO_TEST_PRESETS="default" runs only one.
set -euo pipefail
cd "$(dirname "$0")"
tools/install-deps.sh
presets=${ARDENO_TEST_PRESETS:-"default asan"}
for preset in $presets; do
  echo "== $preset =="
  tools/build-preset.sh "$preset" -DARDENO_BUILD_BENCH=OFF -DARDENO_WERROR=ON
  ctest --preset "$preset" -j"$(nproc)"
done
