#!/usr/bin/env python3
"""Writes the page's index.html and window.css into the site folder.

The texts come from where the window takes them: the labels, buttons, menu
and window title from ui/Unit1.ui, the About dialog's caption and button from
ui/AboutUnit2.ui, the fixed lines of the About text from ui/AboutUnit2.cpp and
the lines that name the maker from the generated resources/Product.h. The
wide layout is the window's: every control at its place and size in
ui/Unit1.ui (window.css), scaled up with the screen. Every text is escaped
before it goes into the page.

The pictures given after SITE (the eye at 1x, 2x and 3x as eye.png,
eye@2x.png, eye@3x.png, the icons as zirvelon-<size>.png) are offered to the
browser by their widths (srcset), and the icons to a phone by the web-app
manifest, manifest.webmanifest.

  make_page.py index.html.in Unit1.ui AboutUnit2.cpp Product.h SITE PICTURE...
"""
import html
import json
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


# What the page may load: its own files, WebAssembly, the core's module from
# the data: URL that emscripten fetches it from, its manifest and its service
# worker; nothing else. connect-src also names 'self', the site's own
# files, only because crawlers' tools (Lighthouse among them) read
# robots.txt as a request of the page; the page itself fetches nothing.
POLICY = ("default-src 'none'; script-src 'self' 'wasm-unsafe-eval'; connect-src 'self' data:; style-src 'self'; "
          "img-src 'self'; manifest-src 'self'; worker-src 'self'; base-uri 'none'; form-action 'none'")

DESCRIPTION = ("Гадание по имени и дате рождения: число имени, дня рождения, внутреннего я и личности "
               "с их расшифровкой. Работает в браузере, без установки и без сети.")

# The window's layout is used from this width of the screen on, scaled by
# --px (page.css); below it the controls stand in one column. The smallest
# scale, 1.25, makes the window's smallest control, 20 pixels high, a target
# of 25 CSS pixels; the largest keeps the text at a size that reads
# comfortably. page.css names the same width for its one-column layout.
WIDE_FROM_PX = 740
SCALE = (1.25, 1.75)
# The window's outer size in its own pixels: the client area, the caption
# bar and the menu bar, with the frame.
WINDOW_OUTER = (563, 425)


def png_size(path):
    data = pathlib.Path(path).read_bytes()[:24]
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        sys.exit(f"{path}: not a PNG picture")
    return int.from_bytes(data[16:20], "big"), int.from_bytes(data[20:24], "big")


def pictures(paths):
    """name -> (width, height) of every picture given."""
    return {pathlib.Path(path).name: png_size(path) for path in paths}


def srcset(found, pattern):
    """The pictures whose names match, by width: "a.png 150w, a@2x.png 300w"."""
    chosen = sorted((size[0], name) for name, size in found.items() if re.fullmatch(pattern, name))
    return ", ".join(f"{name} {width}w" for width, name in chosen)


def sizes(width):
    """The width a picture of the window, width pixels wide, is shown at."""
    w, h = WINDOW_OUTER
    low, high = SCALE
    return (f"(min-width: {WIDE_FROM_PX}px) clamp({low * width}px, min((100vw - 32px) * {width / w:.4f}, "
            f"(100vh - 16px) * {width / h:.4f}), {high * width}px), {width}px")


def manifest(texts, found):
    icons = [{"src": name, "sizes": f"{size[0]}x{size[1]}", "type": "image/png"}
             for name, size in sorted(found.items(), key=lambda item: item[1])
             if re.fullmatch(r"zirvelon-\d+\.png", name)]
    icons.append({"src": "zirvelon.svg", "sizes": "any", "type": "image/svg+xml"})
    return {"name": texts["WindowTitle"], "short_name": texts["Name"], "description": DESCRIPTION,
            "lang": "ru", "start_url": "./", "scope": "./", "display": "standalone",
            "background_color": "#d4d0c8", "theme_color": "#0a246a", "icons": icons}


def px(pixels):
    return f"calc({pixels} * var(--px))"


def main():
    template, unit1, about_cpp, product_h, site, *picture_paths = sys.argv[1:]
    found = pictures(picture_paths)
    site = pathlib.Path(site)
    window = widgets(unit1)
    about = widgets(str(pathlib.Path(unit1).with_name("AboutUnit2.ui")))
    lines, facts = about_lines(about_cpp, product_h)

    texts = {
        "WindowTitle": window["TForm1"][0]["windowTitle"],
        "FieldTip": window["FirstName"][0]["toolTip"],
        "AboutTitle": about["TForm2"][0]["windowTitle"],
        "AboutOk": about["Button1"][0]["text"],
        "Copyright": facts["kCopyrightNotice"],
        "WebAddress": facts["kWebAddress"],
        "WebAddressCaption": facts["kWebAddressCaption"],
        "Name": facts["kName"],
        "Version": facts["kVersion"],
        # Lines joined by line feeds, written into a textarea, which keeps them.
        "AboutText": "\n".join(lines),
        "Policy": POLICY,
        "Description": DESCRIPTION,
        "EyeSrcset": srcset(found, r"eye(@\dx)?\.png"),
        "EyeSizes": sizes(150),
        "CaptionIconSrcset": srcset(found, r"zirvelon-(16|32|48|64)\.png"),
        "CaptionIconSizes": sizes(16),
        "TouchIcon": "zirvelon-192.png" if "zirvelon-192.png" in found else max(
            (name for name in found if name.startswith("zirvelon-")), key=lambda name: found[name][0]),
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

    (site / "manifest.webmanifest").write_text(json.dumps(manifest(texts, found), ensure_ascii=False, indent=1) + "\n",
                                               encoding="utf-8", newline="\n")

    # The wide layout: the client area and every control as the window has it,
    # in the window's pixels, each var(--px) CSS pixels.
    rules = []
    for name, (_, geometry) in sorted(window.items()):
        if geometry is None or name == "TForm1":
            continue
        x, y, width, height = geometry
        # A label fits its text, in whatever font the browser has.
        size = "" if name.startswith("Label") else f" width: {px(width)}; height: {px(height)};"
        rules.append(f'  [data-ui="{name}"] {{ left: {px(x)}; top: {px(y)};{size} }}')
    # The page's own note on the date field, below the field, over the empty
    # top of the Result button.
    rules.append(f"  #DateNote {{ left: {px(7)}; top: {px(124)}; width: {px(246)}; }}")
    w, h = WINDOW_OUTER
    low, high = SCALE
    css = ("/* Generated from ui/Unit1.ui by web/make_page.py: the window's layout on a wide screen,\n"
           "   scaled to the screen's width (and height) between its smallest and largest scale. */\n"
           f"@media (min-width: {WIDE_FROM_PX}px) {{\n"
           f"  :root {{ --px: clamp({low}px, min((100vw - 32px) / {w}, (100vh - 16px) / {h}), {high}px); }}\n"
           # The window's client area below its menu bar (TForm1's kClientSize).
           f"  #ClientArea {{ position: relative; width: {px(561)}; height: {px(379)}; }}\n"
           "  .control { position: absolute; }\n" + "\n".join(rules) + "\n}\n")
    (site / "window.css").write_text(css, encoding="utf-8", newline="\n")


main()
