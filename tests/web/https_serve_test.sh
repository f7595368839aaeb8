#!/usr/bin/env bash
# The HTTPS server for phones (tools/web/serve_https.py) on a folder of its own: the first start
# makes a certificate that names this machine's addresses, the page is served over TLS with the
# program's types, the addresses to open are printed, and a second start keeps the certificate.
# Skipped (77) without python3 or openssl.
# Usage: https_serve_test.sh SOURCE_DIR
set -u
source_dir=$1
command -v python3 >/dev/null || { echo "skipped: no python3"; exit 77; }
command -v openssl >/dev/null || { echo "skipped: no openssl"; exit 77; }
work=$(mktemp -d)
server=
trap '[ -n "$server" ] && kill "$server" 2>/dev/null; rm -rf "$work"' EXIT
mkdir -p "$work/site"
echo "<!doctype html><title>page</title>" >"$work/site/index.html"
printf '\0asm\1\0\0\0' >"$work/site/a.wasm"
port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')

# Starts the server; waits until it answers. Prints the response's type for PATH.
start() {
  python3 "$source_dir/tools/web/serve_https.py" "$work/site" --port "$port" --cert-dir "$work/cert" >"$work/out" 2>&1 &
  server=$!
}
type_of() {
  python3 - "$port" "$1" <<'PY'
import ssl, sys, time, urllib.request
context = ssl.create_default_context()
context.check_hostname = False
context.verify_mode = ssl.CERT_NONE
for _ in range(100):
    try:
        with urllib.request.urlopen(f"https://127.0.0.1:{sys.argv[1]}/{sys.argv[2]}", context=context) as r:
            print(r.status, r.headers["Content-Type"])
            break
    except OSError:
        time.sleep(0.1)
PY
}
stop() {
  kill "$server" && wait "$server" 2>/dev/null
  server=
}
fail() {
  echo "FAIL: $1"
  cat "$work/out"
  exit 1
}

start
[ "$(type_of index.html)" = "200 text/html" ] || fail "index.html is not served as text/html over TLS"
[ "$(type_of a.wasm)" = "200 application/wasm" ] || fail "a.wasm is not served as application/wasm"
grep -q "^  https://[0-9.]*:$port/$" "$work/out" || fail "no address to open is printed"
grep -q "Advanced, then Proceed" "$work/out" || fail "what the phone asks is not said"
openssl x509 -in "$work/cert/cert.pem" -noout -ext subjectAltName | grep -q "IP Address:127.0.0.1" ||
  fail "the certificate does not name this machine"
first=$(openssl x509 -in "$work/cert/cert.pem" -noout -fingerprint)
stop
start
[ "$(type_of index.html)" = "200 text/html" ] || fail "the second start serves nothing"
[ "$(openssl x509 -in "$work/cert/cert.pem" -noout -fingerprint)" = "$first" ] ||
  fail "the second start made a new certificate"
stop
echo "ok   the HTTPS server: certificate made once, page served, addresses printed"
