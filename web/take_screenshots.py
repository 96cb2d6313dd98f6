#!/usr/bin/env python3
"""The screenshots that the manifest offers an installing phone or desktop,
taken from the page in the site's folder, opened from the disk, with
headless Chromium (tests/web/devtools.py): each at the size and form factor
that the manifest names, with a reading of a worked example shown, at the
fixed moment of the page's tests, so the same page gives the same picture.

  take_screenshots.py SITE-FILES
"""
import base64
import json
import pathlib
import sys
import time

sys.path.insert(0, str(pathlib.Path(__file__).parents[1] / "tests" / "web"))
from devtools import Browser  # noqa: E402

CLOCK = "globalThis.zirvelonClock = () => new Date(2024, 5, 7, 14, 5, 9);"
READING = ("(() => { const set = (id, text) => { const f = document.getElementById(id); f.value = text;"
           " f.dispatchEvent(new Event('input')); }; set('FirstName', 'Иван'); set('SecondName', 'Петрович');"
           " set('Famelie', 'Сидоров'); zirvelonPage.result(); document.activeElement.blur(); })()")


def ready(browser):
    try:
        return browser.evaluate("document.documentElement ? document.documentElement.dataset.ready || '' : ''")
    except RuntimeError:  # the document went away while it was asked
        return None


def main():
    site = pathlib.Path(sys.argv[1])
    manifest = json.loads((site / "manifest.webmanifest").read_text(encoding="utf-8"))
    browser = Browser()
    try:
        browser.call("Page.enable")
        browser.call("Page.addScriptToEvaluateOnNewDocument", source=CLOCK)
        for shot in manifest["screenshots"]:
            width, height = map(int, shot["sizes"].split("x"))
            scale = 2 if shot["form_factor"] == "narrow" else 1
            browser.call("Emulation.setDeviceMetricsOverride", width=width // scale, height=height // scale,
                         deviceScaleFactor=scale, mobile=shot["form_factor"] == "narrow")
            browser.call("Page.navigate", url=(site / "index.html").resolve().as_uri())
            deadline = time.monotonic() + 30
            while ready(browser) != "true":
                if time.monotonic() > deadline:
                    sys.exit("take_screenshots.py: the page did not get ready")
                time.sleep(0.05)
            browser.evaluate(READING)
            # Every picture decoded and drawn before the picture is taken.
            browser.evaluate("Promise.all([...document.images].map((i) => i.decode().catch(() => {})))"
                             ".then(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))))")
            data = browser.call("Page.captureScreenshot", format="png")["data"]
            (site / shot["src"]).write_bytes(base64.b64decode(data))
    finally:
        browser.close()


main()
