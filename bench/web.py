#!/usr/bin/env python3
"""The page's figures, each beside its floor from the same run and its goal.

- Ready: navigation start to the page's "zirvelon-ready" mark (the core
  instantiated, the texts loaded, the fields enabled), in a fresh headless
  Chromium with an empty profile each time (cold: nothing cached), served on
  loopback. Floor: the load event of an empty page from the same server in
  the same browser.
- Size: every file that the page loads, gzipped (gzip -9), as a server
  that compresses would send it. Floor: the pictures alone, which do not
  shrink.
- Reading: one Result (the reading of the worked example and its listing put
  into the result box), median of many. Floor: putting the same text into
  the result box alone.

  web.py SITE [--runs N]
"""
import argparse
import functools
import gzip
import http.server
import pathlib
import statistics
import sys
import tempfile
import threading

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent.parent / "tests" / "web"))
from devtools import Browser  # noqa: E402

READY_GOAL_MS = 100
SIZE_GOAL_KB = 150
READING_GOAL_MS = 5


def serve(folder):
    class Quiet(http.server.SimpleHTTPRequestHandler):
        def log_message(self, *args):
            pass

    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), functools.partial(Quiet, directory=folder))
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def wait_ready(browser):
    browser.wait_for("Page.loadEventFired")
    return browser.evaluate(
        "new Promise((done) => { const look = () => { const m = performance.getEntriesByName('zirvelon-ready');"
        " if (m.length) done(m[0].startTime); else setTimeout(look, 1); }; look(); })")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("site")
    parser.add_argument("--runs", type=int, default=10)
    args = parser.parse_args()
    with tempfile.TemporaryDirectory() as empty:
        pathlib.Path(empty, "index.html").write_text("<!DOCTYPE html><title>empty</title>")
        site, blank = serve(args.site), serve(empty)
        base = f"http://127.0.0.1:{site.server_port}/"
        ready, floor, loaded = [], [], set()
        for _ in range(args.runs):
            browser = Browser()
            try:
                browser.call("Page.enable")
                browser.call("Network.enable")
                browser.call("Page.navigate", url=f"http://127.0.0.1:{blank.server_port}/index.html")
                browser.wait_for("Page.loadEventFired")
                floor.append(browser.evaluate("performance.getEntriesByType('navigation')[0].loadEventStart"))
                browser.events.clear()
                browser.call("Page.navigate", url=base + "index.html")
                ready.append(wait_ready(browser))
                loaded |= {e["params"]["response"]["url"][len(base):] for e in browser.events
                           if e.get("method") == "Network.responseReceived"
                           and e["params"]["response"]["url"].startswith(base)}
                if _ == 0:
                    reading = browser.evaluate("""(() => {
                      const set = (id, text) => { document.getElementById(id).value = text; };
                      set('FirstName', 'Иван'); set('SecondName', 'Петрович'); set('Famelie', 'Сидоров');
                      set('Psevdo', 'Ваня'); set('DateTimePicker1', '15.03.1985');
                      const memo = document.getElementById('Memo1');
                      const time = (step) => { const t = [];
                        for (let i = 0; i < 200; ++i) {
                          memo.value = ''; const s = performance.now(); step(); t.push(performance.now() - s); }
                        t.sort((a, b) => a - b); return t[100]; };
                      const text = (zirvelonPage.result(), memo.value);
                      const result = time(() => zirvelonPage.result());
                      const box = time(() => { memo.value = text; memo.setSelectionRange(0, 0); memo.scrollTop = 0; });
                      return [result, box]; })()""")
            finally:
                browser.close()
        site.shutdown()
        blank.shutdown()

    files = sorted(name or "index.html" for name in loaded)
    sizes = {name: len(gzip.compress(pathlib.Path(args.site, name).read_bytes(), 9)) for name in files}
    pictures = sum(size for name, size in sizes.items() if name.endswith((".png", ".svg", ".avif", ".webp")))
    total = sum(sizes.values())
    med_ready, med_floor = statistics.median(ready), statistics.median(floor)

    def verdict(met):
        return "met" if met else "missed"

    print(f"Page figures, {args.runs} cold starts in headless Chromium on loopback")
    print()
    print("| Figure | Value | Floor | Ratio | Goal |")
    print("|---|---|---|---|---|")
    print(f"| ready after navigation (median, max {max(ready):.0f} ms) | {med_ready:.0f} ms | {med_floor:.0f} ms "
          f"(empty page loaded) | {med_ready / max(med_floor, 0.1):.1f} | ≤ {READY_GOAL_MS} ms: "
          f"{verdict(med_ready <= READY_GOAL_MS)} |")
    print(f"| everything loaded, gzipped ({len(files)} files) | {total / 1000:.1f} KB | {pictures / 1000:.1f} KB "
          f"(the pictures) | {total / pictures:.1f} | ≤ {SIZE_GOAL_KB} KB: {verdict(total <= SIZE_GOAL_KB * 1000)} |")
    print(f"| one reading (Result), median of 200 | {reading[0]:.2f} ms | {reading[1]:.2f} ms (the box's text "
          f"alone) | {reading[0] / max(reading[1], 0.001):.1f} | ≤ {READING_GOAL_MS} ms: "
          f"{verdict(reading[0] <= READING_GOAL_MS)} |")
    print()
    print("Files, gzipped: " + ", ".join(f"{name} {size / 1000:.1f} KB" for name, size in sizes.items()))


main()
