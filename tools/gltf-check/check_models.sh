#!/usr/bin/env bash
# Validates every generated model (content/models/*.glb) with the glTF validator installed in
# this folder. Exits 77 (skipped) when node or the installed validator is missing; install it with
#   npm ci --prefix tools/gltf-check
# Usage: check_models.sh MODELS_DIR
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
if [[ $# -ne 1 ]]; then
  echo "usage: check_models.sh MODELS_DIR" >&2
  exit 2
fi
if ! command -v node >/dev/null 2>&1; then
  echo "node not found: glTF validation skipped"
  exit 77
fi
if [[ ! -f "$here/node_modules/gltf-validator/package.json" ]]; then
  echo "gltf-validator not installed (npm ci --prefix tools/gltf-check): glTF validation skipped"
  exit 77
fi
exec node "$here/validate.mjs" "$1"
