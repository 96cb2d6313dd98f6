#!/usr/bin/env python3
"""Zips a folder so that the same folder gives the same bytes from any build.

    ReproducibleZip.py ZIP FOLDER SOURCE_DATE_EPOCH [NAME]

The zip holds FOLDER under its own name, or under NAME: its folders and files, sorted by
name, each with the time SOURCE_DATE_EPOCH (UTC; the zip format starts in
1980) and the mode 0755 (folders, and files marked as programs) or 0644,
whatever the umask and the file times on the disk; no owners, no extra fields.
"""
import os
import sys
import time
import zipfile


def entries(folder):
    """The folder itself ("") and every path below it, relative to the folder, sorted."""
    found = [""]
    for root, dirs, files in os.walk(folder):
        found += [os.path.relpath(os.path.join(root, name), folder).replace(os.sep, "/") for name in dirs + files]
    return sorted(found)


def main(zip_path, folder, epoch, top=None):
    top = top or os.path.basename(os.path.abspath(folder))
    date_time = max(time.gmtime(int(epoch))[:6], (1980, 1, 1, 0, 0, 0))
    with zipfile.ZipFile(zip_path + ".part", "w") as archive:
        for relative in entries(folder):
            path = os.path.join(folder, relative)
            name = top + "/" + relative if relative else top
            is_folder = os.path.isdir(path)
            info = zipfile.ZipInfo(name + "/" if is_folder else name, date_time)
            info.create_system = 3  # Unix, so that the mode is read
            if is_folder:
                info.external_attr = (0o40755 << 16) | 0x10  # MS-DOS folder attribute too
                archive.writestr(info, b"")
            else:
                mode = 0o755 if os.stat(path).st_mode & 0o111 else 0o644
                info.external_attr = (0o100000 | mode) << 16
                info.compress_type = zipfile.ZIP_DEFLATED
                with open(path, "rb") as content:
                    archive.writestr(info, content.read(), compresslevel=9)
    os.replace(zip_path + ".part", zip_path)


if __name__ == "__main__":
    if len(sys.argv) not in (4, 5):
        sys.exit(__doc__)
    main(*sys.argv[1:])
