#!/usr/bin/env python3
"""Writes the page's index.html and window.css into the site folder.

The texts come from where the window takes them: the labels, buttons, menu
and window title from ui/Unit1.ui, the About dialog's caption and button from
ui/AboutUnit2.ui, the fixed lines of the About text from ui/AboutUnit2.cpp and
the lines that name the maker from the generated resources/Product.h. The
wide layout is the window's: every control at its place and size in
ui/Unit1.ui (window.css). Every text is escaped before it goes into the page.

  make_page.py index.html.in Unit1.ui AboutUnit2.cpp Product.h SITE
"""
import html
import pathlib
import re
import sys
import xml.etree.ElementTree as ET


def widgets(ui_path):
    """name -> (texts by property name, geometry or None) for every widget and action."""
    found = {}
    for element in ET.parse(ui_path).getroot().iter():
        if element.tag not in ("widget", "action"):
            continue
        texts, geometry = {}, None
        for prop in element.findall("property"):
            string = prop.find("string")
            if string is not None:
                texts[prop.get("name")] = string.text or ""
            rect = prop.find("rect")
            if prop.get("name") == "geometry" and rect is not None:
                geometry = tuple(int(rect.find(k).text) for k in ("x", "y", "width", "height"))
        found[element.get("name")] = (texts, geometry)
    return found


def c_string(literal):
    """The text of a C++ string literal without escapes other than \\" and \\\\."""
    return re.sub(r'\\(["\\])', r"\1", literal)


def about_lines(about_cpp, product_h):
    source = pathlib.Path(about_cpp).read_text(encoding="utf-8")
    block = re.search(r"QStringList lines = \{(.*?)\n  \};", source, re.S)
    if not block:
        sys.exit(f"{about_cpp}: the about text's lines were not found")
    lines = [c_string(m.group(1)) if m.group(1) is not None else ""
             for m in re.finditer(r'QStringLiteral\("((?:[^"\\]|\\.)*)"\)|QString\(\)', block.group(1))]
    product = pathlib.Path(product_h).read_text(encoding="utf-8")

    def constant(name):
        match = re.search(r"\b" + name + r'\[\] = "((?:[^"\\]|\\.)*)";', product)
        if not match:
            sys.exit(f"{product_h}: {name} was not found")
        return c_string(match.group(1))

    developers = re.search(r"kAboutDevelopersLines\[\] = \{(.*?)\};", product, re.S)
    lines += [c_string(m) for m in re.findall(r'"((?:[^"\\]|\\.)*)"', developers.group(1))]
    lines += ["", constant("kAboutDownloadLine"), constant("kWebAddress")]
    if len(lines) != 21:
        sys.exit(f"the about text has {len(lines)} lines instead of 21")
    facts = {name: constant(name) for name in
             ("kName", "kVersion", "kWebAddress", "kWebAddressCaption", "kCopyrightNotice")}
    return lines, facts


def main():
    template, unit1, about_cpp, product_h, site = sys.argv[1:]
    site = pathlib.Path(site)
    window = widgets(unit1)
    about = widgets(str(pathlib.Path(unit1).with_name("AboutUnit2.ui")))
    lines, facts = about_lines(about_cpp, product_h)

    texts = {
        "WindowTitle": window["TForm1"][0]["windowTitle"],
        "FieldTip": window["FirstName"][0]["toolTip"],
        "MemoName": window["Memo1"][0]["accessibleName"],
        "AboutTitle": about["TForm2"][0]["windowTitle"],
        "AboutOk": about["Button1"][0]["text"],
        "Copyright": facts["kCopyrightNotice"],
        "WebAddress": facts["kWebAddress"],
        "WebAddressCaption": facts["kWebAddressCaption"],
        "Name": facts["kName"],
        "Version": facts["kVersion"],
        # Lines joined by line feeds, written into a textarea, which keeps them.
        "AboutText": "\n".join(lines),
    }
    for name in ("Label1", "Label2", "Label3", "Label4", "Label5", "Button1", "Button3", "SpeedButton1", "N6", "N5"):
        texts[name] = window[name][0]["text"]

    page = pathlib.Path(template).read_text(encoding="utf-8")

    def fill(match):
        if match.group(1) not in texts:
            sys.exit(f"{template}: no text for {{{{{match.group(1)}}}}}")
        return html.escape(texts[match.group(1)], quote=True)

    site.mkdir(parents=True, exist_ok=True)
    (site / "index.html").write_text(re.sub(r"\{\{(\w+)\}\}", fill, page), encoding="utf-8", newline="\n")

    # The wide layout: the client area and every control as the window has it.
    rules = []
    for name, (_, geometry) in sorted(window.items()):
        if geometry is None or name == "TForm1":
            continue
        x, y, width, height = geometry
        # A label fits its text, in whatever font the browser has.
        size = "" if name.startswith("Label") else f" width: {width}px; height: {height}px;"
        rules.append(f'  [data-ui="{name}"] {{ left: {x}px; top: {y}px;{size} }}')
    css = ("/* Generated from ui/Unit1.ui by web/make_page.py: the window's layout on a wide screen. */\n"
           "@media (min-width: 600px) {\n"
           # The window's client area below its menu bar (TForm1's kClientSize).
           "  #ClientArea { position: relative; width: 561px; height: 379px; }\n"
           "  .control { position: absolute; }\n" + "\n".join(rules) + "\n}\n")
    (site / "window.css").write_text(css, encoding="utf-8", newline="\n")


main()
