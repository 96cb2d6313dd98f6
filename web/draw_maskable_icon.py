#!/usr/bin/env python3
"""The icon that a phone may cut to its own shape (a circle, a rounded
square): the drawn icon in the middle of a field of the window's colour, so
small that it stays whole within the safe zone, the circle of 80 % of the
icon's width about its centre, whatever shape is cut. Pillow writes the
same bytes for the same picture.

  draw_maskable_icon.py zirvelon-512.png zirvelon-maskable-512.png COLOUR
"""
import math
import sys

from PIL import Image

SAFE_ZONE = 0.8  # of the icon's width, as a circle's diameter


def main():
    source, target, colour = sys.argv[1:]
    icon = Image.open(source).convert("RGBA")
    size = icon.width
    # A square within the safe circle: its diagonal at most the circle's diameter.
    side = math.floor(size * SAFE_ZONE / math.sqrt(2))
    field = Image.new("RGBA", (size, size), colour)
    small = icon.resize((side, side), Image.Resampling.LANCZOS)
    field.alpha_composite(small, ((size - side) // 2, (size - side) // 2))
    field.convert("RGB").save(target, optimize=True)


main()
