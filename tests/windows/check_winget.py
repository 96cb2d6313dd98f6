#!/usr/bin/env python3
"""Reads back winget's manifests and checks them against the installer.

    check_winget.py WINGET-FOLDER INSTALLER VERSION

The folder must hold the multi-file form, one schema version throughout: the
version manifest, the installer manifest, the default locale ru-RU and the
en-US locale, each file named after the package as winget's repository has
them; the installer entries must name INSTALLER by its name and SHA-256,
one entry for each scope, with the switch of its mode. Prints, once all
holds, the user scope's switches, the machine scope's and the product code,
a line each; else says what is wrong and ends with 1.
"""
import glob
import hashlib
import os
import re
import sys

import yaml


def fail(message):
    sys.exit(f"check_winget: {message}")


def expect(condition, message):
    if not condition:
        fail(message)


def main(folder, installer, version):
    manifests = {}
    for path in sorted(glob.glob(os.path.join(folder, "*.yaml"))):
        with open(path, encoding="utf-8") as file:
            text = file.read()
        schema = re.match(r"# yaml-language-server: \$schema=https://aka\.ms/winget-manifest\.(\w+)\.([0-9.]+)\.schema\.json\n", text)
        expect(schema, f"{path}: no schema line")
        manifest = yaml.safe_load(text)
        expect(manifest["ManifestType"] == schema[1], f"{path}: ManifestType {manifest['ManifestType']} under the schema of {schema[1]}")
        expect(manifest["ManifestVersion"] == schema[2], f"{path}: ManifestVersion {manifest['ManifestVersion']} under the schema {schema[2]}")
        manifests[os.path.basename(path)] = manifest
    kinds = sorted(m["ManifestType"] for m in manifests.values())
    expect(kinds == ["defaultLocale", "installer", "locale", "version"], f"the manifests are {kinds}")
    identifier = {m["PackageIdentifier"] for m in manifests.values()}
    expect(len(identifier) == 1, f"the manifests name several packages: {identifier}")
    identifier = identifier.pop()
    expect(re.fullmatch(r"[^.\s]+(\.[^.\s]+)+", identifier), f"PackageIdentifier {identifier} is no Publisher.Package")
    expect({m["PackageVersion"] for m in manifests.values()} == {version}, f"the manifests are not all of version {version}")
    expect(len({m["ManifestVersion"] for m in manifests.values()}) == 1, "the manifests mix schema versions")
    by_kind = {m["ManifestType"]: (name, m) for name, m in manifests.items()}

    name, version_manifest = by_kind["version"]
    expect(name == f"{identifier}.yaml", f"the version manifest is {name}")
    expect(version_manifest["DefaultLocale"] == "ru-RU", "the default locale is not ru-RU")

    name, default_locale = by_kind["defaultLocale"]
    expect(name == f"{identifier}.locale.ru-RU.yaml" and default_locale["PackageLocale"] == "ru-RU", f"{name} is not ru-RU")
    name, locale = by_kind["locale"]
    expect(name == f"{identifier}.locale.en-US.yaml" and locale["PackageLocale"] == "en-US", f"{name} is not en-US")
    for text in ("Publisher", "PackageName", "License", "ShortDescription", "Copyright"):
        expect(default_locale.get(text) and locale.get(text), f"a locale lacks {text}")
    cyrillic = re.compile("[а-яё]", re.IGNORECASE)
    expect(cyrillic.search(default_locale["ShortDescription"]), "the ru-RU description is not in Russian")
    expect(not cyrillic.search(locale["ShortDescription"] + locale["Publisher"]), "the en-US locale is in Russian")

    name, manifest = by_kind["installer"]
    expect(name == f"{identifier}.installer.yaml", f"the installer manifest is {name}")
    expect(manifest["InstallerType"] == "nullsoft", f"InstallerType {manifest['InstallerType']}")
    expect(manifest["UpgradeBehavior"] == "install", "an upgrade does not install over the earlier version")
    expect({"silent", "silentWithProgress"} <= set(manifest["InstallModes"]), "no silent installs")
    switches = manifest["InstallerSwitches"]
    expect(switches["Silent"] == "/S" and switches["SilentWithProgress"] == "/S", f"the silent switches are {switches}")
    product_code = manifest["ProductCode"]
    expect([e["ProductCode"] for e in manifest["AppsAndFeaturesEntries"]] == [product_code],
           "the entry in the installed programs has another product code")
    with open(installer, "rb") as file:
        sha256 = hashlib.sha256(file.read()).hexdigest()
    scopes = {}
    for entry in manifest["Installers"]:
        expect(entry["InstallerSha256"].lower() == sha256, f"the {entry['Scope']} entry's SHA-256 is not the installer's")
        expect(entry["InstallerUrl"].rsplit("/", 1)[-1] == os.path.basename(installer),
               f"the {entry['Scope']} entry names {entry['InstallerUrl']}")
        expect(entry["Architecture"] == "x64", f"the {entry['Scope']} entry is for {entry['Architecture']}")
        scopes[entry["Scope"]] = entry["InstallerSwitches"]["Custom"]
    expect(sorted(scopes) == ["machine", "user"], f"the scopes are {sorted(scopes)}")
    print(f"/S {scopes['user']}")
    print(f"/S {scopes['machine']}")
    print(product_code)


if __name__ == "__main__":
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    main(*sys.argv[1:])
