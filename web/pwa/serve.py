#!/usr/bin/env python3
"""Serves the browser build as a real host would: the right types, long caching for files with a
content hash in their name and revalidation for the rest, the precompressed .br/.gz copy when the
browser accepts it, under any sub-path (--prefix). Made for trying the game and for its tests, bound
to 127.0.0.1 unless --bind says otherwise; a site on a network wants a real web server."""
import argparse
import email.utils
import functools
import hashlib
import http.server
import pathlib
import re
import sys
import threading
import urllib.parse

TYPES = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".mjs": "text/javascript; charset=utf-8",
    ".css": "text/css; charset=utf-8",
    ".json": "application/json",
    ".webmanifest": "application/manifest+json",
    ".wasm": "application/wasm",
    ".data": "application/octet-stream",
    ".png": "image/png",
    ".svg": "image/svg+xml",
    ".txt": "text/plain; charset=utf-8",
    ".xml": "text/xml; charset=utf-8",
}
HASHED = re.compile(r"\.[0-9a-f]{16}\.[a-z]+$")
IMMUTABLE = "public, max-age=31536000, immutable"
# The page, the worker, the manifest: always asked again, so a new build is seen on the next start.
REVALIDATE = "no-cache"
ENCODINGS = ((".br", "br"), (".gz", "gzip"))
# At most this many connections are served at once; one more is answered 503 and closed.
MOST_CONNECTIONS = 64
QUALITY = re.compile(r"q=(0(\.[0-9]{0,3})?|1(\.0{0,3})?)")


def accepted_encodings(header):
    """The encodings the header accepts; an item whose quality is no number from 0 to 1 is left out."""
    accepted = set()
    for item in (header or "").split(","):
        name, _, params = item.strip().partition(";")
        params = params.strip()
        quality = QUALITY.fullmatch(params)
        if name and (not params or (quality and float(quality.group(1)) > 0)):
            accepted.add(name.strip().lower())
    return accepted


@functools.lru_cache(maxsize=256)
def content_tag(path, size, mtime_ns):
    """The ETag of a file: a digest of its bytes, so a rebuild that rewrites a file with the same
    content (new times) keeps its tag, and a browser's revalidation gets 304. Kept per (path, size,
    time), so each version is read once."""
    digest = hashlib.sha256()
    with open(path, "rb") as source:
        while chunk := source.read(1 << 20):
            digest.update(chunk)
    return '"' + digest.hexdigest()[:32] + '"'


class BoundedServer(http.server.ThreadingHTTPServer):
    """One thread per connection, no more than MOST_CONNECTIONS of them."""

    daemon_threads = True

    def __init__(self, *args, **kwargs):
        super().__init__(*args, **kwargs)
        self.slots = threading.BoundedSemaphore(MOST_CONNECTIONS)

    def process_request(self, request, client_address):
        if not self.slots.acquire(blocking=False):
            try:
                request.sendall(b"HTTP/1.1 503 Service Unavailable\r\nContent-Length: 0\r\nConnection: close\r\n\r\n")
            except OSError:
                pass
            self.shutdown_request(request)
            return
        super().process_request(request, client_address)

    def process_request_thread(self, request, client_address):
        try:
            super().process_request_thread(request, client_address)
        finally:
            self.slots.release()


class Handler(http.server.BaseHTTPRequestHandler):
    root = pathlib.Path(".")
    prefix = "/"
    quiet = False
    protocol_version = "HTTP/1.1"
    timeout = 10  # seconds a connection may send nothing before it is closed (--idle-seconds)

    def do_GET(self):
        self.answer(body=True)

    def do_HEAD(self):
        self.answer(body=False)

    def log_message(self, format, *args):
        if not self.quiet:
            super().log_message(format, *args)

    def fail(self, status):
        self.send_response(status)
        self.send_header("Content-Length", "0")
        self.end_headers()

    def inside(self, path):
        """`path` when it is a file that is, links followed, in the site's folder; else None."""
        try:
            real = path.resolve()
            return real if self.root in real.parents and real.is_file() else None
        except (OSError, RuntimeError, ValueError):  # a name too long, a loop of links
            return None

    def resolve(self):
        """The file asked for, or an HTTP status."""
        path = urllib.parse.unquote(urllib.parse.urlsplit(self.path).path, errors="strict")
        if "\0" in path:
            return 400
        if path + "/" == self.prefix:
            return 301
        if not path.startswith(self.prefix):
            return 404
        relative = path[len(self.prefix) :] or "index.html"
        if relative.endswith("/"):
            relative += "index.html"
        return self.inside(self.root / relative) or 404

    def answer(self, body):
        try:
            file = self.resolve()
        except UnicodeDecodeError:
            file = 400
        if file == 301:
            self.send_response(301)
            self.send_header("Location", self.prefix)
            self.send_header("Content-Length", "0")
            self.end_headers()
            return
        if isinstance(file, int):
            return self.fail(file)
        served, encoding = file, None
        accepted = accepted_encodings(self.headers.get("Accept-Encoding"))
        for suffix, name in ENCODINGS:
            variant = self.inside(file.with_name(file.name + suffix))
            if name in accepted and variant:
                served, encoding = variant, name
                break
        stat = served.stat()
        tag = content_tag(str(served), stat.st_size, stat.st_mtime_ns)
        self.send_response(304 if self.headers.get("If-None-Match") == tag else 200)
        self.send_header("Content-Type", TYPES.get(file.suffix, "application/octet-stream"))
        self.send_header("Cache-Control", IMMUTABLE if HASHED.search(file.name) else REVALIDATE)
        self.send_header("ETag", tag)
        self.send_header("Last-Modified", email.utils.formatdate(stat.st_mtime, usegmt=True))
        if any(self.inside(file.with_name(file.name + suffix)) for suffix, _ in ENCODINGS):
            self.send_header("Vary", "Accept-Encoding")
        if encoding:
            self.send_header("Content-Encoding", encoding)
        if self.headers.get("If-None-Match") == tag:
            self.send_header("Content-Length", "0")
            self.end_headers()
            return
        self.send_header("Content-Length", str(stat.st_size))
        self.end_headers()
        if body:
            with served.open("rb") as source:
                while chunk := source.read(1 << 16):
                    self.wfile.write(chunk)


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("root", type=pathlib.Path, help="the folder to serve (build-web/dist)")
    parser.add_argument("--port", type=int, default=8080, help="0 picks a free port")
    parser.add_argument("--bind", default="127.0.0.1")
    parser.add_argument("--prefix", default="/", help="the sub-path the site lives under")
    parser.add_argument("--quiet", action="store_true", help="no line per request")
    parser.add_argument("--idle-seconds", type=float, default=Handler.timeout,
                        help="a connection that sends nothing for this long is closed")
    args = parser.parse_args()
    Handler.timeout = args.idle_seconds
    Handler.root = args.root.resolve()
    Handler.prefix = "/" + args.prefix.strip("/") + "/" if args.prefix.strip("/") else "/"
    Handler.quiet = args.quiet
    server = BoundedServer((args.bind, args.port), Handler)
    print(f"Popcomb is served on http://{args.bind}:{server.server_port}{Handler.prefix} (Ctrl-C stops)", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    sys.exit(0)


if __name__ == "__main__":
    main()
