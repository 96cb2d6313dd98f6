#!/usr/bin/env python3
"""The site's last step: the files of FILES, as the build wrote them, packed
into SITE.

- Every file but index.html, manifest.webmanifest and robots.txt takes a
  name that carries a hash of its content (page.js becomes
  page.3f9a1c2e.js), and index.html, the manifest and the style sheets
  name the files so. A file's name then changes with each change of it, so
  that a year's cache is always right and a visitor never gets one
  version's page with another's script.
- The style sheets that index.html links go into it, each as a <style>
  element, so that nothing but the page itself stands between a request
  and the first paint; the policy in its meta tag then allows exactly those
  styles, by their SHA-256, in place of 'self'.
- sw.js, the service worker, from its template: the list of the site's files
  and a cache name made of their names and bytes, so that any change of the
  site installs a new copy on the next visit.
- Each text file beside a .gz (gzip -9) and a .br (brotli -q 11) of itself,
  for servers that send precompressed files. Both without names or times, so
  the same site gives the same bytes.

SITE is emptied first.

  pack_site.py sw.js.in FILES SITE BROTLI
"""
import base64
import gzip
import hashlib
import json
import pathlib
import re
import shutil
import subprocess
import sys

TEXT_SUFFIXES = {".html", ".css", ".js", ".webmanifest", ".svg", ".txt"}
# The files that keep their names: what a visitor or a crawler asks for by
# name, and what names every other file. The server asks the browser to
# check them on every visit.
NAMED = ("index.html", "manifest.webmanifest", "robots.txt")
# The files whose text names other files.
NAMING = (".css", ".html", ".webmanifest")


def hashed(name, data):
    stem, suffix = name.rsplit(".", 1)
    return f"{stem}.{hashlib.sha256(data).hexdigest()[:8]}.{suffix}"


def renamed(text, names):
    """text with every file name of names, where it stands as a name, in its new name."""
    if not names:
        return text
    pattern = re.compile(r"(?<![\w@.-])(" + "|".join(map(re.escape, sorted(names, key=len, reverse=True))) +
                         r")(?![\w@.-])")
    return pattern.sub(lambda match: names[match.group(1)], text)


STYLE_SHEET = re.compile(r'<link rel="stylesheet" href="([^"]+)">')
# The policy's word for the page's styles, as index.html escapes it.
STYLES_FROM_SITE = "style-src &#x27;self&#x27;"


def inlined(page, site, names):
    """index.html's text page with its style sheets in it, their files taken out of site and names."""
    allowed = []

    def inline(match):
        path = site / match.group(1)
        css = path.read_text(encoding="utf-8")
        if "</style" in css.lower():
            sys.exit(f"{path}: a style sheet that ends a <style> element cannot stand in the page")
        allowed.append("&#x27;sha256-" + base64.b64encode(hashlib.sha256(css.encode("utf-8")).digest()).decode() +
                       "&#x27;")
        path.unlink()
        del names[next(source for source, name in names.items() if name == match.group(1))]
        return f"<style>{css}</style>"

    page = STYLE_SHEET.sub(inline, page)
    if allowed:
        if page.count(STYLES_FROM_SITE) != 1:
            sys.exit(f"index.html: its policy does not name {STYLES_FROM_SITE} once")
        page = page.replace(STYLES_FROM_SITE, "style-src " + " ".join(allowed))
    return page


def main():
    template, files, site, brotli = sys.argv[1:]
    files, site = pathlib.Path(files), pathlib.Path(site)
    if site.exists():
        shutil.rmtree(site)
    site.mkdir(parents=True)
    sources = sorted(p.name for p in files.iterdir() if p.is_file())
    names = {}
    # Those that name no other file first, so that a style sheet or the page
    # carries the names of the files that it names.
    for name in sorted(sources, key=lambda name: (name in NAMED, pathlib.Path(name).suffix in NAMING, name)):
        data = (files / name).read_bytes()
        if pathlib.Path(name).suffix in NAMING:
            data = renamed(data.decode("utf-8"), names)
            if name == "index.html":
                data = inlined(data, site, names)
            data = data.encode("utf-8")
        names[name] = name if name in NAMED else hashed(name, data)
        (site / names[name]).write_bytes(data)

    # What the page needs offline; robots.txt is for crawlers only.
    kept = sorted(name for name in names.values() if name != "robots.txt")
    digest = hashlib.sha256()
    for name in kept:
        digest.update(name.encode() + b"\0" + (site / name).read_bytes() + b"\0")
    worker = pathlib.Path(template).read_text(encoding="utf-8")
    worker = worker.replace("{{Cache}}", "zirvelon-" + digest.hexdigest()[:16])
    worker = worker.replace("{{Files}}", json.dumps(["./", *kept]))
    worker = worker.replace("{{Named}}", json.dumps(["./", *NAMED]))
    (site / "sw.js").write_text(worker, encoding="utf-8", newline="\n")

    for path in sorted(site.iterdir()):
        if path.suffix not in TEXT_SUFFIXES:
            continue
        data = path.read_bytes()
        with open(f"{path}.gz", "wb") as out:
            with gzip.GzipFile(filename="", mode="wb", fileobj=out, compresslevel=9, mtime=0) as packed:
                packed.write(data)
        subprocess.run([brotli, "-q", "11", "-f", "-o", f"{path}.br", str(path)], check=True)


main()
