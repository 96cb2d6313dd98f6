#!/usr/bin/env python3
"""Compares two builds of a Windows release file apart from their Authenticode
signatures, for scripts/reproduce.sh: a signed release rebuilt without the
certificate must differ from it only where it is signed.

    compare-unsigned.py FIRST SECOND

What is compared, FIRST and SECOND alike, each signature taken off:

  - a program (.exe, .dll): every byte but the signature, that is the
    certificate table at the file's end (data directory 4), the padding to
    eight bytes before it, the directory entry that points to it and the PE
    checksum, which signing recomputes;
  - an NSIS installer (a program with its compressed data after its image): its
    image so, and the files it holds as 7-Zip unpacks them (uninstall.exe
    among them), each program among them so;
  - a zip: the names, order, times and modes of its entries, and their
    contents, each program among them so.

Exits with 0 when they are the same apart from the signatures, with 1 (and
says where) when they differ or when FIRST holds no signature at all.
"""

import os
import struct
import subprocess
import sys
import tempfile
import zipfile


# The mark of an NSIS installer's data, appended to its image.
NSIS_MAGIC = b"NullsoftInst"


class Different(Exception):
    pass


# How many signatures FIRST held, itself and in its contents: none, and the
# files are different, not signed.
signatures = {"first": 0}


def pe_layout(data):
    """(checksum offset, security directory offset, end of the image) of a
    PE file, or None for another file."""
    if data[:2] != b"MZ" or len(data) < 0x40:
        return None
    (pe,) = struct.unpack_from("<I", data, 0x3C)
    if data[pe : pe + 4] != b"PE\0\0":
        return None
    sections, optional_size = struct.unpack_from("<2xH12xH", data, pe + 4)
    optional = pe + 24
    (magic,) = struct.unpack_from("<H", data, optional)
    directories = optional + (112 if magic == 0x20B else 96)
    end = 0
    for index in range(sections):
        raw_size, raw_offset = struct.unpack_from("<II", data, optional + optional_size + 40 * index + 16)
        end = max(end, raw_offset + raw_size)
    return optional + 64, directories + 4 * 8, end


def parts(data, side=None):
    """The file with the signature taken off, as (image, data appended to
    the image); a file that is no program is all image. Counts the
    signature of FIRST's files."""
    layout = pe_layout(data)
    if layout is None:
        return data, b""
    checksum, security, end = layout
    offset, size = struct.unpack_from("<II", data, security)
    data = bytearray(data)
    if size:
        if side:
            signatures[side] += 1
        if offset + size != len(data):
            raise Different("the certificate table is not at the end of the file")
        del data[offset:]
    struct.pack_into("<I", data, checksum, 0)
    struct.pack_into("<II", data, security, 0, 0)
    # Signing pads the file to eight bytes before the certificate table.
    return bytes(data[:end]), bytes(data[end:]).rstrip(b"\0")


def unsigned(data, side=None):
    """The file's bytes with the signature taken off, as unsigned."""
    image, appended = parts(data, side)
    return image + appended if appended else image.rstrip(b"\0")


def compare_bytes(first, second, what):
    if unsigned(first, "first") != unsigned(second):
        raise Different("%s differs apart from its signature" % what)


def unpacked(installer, folder):
    subprocess.run(["7z", "x", "-y", "-o" + folder, installer], check=True, stdout=subprocess.DEVNULL)
    files = {}
    for root, _, names in os.walk(folder):
        for name in names:
            path = os.path.join(root, name)
            with open(path, "rb") as file:
                files[os.path.relpath(path, folder)] = file.read()
    return files


def compare_installers(first, second, a, b):
    if parts(a, "first")[0] != parts(b)[0]:
        raise Different("the installer's own image differs apart from its signature")
    with tempfile.TemporaryDirectory() as folder:
        files_a = unpacked(first, os.path.join(folder, "first"))
        files_b = unpacked(second, os.path.join(folder, "second"))
    if sorted(files_a) != sorted(files_b):
        raise Different("the installers hold other files: %s" % sorted(set(files_a) ^ set(files_b)))
    for name in sorted(files_a):
        compare_bytes(files_a[name], files_b[name], "the installer's " + name)
    return len(files_a)


def compare_zips(first, second):
    with zipfile.ZipFile(first) as a, zipfile.ZipFile(second) as b:
        entries_a, entries_b = a.infolist(), b.infolist()
        listing = lambda entries: [(e.filename, e.date_time, e.external_attr, e.create_system) for e in entries]
        if listing(entries_a) != listing(entries_b):
            raise Different("the zips list other entries, times or modes")
        for entry in entries_a:
            compare_bytes(a.read(entry), b.read(entry.filename), "the zip's " + entry.filename)
        return len(entries_a)


def main(first, second):
    with open(first, "rb") as file:
        a = file.read()
    with open(second, "rb") as file:
        b = file.read()
    try:
        if first.endswith(".zip"):
            same = "%d entries" % compare_zips(first, second)
        elif NSIS_MAGIC in parts(a)[1]:
            same = "the image and %d files" % compare_installers(first, second, a, b)
        else:
            compare_bytes(a, b, os.path.basename(first))
            same = "every byte"
        if not signatures["first"]:
            raise Different("%s is not signed" % os.path.basename(first))
        print("same apart from the signatures: %s" % same)
    except Different as difference:
        print("different: %s" % difference)
        return 1
    return 0


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    sys.exit(main(sys.argv[1], sys.argv[2]))
