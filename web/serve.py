#!/usr/bin/python3
"""Serves the browser build as a host should (docs/deployment.md), on 127.0.0.1:

    serve.py SITE_DIR [PORT]

- a file's .br (or .gz) beside it, when the browser takes that encoding, with Content-Encoding
  and the file's own type, and Vary: Accept-Encoding
- files named by their content's hash (name.<10 hex digits>.ext) immutable for a year; every
  other file (index.html, sw.js, config.json, the manifest, the icons) no-cache, so a browser
  asks each time whether it changed
"""
import http.server
import os
import re
import sys
from pathlib import Path

TYPES = {
    '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8', '.css': 'text/css; charset=utf-8',
    '.json': 'application/json', '.webmanifest': 'application/manifest+json', '.wasm': 'application/wasm',
    '.data': 'application/octet-stream', '.png': 'image/png', '.svg': 'image/svg+xml', '.ico': 'image/x-icon',
    '.txt': 'text/plain; charset=utf-8',
}
HASHED = re.compile(r'\.[0-9a-f]{10}\.[a-z0-9]+$')


def cache_control(name):
    return 'public, max-age=31536000, immutable' if HASHED.search(name) else 'no-cache'


class Handler(http.server.SimpleHTTPRequestHandler):
    def send_head(self):
        path = Path(self.translate_path(self.path))
        if path.is_dir():
            if not self.path.split('?', 1)[0].endswith('/'):
                self.send_response(301)
                self.send_header('Location', self.path.split('?', 1)[0] + '/')
                self.end_headers()
                return None
            path = path / 'index.html'
        if not path.is_file() or path.suffix in ('.br', '.gz'):
            self.send_error(404)
            return None
        accepted = {e.split(';')[0].strip() for e in self.headers.get('Accept-Encoding', '').split(',')}
        body, encoding = path, None
        for enc, ext in (('br', '.br'), ('gzip', '.gz')):
            packed = path.with_name(path.name + ext)
            if enc in accepted and packed.is_file():
                body, encoding = packed, enc
                break
        f = open(body, 'rb')
        self.send_response(200)
        self.send_header('Content-Type', TYPES.get(path.suffix, 'application/octet-stream'))
        self.send_header('Content-Length', str(os.fstat(f.fileno()).st_size))
        self.send_header('Cache-Control', cache_control(path.name))
        if encoding:
            self.send_header('Content-Encoding', encoding)
        if path.with_name(path.name + '.gz').is_file() or path.with_name(path.name + '.br').is_file():
            self.send_header('Vary', 'Accept-Encoding')
        self.end_headers()
        return f


def main():
    site = sys.argv[1]
    port = int(sys.argv[2]) if len(sys.argv) > 2 else 8080
    handler = lambda *a, **k: Handler(*a, directory=site, **k)  # noqa: E731
    with http.server.ThreadingHTTPServer(('127.0.0.1', port), handler) as server:
        server.serve_forever()


if __name__ == '__main__':
    main()
