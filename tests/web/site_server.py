"""The site served on loopback as the README's server setup serves it: the
Content-Security-Policy of index.html as a header, a file's .br or .gz
beside it sent when the browser takes that encoding, with Vary, and the
cache lifetimes (a year for the files whose names carry their content's
hash; none for the page, the service worker, the manifest and robots.txt).
"""
import html
import http.server
import pathlib
import re
import threading

# Asked again on every visit: what names the other files, or finds the new version.
ALWAYS_ASKED = {"index.html", "sw.js", "manifest.webmanifest", "robots.txt"}
TYPES = {".html": "text/html; charset=utf-8", ".css": "text/css; charset=utf-8", ".js": "text/javascript; charset=utf-8",
         ".webmanifest": "application/manifest+json; charset=utf-8", ".svg": "image/svg+xml", ".png": "image/png",
         ".txt": "text/plain; charset=utf-8", ".avif": "image/avif", ".webp": "image/webp"}


def policy(site):
    """The policy that the README's servers send with index.html: the one of its meta tag but for
    default-src and style-src (the page's styles stand in it, allowed by their hashes, which change with
    each style sheet: the meta tag alone restricts them), and with frame-ancestors, which a meta tag cannot
    carry."""
    page = pathlib.Path(site, "index.html").read_text(encoding="utf-8")
    stated = html.unescape(re.search(r'http-equiv="Content-Security-Policy" content="([^"]*)"', page).group(1))
    kept = [part for part in stated.split("; ") if part.split()[0] not in ("default-src", "style-src")]
    return "; ".join(kept + ["frame-ancestors 'none'"])


class Handler(http.server.BaseHTTPRequestHandler):
    site = None
    csp = ""
    requests = None  # the paths asked for, for tests

    def log_message(self, *args):
        pass

    def do_GET(self):
        self.answer(body=True)

    def do_HEAD(self):
        self.answer(body=False)

    def answer(self, body):
        name = self.path.split("?", 1)[0].lstrip("/") or "index.html"
        if self.requests is not None:
            self.requests.append(name)
        path = pathlib.Path(self.site, name)
        if "/" in name or name.startswith(".") or not path.is_file() or path.suffix in (".br", ".gz"):
            self.send_error(404)
            return
        accepted = [part.split(";")[0].strip() for part in self.headers.get("Accept-Encoding", "").split(",")]
        sent, encoding = path, None
        for coding, suffix in (("br", ".br"), ("gzip", ".gz")):
            if coding in accepted and path.with_name(path.name + suffix).is_file():
                sent, encoding = path.with_name(path.name + suffix), coding
                break
        data = sent.read_bytes()
        self.send_response(200)
        self.send_header("Content-Type", TYPES.get(path.suffix, "application/octet-stream"))
        self.send_header("Content-Length", str(len(data)))
        self.send_header("Last-Modified", self.date_time_string(int(path.stat().st_mtime)))
        if encoding:
            self.send_header("Content-Encoding", encoding)
        if path.suffix in (".html", ".js", ".css", ".webmanifest", ".svg", ".txt"):
            self.send_header("Vary", "Accept-Encoding")
        self.send_header("Cache-Control", "no-cache" if name in ALWAYS_ASKED else "public, max-age=31536000")
        self.send_header("X-Content-Type-Options", "nosniff")
        if path.suffix == ".html":
            self.send_header("Content-Security-Policy", self.csp)
        self.end_headers()
        if body:
            self.wfile.write(data)


class SiteServer:
    def __init__(self, site, requests=None):
        handler = type("SiteHandler", (Handler,), {"site": str(site), "csp": policy(site), "requests": requests})
        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        threading.Thread(target=self.server.serve_forever, daemon=True).start()
        self.origin = f"http://127.0.0.1:{self.server.server_port}"
        self.url = f"{self.origin}/index.html"

    def close(self):
        self.server.shutdown()
        self.server.server_close()
