#!/usr/bin/env python3
"""Writes winget's manifests for the Windows installer just built.

    WingetManifests.py FACTS.json INSTALLER FOLDER

FACTS.json holds the product's facts (package/winget.json of the Windows
build); INSTALLER is the installer as it is published, under its name at the
download address. FOLDER gets the multi-file form of the manifests: the
version manifest, the installer manifest, the default locale (ru-RU) and
the en-US locale, named as winget's repository has them
(<PackageIdentifier>[.installer|.locale.<tag>].yaml).

Both scopes have an installer entry: the same file with the switch of its
mode. Strings are written as JSON strings, which YAML reads as they are.
"""
import hashlib
import json
import os
import sys
import time

SCHEMA = "1.12.0"


def yaml(value, indent=""):
    """The lines of a YAML block for a dict or list of strings, numbers, dicts and lists."""
    lines = []
    if isinstance(value, dict):
        for key, item in value.items():
            if isinstance(item, (dict, list)):
                lines.append(f"{indent}{key}:")
                lines += yaml(item, indent + "  ")
            else:
                lines.append(f"{indent}{key}: {scalar(item)}")
    else:
        for item in value:
            if isinstance(item, dict):
                block = yaml(item, indent + "  ")
                lines.append(f"{indent}- {block[0].lstrip()}")
                lines += block[1:]
            else:
                lines.append(f"{indent}- {scalar(item)}")
    return lines


def scalar(value):
    return str(value) if isinstance(value, int) else json.dumps(value, ensure_ascii=False)


def write(folder, name, kind, manifest):
    text = f"# yaml-language-server: $schema=https://aka.ms/winget-manifest.{kind}.{SCHEMA}.schema.json\n\n"
    text += "\n".join(yaml(manifest)) + "\n"
    with open(os.path.join(folder, name), "w", encoding="utf-8", newline="\n") as file:
        file.write(text)


def main(facts_path, installer, folder):
    with open(facts_path, encoding="utf-8") as file:
        facts = json.load(file)
    with open(installer, "rb") as file:
        sha256 = hashlib.sha256(file.read()).hexdigest().upper()
    publisher_id = "".join(word[:1].upper() + word[1:] for word in facts["maker_latin"].split())
    identifier = f"{publisher_id}.{facts['name']}"
    head = {"PackageIdentifier": identifier, "PackageVersion": facts["version"]}
    tail = {"ManifestVersion": SCHEMA}
    url = f"{facts['download']}/{os.path.basename(installer)}"

    def entry(scope, switch):
        found = {"Architecture": "x64", "Scope": scope, "InstallerUrl": url, "InstallerSha256": sha256,
                 "InstallerSwitches": {"Custom": switch}}
        if scope == "machine":
            found["ElevationRequirement"] = "elevatesSelf"
        return found

    os.makedirs(folder, exist_ok=True)
    for name in os.listdir(folder):
        os.remove(os.path.join(folder, name))
    write(folder, f"{identifier}.yaml", "version",
          {**head, "DefaultLocale": "ru-RU", "ManifestType": "version", **tail})
    write(folder, f"{identifier}.installer.yaml", "installer", {
        **head,
        "InstallerType": "nullsoft",
        "InstallModes": ["interactive", "silent", "silentWithProgress"],
        "InstallerSwitches": {"Silent": "/S", "SilentWithProgress": "/S"},
        # Exit code 2: Zirvelon runs, and the installer changed nothing.
        "ExpectedReturnCodes": [{"InstallerReturnCode": 2, "ReturnResponse": "packageInUse"}],
        "UpgradeBehavior": "install",
        "ProductCode": facts["product_code"],
        "ReleaseDate": time.strftime("%Y-%m-%d", time.gmtime(facts["source_date_epoch"])),
        "AppsAndFeaturesEntries": [{"DisplayName": facts["name"], "Publisher": facts["maker"],
                                    "DisplayVersion": facts["version"], "ProductCode": facts["product_code"]}],
        "Installers": [entry("user", "/CurrentUser"), entry("machine", "/AllUsers")],
        "ManifestType": "installer",
        **tail,
    })
    def locale(language, publisher, summary):
        return {
            **head,
            "PackageLocale": language,
            "Publisher": publisher,
            "PublisherUrl": facts["homepage"],
            "PublisherSupportUrl": facts["help"],
            "PackageName": facts["name"],
            "PackageUrl": facts["homepage"],
            "License": facts["license"],
            "Copyright": facts["copyright"],
            "ShortDescription": summary,
        }

    write(folder, f"{identifier}.locale.ru-RU.yaml", "defaultLocale", {
        **locale("ru-RU", facts["maker"], facts["summary"]),
        "Moniker": facts["name"].lower(),
        "ManifestType": "defaultLocale",
        **tail,
    })
    write(folder, f"{identifier}.locale.en-US.yaml", "locale", {
        **locale("en-US", facts["maker_latin"], facts["summary_latin"]),
        "ManifestType": "locale",
        **tail,
    })


if __name__ == "__main__":
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    main(*sys.argv[1:])
