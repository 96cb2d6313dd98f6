#!/usr/bin/env python3
"""Where a screenshot shows a picture pixel for pixel.

    find_picture.py SCREENSHOT PICTURE

Prints "X Y", the place of the picture's top left corner in the screenshot,
and exits with 0; exits with 1 when no place shows every pixel of the picture
unchanged (a picture enlarged, smoothed or greyed is not found). ImageMagick
decodes both files to plain RGB bytes, so that the search is a search for the
picture's first row among the screenshot's bytes, each place it is found
checked row by row.
"""
import subprocess
import sys


def rgb(path):
    """The width, the height and the RGB bytes of an image file."""
    size = subprocess.run(["identify", "-format", "%w %h", path + "[0]"], check=True, capture_output=True, text=True)
    width, height = map(int, size.stdout.split())
    pixels = subprocess.run(["convert", path + "[0]", "-depth", "8", "rgb:-"], check=True, capture_output=True)
    return width, height, pixels.stdout


def find(screen, picture):
    screen_width, _, screen_bytes = screen
    width, height, picture_bytes = picture
    stride, row = screen_width * 3, width * 3
    first = picture_bytes[:row]
    at = screen_bytes.find(first)
    while at >= 0:
        x, y = at // 3 % screen_width, at // stride
        if at % 3 == 0 and x + width <= screen_width and all(
            screen_bytes[at + i * stride : at + i * stride + row] == picture_bytes[i * row : (i + 1) * row]
            for i in range(1, height)
        ):
            return x, y
        at = screen_bytes.find(first, at + 1)
    return None


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    place = find(rgb(sys.argv[1]), rgb(sys.argv[2]))
    if place is None:
        return 1
    print(*place)
    return 0


if __name__ == "__main__":
    sys.exit(main())
