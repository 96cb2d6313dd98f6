#!/usr/bin/env python3
# Writes the workbooks of tests/cli/lists that are derived from LibreOffice's
# (README.md says which and why), the same bytes every time:
#   tests/cli/lists/derive.py tests/cli/lists
import sys
import zipfile
from pathlib import Path

folder = Path(sys.argv[1])
stamp = (2026, 12, 31, 0, 0, 0)


def write_zip(path, entries, compression=zipfile.ZIP_DEFLATED):
    with zipfile.ZipFile(path, "w") as archive:
        for name, data in entries:
            info = zipfile.ZipInfo(name, stamp)
            info.compress_type = compression if name != "mimetype" else zipfile.ZIP_STORED
            archive.writestr(info, data)


def entries_of(path):
    with zipfile.ZipFile(path) as archive:
        return [(info.filename, archive.read(info.filename)) for info in archive.infolist()]


# Excel's day numbers around its 29 February 1900 (59, 60 and 61 at half
# past noon) in the first sheet's date cells, the second one a formula's.
entries = entries_of(folder / "libreoffice.xlsx")
for index, (name, data) in enumerate(entries):
    if name == "xl/worksheets/sheet1.xml":
        text = data.decode()
        for serial, day in (("29295", "59"), ("27567", "60"), ("33055.4375", "61.5")):
            assert f"<v>{serial}</v>" in text, serial
            text = text.replace(f"<v>{serial}</v>", f"<v>{day}</v>", 1)
        entries[index] = (name, text.encode())
write_zip(folder / "excel-29-february-1900.xlsx", entries)

# Cut off in the middle, as a download that broke off.
ods = (folder / "libreoffice.ods").read_bytes()
(folder / "cut-short.ods").write_bytes(ods[: len(ods) // 2])

# One byte of the compressed sheet changed: the checksum no longer holds.
with zipfile.ZipFile(folder / "libreoffice.xlsx") as archive:
    info = archive.getinfo("xl/worksheets/sheet1.xml")
xlsx = bytearray((folder / "libreoffice.xlsx").read_bytes())
data_start = info.header_offset + 30 + len(info.filename.encode()) + len(info.extra)
xlsx[data_start + info.compress_size // 2] ^= 0x55
(folder / "damaged-sheet.xlsx").write_bytes(bytes(xlsx))

# A zip bomb: an OpenDocument spreadsheet whose content.xml unpacks to 64 MB
# of blanks, a thousand times its packed size.
write_zip(folder / "zip-bomb.ods",
          [("mimetype", b"application/vnd.oasis.opendocument.spreadsheet"), ("content.xml", b" " * (64 << 20))])

# A plain zip that holds a CSV list.
write_zip(folder / "list-in-a-zip.zip", [("people.csv", (folder / "workbook.csv").read_bytes())])

# An encrypted .xlsx as Excel and LibreOffice save it: a compound document
# (the header and one directory sector of 512 bytes) whose directory names
# the streams EncryptionInfo and EncryptedPackage. LibreOffice 7.4 stores no
# encrypted .xlsx headless.
header = bytearray(512)
header[0:8] = bytes.fromhex("D0CF11E0A1B11AE1")
header[0x18:0x1A] = (0x3E).to_bytes(2, "little")
header[0x1A:0x1C] = (3).to_bytes(2, "little")
header[0x1C:0x1E] = (0xFFFE).to_bytes(2, "little")
header[0x1E:0x20] = (9).to_bytes(2, "little")
header[0x20:0x22] = (6).to_bytes(2, "little")
header[0x30:0x34] = (0).to_bytes(4, "little")
directory = bytearray()
for name, kind in (("Root Entry", 5), ("EncryptionInfo", 2), ("EncryptedPackage", 2), ("", 0)):
    entry = bytearray(128)
    encoded = (name + "\0").encode("utf-16-le") if name else b""
    entry[0 : len(encoded)] = encoded
    entry[64:66] = len(encoded).to_bytes(2, "little")
    entry[66] = kind
    directory += entry
(folder / "encrypted.xlsx").write_bytes(bytes(header) + bytes(directory))
