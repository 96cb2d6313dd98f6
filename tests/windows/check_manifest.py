#!/usr/bin/env python3
"""Reads the application manifest back from Windows programs and checks it.

    check_manifest.py PROGRAM.exe...        checks each program's manifest
    check_manifest.py --none PROGRAM.exe    checks that the program has none
    check_manifest.py --self-test FILE.manifest
        checks the manifest file, and that each fault of a table of
        manifests that lack one of its declarations is found

The manifest is found as Windows' loader finds it: in the PE file's resource
directory (data directory 2), type 24 (RT_MANIFEST), ID 1, each level of the
tree an IMAGE_RESOURCE_DIRECTORY followed by its entries, the leaf an
IMAGE_RESOURCE_DATA_ENTRY whose address is relative to the loaded image and
so is mapped back to the file through the section table. The manifest must
declare:

  - requestedExecutionLevel asInvoker (no elevation, no installer detection),
  - supportedOS Windows 10 and 11,
  - longPathAware true,
  - Common Controls 6 as a dependent assembly,

and no DPI awareness, which Qt sets by a call of its own. Prints what it
found; exits with 1 and says why at the first program that fails.
"""

import struct
import sys
import xml.etree.ElementTree as ElementTree

RT_MANIFEST = 24
MANIFEST_ID = 1  # CREATEPROCESS_MANIFEST_RESOURCE_ID
WINDOWS_10_AND_11 = "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"

ASM_V1 = "urn:schemas-microsoft-com:asm.v1"
ASM_V3 = "urn:schemas-microsoft-com:asm.v3"
COMPATIBILITY = "urn:schemas-microsoft-com:compatibility.v1"
SETTINGS_2016 = "http://schemas.microsoft.com/SMI/2016/WindowsSettings"
COMMON_CONTROLS = {
    "type": "win32",
    "name": "Microsoft.Windows.Common-Controls",
    "version": "6.0.0.0",
    "publicKeyToken": "6595b64144ccf1df",
}


class Failure(Exception):
    pass


class PeImage:
    """The parts of a PE file that lead to its resources."""

    def __init__(self, data):
        self.data = data
        if data[:2] != b"MZ":
            raise Failure("no MZ header")
        (pe_offset,) = self.unpack("<I", 0x3C)
        if data[pe_offset : pe_offset + 4] != b"PE\0\0":
            raise Failure("no PE signature")
        coff = pe_offset + 4
        _, sections, _, _, _, optional_size, _ = self.unpack("<HHIIIHH", coff)
        optional = coff + 20
        (magic,) = self.unpack("<H", optional)
        # PE32+ (64-bit) or PE32: the data directories start at 112 or 96.
        if magic not in (0x20B, 0x10B):
            raise Failure("unknown optional header 0x%x" % magic)
        directories = optional + (112 if magic == 0x20B else 96)
        (directory_count,) = self.unpack("<I", directories - 4)
        if directory_count <= 2:
            self.resources = 0
        else:
            self.resources, _ = self.unpack("<II", directories + 2 * 8)
        self.sections = []
        table = optional + optional_size
        for index in range(sections):
            _, virtual_size, address, raw_size, raw_offset = self.unpack("<8sIIII", table + 40 * index)
            self.sections.append((address, max(virtual_size, raw_size), raw_offset, raw_size))

    def unpack(self, layout, offset):
        size = struct.calcsize(layout)
        if offset < 0 or offset + size > len(self.data):
            raise Failure("truncated at offset %d" % offset)
        return struct.unpack_from(layout, self.data, offset)

    def file_offset(self, rva):
        for address, size, raw_offset, raw_size in self.sections:
            if address <= rva < address + size:
                if rva - address >= raw_size:
                    raise Failure("address 0x%x lies beyond its section's data" % rva)
                return raw_offset + rva - address
        raise Failure("address 0x%x lies in no section" % rva)

    def directory_entries(self, offset):
        """(ID or name, is a subdirectory, offset in the resource section) of
        the IMAGE_RESOURCE_DIRECTORY at offset."""
        named, numbered = self.unpack("<12xHH", offset)
        base = self.file_offset(self.resources)
        for index in range(named + numbered):
            key, target = self.unpack("<II", offset + 16 + 8 * index)
            if key & 0x80000000:
                (length,) = self.unpack("<H", base + (key & 0x7FFFFFFF))
                start = base + (key & 0x7FFFFFFF) + 2
                key = self.data[start : start + 2 * length].decode("utf-16-le")
            yield key, bool(target & 0x80000000), base + (target & 0x7FFFFFFF)

    def resources_of_type(self, resource_type):
        """{(ID, language): bytes} of every resource of the type."""
        if not self.resources:
            return {}
        found = {}
        for type_key, type_is_folder, type_at in self.directory_entries(self.file_offset(self.resources)):
            if type_key != resource_type or not type_is_folder:
                continue
            for name, name_is_folder, name_at in self.directory_entries(type_at):
                if not name_is_folder:
                    raise Failure("resource %s of type %s has no language level" % (name, resource_type))
                for language, language_is_folder, leaf in self.directory_entries(name_at):
                    if language_is_folder:
                        raise Failure("resource %s of type %s nests too deep" % (name, resource_type))
                    rva, size, _, _ = self.unpack("<IIII", leaf)
                    start = self.file_offset(rva)
                    if start + size > len(self.data):
                        raise Failure("resource %s of type %s is cut off" % (name, resource_type))
                    found[(name, language)] = self.data[start : start + size]
        return found


def manifests(path):
    with open(path, "rb") as file:
        return PeImage(file.read()).resources_of_type(RT_MANIFEST)


def one(root, path, what):
    found = root.findall(path)
    if len(found) != 1:
        raise Failure("%d elements %s, not one" % (len(found), what))
    return found[0]


def check(text):
    """What the manifest declares, one line each; Failure when it lacks one."""
    try:
        root = ElementTree.fromstring(text)
    except ElementTree.ParseError as error:
        raise Failure("not well-formed XML: %s" % error)
    if root.tag != "{%s}assembly" % ASM_V1 or root.get("manifestVersion") != "1.0":
        raise Failure("the root is %s, manifestVersion %s" % (root.tag, root.get("manifestVersion")))
    said = []

    level = one(root, ".//{%s}trustInfo//{%s}requestedExecutionLevel" % (ASM_V3, ASM_V3), "requestedExecutionLevel")
    if level.get("level") != "asInvoker" or level.get("uiAccess", "false") != "false":
        raise Failure("requestedExecutionLevel %s, uiAccess %s" % (level.get("level"), level.get("uiAccess")))
    said.append("requestedExecutionLevel asInvoker")

    supported = ".//{%s}application/{%s}supportedOS" % (COMPATIBILITY, COMPATIBILITY)
    systems = [system.get("Id") for system in root.findall(supported)]
    if WINDOWS_10_AND_11 not in systems:
        raise Failure("supportedOS lacks Windows 10 and 11: %s" % systems)
    said.append("supportedOS Windows 10 and 11")

    long_paths = one(root, ".//{%s}windowsSettings/{%s}longPathAware" % (ASM_V3, SETTINGS_2016), "longPathAware")
    if (long_paths.text or "").strip().lower() != "true":
        raise Failure("longPathAware is %r" % long_paths.text)
    said.append("longPathAware true")

    dependency = "./{%s}dependency/{%s}dependentAssembly/{%s}assemblyIdentity" % (ASM_V1, ASM_V1, ASM_V1)
    dependencies = root.findall(dependency)
    controls = [d for d in dependencies if d.get("name") == COMMON_CONTROLS["name"]]
    if len(controls) != 1:
        raise Failure("%d dependencies on Common Controls, not one" % len(controls))
    for key, value in COMMON_CONTROLS.items():
        if controls[0].get(key) != value:
            raise Failure("Common Controls %s is %s, not %s" % (key, controls[0].get(key), value))
    if controls[0].get("processorArchitecture") not in ("*", "amd64"):
        raise Failure("Common Controls for %s" % controls[0].get("processorArchitecture"))
    said.append("Common Controls 6.0.0.0")

    dpi = [element.tag for element in root.iter() if element.tag.rsplit("}", 1)[-1] in ("dpiAware", "dpiAwareness")]
    if dpi:
        raise Failure("declares DPI awareness (%s), which Qt's own call then fails on" % ", ".join(dpi))
    said.append("no DPI awareness")
    return said


# Each declaration spoilt in turn: (what, text replaced, replacement).
SPOILT = [
    ("elevation", 'level="asInvoker"', 'level="requireAdministrator"'),
    ("UI access", 'uiAccess="false"', 'uiAccess="true"'),
    ("no execution level", "<requestedExecutionLevel ", "<requestedExecutionLevelX "),
    ("Windows 8.1 only", WINDOWS_10_AND_11, "{1f676c76-80e1-4239-95bb-83d0f6d0da78}"),
    ("long paths off", ">true</longPathAware>", ">false</longPathAware>"),
    ("long paths in the wrong namespace", "SMI/2016/WindowsSettings", "SMI/2005/WindowsSettings"),
    ("Common Controls 5", 'version="6.0.0.0"', 'version="5.82.0.0"'),
    ("another key", "6595b64144ccf1df", "0000000000000000"),
    ("Common Controls for x86", 'processorArchitecture="*"', 'processorArchitecture="x86"'),
    (
        "DPI awareness",
        "<longPathAware ",
        '<dpiAware xmlns="http://schemas.microsoft.com/SMI/2005/WindowsSettings">true/pm</dpiAware><longPathAware ',
    ),
    ("not XML", "</assembly>", "</assembl>"),
    ("another root namespace", ASM_V1, "urn:example"),
]


def self_test(path):
    with open(path, "rb") as file:
        text = file.read().decode("utf-8")
    print("%s: %s" % (path, "; ".join(check(text))))
    missed = []
    for what, old, new in SPOILT:
        if old not in text:
            raise Failure("the case %r finds no %r to replace" % (what, old))
        try:
            check(text.replace(old, new, 1))
            missed.append(what)
        except Failure as error:
            print("  %s: found (%s)" % (what, error))
    if missed:
        raise Failure("faults not found: %s" % ", ".join(missed))


def main(arguments):
    if arguments[:1] == ["--self-test"] and len(arguments) == 2:
        try:
            self_test(arguments[1])
            return 0
        except (Failure, OSError) as error:
            print("%s: %s" % (arguments[1], error), file=sys.stderr)
            return 1
    expect_none = arguments[:1] == ["--none"]
    programs = arguments[1:] if expect_none else arguments
    if not programs:
        sys.exit(__doc__)
    for path in programs:
        try:
            found = manifests(path)
            if expect_none:
                if found:
                    raise Failure("has manifests %s" % sorted(found))
                print("%s: no manifest" % path)
                continue
            ids = sorted({name for name, _ in found})
            if ids != [MANIFEST_ID]:
                raise Failure("RT_MANIFEST resources %s, not the one ID %d" % (ids or "none", MANIFEST_ID))
            if len(found) != 1:
                raise Failure("manifest %d in %d languages" % (MANIFEST_ID, len(found)))
            ((_, language), text), = found.items()
            print("%s: manifest %d (language %d): %s" % (path, MANIFEST_ID, language, "; ".join(check(text))))
        except (Failure, OSError) as error:
            print("%s: %s" % (path, error), file=sys.stderr)
            return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
