#!/usr/bin/env python3
"""Draws the application icon for the desktop's menus and docks: a small Ludo board on
a dark rounded tile, with the four yards in the seats' colours (red top left, blue top
right, green bottom right, yellow bottom left, as on the game's board), a piece in each
yard and the four-coloured centre.

One drawing serves every output: it is traced once into a scalable SVG and painted,
size by size, into PNGs at the hicolor theme's usual sizes, so small icons are drawn
at their own size rather than shrunk. Written to packaging/icons/hicolor/.

Python 3 standard library only. Run from anywhere:  python3 tools/make_icons/make_icons.py
"""

import os
import sys

sys.dont_write_bytecode = True  # keep the tools folder free of caches
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(1, os.path.join(HERE, "..", "make_avatars"))
from raster import Canvas, hex_colour, shade  # noqa: E402
from svg_canvas import SvgCanvas  # noqa: E402

ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
APP_ID = "net.ludogame.Ludo"
PNG_SIZES = [16, 22, 24, 32, 48, 64, 128, 256, 512]
SVG_SIZE = 512

TILE = hex_colour("#263238")
BOARD = hex_colour("#FAFAFA")
PATH = hex_colour("#CFD8DC")
WHITE = hex_colour("#FFFFFF")
# The seats' colours, clockwise from the top left yard.
RED, BLUE, GREEN, YELLOW = (hex_colour(h) for h in ("#E53935", "#1E88E5", "#43A047", "#FDD835"))


def draw_icon(c, size):
    """Draws the icon on `c` (a raster Canvas or an SvgCanvas) of `size` x `size`.

    Small sizes leave out what would be under two pixels and only blur: below 48 the
    path's squares and the pieces' highlights, below 32 the rings round the pieces."""
    s = size / 512.0
    margin = 24 * s
    c.rect(margin, margin, size - margin, size - margin, TILE, 96 * s)
    inset = 56 * s
    board = size - 2 * inset
    cell = board / 15
    x0 = y0 = inset
    c.rect(x0, y0, x0 + board, y0 + board, BOARD, 20 * s)

    if size >= 48:
        # The path: the cross's three lanes of cells around the centre.
        for gx in range(15):
            for gy in range(15):
                in_cross = 6 <= gx <= 8 or 6 <= gy <= 8
                if not in_cross or (6 <= gx <= 8 and 6 <= gy <= 8):
                    continue
                gap = max(0.5, 0.06 * cell)
                c.rect(x0 + gx * cell + gap, y0 + gy * cell + gap,
                       x0 + (gx + 1) * cell - gap, y0 + (gy + 1) * cell - gap, PATH, 0.15 * cell)

    yards = [(0, 0, RED), (9, 0, BLUE), (9, 9, GREEN), (0, 9, YELLOW)]
    for gx, gy, colour in yards:
        ax, ay = x0 + gx * cell, y0 + gy * cell
        c.rect(ax, ay, ax + 6 * cell, ay + 6 * cell, colour, 1.2 * cell)
        if size >= 32:
            c.circle(ax + 3 * cell, ay + 3 * cell, 1.9 * cell, WHITE)
            c.circle(ax + 3 * cell, ay + 3 * cell, 1.2 * cell, colour)
        else:
            c.circle(ax + 3 * cell, ay + 3 * cell, 1.4 * cell, WHITE)
        if size >= 48:
            c.circle(ax + 2.6 * cell, ay + 2.55 * cell, 0.4 * cell, shade(colour, 1.6))

    # The centre: one triangle per seat, pointing at the middle from its side.
    cx = cy = size / 2
    left, top, right, bottom = x0 + 6 * cell, y0 + 6 * cell, x0 + 9 * cell, y0 + 9 * cell
    sides = [((left, top), (right, top), BLUE), ((right, top), (right, bottom), GREEN),
             ((right, bottom), (left, bottom), YELLOW), ((left, bottom), (left, top), RED)]
    for a, b, colour in sides:
        c.polygon([a, b, (cx, cy)], colour)


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


def main():
    out = os.path.join(ROOT, "packaging", "icons", "hicolor")
    svg = SvgCanvas(SVG_SIZE, SVG_SIZE)
    draw_icon(svg, SVG_SIZE)
    written = [os.path.join(out, "scalable", "apps", APP_ID + ".svg")]
    write(written[-1], svg.svg_bytes())
    for size in PNG_SIZES:
        c = Canvas(size, size)
        draw_icon(c, size)
        written.append(os.path.join(out, f"{size}x{size}", "apps", APP_ID + ".png"))
        write(written[-1], c.png_bytes())
    for path in written:
        print("wrote", os.path.relpath(path, ROOT))


if __name__ == "__main__":
    main()
