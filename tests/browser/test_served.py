#!/usr/bin/python3
"""The folder page as web/serve.py (sh scripts/web) serves it, over plain HTTP.

- Every file of the folder page has its gzip copy beside it, which holds
  the file itself; asked for with Accept-Encoding: gzip, the file comes as
  that copy with Content-Encoding: gzip, and without it (or with gzip
  refused) as it is; either way with its type (application/wasm for the
  program, so that the browser compiles it as it arrives), and "/" is
  index.html.
- What travels of the folder page, the files under gzip -9, is at most
  280,000 bytes.
"""
import gzip
import http.client
import os
import socket
import subprocess
import sys
import time
import unittest

WEB_DIR = os.environ.get("ANTI_WEB_DIR", "")
SERVER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "web", "serve.py")

# The folder page's files and the type each is served with.
PAGE_FILES = {
    "index.html": "text/html",
    "style.css": "text/css",
    "page.js": "text/javascript",
    "save.js": "text/javascript",
    "panels.js": "text/javascript",
    "guide.html": "text/html",
    "antitrasformate.js": "text/javascript",
    "antitrasformate.wasm": "application/wasm",
}
MOST_BYTES = 280_000


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class Served(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.port = free_port()
        cls.server = subprocess.Popen([sys.executable, SERVER, WEB_DIR, str(cls.port)],
                                      stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        deadline = time.monotonic() + 15
        while True:
            try:
                socket.create_connection(("127.0.0.1", cls.port), timeout=1).close()
                break
            except OSError:
                if time.monotonic() > deadline or cls.server.poll() is not None:
                    cls.server.kill()
                    raise
                time.sleep(0.05)

    @classmethod
    def tearDownClass(cls):
        cls.server.terminate()
        cls.server.wait()

    def get(self, path, accept=None):
        connection = http.client.HTTPConnection("127.0.0.1", self.port, timeout=15)
        headers = {} if accept is None else {"Accept-Encoding": accept}
        connection.request("GET", path, headers=headers)
        response = connection.getresponse()
        body = response.read()
        connection.close()
        return response, body

    def read(self, name):
        with open(os.path.join(WEB_DIR, name), "rb") as f:
            return f.read()

    def test_compressed_copies_hold_the_files(self):
        for name in PAGE_FILES:
            with self.subTest(name=name):
                self.assertEqual(gzip.decompress(self.read(name + ".gz")), self.read(name))

    def test_served_compressed_when_accepted(self):
        cases = [(path, name, accept)
                 for name in PAGE_FILES
                 for path in (["/" + name] + (["/"] if name == "index.html" else []))
                 for accept in ("gzip", "gzip, deflate, br", "br;q=1.0, gzip;q=0.8")]
        for path, name, accept in cases:
            with self.subTest(path=path, accept=accept):
                response, body = self.get(path, accept)
                self.assertEqual(response.status, 200)
                self.assertEqual(response.getheader("Content-Encoding"), "gzip")
                self.assertTrue(response.getheader("Content-Type").startswith(PAGE_FILES[name]))
                self.assertEqual(int(response.getheader("Content-Length")), len(body))
                self.assertIn("Accept-Encoding", response.getheader("Vary", ""))
                self.assertEqual(gzip.decompress(body), self.read(name))

    def test_served_as_they_are_otherwise(self):
        for name in PAGE_FILES:
            for accept in (None, "identity", "br", "gzip;q=0"):
                with self.subTest(name=name, accept=accept):
                    response, body = self.get("/" + name, accept)
                    self.assertEqual(response.status, 200)
                    self.assertIsNone(response.getheader("Content-Encoding"))
                    self.assertTrue(response.getheader("Content-Type").startswith(PAGE_FILES[name]))
                    self.assertEqual(body, self.read(name))

    def test_what_travels(self):
        sizes = {name: len(self.get("/" + name, "gzip")[1]) for name in PAGE_FILES}
        self.assertLessEqual(sum(sizes.values()), MOST_BYTES, sizes)
        for name in PAGE_FILES:
            with self.subTest(name=name):
                self.assertEqual(sizes[name], os.path.getsize(os.path.join(WEB_DIR, name + ".gz")))

    def test_missing_file(self):
        response, _ = self.get("/nessuno.js", "gzip")
        self.assertEqual(response.status, 404)


if __name__ == "__main__":
    unittest.main()
