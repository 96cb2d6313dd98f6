#!/usr/bin/env python3
"""Checks the table of zirvelon-cli --format csv against the JSON Lines of
the same list: read with Python's csv module, and opened by LibreOffice
(headless, converted to .ods and read from its content.xml).

    table_check.py TABLE.csv READINGS.json WORK_FOLDER
"""
import csv
import json
import subprocess
import sys
import xml.etree.ElementTree as ElementTree
import zipfile
from pathlib import Path

table, readings, work = Path(sys.argv[1]), Path(sys.argv[2]), Path(sys.argv[3])
HEADER = ["row", "surname", "first", "patronymic", "nickname", "birth", "birthDate", "innerSelf", "name",
          "personality", "listing"]
failures = []


def check(condition, what):
    if not condition:
        failures.append(what)


def expected_rows():
    rows = []
    for line in readings.read_text(encoding="utf-8").splitlines():
        reading = json.loads(line)
        numbers = reading["numbers"]
        rows.append([str(reading["row"]), reading["surname"], reading["first"], reading["patronymic"],
                     reading["nickname"], reading["birth"] or ""] +
                    ["" if numbers[key] is None else str(numbers[key])
                     for key in ("birthDate", "innerSelf", "name", "personality")] +
                    ["\n".join(reading["listing"])])
    return rows


data = table.read_bytes()
check(data.startswith(b"\xef\xbb\xbf"), "no UTF-8 byte-order mark")
check(data.endswith(b"\r\n"), "the last record does not end in CR LF")
with table.open(encoding="utf-8-sig", newline="") as file:
    records = list(csv.reader(file))
check(records[0] == HEADER, f"header {records[0]}")
expected = expected_rows()
check(records[1:] == expected, "the records differ from the readings")
check(any("\n" in row[-1] and any("\u0400" <= ch <= "\u04ff" for ch in row[-1]) for row in records[1:]),
      "no Russian listing of several lines")

# LibreOffice: UTF-8 (76), commas (44), quotes (34), from the first line.
profile = work / "libreoffice-profile"
subprocess.run(["soffice", f"-env:UserInstallation=file://{profile}", "--headless",
                "--infilter=Text - txt - csv (StarCalc):44,34,76,1", "--convert-to", "ods", "--outdir", str(work),
                str(table)], check=True, capture_output=True, timeout=180)
NS = {"table": "urn:oasis:names:tc:opendocument:xmlns:table:1.0",
      "office": "urn:oasis:names:tc:opendocument:xmlns:office:1.0",
      "text": "urn:oasis:names:tc:opendocument:xmlns:text:1.0"}


def paragraph_text(element):
    text = element.text or ""
    for child in element:
        if child.tag == f"{{{NS['text']}}}s":
            text += " " * int(child.get(f"{{{NS['text']}}}c", "1"))
        elif child.tag == f"{{{NS['text']}}}line-break":
            text += "\n"
        else:
            text += paragraph_text(child)
        text += child.tail or ""
    return text


def cell_value(cell):
    date = cell.get(f"{{{NS['office']}}}date-value")
    if date:
        return date[:10]
    value = cell.get(f"{{{NS['office']}}}value")
    if value is not None:
        return value
    return "\n".join(paragraph_text(p) for p in cell.findall("text:p", NS))


with zipfile.ZipFile(work / (table.stem + ".ods")) as archive:
    root = ElementTree.fromstring(archive.read("content.xml"))
opened = []
for row in root.iter(f"{{{NS['table']}}}table-row"):
    cells = []
    for cell in row.findall("table:table-cell", NS):
        repeat = int(cell.get(f"{{{NS['table']}}}number-columns-repeated", "1"))
        cells += [cell_value(cell)] * min(repeat, len(HEADER))
    cells = (cells + [""] * len(HEADER))[: len(HEADER)]
    if any(cells):
        opened.append(cells)
check(opened[0] == HEADER, f"LibreOffice's header {opened[0]}")
check(opened[1:] == expected, "LibreOffice's cells differ from the readings")
for problem in failures:
    print(problem)
sys.exit(1 if failures else 0)
