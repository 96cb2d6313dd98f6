#!/usr/bin/env python3
"""The page in headless Chromium, driven as a user would through the
DevTools protocol: the worked examples against zirvelon-cli's listing and
report bytes for the same moment, the states after Result and Clear, the key
filter, a paste with a line break, characters outside Windows-1251, the date
typed as people write it and the window's generated typings (the core's
generator, typing_cases), the About text, texts files of the user's own and
those refused, everything by keyboard alone, axe-core's checks in every
state at phone and desktop width, the Content-Security-Policy, the files for
hosting, use without a network once visited and a new version on the next
visit, the page opened from the disk, and screenshots at phone and desktop
size.

  page_test.py --site build-web/site --cli build/bin/zirvelon-cli --typing-cases build/bin/typing_cases
               --texts resources/shifr.dat --screenshots DIR --tools NODE_MODULES --brotli /usr/bin/brotli
"""
import argparse
import base64
import gzip
import hashlib
import json
import os
import pathlib
import re
import shutil
import subprocess
import sys
import tempfile
import time
import zlib

sys.path.insert(0, str(pathlib.Path(__file__).parent))
from devtools import Browser  # noqa: E402
from site_server import SiteServer  # noqa: E402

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

    # Keys as a keyboard sends them to whatever has the focus:
    # (key, code, virtual key code, text).
    KEYS = {"Tab": ("Tab", "Tab", 9, ""), "Enter": ("Enter", "Enter", 13, "\r"), "Space": (" ", "Space", 32, " "),
            "Escape": ("Escape", "Escape", 27, ""), "ArrowRight": ("ArrowRight", "ArrowRight", 39, ""),
            "ArrowLeft": ("ArrowLeft", "ArrowLeft", 37, ""), "End": ("End", "End", 35, ""),
            "Home": ("Home", "Home", 36, "")}

    def press(self, name, shift=False):
        key, code, keycode, text = self.KEYS[name]
        common = dict(key=key, code=code, windowsVirtualKeyCode=keycode, modifiers=8 if shift else 0)
        self.b.call("Input.dispatchKeyEvent", type="keyDown" if text else "rawKeyDown", text=text, **common)
        self.b.call("Input.dispatchKeyEvent", type="keyUp", **common)
        # A box closed gives the focus back in a task of its own: let it.
        self.js("new Promise((done) => setTimeout(done, 20))")

    def keys(self, text):
        """Each character as a key press of its own, to what has the focus."""
        for ch in text:
            self.b.call("Input.dispatchKeyEvent", type="keyDown", text=ch, unmodifiedText=ch, key=ch)
            self.b.call("Input.dispatchKeyEvent", type="keyUp", key=ch)

    def date_key(self, key):
        """A key of the date field that types nothing, to what has the focus."""
        key, code, keycode = next(k for k in DATE_KEYS.values() if k[0] == key)
        for kind in ("rawKeyDown", "keyUp"):
            self.b.call("Input.dispatchKeyEvent", type=kind, key=key, code=code, windowsVirtualKeyCode=keycode)

    def click_date_part(self, index):
        """A click into the date field's part of that index (day, month, year), inside its text."""
        x, y = self.js(f"""(() => {{
            const field = document.getElementById('DateTimePicker1');
            const parts = field.value.split('.');
            let start = 0;
            for (let i = 0; i < {index}; ++i) start += parts[i].length + 1;
            const inside = parts[{index}].length ? start + 1 : start;
            const style = getComputedStyle(field);
            const context = document.createElement('canvas').getContext('2d');
            context.font = style.font;
            const r = field.getBoundingClientRect();
            const x = r.left + parseFloat(style.borderLeftWidth) + parseFloat(style.paddingLeft) - field.scrollLeft
                + context.measureText(field.value.slice(0, inside)).width - 1;
            return [x, r.top + r.height / 2];
        }})()""")
        for kind in ("mousePressed", "mouseReleased"):
            self.b.call("Input.dispatchMouseEvent", type=kind, x=x, y=y, button="left", clickCount=1)

    def focused(self):
        return self.js("document.activeElement.id")

    def text(self, element):
        return self.js(f"document.getElementById({json.dumps(element)}).textContent")

    def wait_until(self, expression, timeout=10):
        deadline = time.monotonic() + timeout
        while not self.js(expression):
            if time.monotonic() > deadline:
                raise TimeoutError(expression)
            time.sleep(0.02)

    def choose_file(self, path, selector="#TextsFile"):
        """Chooses the file in the file input; for "Открыть тексты…", waits until the page has read it."""
        document = self.b.call("DOM.getDocument")
        node = self.b.call("DOM.querySelector", nodeId=document["root"]["nodeId"], selector=selector)
        self.b.call("DOM.setFileInputFiles", files=[str(path)], nodeId=node["nodeId"])
        if selector == "#TextsFile":  # emptied once the file is read or refused
            self.wait_until("document.getElementById('TextsFile').value === ''")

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
    # The picker: DD.MM.YYYY, Up steps the part under the caret.
    page.fill({"birth": "5.3.1990"})
    check(page.value("DateTimePicker1") == "05.03.1990", "a date is shown DD.MM.YYYY")
    page.focus("DateTimePicker1")
    page.date_key("ArrowRight")
    page.date_key("ArrowUp")
    check(page.value("DateTimePicker1") == "05.04.1990", "Up steps the month")
    page.type("FirstName", "Иван")
    page.click("SpeedButton1")
    listing = page.value("Memo1")
    check("\n1990-04-05\n" in listing, "Result reads the stepped date")
    page.focus("DateTimePicker1")
    page.b.call("Input.insertText", text="15.03.19")
    page.click("SpeedButton1")
    check(page.value("DateTimePicker1") == "15.03.19" and page.value("Memo1") == listing
          and page.text("DateNote") == SHORT_YEAR,
          f"Result gives no reading for a half-typed year, which it keeps, and says why: {page.text('DateNote')!r}")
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
        page.type(field, "ё")
        check(page.text("DateNote") == REFUSED_LETTER, f"{field}: a refused key says why in the note")
        page.type(field, "ж")
        check(page.text("DateNote") == REFUSED_LETTER, f"{field}: the note stays as the next letters come")
        page.focus("DateTimePicker1")
        check(page.text("DateNote") == "", f"{field}: leaving the field takes the note away")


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
    page.press("Escape")
    check(not page.js("document.getElementById('Form2').open"), "the first Escape closes the About dialog")
    check(page.focused() == "N6", f"and the focus goes back to the menu: {page.focused()}")
    page.click("N6")
    page.click("AboutButton1")
    check(not page.js("document.getElementById('Form2').open"), "OK closes it")
    page.click("N6")
    check(page.value("AboutMemo1").split("\n") == text, "the next opening shows the text afresh")
    page.click("AboutButton1")


def texts_line(page):
    """Entry 1's text as Result lists it for the first name Иван (number 1 is the inner self's)."""
    page.js("zirvelonPage.clear()")
    page.type("FirstName", "Иван")
    page.click("SpeedButton1")
    return page.value("Memo1").split("\n")[7]


def own_texts(page, args, work):
    page.open()
    delivered = texts_line(page)
    check(delivered == cli(args, {"FirstName": "Иван"}).split("\n")[7], "the delivered texts at first")
    own = work / "own.dat"
    own.write_bytes("первый\r\n@\nвторой\n".encode("cp1251"))
    page.choose_file(own)
    page.wait_until("document.getElementById('TextsStatus').textContent !== ''")
    check(page.text("TextsStatus") == 'Тексты из "own.dat" прочитаны', "the page says, in sight, that it read the file")
    check(texts_line(page) == " первый", "a texts file of the user's own gives the entries")
    # Refused files: each a Russian message naming the file and the reason, the texts unchanged.
    limit = 16 * 1024 * 1024
    binary = work / "program"
    binary.write_bytes(pathlib.Path("/bin/ls").read_bytes())
    empty = work / "empty.dat"
    empty.write_bytes(b"")
    no_texts = work / "separators.dat"
    no_texts.write_bytes(b"@\r\n@\r\n")
    large = work / "large.dat"
    with open(large, "wb") as out:
        out.truncate(limit + 1)  # sparse: no room on the disk
    picture = pathlib.Path(__file__).parents[2] / "resources" / "pictures" / "eye.png"
    # A PDF as writers make them: a compressed stream of the page's text.
    pdf = work / "letter.pdf"
    stream = zlib.compress("BT /F1 12 Tf 72 712 Td (Иван, число вашего имени 2) Tj ET".encode("utf-16-be"), 9)
    pdf.write_bytes(b"%PDF-1.7\n%\xe2\xe3\xcf\xd3\n1 0 obj\n<< /Length " + str(len(stream)).encode() +
                    b" /Filter /FlateDecode >>\nstream\n" + stream + b"\nendstream\nendobj\ntrailer\n<< >>\n%%EOF\n")
    blanks = work / "blanks.txt"
    blanks.write_bytes(b"   \r\n\r\n \t \r\n")
    letter = work / "x.txt"
    letter.write_bytes(b"x")
    english = work / "README.md"
    english.write_bytes(b"# Zirvelon\n\nNumerology by name and birth date. Mail: someone@example.org\n\nBuild it.\n")
    not_text = "это не текстовый файл: в нём есть управляющие символы, которых в тексте нет."
    no_text = "в нём нет ни одного текста: ни одной русской буквы."
    cases = [
        (binary, f"Тексты из файла «program» не прочитаны: {not_text}"),
        (picture, f"Тексты из файла «eye.png» не прочитаны: {not_text}"),
        (pdf, f"Тексты из файла «letter.pdf» не прочитаны: {not_text}"),
        (empty, "Тексты из файла «empty.dat» не прочитаны: файл пуст."),
        (no_texts, f"Тексты из файла «separators.dat» не прочитаны: {no_text}"),
        (blanks, f"Тексты из файла «blanks.txt» не прочитаны: {no_text}"),
        (letter, f"Тексты из файла «x.txt» не прочитаны: {no_text}"),
        (english, f"Тексты из файла «README.md» не прочитаны: {no_text}"),
        (large, "Тексты из файла «large.dat» не прочитаны: файл слишком велик: в нём 16 МБ (16\u00a0777\u00a0217 байт), "
                "а страница берёт файлы до 16 МБ."),
    ]
    for path, message in cases:
        page.choose_file(path)
        shown = page.text("ErrorText")
        check(shown == message + " Тексты остались прежними.", f"{path.name}: the message {shown!r}")
        check(page.js("document.getElementById('ErrorBox').open"), f"{path.name}: in the error box")
        page.press("Escape")
        check(texts_line(page) == " первый", f"{path.name}: the texts unchanged")
    # A file that fails part way: changed on the disk after it was chosen, so
    # the browser stops reading it.
    page.js("(() => { const input = document.createElement('input'); input.type = 'file'; input.id = 'Later';"
            " input.hidden = true; document.body.append(input); })()")
    changing = work / "changing.dat"
    changing.write_bytes("другой\n".encode("cp1251") * 1000)
    page.choose_file(changing, "#Later")
    changing.write_bytes("третий\n".encode("cp1251") * 2000)
    later = time.time() + 10
    os.utime(changing, (later, later))
    page.js("zirvelonPage.openTexts(document.getElementById('Later').files[0])")
    shown = page.text("ErrorText")
    check(shown == "Тексты из файла «changing.dat» не прочитаны: файл не удалось дочитать: он изменился или стал "
                   "недоступен. Тексты остались прежними.", f"a file that fails part way: {shown!r}")
    page.press("Escape")
    check(texts_line(page) == " первый", "a file that fails part way: the texts unchanged")
    page.js("zirvelonPage.openTexts({ name: 'gone.dat', size: 10,"
            " arrayBuffer: () => Promise.reject(new DOMException('gone', 'NotFoundError')) })")
    check(page.text("ErrorText") == "Тексты из файла «gone.dat» не прочитаны: файл не найден: его переместили или "
                                    "удалили. Тексты остались прежними.", "a file that is gone")
    check(page.text("ErrorCaption") == "Zirvelon", "the error box's caption")
    page.click("ErrorOk")
    check(page.text("TextsStatus") == 'Тексты из "own.dat" прочитаны', "a refusal leaves the last file's confirmation")
    restore_texts(page, args)


def restore_texts(page, args):
    """«Вернуть исходные тексты», offered once a file was taken, brings the delivered texts back."""
    check(page.js("document.getElementById('RestoreTexts').hidden") is False, "the menu offers the delivered texts back")
    page.js("new Promise((done) => setTimeout(done, 50))")  # the closed box gives the focus back first
    page.focus("N6")
    page.press("End")
    check(page.focused() == "Print", f"End: the menu's last command: {page.focused()}")
    page.press("ArrowLeft")
    check(page.focused() == "RestoreTexts", f"Left: «Вернуть исходные тексты»: {page.focused()}")
    page.press("Enter")
    check(page.text("TextsStatus") == "Возвращены исходные тексты", f"the page says so: {page.text('TextsStatus')!r}")
    check(page.js("document.getElementById('RestoreTexts').hidden"), "and offers it no longer")
    check(page.focused() == "N6", f"the focus on the menu's first command: {page.focused()}")
    check(texts_line(page) == cli(args, {"FirstName": "Иван"}).split("\n")[7], "the delivered texts again")


def own_texts_utf8(page):
    """A texts file saved as UTF-8, as today's editors save it, read as its letters."""
    page.open()
    for name, data in (("utf8.dat", "первый\n@\nвторой\n".encode("utf-8")),
                       ("bom.dat", b"\xef\xbb\xbf" + "первый\n@\nвторой\n".encode("utf-8"))):
        path = pathlib.Path(tempfile.gettempdir(), f"zirvelon-page-{os.getpid()}-{name}")
        path.write_bytes(data)
        page.choose_file(path)
        path.unlink()
        check(texts_line(page) == " первый", f"{name}: a texts file in UTF-8 reads as its letters")


def own_texts_unmarked(page):
    """The delivered texts saved in UTF-16 without a byte-order mark, and in UTF-8 broken off inside its last
    letter, read as the delivered file does."""
    page.open()
    delivered = texts_line(page)
    source = (pathlib.Path(__file__).parents[2] / "resources" / "shifr.utf8.txt").read_bytes()
    text = source.decode("utf-8")
    for name, data in (("utf16le.dat", text.encode("utf-16-le")), ("utf16be.dat", text.encode("utf-16-be")),
                       ("cut.dat", source[:source.rindex(b".\r\n") - 1])):
        path = pathlib.Path(tempfile.gettempdir(), f"zirvelon-page-{os.getpid()}-{name}")
        path.write_bytes(data)
        page.choose_file(path)
        path.unlink()
        page.wait_until(f"document.getElementById('TextsStatus').textContent === 'Тексты из \"{path.name}\" прочитаны'")
        check(texts_line(page) == delivered, f"{name}: the delivered texts")


# The birth date as people type it, key by key: (keys, what the field shows).
TYPED_DATES = [
    ("15.03.1985", "15.03.1985"),
    ("15.3.1985", "15.03.1985"),
    ("5.3.1985", "05.03.1985"),
    ("05.03.1985", "05.03.1985"),
    ("15031985", "15.03.1985"),
    ("15/03/1985", "15.03.1985"),
    ("1.12.1985", "01.12.1985"),
    ("3.1.1985", "03.01.1985"),
]
# Texts that are no date, typed after Tab: (keys, the text kept, the note
# that Result gives), the reasons being the core's.
SHORT_YEAR = "Год нужен полностью, четырьмя цифрами: по двум не понять, какой век."
REFUSED_LETTER = "«ё», «Ё» и латинские буквы не принимаются: пишите русскими буквами от А до Я (е вместо ё)."
NO_DATES = [
    ("31.02.1990", "31.02.1990", "В феврале 1990 года 28 дней, 31-го числа нет."),
    ("29.02.1900", "29.02.1900", "В феврале 1900 года 28 дней, 29-го числа нет."),
    ("31.04.2001", "31.04.2001", "В апреле 2001 года 30 дней, 31-го числа нет."),
    ("15.13.1985", "15.13.1985", "Месяца 13 нет: месяц — от 1 до 12."),
    ("15.03.85", "15.03.85", SHORT_YEAR),
    ("15.03.0050", "15.03.0050", "Год должен быть от 100 до 9999."),
]

def date_typing(page):
    page.open()
    for keys, shown in TYPED_DATES:
        for how in ("Tab", "click into the day"):
            page.js("zirvelonPage.clear()")
            page.type("FirstName", "Иван")
            if how == "Tab":
                page.focus("Psevdo")
                page.press("Tab")
            else:
                box = page.js("(() => { const r = document.getElementById('DateTimePicker1').getBoundingClientRect();"
                              " return [r.left + 8, r.top + r.height / 2]; })()")
                for kind in ("mousePressed", "mouseReleased"):
                    page.b.call("Input.dispatchMouseEvent", type=kind, x=box[0], y=box[1], button="left", clickCount=1)
            check(page.focused() == "DateTimePicker1", f"{keys} by {how}: the focus in the date field")
            page.keys(keys)
            day, month, year = shown.split(".")
            page.press("Enter")
            check(page.value("DateTimePicker1") == shown and f"\n{year}-{month}-{day}\n" in page.value("Memo1"),
                  f"{keys} typed after {how}: {page.value('DateTimePicker1')!r}, the listing's date "
                  f"{[line for line in page.value('Memo1').split(chr(10)) if line[:2] in ('19', '20')]}")
            check(page.text("DateNote") == "", f"{keys}: no note")
    # A paste is typed the same way.
    page.js("zirvelonPage.clear()")
    page.b.call("Browser.grantPermissions", permissions=["clipboardReadWrite", "clipboardSanitizedWrite"])
    page.js("document.getElementById('DateTimePicker1').select()")
    page.paste("DateTimePicker1", "15.03.1985\n")
    check(page.value("DateTimePicker1") == "15.03.1985", f"a pasted date: {page.value('DateTimePicker1')!r}")
    for keys, shown, note in NO_DATES:
        page.js("zirvelonPage.clear()")
        page.type("FirstName", "Иван")
        page.focus("Psevdo")
        page.press("Tab")
        page.keys(keys)
        check(page.text("DateNote") == "", f"{keys!r}: no note while typing")
        page.click("SpeedButton1")
        check(page.value("DateTimePicker1") == shown and page.text("DateNote") == note,
              f"{keys!r} is kept ({page.value('DateTimePicker1')!r}) with the note {page.text('DateNote')!r}")
        check(page.js("document.getElementById('DateTimePicker1').getAttribute('aria-invalid')") == "true",
              f"{keys!r}: the field is marked as holding no date")
        check(page.value("Memo1") == "" and not page.enabled("Button3"), f"{keys!r}: Result gives no reading")
    # The note goes as soon as the field holds a date again.
    page.focus("DateTimePicker1")
    page.js("document.getElementById('DateTimePicker1').select()")
    page.keys("01.01.2000")
    check(page.text("DateNote") == "" and page.js("document.getElementById('DateTimePicker1').ariaInvalid") is None,
          "a date typed again takes the note away")
    check(page.js("document.getElementById('DateTimePicker1').getAttribute('aria-describedby')") == "DateNote",
          "the note describes the field")


# Page keys that type nothing: (key, code, virtual key code).
DATE_KEYS = {"BS": ("Backspace", "Backspace", 8), "Del": ("Delete", "Delete", 46), "Up": ("ArrowUp", "ArrowUp", 38),
             "Down": ("ArrowDown", "ArrowDown", 40), "Left": ("ArrowLeft", "ArrowLeft", 37),
             "Right": ("ArrowRight", "ArrowRight", 39), "Home": ("Home", "Home", 36), "End": ("End", "End", 35)}


def type_date(page, sequence):
    """A sequence of the core's typing cases (tests/engine/DateTypingCases.h) typed into the date field."""
    for token in re.findall(r"\{[^}]*\}|.", sequence, re.S):
        name = token[1:-1] if token.startswith("{") and len(token) > 1 else None
        if name is None:
            page.keys(token)
        elif name == "Tab":
            page.focus("Psevdo")
            page.press("Tab")
        elif name == "Leave":
            page.press("Tab")
        elif name == "Clear":
            page.js("zirvelonPage.clear()")
        elif name.startswith("Paste:"):
            page.paste("DateTimePicker1", name[len("Paste:"):].replace("\\n", "\n"))
        elif name in ("Day", "Month", "Year"):
            page.click_date_part(("Day", "Month", "Year").index(name))
        else:
            page.date_key(DATE_KEYS[name][0])


def date_generated(page, args):
    """The window's generated typings, from the same generator and seed, typed into the page on the 1st of January."""
    page.b.call("Browser.grantPermissions", permissions=["clipboardReadWrite", "clipboardSanitizedWrite"])
    page.js("globalThis.zirvelonClock = () => new Date(2027, 0, 1, 10, 0, 0)")
    cases = subprocess.run([args.typing_cases, "dd.MM.yyyy", "34", "100", "2027-01-01"], check=True,
                           capture_output=True, text=True).stdout.splitlines()
    check(len(cases) == 100, f"the generator gave {len(cases)} typings")
    wrong = []
    for line in cases:
        case = json.loads(line)
        page.js("zirvelonPage.clear()")
        type_date(page, case["sequence"])
        read = page.js("zirvelonPage.result() === null ? 'none' : zirvelonPage.dateRead()")
        note = page.text("DateNote")
        if read != case["expected"] or (note != "") != (case["expected"] == "none"):
            wrong.append((case["sequence"], case["expected"], read, note))
    check(not wrong, f"{len(wrong)} generated typings read otherwise than in the window: {wrong[:3]}")
    page.js(CLOCK)


def date_note_announced(page):
    """The note, a live region, changes once when it appears and once for each new reason, not at every key."""
    page.js("zirvelonPage.clear()")
    page.type("FirstName", "Иван")
    page.js("globalThis.noteTexts = []; new MutationObserver(() => noteTexts.push("
            "document.getElementById('DateNote').textContent)).observe(document.getElementById('DateNote'),"
            " { childList: true, characterData: true, subtree: true })")
    page.focus("Psevdo")
    page.press("Tab")
    page.keys("31.04.1985")
    page.click("SpeedButton1")
    page.click_date_part(2)
    page.keys("8")  # 31.04.8: a short year
    page.keys("5")  # 31.04.85: the same reason
    page.click_date_part(0)
    page.keys("30")  # 30.04.85: still a short year
    page.click_date_part(2)
    page.keys("1985")  # a date
    texts = page.js("noteTexts")
    check(texts == ["В апреле 1985 года 30 дней, 31-го числа нет.", SHORT_YEAR, ""],
          f"the note changes once for each reason: {texts}")


def keyboard(page, args):
    """A reading, Save as, Clear and About with Tab, Enter, Space and Escape alone."""
    page.open()
    check(page.focused() == "FirstName", "the focus starts in the first name")
    page.keys("Иван")
    order = []
    for _ in range(5):
        page.press("Tab")
        order.append(page.focused())
    check(order == ["SecondName", "Famelie", "Psevdo", "DateTimePicker1", "SpeedButton1"],
          f"Tab follows the page as it is seen, and reaches Результат: {order}")
    page.press("Space")
    check(page.value("Memo1") == cli(args, {"FirstName": "Иван"}), "Space on Результат gives the reading")
    page.wait_until("document.getElementById('Announce').textContent !== ''")
    heard = page.text("Announce")
    check(heard == "Расшифровка готова: число имени 2, число внутреннего я 1, число личности 9. "
                   "Её текст в поле «Расшифровка»." and
          page.js("document.getElementById('Announce').getAttribute('role')") == "status",
          f"a screen reader hears that the reading is ready, with its numbers: {heard!r}")
    check(page.focused() == "SpeedButton1", f"the focus stays on Результат: {page.focused()}")
    check(page.js("document.getElementById('Memo1').getAttribute('aria-label')") != "Результат",
          "the result box is not named as the button")
    page.press("Enter")
    check(page.value("Memo1") == cli(args, {"FirstName": "Иван"}), "Enter on Результат gives it again")
    page.press("Tab")
    check(page.focused() == "Memo1", f"then the result box: {page.focused()}")
    page.press("Tab")
    check(page.focused() == "Button3", f"then Save as: {page.focused()}")
    for old in page.downloads.iterdir():
        old.unlink()
    page.press("Enter")
    done = page.b.wait_for("Browser.downloadProgress", where=lambda p: p["state"] in ("completed", "canceled"))
    check(done["state"] == "completed", "Enter on Save as downloads the report")
    page.press("Tab")
    check(page.focused() == "Button1", f"then Clear: {page.focused()}")
    page.press("Space")
    check(page.value("FirstName") == "" and page.focused() == "FirstName", "Clear, and the focus in the first name")
    page.keys("Петр")
    page.press("Enter")
    check(page.value("Memo1").startswith("Петр\n"), "Enter in a field gives the reading")
    page.press("Tab", shift=True)
    check(page.focused() == "N6", f"Shift+Tab from the first name reaches the menu: {page.focused()}")
    page.press("ArrowRight")
    check(page.focused() == "OpenTexts", "Right moves along the menu bar")
    page.press("ArrowRight")
    check(page.focused() == "Print", "to «Печать», past the hidden «Вернуть исходные тексты»")
    page.press("ArrowRight")
    check(page.focused() == "N6", "and round to its start")
    page.press("Enter")
    check(page.js("document.getElementById('Form2').open") and page.focused() == "AboutButton1",
          "Enter on О программе opens About with the focus on OK")
    page.press("Escape")
    check(not page.js("document.getElementById('Form2').open") and page.focused() == "N6",
          "Escape closes About at once, the focus back on the menu")
    page.press("Space")
    page.press("Space")
    check(not page.js("document.getElementById('Form2').open") and page.focused() == "N6", "Space on OK closes it")


def axe_now(page, tools):
    """axe-core's violations (WCAG 2.2 A and AA and its best practices) on the page as it is now."""
    page.js(pathlib.Path(tools, "axe-core", "axe.min.js").read_text(encoding="utf-8") + ";void 0")
    return page.js("axe.run(document, { runOnly: { type: 'tag', values: ['wcag2a', 'wcag2aa', 'wcag21a',"
                   " 'wcag21aa', 'wcag22aa', 'best-practice'] } }).then((r) => r.violations.map((v) =>"
                   " v.id + ': ' + v.nodes.map((n) => n.target.join(' ')).join(', ')))")


def axe(page, tools, shots, scheme="light"):
    """axe-core's checks (WCAG 2.2 A and AA and its best practices) in every state, at phone and desktop width."""
    states = {
        "opened": "",
        "result": "document.getElementById('FirstName').value = 'Иван'; zirvelonPage.result();",
        "about": "document.getElementById('N6').click();",
        "error": "zirvelonPage.openTexts({ name: 'x.dat', size: 0, arrayBuffer: () => Promise.resolve(new ArrayBuffer(0)) });",
        "texts": "zirvelonPage.openTexts({ name: 'мои.dat', size: 12, arrayBuffer: () =>"
                 " Promise.resolve(new TextEncoder().encode('первый').buffer) });",
    }
    for width, height, scale, mobile in ((360, 740, 2, True), (1366, 768, 1, False)):
        page.b.call("Emulation.setDeviceMetricsOverride", width=width, height=height, deviceScaleFactor=scale,
                    mobile=mobile)
        for state, steps in states.items():
            page.open()
            page.js(steps + "void 0")
            time.sleep(0.2)
            found = axe_now(page, tools)
            check(found == [], f"axe at {width} pixels, {state}, {scheme}: {found}")
            page.screenshot(shots / f"axe-{width}-{state}{'' if scheme == 'light' else '-' + scheme}.png")
    page.b.call("Emulation.clearDeviceMetricsOverride")


def hosting(page, args):
    """The files for hosting and for a phone: the policy, the description, the manifest and its icons, the
    pictures at 1x, 2x and 3x, robots.txt and each text file compressed beside itself."""
    page.open()
    policy = page.js("document.querySelector('meta[http-equiv=Content-Security-Policy]').content")
    styles = page.js("[...document.querySelectorAll('style')].map((e) => e.textContent)")
    allowed = " ".join("'sha256-" + base64.b64encode(hashlib.sha256(css.encode()).digest()).decode() + "'"
                       for css in styles)
    check(policy == "default-src 'none'; script-src 'self' 'wasm-unsafe-eval'; connect-src 'self' data:; "
                    f"style-src {allowed}; img-src 'self'; manifest-src 'self'; worker-src 'self'; base-uri 'none'; "
                    "form-action 'none'", f"the policy: {policy}")
    check(len(styles) == 2 and page.js("document.querySelectorAll('link[rel=stylesheet]').length") == 0,
          f"the page's two style sheets in it, none linked: {len(styles)}")
    check(len(page.js("document.querySelector('meta[name=description]').content")) > 50, "a meta description")
    site = pathlib.Path(args.site)
    manifest = json.loads((site / "manifest.webmanifest").read_text(encoding="utf-8"))
    sizes = {icon["sizes"] for icon in manifest["icons"]}
    check({"192x192", "512x512"} <= sizes, f"the manifest's icons have the sizes a phone asks for: {sorted(sizes)}")
    for icon in manifest["icons"]:
        if icon["type"] == "image/png":
            data = (site / icon["src"]).read_bytes()
            size = f"{int.from_bytes(data[16:20], 'big')}x{int.from_bytes(data[20:24], 'big')}"
            check(size == icon["sizes"], f"{icon['src']} is {size}, as the manifest says")
    check(page.js("document.querySelector('link[rel=manifest]').href").endswith("/manifest.webmanifest"),
          "the page names its manifest")
    srcset = page.js("document.querySelector('#SpeedButton1 img').srcset")
    check(re.fullmatch(r"eye\.(\w{8})\.png 150w, eye@2x\.(\w{8})\.png 300w, eye@3x\.(\w{8})\.png 450w", srcset),
          f"the eye at 1x, 2x and 3x: {srcset}")
    pictures(page, site, manifest)
    # Every file but those that name the others carries its content's hash.
    for path in sorted(site.iterdir()):
        name = path.name.removesuffix(".br").removesuffix(".gz")
        if name not in ("index.html", "sw.js", "manifest.webmanifest", "robots.txt"):
            match = re.fullmatch(r"(.+)\.([0-9a-f]{8})\.(\w+)", name)
            check(match and hashlib.sha256((site / name).read_bytes()).hexdigest()[:8] == match.group(2),
                  f"{path.name}: its name carries its content's hash")
    check((site / "robots.txt").read_text().startswith("User-agent: *"), "robots.txt")
    for path in sorted(site.iterdir()):
        if path.suffix in (".html", ".css", ".js", ".webmanifest", ".svg", ".txt"):
            packed = path.with_name(path.name + ".gz")
            check(packed.is_file() and gzip.decompress(packed.read_bytes()) == path.read_bytes(),
                  f"{path.name}.gz holds {path.name}")
            unpacked = subprocess.run([args.brotli, "-d", "-c", str(path) + ".br"], capture_output=True).stdout
            check(unpacked == path.read_bytes(), f"{path.name}.br holds {path.name}")
    script = next(site.glob("page.*.js")).read_text(encoding="utf-8")
    check(script.count("\n") < 5 and "//" not in script.replace("://", ""), "the script is minified")
    # The core's own functions (embind's carry argCount) are exactly those that the page calls.
    source = (pathlib.Path(__file__).parents[2] / "web" / "page" / "page.js").read_text(encoding="utf-8")
    called = sorted(set(re.findall(r"\bcore\s*\.(\w+)\(", source)))
    # An embind class (the date field's DateField) is exported as a constructor whose objects have delete().
    exported = sorted(page.js("ZirvelonCore().then((m) => Object.keys(m).filter((k) => m[k] && (m[k].argCount !== undefined"
                              " || (m[k].prototype && typeof m[k].prototype.delete === 'function'))))"))
    check(exported == called, f"the core exports what the page calls, nothing more: {exported} against {called}")


def pack_version(args, work, site, page=lambda index: index, script=""):
    """The built site's files packed into site as the build packs them, the page changed by page() and a
    statement added to the end of the script."""
    files = work / "version"
    if files.exists():
        shutil.rmtree(files)
    shutil.copytree(args.files, files)
    index = files / "index.html"
    index.write_text(page(index.read_text(encoding="utf-8")), encoding="utf-8", newline="\n")
    with open(files / "page.js", "a", encoding="utf-8") as out:
        out.write(script)
    source = pathlib.Path(__file__).parents[2] / "web"
    subprocess.run([sys.executable, str(source / "pack_site.py"), str(source / "page" / "sw.js"), str(files), str(site),
                    args.brotli], check=True)


def pictures(page, site, manifest):
    """The eye also as AVIF and WebP, offered before the PNG and the one a browser that takes AVIF shows; the
    largest paint asked for first; the manifest's id, maskable icon (whole within the safe zone) and screenshots."""
    sources = page.js("[...document.querySelectorAll('#SpeedButton1 picture source')].map((s) => [s.type, s.srcset])")
    check([kind for kind, _ in sources] == ["image/avif", "image/webp"], f"the eye's sources: {sources}")
    magic = {"image/avif": lambda d: d[4:12] == b"ftypavif", "image/webp": lambda d: d[:4] == b"RIFF" and d[8:12] == b"WEBP"}
    for kind, srcset in sources:
        names = re.findall(r"(\S+) (\d+)w", srcset)
        check([w for _, w in names] == ["150", "300", "450"], f"{kind} at 1x, 2x and 3x: {srcset}")
        for name, _ in names:
            check(magic[kind]((site / name).read_bytes()), f"{name} is {kind}")
        png = re.findall(r"(\S+) \d+w", page.js("document.querySelector('#SpeedButton1 img').srcset"))
        smaller = sum((site / name).stat().st_size for name, _ in names) * 4
        check(smaller < sum((site / name).stat().st_size for name in png), f"{kind}: a fraction of the PNGs' bytes")
    check(page.js("document.querySelector('#SpeedButton1 img').currentSrc").endswith(".avif"), "Chromium shows the AVIF")
    check(page.js("document.querySelector('#SpeedButton1 img').fetchPriority") == "high", "the eye is asked for first")
    check(manifest.get("id") == "./", f"the manifest's id: {manifest.get('id')}")
    maskable = [icon for icon in manifest["icons"] if icon.get("purpose") == "maskable"]
    check(len(maskable) == 1 and maskable[0]["sizes"] == "512x512", f"a maskable icon: {maskable}")
    from PIL import Image
    for icon in maskable:
        with Image.open(site / icon["src"]) as picture:
            picture = picture.convert("RGB")
            size = picture.width
            background = picture.getpixel((0, 0))
            # Outside the safe zone, the circle of 80 % of the width, only the field's colour.
            outside = [(x, y) for x in range(0, size, 4) for y in range(0, size, 4)
                       if (x - size / 2) ** 2 + (y - size / 2) ** 2 > (0.4 * size) ** 2 and picture.getpixel((x, y)) != background]
            inside = sum(picture.getpixel((x, size // 2)) != background for x in range(size))
            check(not outside and inside > size / 4, f"{icon['src']}: the icon within its safe zone: {outside[:3]}")
    forms = {shot["form_factor"]: shot for shot in manifest.get("screenshots", [])}
    check(set(forms) == {"narrow", "wide"}, f"the manifest's screenshots: {sorted(forms)}")
    for shot in forms.values():
        with Image.open(site / shot["src"]) as picture:
            check(f"{picture.width}x{picture.height}" == shot["sizes"] and shot.get("label"),
                  f"{shot['src']} is {picture.width}x{picture.height}, as the manifest says")


def offline(args, work):
    """Once visited, the page works without a network; a new version is what the next visit shows."""
    copy = work / "site"
    shutil.copytree(args.site, copy)
    requests = []
    server = SiteServer(copy, requests)
    browser = Browser()
    try:
        page = Page(browser, server.url, work / "downloads")
        controlled = ("navigator.serviceWorker.ready.then(() => navigator.serviceWorker.controller ? true : new Promise("
                      "(done) => navigator.serviceWorker.addEventListener('controllerchange', () => done(true))))")
        check(page.js(controlled), "the service worker keeps the site")
        first = page.js("caches.keys()")
        # A new version of the site: another title, and so another service worker.
        pack_version(args, work, copy, lambda index: index.replace("<title>", "<title>Новая "))
        page.open()
        check(page.js("document.title").startswith("Новая "), "the next visit shows the new version")
        deadline = time.monotonic() + 20
        while first[0] in page.js("caches.keys()") and time.monotonic() < deadline:
            time.sleep(0.1)
        keys = page.js("caches.keys()")
        check(len(keys) == 1 and keys != first, f"the new version's copy took the old one's place: {first} -> {keys}")
        # The network gone: the browser cut off and the server stopped.
        browser.call("Network.enable")
        browser.call("Network.emulateNetworkConditions", offline=True, latency=0, downloadThroughput=-1,
                     uploadThroughput=-1)
        server.close()
        server = None
        page.open()
        page.fill(WORKED[2][0])
        page.click("SpeedButton1")
        check(page.value("Memo1") == cli(args, WORKED[2][0]), "without a network: the page gives the reading")
        check(page.js("document.title").startswith("Новая "), "without a network: the new version")
    finally:
        browser.close()
        if server:
            server.close()


# The caption of a changed build, and a mark that its script leaves.
NEW_CAPTION = "Новый выпуск"
VERSION_MARK = "document.documentElement.dataset.version = '{}';"


def shown_version(page):
    """The caption, the mark of the script that ran and whether every script and style sheet that the page
    loaded is one that its own markup names."""
    return page.js("(() => { const named = new Set([...document.querySelectorAll('script[src], link[rel=stylesheet]')]"
                   ".map((e) => e.src || e.href)); const loaded = performance.getEntriesByType('resource')"
                   ".filter((e) => /\\.(js|css)$/.test(e.name) && !e.name.endsWith('/sw.js')).map((e) => e.name);"
                   " return [document.querySelector('h1').textContent, document.documentElement.dataset.version,"
                   " loaded.length > 0 && loaded.every((name) => named.has(name))]; })()")


def versions(args, work):
    """A changed build served after a visit: the next visit shows its text with its script, never one version's
    page with the other's files: with the service worker in control, with service workers bypassed and the HTTP
    cache kept, and after a visit made without a network."""
    served = work / "served"
    old = lambda: pack_version(args, work, served, script=VERSION_MARK.format(1))
    new = lambda: pack_version(args, work, served, lambda index: re.sub(r"<h1>[^<]*</h1>", f"<h1>{NEW_CAPTION}</h1>",
                                                                         index), VERSION_MARK.format(2))
    controlled = ("navigator.serviceWorker.ready.then(() => navigator.serviceWorker.controller ? true : new Promise("
                  "(done) => navigator.serviceWorker.addEventListener('controllerchange', () => done(true))))")
    offline = {"latency": 0, "downloadThroughput": -1, "uploadThroughput": -1}
    for way in ("service worker", "no service worker", "after offline", "a file missing"):
        old()
        requests = []
        server = SiteServer(served, requests)
        browser = Browser()
        try:
            browser.call("Network.enable")
            if way == "no service worker":
                # As in a browser that blocks them: none registers, and none answers.
                browser.call("Page.addScriptToEvaluateOnNewDocument", source="delete Navigator.prototype.serviceWorker;")
                browser.call("Network.setBypassServiceWorker", bypass=True)
            page = Page(browser, server.origin + "/", work / "downloads")
            if way != "no service worker":
                check(page.js(controlled), f"{way}: the service worker keeps the site")
            page.open()
            check(shown_version(page)[1:] == ["1", True], f"{way}: the first version: {shown_version(page)}")
            if way == "no service worker":
                script = re.search(r'src="(page\.\w+\.js)"', (served / "index.html").read_text()).group(1)
                check(script not in requests[requests.index("index.html", 1):],
                      f"{way}: the second visit takes the script from the HTTP cache: {requests}")
            if way == "after offline":
                browser.call("Network.emulateNetworkConditions", offline=True, **offline)
                page.open()
                check(shown_version(page)[1:] == ["1", True], f"{way}: without a network, the kept version")
                browser.call("Network.emulateNetworkConditions", offline=False, **offline)
            caption = shown_version(page)[0]
            new()
            if way == "a file missing":
                # The new page's script cannot be had: the kept version answers, whole.
                next(served.glob("page.*.js")).unlink()
                page.open()
                shown = shown_version(page)
                check(shown == [caption, "1", True], f"{way}: the kept version, whole: {shown}")
                new()
            del requests[:]
            page.open()
            shown = shown_version(page)
            check(shown == [NEW_CAPTION, "2", True], f"{way}: the next visit shows the new version with its files: {shown}")
            if way != "no service worker":
                deadline = time.monotonic() + 10
                while "sw.js" not in requests and time.monotonic() < deadline:
                    time.sleep(0.05)
                check("sw.js" in requests, f"{way}: the visit asks for a new service worker: {requests}")
                page.open()
                check(shown_version(page) == [NEW_CAPTION, "2", True], f"{way}: and so does the one after it")
        except TimeoutError as error:
            check(False, f"{way}: the page did not start ({error})")
        finally:
            browser.close()
            server.close()


# The text spacing of WCAG 1.4.12, as a visitor's style sheet sets it.
SPACING = ("* { line-height: 1.5 !important; letter-spacing: 0.12em !important; word-spacing: 0.16em !important; }"
           " p { margin-bottom: 2em !important; }")
# The screen-pixel size of each kind of text, and whether the controls stand in the window's layout.
TEXT_SIZES = ("(() => { const size = (id) => parseFloat(getComputedStyle(document.getElementById(id)).fontSize)"
              " * devicePixelRatio; return { label: size('FirstName'), memo: size('Memo1'), note: size('DateNote'),"
              " button: size('SpeedButton1'), menu: size('N6'),"
              " wide: getComputedStyle(document.getElementById('ClientArea')).display === 'grid',"
              " scroll: document.documentElement.scrollWidth > innerWidth }; })()")
# The controls, labels, note and menu commands that are shown, each with its box and its text's box.
BOXES = ("[...document.querySelectorAll('#Form1 label, #Form1 input, #Form1 button, #Form1 textarea, #DateNote,"
         " #TextsStatus, #Form1 h1')].filter((e) => e.offsetParent && !e.hidden).map((e) => { const r ="
         " e.getBoundingClientRect(); const range = document.createRange(); range.selectNodeContents(e);"
         " const t = e.matches('input, textarea') ? r : range.getBoundingClientRect();"
         " return [e.id || e.htmlFor + ' label', [r.left, r.top, r.right, r.bottom], t.width ? [t.left, t.top, t.right,"
         " t.bottom] : [r.left, r.top, r.right, r.bottom]]; })")


def overlaps(boxes):
    """Pairs of boxes that overlap, and texts that reach past their own box."""
    found = []
    for i, (name, box, text) in enumerate(boxes):
        if text[0] < box[0] - 1 or text[1] < box[1] - 1 or text[2] > box[2] + 1 or text[3] > box[3] + 1:
            found.append(f"{name}: its text is cut")
        for other, second, _ in boxes[i + 1:]:
            if min(box[2], second[2]) - max(box[0], second[0]) > 1 and min(box[3], second[3]) - max(box[1], second[1]) > 1:
                found.append(f"{name} over {other}")
    return found


def visitor_settings(args, work, shots):
    """The page as each visitor sets the browser: zoom from 100 to 400 % on a laptop's and a desktop's screen and
    on a phone, the browser's font size, WCAG's text spacing, a dark colour scheme (with axe-core), paper, and no
    JavaScript or WebAssembly; the fields' length limit."""
    server = SiteServer(args.site)
    browser = Browser()
    try:
        page = Page(browser, server.url, work / "downloads")
        # Zoom: a zoomed page is a narrower viewport of larger CSS pixels.
        # A phone's screen at 200 % is 180 CSS pixels wide, at 400 % a mere 90.
        for width, height, mobile, zooms in ((1366, 768, False, (1, 1.25, 1.5, 2, 3, 4)),
                                             (1920, 1080, False, (1, 1.25, 1.5, 2, 3, 4)),
                                             (360, 740, True, (1, 1.25, 1.5, 2))):
            base = None
            for zoom in zooms:
                browser.call("Emulation.setDeviceMetricsOverride", width=round(width / zoom),
                             height=round(height / zoom), deviceScaleFactor=zoom * (2 if mobile else 1), mobile=mobile)
                page.open()
                sizes = page.js(TEXT_SIZES)
                base = base or sizes
                grown = {k: round(sizes[k] / base[k], 2) for k in ("label", "memo", "note", "button", "menu")}
                check(all(g >= 0.9 * zoom for g in grown.values()), f"{width}x{height} at {zoom * 100:.0f} %: the text "
                      f"grows with the zoom: {grown}")
                fits = width / zoom >= (563 * 16 / 11 + 32)
                check(sizes["wide"] == fits and not sizes["scroll"], f"{width}x{height} at {zoom * 100:.0f} %: "
                      f"{'the window' if fits else 'one column'}, no sideways scrolling: {sizes}")
                cut = overlaps(page.js(BOXES))
                check(not cut, f"{width}x{height} at {zoom * 100:.0f} %: nothing overlaps or is cut: {cut}")
                if zoom in (2, 4):
                    page.fill(WORKED[2][0])
                    page.click("SpeedButton1")
                    found = axe_now(page, args.tools)
                    check(found == [], f"{width}x{height} at {zoom * 100:.0f} %, after Результат: axe: {found}")
                    page.screenshot(shots / f"zoom-{width}-{zoom * 100:.0f}.png")
        # The browser's font size: the window's pixels follow it, and so does where the window fits.
        browser.call("Emulation.setDeviceMetricsOverride", width=1366, height=768, deviceScaleFactor=1, mobile=False)
        for font in (12, 20, 24, 32):
            browser.call("Page.setFontSizes", fontSizes={"standard": font, "fixed": 13})
            page.open()
            sizes = page.js(TEXT_SIZES)
            check(sizes["label"] == font and sizes["wide"] == (1366 >= 563 * font / 11 + 2 * font)
                  and not sizes["scroll"], f"font size {font}: the text at that size, the layout that fits: {sizes}")
        browser.call("Page.setFontSizes", fontSizes={"standard": 16, "fixed": 13})
        # Text spacing, with the date's note shown, at every width.
        browser.call("Page.setBypassCSP", enabled=True)
        for width in (320, 360, 800, 1024, 1366, 1920):
            browser.call("Emulation.setDeviceMetricsOverride", width=width, height=900, deviceScaleFactor=1, mobile=False)
            page.open()
            page.js(f"(() => {{ const s = document.createElement('style'); s.textContent = {json.dumps(SPACING)};"
                    " document.head.append(s); })()")
            page.fill(WORKED[2][0])
            page.click("SpeedButton1")
            page.focus("Psevdo")
            page.press("Tab")
            page.keys("31.02.2000")
            page.click("SpeedButton1")
            check(page.text("DateNote") != "", f"spacing at {width}: the date's note shown")
            cut = overlaps(page.js(BOXES))
            check(not cut, f"spacing at {width}: nothing overlaps or is cut: {cut}")
            if width in (360, 1366):
                found = axe_now(page, args.tools)
                check(found == [], f"spacing at {width}, the note shown: axe: {found}")
            page.screenshot(shots / f"spacing-{width}.png")
        browser.call("Page.setBypassCSP", enabled=False)
        browser.call("Emulation.clearDeviceMetricsOverride")
        # Dark: the same layout in dark colours, axe's rules (contrast among them) still met.
        browser.call("Emulation.setEmulatedMedia", features=[{"name": "prefers-color-scheme", "value": "dark"}])
        page.open()
        background = page.js("getComputedStyle(document.querySelector('.window')).backgroundColor")
        check(sum(map(int, re.findall(r"\d+", background)[:3])) < 3 * 80, f"dark: a dark window: {background}")
        axe(page, args.tools, shots, "dark")
        browser.call("Emulation.setEmulatedMedia", features=[])
        # Paper: the caption, the person and the whole reading, no commands.
        page.open()
        page.fill(WORKED[2][0])
        page.click("SpeedButton1")
        check(page.js("getComputedStyle(document.getElementById('Print')).display") != "none", "«Печать» in the menu")
        page.js("window.printed = 0; window.print = () => { window.printed += 1; }")
        page.click("Print")
        check(page.js("window.printed") == 1, "«Печать» opens the print dialog")
        page.js("dispatchEvent(new Event('beforeprint'))")
        pdf = work / "reading.pdf"
        pdf.write_bytes(base64.b64decode(browser.call("Page.printToPDF", printBackground=True)["data"]))
        text = subprocess.run(["pdftotext", "-layout", str(pdf), "-"], capture_output=True, check=True).stdout.decode()
        flat = re.sub(r"\s+", " ", text)
        reading = [re.sub(r"\s+", " ", line).strip() for line in cli(args, WORKED[2][0]).split("\n") if line.strip()]
        missing = [line[:40] for line in reading if line not in flat]
        check(not missing, f"paper: the whole reading: missing {missing}")
        check(page.js("document.querySelector('h1').textContent") in flat and "Сидоров" in flat,
              "paper: the caption and the person")
        shown = [word for word in ("Сохранить как", "Очистить", "Печать", "О программе") if word in flat]
        check(not shown, f"paper: no commands: {shown}")
        # The fields take at most as much as the window's.
        page.open()
        browser.call("Browser.grantPermissions", permissions=["clipboardReadWrite", "clipboardSanitizedWrite"])
        page.paste("FirstName", "Иван" * 250000)
        length = page.js("document.getElementById('FirstName').value.length")
        check(length == 32767, f"a paste of a million letters is cut at 32 767: {length}")
        check(page.js("[...document.querySelectorAll('input.field')].every((f) => f.maxLength === 32767)"),
              "every field takes at most 32 767 characters")
    finally:
        browser.close()
        server.close()
    needs(args, work)


def needs(args, work):
    """Without JavaScript, without WebAssembly, and with a core that does not start, the page says what it needs."""
    words = re.search(r'<p class="needs">([^<]*)</p>', pathlib.Path(args.site, "index.html").read_text()).group(1)
    check(len(words) > 40, f"the page says what it needs: {words!r}")
    server = SiteServer(args.site)
    for way, setup in (("no JavaScript", None), ("no WebAssembly", "delete globalThis.WebAssembly;"),
                       ("a core that does not start", "WebAssembly.instantiate = () => Promise.reject(new Error('no'));"
                        " WebAssembly.instantiateStreaming = WebAssembly.instantiate;")):
        browser = Browser()
        try:
            browser.call("Page.enable")
            if setup:
                browser.call("Page.addScriptToEvaluateOnNewDocument", source=setup)
            else:
                browser.call("Emulation.setScriptExecutionDisabled", value=True)
            browser.call("Page.navigate", url=server.url)
            browser.wait_for("Page.loadEventFired")
            deadline = time.monotonic() + 10
            while True:
                seen = browser.evaluate("document.body.innerText")
                if words in seen or time.monotonic() > deadline:
                    break
                time.sleep(0.1)
            check(words in seen, f"{way}: the page says what it needs: {seen[:80]!r}")
            check(seen.count(words) == 1, f"{way}: once")
        finally:
            browser.close()
    server.close()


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
                   " return [c.width / 561, m.left - c.left, m.top - c.top, m.width, m.height]; })()")
    scale = wide[0]
    place = [round(v / scale, 1) for v in wide[1:]]
    check(place[:3] == [260, 6, 293] and place[3] >= 339,
          f"on a wide screen the result box stands where the window has it: {place}")
    check(abs(scale - 16 / 11) < 0.001, f"one of the window's pixels is an eleventh of the font size: {scale}")
    targets = page.js("[...document.querySelectorAll('input, button, textarea')].filter((e) => e.offsetParent)"
                      ".map((e) => { const r = e.getBoundingClientRect(); return [e.id, r.width, r.height]; })"
                      ".filter(([, w, h]) => w < 24 || h < 24)")
    check(not targets, f"every target at least 24 by 24: {targets}")
    for width, height in ((1366, 768), (2560, 1440), (768, 1024)):
        browser.call("Emulation.setDeviceMetricsOverride", width=width, height=height, deviceScaleFactor=1, mobile=False)
        page.open()
        box = page.js("(() => { const r = document.getElementById('Form1').getBoundingClientRect();"
                      " return [r.left, r.right, r.bottom, parseFloat(getComputedStyle(document.body).fontSize),"
                      " getComputedStyle(document.getElementById('ClientArea')).display]; })()")
        wide = width >= 563 * 16 / 11 + 32
        check(box[0] >= 0 and box[1] <= width and (box[2] <= height or not wide) and box[3] == 16 and
              box[4] == ("grid" if wide else "flex"),
              f"{width} by {height}: the window within the screen, its text at the browser's size: {box}")
        page.screenshot(shots / f"wide-{width}.png")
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
    for option in ("--site", "--cli", "--typing-cases", "--texts", "--screenshots", "--tools", "--brotli", "--files"):
        parser.add_argument(option, required=True)
    args = parser.parse_args()
    shots = pathlib.Path(args.screenshots)
    shots.mkdir(parents=True, exist_ok=True)
    os.environ["TZ"] = "UTC"  # Chromium's local time, as zirvelon-cli's
    with tempfile.TemporaryDirectory(prefix="zirvelon-page-") as folder:
        work = pathlib.Path(folder)
        (work / "downloads").mkdir()
        site = SiteServer(args.site)
        browser = Browser()
        try:
            page = Page(browser, site.url, work / "downloads")
            for step in (lambda: worked_examples(page, args, work), lambda: states(page), lambda: key_filter(page),
                         lambda: paste(page), lambda: date_typing(page), lambda: date_generated(page, args),
                         lambda: date_note_announced(page), lambda: keyboard(page, args),
                         lambda: about(page), lambda: own_texts(page, args, work), lambda: own_texts_utf8(page),
                         lambda: own_texts_unmarked(page),
                         lambda: hosting(page, args), lambda: axe(page, args.tools, shots),
                         lambda: layout(browser, page, shots, args, work)):
                step()
            check(page.js("cspViolations.length") == 0, "nothing against the Content-Security-Policy")
            exceptions = [e for e in browser.events if e.get("method") == "Runtime.exceptionThrown"]
            check(not exceptions, f"no script errors: {exceptions[:1]}")
        finally:
            browser.close()
            site.close()
        from_disk(args, work)
        offline(args, work)
        versions(args, work)
        visitor_settings(args, work, shots)
    print(f"page tests: {len(failures)} failed" if failures else "page tests: all passed")
    print(f"screenshots: {shots}")
    return 1 if failures else 0


sys.exit(main())
