#!/usr/bin/env python3
"""The site's last step, once every other file is in SITE.

- sw.js, the service worker, from its template: the list of the site's files
  and a cache name made of their names and bytes, so that any change of the
  site installs a new copy on the next visit.
- Each text file beside a .gz (gzip -9) and a .br (brotli -q 11) of itself,
  for servers that send precompressed files. Both without names or times, so
  the same site gives the same bytes.

  pack_site.py sw.js.in SITE BROTLI
"""
import gzip
import hashlib
import json
import pathlib
import subprocess
import sys

TEXT_SUFFIXES = {".html", ".css", ".js", ".webmanifest", ".svg", ".txt"}
COMPRESSED = (".gz", ".br")


def main():
    template, site, brotli = sys.argv[1:]
    site = pathlib.Path(site)
    for stale in [*site.glob("*.gz"), *site.glob("*.br")]:
        stale.unlink()
    # What the page needs offline; robots.txt is for crawlers only.
    files = sorted(p.name for p in site.iterdir()
                   if p.is_file() and p.name not in ("sw.js", "robots.txt") and p.suffix not in COMPRESSED)
    digest = hashlib.sha256()
    for name in files:
        digest.update(name.encode() + b"\0" + (site / name).read_bytes() + b"\0")
    worker = pathlib.Path(template).read_text(encoding="utf-8")
    worker = worker.replace("{{Cache}}", "zirvelon-" + digest.hexdigest()[:16])
    worker = worker.replace("{{Files}}", json.dumps(["./", *files]))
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
