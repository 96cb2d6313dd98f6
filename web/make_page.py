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

# What the page says where it cannot work: without JavaScript, without
# WebAssembly, or when the core does not start.
NEEDS = ("Для работы этой страницы браузеру нужны JavaScript и WebAssembly. Включите их в настройках браузера "
         "(или разрешите их для этого сайта) и откройте страницу снова.")
# The most characters a field takes, as the window's edit boxes.
FIELD_LIMIT = 32767

DESCRIPTION = ("Гадание по имени и дате рождения: число имени, дня рождения, внутреннего я и личности "
               "с их расшифровкой. Работает в браузере, без установки и без сети.")

# One of the window's pixels is an eleventh of the browser's font size
# (--px, page.css), so that the window's 11-pixel text is the size that the
# visitor set, and grows with the browser's zoom as any page's text does: at
# 16 pixels a window's pixel is 1.45 CSS pixels, and the window's smallest
# control, 20 pixels high, a target of 29. The window's layout is used where
# it fits, its outer width and a margin of 2 of the font's em, from
# WIDE_FROM_EM on; below it the controls stand in one column at the same
# sizes. Media queries' em is the browser's font size too; page.css names
# the same width for its one-column layout.
PX_PER_EM = 1 / 11
# The window's outer size in its own pixels: the client area, the caption
# bar and the menu bar, with the frame.
WINDOW_OUTER = (563, 425)
WIDE_FROM_EM = 53.25
assert WINDOW_OUTER[0] * PX_PER_EM + 2 <= WIDE_FROM_EM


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
    """The width a picture of the window, width pixels wide, is shown at, in both layouts."""
    return f"{width * PX_PER_EM:.4f}em"


# The screenshots that an installing browser shows, which the build takes
# from the page (web/take_screenshots.py) at these sizes: a phone's screen at
# twice its CSS pixels, and a laptop's.
SCREENSHOTS = [("screenshot-narrow.png", (720, 1480), "narrow", "Расшифровка на телефоне"),
               ("screenshot-wide.png", (1366, 768), "wide", "Окно с расшифровкой на большом экране")]


def manifest(texts, found):
    icons = [{"src": name, "sizes": f"{size[0]}x{size[1]}", "type": "image/png"}
             for name, size in sorted(found.items(), key=lambda item: item[1])
             if re.fullmatch(r"zirvelon-\d+\.png", name)]
    icons.append({"src": "zirvelon.svg", "sizes": "any", "type": "image/svg+xml"})
    icons += [{"src": name, "sizes": f"{size[0]}x{size[1]}", "type": "image/png", "purpose": "maskable"}
              for name, size in sorted(found.items()) if re.fullmatch(r"zirvelon-maskable-\d+\.png", name)]
    screenshots = [{"src": name, "sizes": f"{w}x{h}", "type": "image/png", "form_factor": form, "label": label}
                   for name, (w, h), form, label in SCREENSHOTS]
    return {"id": "./", "name": texts["WindowTitle"], "short_name": texts["Name"], "description": DESCRIPTION,
            "lang": "ru", "start_url": "./", "scope": "./", "display": "standalone",
            "background_color": "#d4d0c8", "theme_color": "#0a246a", "icons": icons, "screenshots": screenshots}


def px(pixels):
    return f"calc({pixels} * var(--px))"


def grid(window):
    """The wide layout's rules: a grid whose rows and columns are where the window has its controls, in the
    window's pixels. A row is at least as high as the window's, and grows with what it holds (a label that a
    visitor's spacing or font size wraps, the date's note), pushing the rows below it down: nothing covers
    anything. The result box spans the rows beside the fields and the picture; Save as and Clear stand in the
    last row below it."""
    geometry = {name: g for name, (_, g) in window.items() if g is not None}
    first, date = geometry["FirstName"], geometry["DateTimePicker1"]
    fields = [geometry[name] for name in ("FirstName", "SecondName", "Famelie", "Psevdo")]
    labels = [geometry[f"Label{n}"] for n in range(1, 6)]
    memo, button = geometry["Memo1"], geometry["SpeedButton1"]
    save, clear = geometry["Button3"], geometry["Button1"]
    client = (561, 379)  # TForm1's client area below the menu bar
    field_width = max(g[2] for g in fields + [date])
    label_left = round(sum(g[0] for g in labels) / len(labels))
    columns = [("field", field_width), ("gap", label_left - first[0] - field_width),
               ("label", memo[0] - 3 - label_left), ("beside", 3), ("memo", save[0] - memo[0]),
               ("save", clear[0] - save[0]), ("clear", memo[0] + memo[2] - clear[0])]
    # From the result box's top: the fields' rows, the date's, the note's
    # (down to the picture), the picture's (down to the buttons) and the buttons'.
    tops = [g[1] for g in fields] + [date[1]]
    rows = [("top", first[1] - memo[1])] + [(f"field{n}", tops[n + 1] - tops[n]) for n in range(4)]
    rows += [("date", date[3]), ("note", button[1] - date[1] - date[3]), ("picture", save[1] - button[1]),
             ("buttons", save[3])]
    template_columns = " ".join(f"[{name}] {px(width)}" for name, width in columns)
    template_rows = " ".join(f"[{name}] minmax({px(height)}, auto)" for name, height in rows)
    right = client[0] - memo[0] - memo[2]
    bottom = client[1] - save[1] - save[3]
    place = {
        "Memo1": "grid-column: memo / span 3; grid-row: top / buttons; height: auto;"
                 f" margin-bottom: {px(save[1] - memo[1] - memo[3])};",
        "SpeedButton1": f"grid-column: field / span 3; grid-row: picture / span 2; margin-left: {px(button[0] - first[0])};"
                        f" margin-right: {px(memo[0] - 7 - button[0] - button[2])};",
        "Button3": "grid-column: save; grid-row: buttons;",
        "Button1": "grid-column: clear; grid-row: buttons;",
        "DateTimePicker1": f"grid-column: field; grid-row: date; width: {px(date[2])}; height: {px(date[3])};",
        "Label5": "grid-column: label; grid-row: date;",
    }
    for n, name in enumerate(("FirstName", "SecondName", "Famelie", "Psevdo")):
        place[name] = (f"grid-column: field; grid-row: {'field' + str(n)}; width: {px(fields[n][2])};"
                       f" height: {px(min(fields[n][3], rows[n + 1][1]))};")
        place[f"Label{n + 1}"] = f"grid-column: label; grid-row: {'field' + str(n)};"
    rules = [f"  #ClientArea {{ display: grid; grid-template-columns: {template_columns};\n"
             f"    grid-template-rows: {template_rows};\n"
             f"    padding: {px(memo[1])} {px(right)} {px(bottom)} {px(first[0])}; width: {px(client[0])}; }}",
             "  #ClientArea > .control { align-self: center; }",
             "  #ClientArea > #Memo1, #ClientArea > #SpeedButton1 { align-self: stretch; }"]
    rules += [f'  [data-ui="{name}"] {{ {rule} }}' for name, rule in sorted(place.items())]
    # The page's own note on the date field, below the field, above the picture.
    rules.append("  #DateNote { grid-column: field / span 3; grid-row: note; align-self: start; }")
    return rules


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
        "Needs": NEEDS,
        "FieldLimit": str(FIELD_LIMIT),
        "Description": DESCRIPTION,
        "EyeSrcset": srcset(found, r"eye(@\dx)?\.png"),
        # The same pictures as AVIF and WebP, which the build makes of each.
        "EyeAvifSrcset": srcset(found, r"eye(@\dx)?\.png").replace(".png ", ".avif "),
        "EyeWebpSrcset": srcset(found, r"eye(@\dx)?\.png").replace(".png ", ".webp "),
        "EyeSizes": sizes(150),
        "CaptionIconSrcset": srcset(found, r"zirvelon-(16|32|48|64)\.png"),
        "CaptionIconSizes": sizes(16),
        "TouchIcon": "zirvelon-192.png" if "zirvelon-192.png" in found else max(
            (name for name in found if re.fullmatch(r"zirvelon-\d+\.png", name)), key=lambda name: found[name][0]),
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

    css = ("/* Generated from ui/Unit1.ui by web/make_page.py: the window's layout on a wide screen, in the\n"
           "   window's pixels, each var(--px) of the page. */\n"
           f"@media (min-width: {WIDE_FROM_EM}em) {{\n" + "\n".join(grid(window)) + "\n}\n")
    (site / "window.css").write_text(css, encoding="utf-8", newline="\n")


main()
