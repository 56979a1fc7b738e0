#!/usr/bin/env python3
"""Serves the web page's folder over HTTP, as any static host would.

    tools/web/serve.py [FOLDER] [--host 127.0.0.1] [--port 8080]

The page needs no special headers (it uses no shared-memory threads); this server only adds
the right types for .wasm and the manifest, and asks browsers not to cache, so a rebuilt page
is seen at the next reload.
"""
import argparse
import functools
import http.server
import os
import socketserver
import sys


class PageHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm",
                      ".webmanifest": "application/manifest+json",
                      ".js": "text/javascript",
                      ".zs": "text/plain; charset=utf-8"}

    def end_headers(self):
        self.send_header("Cache-Control", "no-store")
        self.send_header("X-Content-Type-Options", "nosniff")
        super().end_headers()

    def log_message(self, *args):
        pass


class PageServer(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True
    allow_reuse_address = True


def make_server(folder, host="127.0.0.1", port=0):
    return PageServer((host, port), functools.partial(PageHandler, directory=folder))


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    default = os.path.normpath(os.path.join(here, "..", "..", "build", "web", "page"))
    parser = argparse.ArgumentParser(description="Serve the web page's folder.")
    parser.add_argument("folder", nargs="?", default=default)
    parser.add_argument("--host", default="127.0.0.1")
    parser.add_argument("--port", type=int, default=8080)
    args = parser.parse_args()
    if not os.path.isfile(os.path.join(args.folder, "index.html")):
        sys.exit("serve.py: no page in %s (build it with ./web.sh)" % args.folder)
    server = make_server(args.folder, args.host, args.port)
    shown = "localhost" if args.host in ("127.0.0.1", "localhost") else args.host
    print("ZEPHYRAN is served on http://%s:%d/ (Ctrl+C stops)" % (shown, server.server_address[1]),
          flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
