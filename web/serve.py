#!/usr/bin/env python3
"""Serves the page's folder as a static host does: a file that has a
compressed copy beside it (page.js.gz beside page.js, written by the build)
goes out as that copy with Content-Encoding: gzip to a browser that accepts
it, and as it is to one that does not; the program in WebAssembly goes out
as application/wasm, so that the browser compiles it while it arrives.

    python3 web/serve.py FOLDER [PORT]

Only for this machine (127.0.0.1); Ctrl-C stops it.
"""

import http.server
import os
import sys


class PageHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        ".wasm": "application/wasm",
        ".js": "text/javascript",
        ".html": "text/html; charset=utf-8",
        ".css": "text/css; charset=utf-8",
    }

    def accepts_gzip(self):
        accepted = self.headers.get("Accept-Encoding", "")
        for part in accepted.split(","):
            name, _, parameters = part.strip().partition(";")
            if name.strip().lower() in ("gzip", "*"):
                return parameters.replace(" ", "") not in ("q=0", "q=0.0", "q=0.00", "q=0.000")
        return False

    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            path = os.path.join(path, "index.html")
            if not self.path.split("?", 1)[0].endswith("/") or not os.path.isfile(path):
                return super().send_head()
        compressed = path + ".gz"
        if not os.path.isfile(path) or not os.path.isfile(compressed):
            return super().send_head()
        # Every answer for a compressed file depends on Accept-Encoding.
        if not self.accepts_gzip():
            self.vary = True
            return super().send_head()
        try:
            f = open(compressed, "rb")
        except OSError:
            return super().send_head()
        stat = os.fstat(f.fileno())
        self.send_response(200)
        self.send_header("Content-Type", self.guess_type(path))
        self.send_header("Content-Encoding", "gzip")
        self.send_header("Content-Length", str(stat.st_size))
        self.send_header("Vary", "Accept-Encoding")
        self.send_header("Last-Modified", self.date_time_string(stat.st_mtime))
        self.end_headers()
        return f

    def end_headers(self):
        if getattr(self, "vary", False):
            self.send_header("Vary", "Accept-Encoding")
            self.vary = False
        super().end_headers()


def main():
    if len(sys.argv) not in (2, 3):
        sys.stderr.write("uso: serve.py CARTELLA [PORTA]\n")
        return 2
    folder = sys.argv[1]
    port = int(sys.argv[2]) if len(sys.argv) == 3 else 8000

    def handler(*args, **kwargs):
        return PageHandler(*args, directory=folder, **kwargs)

    server = http.server.ThreadingHTTPServer(("127.0.0.1", port), handler)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
