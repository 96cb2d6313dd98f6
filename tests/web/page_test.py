#!/usr/bin/env python3
"""The page in headless Chromium, driven as a user would through the
DevTools protocol: the worked examples against zirvelon-cli's listing and
report bytes for the same moment, the states after Result and Clear, the key
filter, a paste with a line break, characters outside Windows-1251, the
About text, a texts file of the user's own, the Content-Security-Policy, the
page opened from the disk, and screenshots at phone and desktop size.

  page_test.py --site build-web/site --cli build/bin/zirvelon-cli --texts resources/shifr.dat --screenshots DIR
"""
import argparse
import base64
import functools
import http.server
import json
import os
import pathlib
import subprocess
import sys
import tempfile
import threading
import time

sys.path.insert(0, str(pathlib.Path(__file__).parent))
from devtools import Browser  # noqa: E402

# The fixed moment of every reading: Friday 7 June 2024, 14:05:09 local time.
MOMENT = (2024, 6, 7, 14, 5, 9)
TODAY_TEXT = "07.06.2024"
CLOCK = "globalThis.zirvelonClock = () => new Date(2024, 5, 7, 14, 5, 9);"
# Every violation of the page's Content-Security-Policy, for the check below.
WATCH = ("globalThis.cspViolations = [];"
         "document.addEventListener('securitypolicyviolation', (e) => cspViolations.push(e.violatedDirective));")

failures = []


def check(condition, what):
    if not condition:
        failures.append(what)
        print(f"FAIL: {what}", flush=True)


class Site:
    """The site served on loopback, as python3 -m http.server serves it."""

    def __init__(self, folder):
        class Quiet(http.server.SimpleHTTPRequestHandler):
            def log_message(self, *args):
                pass

        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), functools.partial(Quiet, directory=folder))
        threading.Thread(target=self.server.serve_forever, daemon=True).start()
        self.url = f"http://127.0.0.1:{self.server.server_port}/index.html"

    def close(self):
        self.server.shutdown()
        self.server.server_close()


class Page:
    def __init__(self, browser, url, downloads):
        self.b = browser
        browser.call("Page.enable")
        browser.call("Runtime.enable")
        browser.call("Page.addScriptToEvaluateOnNewDocument", source=CLOCK + WATCH)
        browser.call("Browser.setDownloadBehavior", behavior="allow", downloadPath=str(downloads), eventsEnabled=True)
        self.downloads = downloads
        self.url = url
        self.open()

    def open(self):
        # The page open now must not answer for the one that comes: its mark
        # goes first. Until the new page has its document (or while the old
        # one goes away, on a slow machine) there is nothing to ask.
        self.js("document.documentElement && delete document.documentElement.dataset.ready")
        self.b.call("Page.navigate", url=self.url)
        deadline = time.monotonic() + 30
        while self.ready() != "true":
            if time.monotonic() > deadline:
                raise TimeoutError("the page did not get ready")
            time.sleep(0.02)

    def ready(self):
        try:
            return self.js("document.documentElement ? document.documentElement.dataset.ready : null")
        except RuntimeError:  # the document went away while it was asked
            return None

    def js(self, expression):
        return self.b.evaluate(expression)

    def value(self, element):
        return self.js(f"document.getElementById({json.dumps(element)}).value")

    def enabled(self, element):
        return not self.js(f"document.getElementById({json.dumps(element)}).disabled")

    def states(self):
        return tuple(self.enabled(name) for name in ("SpeedButton1", "Button3", "Button1"))

    def centre(self, element):
        """The element's centre on the screen, scrolled into view first."""
        box = self.js(f"(() => {{ const e = document.getElementById({json.dumps(element)});"
                      " e.scrollIntoView({ block: 'center' }); const r = e.getBoundingClientRect();"
                      " return [r.x + r.width / 2, r.y + r.height / 2]; })()")
        return box

    def click(self, element):
        x, y = self.centre(element)
        for kind in ("mousePressed", "mouseReleased"):
            self.b.call("Input.dispatchMouseEvent", type=kind, x=x, y=y, button="left", clickCount=1)

    def focus(self, element):
        self.js(f"document.getElementById({json.dumps(element)}).focus()")

    def type(self, element, text):
        """Each character as a key press of its own."""
        self.focus(element)
        for ch in text:
            self.b.call("Input.dispatchKeyEvent", type="keyDown", text=ch, unmodifiedText=ch, key=ch)
            self.b.call("Input.dispatchKeyEvent", type="keyUp", key=ch)

    def key(self, element, key, code, keycode):
        self.focus(element)
        for kind in ("rawKeyDown", "keyUp"):
            self.b.call("Input.dispatchKeyEvent", type=kind, key=key, code=code, windowsVirtualKeyCode=keycode)

    def paste(self, element, text):
        """Through the clipboard and the paste command, as Ctrl+V pastes."""
        self.js(f"navigator.clipboard.writeText({json.dumps(text)})")
        self.focus(element)
        self.b.call("Input.dispatchKeyEvent", type="rawKeyDown", key="v", code="KeyV", windowsVirtualKeyCode=86,
                    modifiers=2, commands=["paste"])
        self.b.call("Input.dispatchKeyEvent", type="keyUp", key="v", code="KeyV", windowsVirtualKeyCode=86, modifiers=2)

    def fill(self, person):
        for element, text in person.items():
            if element == "birth":
                self.focus("DateTimePicker1")
                self.js("document.getElementById('DateTimePicker1').select()")
                self.b.call("Input.insertText", text=text)
                self.key("FirstName", "Tab", "Tab", 9)  # leaving the picker takes its date
            else:
                self.focus(element)
                self.b.call("Input.insertText", text=text)

    def save(self):
        """Clicks Save as and gives the downloaded file's bytes."""
        for old in self.downloads.iterdir():
            old.unlink()
        self.click("Button3")
        done = self.b.wait_for("Browser.downloadProgress", where=lambda p: p["state"] in ("completed", "canceled"))
        check(done["state"] == "completed", "the report was downloaded")
        files = list(self.downloads.iterdir())
        return files[0].read_bytes() if files else b""

    def screenshot(self, path):
        shot = self.b.call("Page.captureScreenshot", format="png", captureBeyondViewport=True)
        path.write_bytes(base64.b64decode(shot["data"]))


def cli(args, person, report=None):
    """zirvelon-cli's listing, or the report's bytes, at the fixed moment."""
    command = [args.cli, "--texts", args.texts, "--today", "%04d-%02d-%02d" % MOMENT[:3]]
    options = {"Famelie": "--surname", "FirstName": "--first", "SecondName": "--patronymic", "Psevdo": "--nickname"}
    for element, text in person.items():
        if element == "birth":
            day, month, year = text.split(".")
            command += ["--birth", f"{year}-{month}-{day}"]
        else:
            command += [options[element], text]
    env = dict(os.environ, LANG="ru_RU.UTF-8", LC_ALL="ru_RU.UTF-8", TZ="UTC")
    if report:
        command += ["--report", str(report)]
        command = ["faketime", "-f", "%04d-%02d-%02d %02d:%02d:%02d" % MOMENT] + command  # a clock that stands still
    out = subprocess.run(command, env=env, check=True, capture_output=True).stdout
    return report.read_bytes() if report else out.decode("utf-8")


WORKED = [
    # (person, numbers: name, birth date, inner self, personality)
    ({"FirstName": "Иван"}, [2, None, 1, 9], 13),
    ({"Famelie": "Петров", "FirstName": "Иван", "SecondName": "Сергеевич", "birth": "15.03.1980"}, [4, 9, 6, 5], 20),
    ({"FirstName": "Иван", "SecondName": "Петрович", "Famelie": "Сидоров", "Psevdo": "Ваня", "birth": "15.03.1985"},
     [2, 5, 3, 3], None),
]


def worked_examples(page, args, work):
    for person, numbers, count in WORKED:
        page.open()
        page.fill(person)
        page.click("SpeedButton1")
        shown = page.value("Memo1")
        reading = page.js("zirvelonPage.result()")
        got = [reading["name"], reading["birthDate"], reading["innerSelf"], reading["personality"]]
        name = " ".join(person.values())
        check(got == numbers, f"{name}: numbers {got}, expected {numbers}")
        check(shown == cli(args, person), f"{name}: the listing is zirvelon-cli's")
        if count:
            check(len(reading["lines"]) == count, f"{name}: {len(reading['lines'])} lines, expected {count}")
        check(page.js("document.getElementById('Memo1').selectionStart") == 0, f"{name}: the caret at the start")
        check(page.save() == cli(args, person, work / "cli.html"), f"{name}: the report's bytes are zirvelon-cli's")
    # Fields edited after Result: the report's header shows them, its listing the earlier reading.
    page.type("Psevdo", "н")
    report = page.save().decode("cp1251")
    check("\r\n(Ванян)</b>\r\n" in report and "\r\nВаня\r\n" in report and "Ванян\r\n" not in report,
          "a report after editing: the fields as they are now, the listing as it was")


def states(page):
    page.open()
    check(page.states() == (False, False, False), "at start Result, Save as and Clear are disabled")
    check(page.js("document.activeElement.id") == "FirstName", "at start the focus is in the first name")
    check(page.value("DateTimePicker1") == TODAY_TEXT, "at start the picker shows today")
    page.type("SecondName", "Петр")
    page.type("Psevdo", "Ваня")
    check(page.states() == (False, False, False), "typing outside the first name leaves Result disabled")
    page.type("FirstName", "И")
    check(page.states() == (True, False, False), "typing a first name enables Result")
    page.key("FirstName", "Backspace", "Backspace", 8)
    check(page.value("FirstName") == "" and page.enabled("SpeedButton1"), "deleting it again leaves Result enabled")
    page.type("FirstName", "Иван")
    page.click("SpeedButton1")
    page.click("SpeedButton1")
    check(page.states() == (True, True, True), "after Result all three are enabled")
    check(page.value("Memo1").count("Число вашего имени") == 1, "Result twice shows the listing once")
    check(page.js("document.activeElement.id") != "SpeedButton1", "Result never takes the focus")
    page.type("FirstName", "а")
    check(page.value("Memo1").startswith("Иван\nПетр\nВаня\n"), "editing after a result keeps the listing")
    page.click("Button1")
    check(page.states() == (True, False, False), "Clear after a first name: Result enabled, the others disabled")
    check(all(page.value(f) == "" for f in ("FirstName", "SecondName", "Famelie", "Psevdo", "Memo1")),
          "Clear empties the fields and the result box")
    check(page.value("DateTimePicker1") == TODAY_TEXT, "Clear puts the picker on today")
    page.click("SpeedButton1")
    check(page.states() == (True, True, True) and page.value("Memo1") == "",
          "Result with nothing entered: an empty box, Save as and Clear enabled")
    page.click("Button1")
    check(page.states() == (False, False, False), "Clear with an empty first name disables all three")
    # The picker: DD.MM.YYYY, an impossible date put back, Up steps the part under the caret.
    page.fill({"birth": "31.02.1990"})
    check(page.value("DateTimePicker1") == TODAY_TEXT, "an impossible date is put back")
    page.fill({"birth": "5.3.1990"})
    check(page.value("DateTimePicker1") == "05.03.1990", "a date is shown DD.MM.YYYY")
    page.focus("DateTimePicker1")
    page.js("document.getElementById('DateTimePicker1').setSelectionRange(4, 4)")
    page.b.call("Input.dispatchKeyEvent", type="rawKeyDown", key="ArrowUp", code="ArrowUp", windowsVirtualKeyCode=38)
    check(page.value("DateTimePicker1") == "05.04.1990", "Up steps the month")
    page.type("FirstName", "Иван")
    page.focus("DateTimePicker1")
    page.js("document.getElementById('DateTimePicker1').select()")
    page.b.call("Input.insertText", text="15.03.19")
    page.click("SpeedButton1")
    check(page.value("DateTimePicker1") == "05.04.1990" and "\n1990-04-05\n" in page.value("Memo1"),
          "Result reads the picker's date and puts a half-typed one back")
    labels = page.js("[...document.querySelectorAll('label')].map((l) => [l.textContent, l.control && l.control.id])")
    check(labels == [["Имя (русскими буквами)", "FirstName"], ["Отчество", "SecondName"], ["Фамилия", "Famelie"],
                     ["Ваш ник", "Psevdo"], ["Дата рождения", "DateTimePicker1"]], f"labels tied to fields: {labels}")
    check(page.js("document.getElementById('Memo1').readOnly"), "the result box is read-only")


def key_filter(page):
    page.open()
    for field in ("FirstName", "SecondName", "Famelie", "Psevdo"):
        page.type(field, "Ivan ёЁ Ωß Жж-1 09яЯ")
        check(page.value(field) == "   Жж-1 09яЯ", f"{field}: the key filter lets only А to я and non-letters pass, "
                                                  f"got {page.value(field)!r}")


def paste(page):
    page.open()
    page.b.call("Browser.grantPermissions", permissions=["clipboardReadWrite", "clipboardSanitizedWrite"])
    page.paste("FirstName", "Ivan Иван\r\nвторая строка")
    check(page.value("FirstName") == "Ivan Иван", f"a paste stops at its first line break: {page.value('FirstName')!r}")
    check(page.enabled("SpeedButton1"), "a paste into the first name enables Result")
    page.paste("Famelie", "Петров☺€😀\nИванов")
    check(page.value("Famelie") == "Петров?€?",
          f"characters outside Windows-1251 show as they will be read: {page.value('Famelie')!r}")
    page.type("Psevdo", "→")
    check(page.value("Psevdo") == "?", "a typed character outside Windows-1251 shows as ?")


def about(page):
    page.open()
    page.click("N6")
    check(page.js("document.getElementById('Form2').open"), "О программе opens the About dialog")
    text = page.value("AboutMemo1").split("\n")
    check(len(text) == 21, f"the About text has 21 lines, not {len(text)}")
    check(text[0] == "Программа гадания по нумерологии." and text[2] == "«ЧЕРНАЯ МАГИЯ». " and text[3] == "",
          "the About text's first lines")
    check(text[20] == page.js("document.getElementById('AboutLabel2').href").rstrip("/"),
          "the last line is the web address that the link opens")
    check(page.js("document.getElementById('Form2Caption').textContent") == "О программе...", "the About caption")
    check(page.js("document.activeElement.id") == "AboutButton1", "the focus is on OK")
    page.type("AboutMemo1", "x")
    page.key("AboutMemo1", "Escape", "Escape", 27)
    check(page.js("document.getElementById('Form2').open"), "Escape does not close the About dialog")
    page.click("AboutButton1")
    check(not page.js("document.getElementById('Form2').open"), "OK closes it")
    page.click("N6")
    check(page.value("AboutMemo1").split("\n") == text, "the next opening shows the text afresh")
    page.click("AboutButton1")


def own_texts(page, work):
    page.open()
    own = work / "own.dat"
    own.write_bytes("первый\r\n@\nвторой\n".encode("cp1251"))
    document = page.b.call("DOM.getDocument")
    node = page.b.call("DOM.querySelector", nodeId=document["root"]["nodeId"], selector="#TextsFile")
    page.b.call("DOM.setFileInputFiles", files=[str(own)], nodeId=node["nodeId"])
    time.sleep(0.3)
    page.type("FirstName", "Иван")
    page.click("SpeedButton1")
    check(page.value("Memo1").split("\n")[3] == " второй", "a texts file of the user's own gives the entries")
    page.js("zirvelonPage.openTexts({ arrayBuffer: () => Promise.reject(new DOMException('gone', 'NotFoundError')) })")
    check(page.js("document.getElementById('ErrorText').textContent") == "File not found.",
          "a texts file that cannot be read shows the file error")
    check(page.js("document.getElementById('ErrorCaption').textContent") == "Zirvelon", "the error box's caption")
    page.click("ErrorOk")


def layout(browser, page, shots, args, work):
    sizes = {"phone": (360, 740, 2, True), "wide": (1024, 640, 1, False)}
    for name, (width, height, scale, mobile) in sizes.items():
        browser.call("Emulation.setDeviceMetricsOverride", width=width, height=height, deviceScaleFactor=scale,
                     mobile=mobile)
        page.open()
        page.fill(WORKED[2][0])
        page.click("SpeedButton1")
        check(page.value("Memo1") == cli(args, WORKED[2][0]), f"{name}: the listing is zirvelon-cli's")
        check(page.save() == cli(args, WORKED[2][0], work / "cli.html"), f"{name}: the report is zirvelon-cli's")
        cut = page.js(f"[...document.querySelectorAll('#Form1 *')].filter((e) => {{ const r = e.getBoundingClientRect();"
                      f" return r.width > 0 && (r.left < 0 || r.right > {width} + 0.5); }}).map((e) => e.id || e.tagName)")
        check(not cut, f"{name}: nothing reaches past the screen's edges: {cut}")
        check(page.js("document.documentElement.scrollWidth") <= width, f"{name}: no sideways scrolling")
        page.screenshot(shots / f"{name}.png")
    phone_columns = None
    browser.call("Emulation.setDeviceMetricsOverride", width=360, height=740, deviceScaleFactor=2, mobile=True)
    page.open()
    phone_columns = page.js("new Set(['FirstName', 'SpeedButton1', 'Memo1', 'Button3'].map((id) =>"
                            " Math.round(document.getElementById(id).getBoundingClientRect().left))).size")
    check(phone_columns == 1, "on a phone the controls stand in one column")
    wide = None
    browser.call("Emulation.setDeviceMetricsOverride", width=1024, height=640, deviceScaleFactor=1, mobile=False)
    page.open()
    wide = page.js("(() => { const c = document.getElementById('ClientArea').getBoundingClientRect();"
                   " const m = document.getElementById('Memo1').getBoundingClientRect();"
                   " return [m.left - c.left, m.top - c.top, m.width, m.height]; })()")
    check(wide == [260, 6, 293, 339], f"on a wide screen the result box stands where the window has it: {wide}")
    browser.call("Emulation.clearDeviceMetricsOverride")


def from_disk(args, work):
    """The page opened from the disk, as a file, gives the same reading."""
    browser = Browser()
    try:
        page = Page(browser, pathlib.Path(args.site, "index.html").resolve().as_uri(), work / "downloads")
        person = WORKED[2][0]
        page.fill(person)
        page.click("SpeedButton1")
        check(page.value("Memo1") == cli(args, person), "opened from the disk: the listing is zirvelon-cli's")
        check(page.js("cspViolations.length") == 0, "opened from the disk: nothing against the policy")
    finally:
        browser.close()


def main():
    parser = argparse.ArgumentParser()
    for option in ("--site", "--cli", "--texts", "--screenshots"):
        parser.add_argument(option, required=True)
    args = parser.parse_args()
    shots = pathlib.Path(args.screenshots)
    shots.mkdir(parents=True, exist_ok=True)
    os.environ["TZ"] = "UTC"  # Chromium's local time, as zirvelon-cli's
    with tempfile.TemporaryDirectory(prefix="zirvelon-page-") as folder:
        work = pathlib.Path(folder)
        (work / "downloads").mkdir()
        site = Site(args.site)
        browser = Browser()
        try:
            page = Page(browser, site.url, work / "downloads")
            for step in (lambda: worked_examples(page, args, work), lambda: states(page), lambda: key_filter(page),
                         lambda: paste(page), lambda: about(page), lambda: own_texts(page, work),
                         lambda: layout(browser, page, shots, args, work)):
                step()
            check(page.js("cspViolations.length") == 0, "nothing against the Content-Security-Policy")
            exceptions = [e for e in browser.events if e.get("method") == "Runtime.exceptionThrown"]
            check(not exceptions, f"no script errors: {exceptions[:1]}")
        finally:
            browser.close()
            site.close()
        from_disk(args, work)
    print(f"page tests: {len(failures)} failed" if failures else "page tests: all passed")
    print(f"screenshots: {shots}")
    return 1 if failures else 0


sys.exit(main())
