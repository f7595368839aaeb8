#!/usr/bin/env bash
# The committed models are what the generator makes: regenerates one car (its exterior at both
# levels of detail and its cabin; the output is deterministic) and compares the bytes, so a change
# to the generator without regenerated models fails here. Run with the build that made the models
# (the bytes follow the compiler's floating-point code).
# Usage: models_up_to_date.sh CARGEN MODELS_DIR [MODEL]
set -euo pipefail
cargen=$1 models=$2 model=${3:-Kesta}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$cargen" --out "$work" --model "$model" >/dev/null
status=0
for file in "$work"/*.glb; do
  name=$(basename "$file")
  if ! cmp -s "$file" "$models/$name"; then
    echo "$models/$name differs from what ardeno-cargen makes now: regenerate the models" >&2
    status=1
  fi
done
exit $status
