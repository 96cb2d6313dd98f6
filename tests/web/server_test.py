#!/usr/bin/env python3
"""The site behind Debian's nginx (with its brotli module) and Apache, each
given the README's settings as they stand there (the nginx server block
with its listen and root pointed at a loopback port and a copy of the site,
the Apache lines inside the site's <Directory>). Each server is started in
the foreground for this test alone, on a free port of 127.0.0.1, and ended
by its process id. For every file of the site, asked for with brotli, with
gzip and with neither: its type and character set, its encoding and bytes,
Vary, its cache lifetime, nosniff, and the policy on the page; then the
page in Chromium gives zirvelon-cli's reading through each server.

  server_test.py --site build-web/site --readme README.md --cli zirvelon-cli --texts shifr.dat
"""
import argparse
import gzip
import http.client
import os
import pathlib
import re
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, str(pathlib.Path(__file__).parent))
from devtools import Browser  # noqa: E402
from site_server import policy as site_policy  # noqa: E402

BROTLI_MODULE = "/usr/lib/nginx/modules/ngx_http_brotli_static_module.so"
# The modules of Debian's Apache as it is installed (those its packages
# enable) and those that the README enables.
APACHE_MODULES = ("mpm_event", "authz_core", "authz_host", "dir", "mime", "filter", "deflate", "setenvif", "env",
                  "negotiation", "headers", "rewrite")
TEXT = {".html": "text/html", ".css": "text/css", ".js": "(text|application)/javascript",
        ".webmanifest": "application/manifest\\+json", ".svg": "image/svg\\+xml", ".txt": "text/plain"}
PICTURES = {".png": "image/png", ".avif": "image/avif", ".webp": "image/webp"}
NAMED = {"index.html", "sw.js", "manifest.webmanifest", "robots.txt"}
YEAR = 31536000

failures = []


def check(condition, what):
    if not condition:
        failures.append(what)
        print(f"FAIL: {what}", flush=True)


def readme_blocks(readme):
    """The README's nginx and Apache settings, as they stand in its section on serving the site."""
    text = pathlib.Path(readme).read_text(encoding="utf-8")
    section = text[text.index("### Serving the site"):]
    section = section[:section.index("\n### ", 1)]
    blocks = dict(re.findall(r"```(nginx|apache)\n(.*?)```", section, re.S))
    if set(blocks) != {"nginx", "apache"}:
        sys.exit(f"{readme}: the nginx and Apache settings were not found")
    return blocks


def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


def worker_user():
    """The user the servers' workers run as, when started as root: Debian's."""
    return "www-data" if os.geteuid() == 0 else None


def nginx_config(block, site, work, port):
    server = block.replace("listen 80;", f"listen 127.0.0.1:{port};").replace("root /srv/zirvelon;", f"root {site};")
    if server.count(str(site)) != 1 or f"127.0.0.1:{port}" not in server:
        sys.exit("the README's nginx server block has no 'listen 80;' and 'root /srv/zirvelon;' to point elsewhere")
    user = f"user {worker_user()};\n" if worker_user() else ""
    temp = "".join(f"{kind}_temp_path {work}/{kind};\n" for kind in ("client_body", "proxy", "fastcgi", "uwsgi", "scgi"))
    # The http block as Debian's nginx.conf has it, minus logs and includes of other sites.
    return (f"{user}daemon off;\nworker_processes 1;\npid {work}/nginx.pid;\nerror_log {work}/error.log;\n"
            f"load_module {BROTLI_MODULE};\nevents {{ worker_connections 64; }}\n"
            f"http {{\nsendfile on;\ntcp_nopush on;\ntypes_hash_max_size 2048;\ninclude /etc/nginx/mime.types;\n"
            f"default_type application/octet-stream;\naccess_log off;\ngzip on;\n{temp}{server}\n}}\n")


def apache_config(block, site, work, port):
    modules = "".join(f"Include /etc/apache2/mods-available/{name}.{kind}\n" for name in APACHE_MODULES
                      for kind in ("load", "conf") if pathlib.Path(f"/etc/apache2/mods-available/{name}.{kind}").exists())
    user = f"User {worker_user()}\nGroup {worker_user()}\n" if worker_user() else ""
    return (f"ServerRoot /etc/apache2\nDefaultRuntimeDir {work}\nPidFile {work}/apache.pid\nMutex file:{work} default\n"
            f"ErrorLog {work}/error.log\nLogLevel warn\nListen 127.0.0.1:{port}\nServerName 127.0.0.1\n{user}{modules}"
            f"DocumentRoot {site}\n<Directory />\n    AllowOverride None\n    Require all denied\n</Directory>\n"
            f"<Directory {site}>\n    Options FollowSymLinks\n    AllowOverride None\n    Require all granted\n"
            f"{block}</Directory>\n")


class Server:
    """One server in the foreground, its process group ended when closed."""

    def __init__(self, name, command, port, log):
        self.name, self.port, self.log = name, port, log
        self.process = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                                        start_new_session=True)
        deadline = time.monotonic() + 20
        while True:
            try:
                socket.create_connection(("127.0.0.1", port), timeout=1).close()
                return
            except OSError:
                if self.process.poll() is not None or time.monotonic() > deadline:
                    error = self.process.stderr.read().decode(errors="replace") if self.process.poll() is not None else ""
                    log_text = log.read_text(errors="replace") if log.exists() else ""
                    self.close()
                    raise RuntimeError(f"{name} did not start: {error}{log_text}")
                time.sleep(0.05)

    def get(self, path, encodings=None):
        connection = http.client.HTTPConnection("127.0.0.1", self.port, timeout=10)
        headers = {"Accept-Encoding": encodings} if encodings else {}
        connection.request("GET", path, headers=headers)
        answer = connection.getresponse()
        body = answer.read()
        connection.close()
        return answer.status, {k.lower(): v for k, v in answer.getheaders()}, body

    def close(self):
        if self.process.poll() is None:
            os.killpg(self.process.pid, signal.SIGTERM)
            try:
                self.process.wait(10)
            except subprocess.TimeoutExpired:
                os.killpg(self.process.pid, signal.SIGKILL)
                self.process.wait()


def decoded(body, encoding, brotli):
    if encoding == "gzip":
        return gzip.decompress(body)
    if encoding == "br":
        return subprocess.run([brotli, "-d", "-c"], input=body, capture_output=True, check=True).stdout
    return body


def check_files(server, site, policy, brotli):
    names = sorted(p.name for p in site.iterdir() if p.is_file() and p.suffix not in (".br", ".gz"))
    for name in names:
        suffix = pathlib.Path(name).suffix
        data = (site / name).read_bytes()
        text = suffix in TEXT
        for path in ([f"/{name}", "/"] if name == "index.html" else [f"/{name}"]):
            for accepted, expected in (("br, gzip", "br"), ("gzip, deflate", "gzip"), (None, None)):
                if not text:
                    expected = None
                what = f"{server.name} {path} ({accepted or 'no encoding'})"
                status, headers, body = server.get(path, accepted)
                check(status == 200, f"{what}: status {status}")
                if status != 200:
                    continue
                kind = headers.get("content-type", "")
                if text:
                    check(re.fullmatch(TEXT[suffix] + r"; ?charset=utf-8", kind, re.I) is not None,
                          f"{what}: type {kind!r}")
                else:
                    check(kind == PICTURES.get(suffix), f"{what}: type {kind!r}")
                encoding = headers.get("content-encoding")
                check(encoding == expected, f"{what}: encoding {encoding!r}, not {expected!r}")
                try:
                    same = decoded(body, encoding, brotli) == data
                except (OSError, subprocess.CalledProcessError, EOFError):
                    same = False
                check(same, f"{what}: the bytes of {name}")
                vary = [part.strip().lower() for part in headers.get("vary", "").split(",")]
                if text:
                    check("accept-encoding" in vary, f"{what}: Vary {headers.get('vary')!r}")
                cache = headers.get("cache-control", "")
                if name in NAMED:
                    check(cache == "no-cache", f"{what}: Cache-Control {cache!r}, not no-cache")
                else:
                    check(re.search(rf"(^|[ ,])max-age={YEAR}($|[ ,])", cache) is not None and "no-cache" not in cache,
                          f"{what}: Cache-Control {cache!r}, not a year")
                check(headers.get("x-content-type-options") == "nosniff", f"{what}: nosniff")
                if name == "index.html":
                    check(headers.get("content-security-policy") == policy, f"{what}: the policy "
                          f"{headers.get('content-security-policy')!r}")
                else:
                    check("content-security-policy" not in headers, f"{what}: a policy on a file that is not the page")


def reading(server, args):
    """The page through the server gives zirvelon-cli's reading, with nothing against its policy, and its
    service worker starts."""
    browser = Browser()
    try:
        browser.call("Page.enable")
        browser.call("Runtime.enable")
        browser.call("Page.addScriptToEvaluateOnNewDocument",
                     source="globalThis.zirvelonClock = () => new Date(2024, 5, 7, 14, 5, 9);"
                            "globalThis.cspViolations = []; document.addEventListener('securitypolicyviolation',"
                            " (e) => cspViolations.push(e.violatedDirective));")
        browser.call("Page.navigate", url=f"http://127.0.0.1:{server.port}/")
        deadline = time.monotonic() + 30
        while browser.evaluate("document.documentElement ? document.documentElement.dataset.ready || '' : ''") != "true":
            if time.monotonic() > deadline:
                check(False, f"{server.name}: the page did not get ready")
                return
            time.sleep(0.05)
        shown = browser.evaluate("document.getElementById('FirstName').value = 'Иван';"
                                 " zirvelonPage.result(); document.getElementById('Memo1').value")
        env = dict(os.environ, LANG="ru_RU.UTF-8", LC_ALL="ru_RU.UTF-8", TZ="UTC")
        expected = subprocess.run([args.cli, "--texts", args.texts, "--today", "2024-06-07", "--first", "Иван"],
                                  env=env, check=True, capture_output=True).stdout.decode("utf-8")
        check(shown == expected, f"{server.name}: the page gives zirvelon-cli's reading")
        check(browser.evaluate("cspViolations.length") == 0, f"{server.name}: nothing against the policy")
        check(browser.evaluate("navigator.serviceWorker.ready.then(() => true)"), f"{server.name}: the service worker")
    finally:
        browser.close()


def main():
    parser = argparse.ArgumentParser()
    for option in ("--site", "--readme", "--cli", "--texts", "--brotli"):
        parser.add_argument(option, required=True)
    args = parser.parse_args()
    os.environ["TZ"] = "UTC"
    blocks = readme_blocks(args.readme)
    policy = site_policy(args.site)
    with tempfile.TemporaryDirectory(prefix="zirvelon-servers-") as folder:
        work = pathlib.Path(folder)
        # A copy that the servers' workers may read, whoever owns the build.
        site = work / "site"
        shutil.copytree(args.site, site)
        for path in [work, *site.rglob("*")]:
            path.chmod(0o755 if path.is_dir() else 0o644)
        for name, make, command in (
                ("nginx", nginx_config, lambda conf: ["nginx", "-c", str(conf), "-p", str(conf.parent)]),
                ("apache", apache_config, lambda conf: ["apache2", "-f", str(conf), "-DFOREGROUND"])):
            own = work / name
            own.mkdir()
            own.chmod(0o755)
            port = free_port()
            conf = own / f"{name}.conf"
            conf.write_text(make(blocks["nginx" if name == "nginx" else "apache"], site, own, port), encoding="utf-8")
            try:
                server = Server(name, ["/usr/sbin/" + command(conf)[0], *command(conf)[1:]], port, own / "error.log")
            except RuntimeError as error:
                check(False, str(error))
                continue
            try:
                check_files(server, site, policy, args.brotli)
                reading(server, args)
            finally:
                server.close()
                log = (own / "error.log").read_text(errors="replace") if (own / "error.log").exists() else ""
                problems = [line for line in log.splitlines() if re.search(r"\[(emerg|alert|crit|error)\]", line)]
                check(not problems, f"{name}: errors in its log: {problems[:3]}")
    print(f"server tests: {len(failures)} failed" if failures else "server tests: all passed")
    return 1 if failures else 0


sys.exit(main())
