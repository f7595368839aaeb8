#!/usr/bin/env python3
"""Serves the built web site over HTTPS on every address of this machine, for a phone on the same
network: its sensors and camera need a secure context. The certificate is self-signed, made with
openssl on first use (and again when this machine's addresses change) and kept in a folder of its
own (default ~/.cache/ardeno-catalogue/https). Prints the addresses to open and what the phone's
browser will ask. Used by ./run.sh --web --https [--port N].
Usage: serve_https.py SITE_DIR [--port N] [--cert-dir DIR]"""
import argparse
import functools
import http.server
import ipaddress
import os
import socket
import ssl
import subprocess
import sys


def lan_addresses():
    """This machine's IPv4 addresses that another device could reach, the default route's first."""
    found = []
    try:
        with socket.socket(socket.AF_INET, socket.SOCK_DGRAM) as probe:
            probe.connect(("192.0.2.1", 9))  # a documentation address: nothing is sent
            found.append(probe.getsockname()[0])
    except OSError:
        pass
    try:
        for info in socket.getaddrinfo(socket.gethostname(), None, socket.AF_INET):
            found.append(info[4][0])
    except OSError:
        pass
    usable = []
    for address in found:
        ip = ipaddress.ip_address(address)
        if not ip.is_loopback and not ip.is_unspecified and address not in usable:
            usable.append(address)
    return usable


def ensure_certificate(folder, addresses):
    """The certificate and key for these addresses, made when missing or made for others."""
    os.makedirs(folder, exist_ok=True)
    cert, key, made_for = (os.path.join(folder, n) for n in ("cert.pem", "key.pem", "addresses"))
    wanted = "\n".join(["127.0.0.1"] + addresses)
    if os.path.exists(cert) and os.path.exists(key) and os.path.exists(made_for):
        with open(made_for, encoding="utf-8") as f:
            if f.read() == wanted:
                return cert, key
    names = ",".join(["DNS:localhost"] + ["IP:" + a for a in wanted.split("\n")])
    command = ["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-sha256", "-days", "825",
               "-subj", "/CN=Ardeno Catalogue on this machine", "-keyout", key, "-out", cert,
               "-addext", "subjectAltName=" + names, "-addext", "basicConstraints=critical,CA:TRUE"]
    try:
        made = subprocess.run(command, capture_output=True, text=True)
    except FileNotFoundError:
        sys.exit("serve: making the certificate needs openssl (tools/install-deps.sh web)")
    if made.returncode != 0:
        last = made.stderr.strip().splitlines()[-1:] or ["no message"]
        sys.exit("serve: openssl could not make the certificate: " + last[0])
    os.chmod(key, 0o600)
    with open(made_for, "w", encoding="utf-8") as f:
        f.write(wanted)
    return cert, key


class SiteHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".js": "text/javascript", ".data": "application/octet-stream"}

    def log_message(self, format, *args):  # one quiet server: requests are not echoed
        pass


def main():
    parser = argparse.ArgumentParser(description="Serves the web site over HTTPS on the local network.")
    parser.add_argument("site")
    parser.add_argument("--port", type=int, default=8443)
    parser.add_argument("--cert-dir", default=os.path.join(
        os.environ.get("XDG_CACHE_HOME") or os.path.expanduser("~/.cache"), "ardeno-catalogue", "https"))
    options = parser.parse_args()
    if not 1 <= options.port <= 65535:
        parser.error("the port is a number from 1 to 65535")
    addresses = lan_addresses()
    cert, key = ensure_certificate(options.cert_dir, addresses)
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(cert, key)
    handler = functools.partial(SiteHandler, directory=options.site)
    try:
        server = http.server.ThreadingHTTPServer(("0.0.0.0", options.port), handler)
    except OSError as failure:
        sys.exit(f"serve: cannot listen on port {options.port}: {failure.strerror}")
    server.socket = context.wrap_socket(server.socket, server_side=True)
    shown = addresses or ["127.0.0.1"]
    print("Ardeno Catalogue is served over HTTPS (Ctrl+C stops it); on a phone on the same network open:")
    for address in shown:
        print(f"  https://{address}:{options.port}/")
    print("The certificate was made on this machine, so the phone's browser warns that the connection is")
    print("not private: choose Advanced, then Proceed. The motion sensors and the camera then work.")
    print(f"To keep the site for offline use too, install {cert} on the phone as a trusted certificate.")
    sys.stdout.flush()
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
