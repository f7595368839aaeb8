#!/usr/bin/env bash
# Installs what is missing, builds the release preset's app (the app, the page scanner and the
# camera tracker module; the tests and tools are test.sh's) and runs Ardeno Catalogue: in a window
# when a display is available, otherwise the built-in headless tour. Extra arguments go to the app.
# With --web [--port N]: builds the web preset instead and serves the page (build/web/site/) on
# http://127.0.0.1:N (8080 by default) until interrupted; with --https as well, over HTTPS on this
# machine's network addresses (8443 by default) for a phone, with a certificate made on first use.
set -euo pipefail
cd "$(dirname "$0")"
if [ "${1:-}" = "--web" ]; then
  shift
  usage="usage: ./run.sh --web [--https] [--port N] (N from 1 to 65535)"
  port=
  https=0
  while [ $# -gt 0 ]; do
    case $1 in
      --port)
        [ $# -ge 2 ] && [[ $2 =~ ^[0-9]+$ ]] && [ "$2" -ge 1 ] && [ "$2" -le 65535 ] ||
          { echo "$usage" >&2; exit 2; }
        port=$2
        shift 2
        ;;
      --https)
        https=1
        shift
        ;;
      *)
        echo "$usage" >&2
        exit 2
        ;;
    esac
  done
  tools/install-deps.sh web
  tools/web/build-site.sh
  if [ $https -eq 1 ]; then
    exec python3 tools/web/serve_https.py build/web/site --port "${port:-8443}"
  fi
  port=${port:-8080}
  echo "Ardeno Catalogue is served on http://127.0.0.1:$port/ (Ctrl+C stops it)"
  exec python3 -m http.server "$port" --bind 127.0.0.1 --directory build/web/site
fi
tools/install-deps.sh
tools/build-preset.sh release ardeno-catalogue ardeno-scan ardeno-camera-tracker
exec ./build/release/ardeno-catalogue "$@"
