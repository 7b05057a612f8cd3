"""The game's own drawings: the six avatar faces, pawns, dice and a small board.

Every function draws on a raster.Canvas around a centre (cx, cy) at a scale s, where
s = 1 is the size of an avatar face in a 160-pixel picture.
"""

import math

from raster import hex_colour, shade

RED, GREEN, BLUE, YELLOW = (hex_colour(c) for c in ("#E53935", "#43A047", "#1E88E5", "#FDD835"))
WHITE, BLACK = (255, 255, 255, 255), (33, 33, 33, 255)


def eye(c, x, y, r, s, iris=BLACK):
    c.circle(x, y, r * s, WHITE)
    c.circle(x + 0.15 * r * s, y + 0.1 * r * s, 0.55 * r * s, iris)
    c.circle(x + 0.35 * r * s, y - 0.2 * r * s, 0.18 * r * s, WHITE)


def fox(c, cx, cy, s=1.0):
    orange, cream = hex_colour("#FF7043"), hex_colour("#FFF3E0")
    for side in (-1, 1):
        c.polygon([(cx + side * 20 * s, cy - 30 * s), (cx + side * 50 * s, cy - 62 * s),
                   (cx + side * 52 * s, cy - 10 * s)], shade(orange, 0.85))
        c.polygon([(cx + side * 28 * s, cy - 30 * s), (cx + side * 46 * s, cy - 50 * s),
                   (cx + side * 46 * s, cy - 20 * s)], cream)
    c.polygon([(cx - 52 * s, cy - 22 * s), (cx + 52 * s, cy - 22 * s), (cx + 30 * s, cy + 30 * s),
               (cx, cy + 46 * s), (cx - 30 * s, cy + 30 * s)], orange)
    c.circle(cx, cy - 10 * s, 40 * s, orange)
    c.polygon([(cx - 30 * s, cy + 4 * s), (cx + 30 * s, cy + 4 * s), (cx, cy + 44 * s)], cream)
    for side in (-1, 1):
        eye(c, cx + side * 18 * s, cy - 12 * s, 8, s)
    c.ellipse(cx, cy + 34 * s, 7 * s, 5 * s, BLACK)


def panda(c, cx, cy, s=1.0):
    for side in (-1, 1):
        c.circle(cx + side * 36 * s, cy - 36 * s, 16 * s, BLACK)
    c.circle(cx, cy, 48 * s, WHITE)
    for side in (-1, 1):
        c.ellipse(cx + side * 19 * s, cy - 4 * s, 13 * s, 17 * s, BLACK)
        c.circle(cx + side * 19 * s, cy - 6 * s, 6 * s, WHITE)
        c.circle(cx + side * 20 * s, cy - 6 * s, 3.2 * s, BLACK)
    c.ellipse(cx, cy + 16 * s, 8 * s, 5.5 * s, BLACK)
    c.arc(cx - 6 * s, cy + 22 * s, 6 * s, 20, 160, 2.6 * s, BLACK)
    c.arc(cx + 6 * s, cy + 22 * s, 6 * s, 20, 160, 2.6 * s, BLACK)


def robot(c, cx, cy, s=1.0, body="#90A4AE"):
    metal = hex_colour(body)
    c.line(cx, cy - 44 * s, cx, cy - 64 * s, 4 * s, shade(metal, 0.6))
    c.circle(cx, cy - 66 * s, 8 * s, RED)
    for side in (-1, 1):
        c.rect(cx + side * 44 * s - 7 * s, cy - 14 * s, cx + side * 44 * s + 7 * s, cy + 14 * s,
               shade(metal, 0.7), 4 * s)
    c.rect(cx - 42 * s, cy - 44 * s, cx + 42 * s, cy + 40 * s, metal, 16 * s)
    c.rect(cx - 32 * s, cy - 30 * s, cx + 32 * s, cy + 2 * s, hex_colour("#263238"), 10 * s)
    for side in (-1, 1):
        c.circle(cx + side * 15 * s, cy - 14 * s, 9 * s, hex_colour("#00E5FF"))
        c.circle(cx + side * 15 * s + 3 * s, cy - 17 * s, 3 * s, WHITE)
    c.rect(cx - 22 * s, cy + 14 * s, cx + 22 * s, cy + 28 * s, WHITE, 4 * s)
    for k in (-1, 0, 1):
        c.line(cx + k * 11 * s, cy + 14 * s, cx + k * 11 * s, cy + 28 * s, 2 * s, shade(metal, 0.6))


def cat(c, cx, cy, s=1.0):
    fur, pink = hex_colour("#AB47BC"), hex_colour("#F48FB1")
    for side in (-1, 1):
        c.polygon([(cx + side * 14 * s, cy - 34 * s), (cx + side * 44 * s, cy - 60 * s),
                   (cx + side * 46 * s, cy - 16 * s)], fur)
        c.polygon([(cx + side * 24 * s, cy - 34 * s), (cx + side * 40 * s, cy - 48 * s),
                   (cx + side * 40 * s, cy - 24 * s)], pink)
    c.ellipse(cx, cy, 48 * s, 42 * s, fur)
    for side in (-1, 1):
        x = cx + side * 18 * s
        c.ellipse(x, cy - 6 * s, 10 * s, 12 * s, hex_colour("#FFEB3B"))
        c.ellipse(x, cy - 6 * s, 3 * s, 10 * s, BLACK)
        for k in (-1, 1):
            c.line(cx + side * 14 * s, cy + 16 * s + k * 3 * s, cx + side * 52 * s, cy + 12 * s + k * 9 * s,
                   1.8 * s, WHITE)
    c.polygon([(cx - 6 * s, cy + 10 * s), (cx + 6 * s, cy + 10 * s), (cx, cy + 17 * s)], pink)
    c.arc(cx - 6 * s, cy + 18 * s, 6 * s, 20, 160, 2.2 * s, shade(fur, 0.5))
    c.arc(cx + 6 * s, cy + 18 * s, 6 * s, 20, 160, 2.2 * s, shade(fur, 0.5))


def frog(c, cx, cy, s=1.0):
    skin = hex_colour("#66BB6A")
    for side in (-1, 1):
        c.circle(cx + side * 24 * s, cy - 26 * s, 19 * s, skin)
    c.ellipse(cx, cy + 6 * s, 54 * s, 38 * s, skin)
    for side in (-1, 1):
        eye(c, cx + side * 24 * s, cy - 28 * s, 12, s)
        c.circle(cx + side * 34 * s, cy + 16 * s, 8 * s, hex_colour("#F48FB1", 170))
    c.arc(cx, cy + 2 * s, 30 * s, 25, 155, 4 * s, shade(skin, 0.45))


def owl(c, cx, cy, s=1.0):
    feathers, belly = hex_colour("#8D6E63"), hex_colour("#D7CCC8")
    for side in (-1, 1):
        c.polygon([(cx + side * 20 * s, cy - 36 * s), (cx + side * 44 * s, cy - 58 * s),
                   (cx + side * 44 * s, cy - 24 * s)], shade(feathers, 0.8))
    c.ellipse(cx, cy + 4 * s, 46 * s, 52 * s, feathers)
    c.ellipse(cx, cy + 28 * s, 28 * s, 26 * s, belly)
    for side in (-1, 1):
        x = cx + side * 19 * s
        c.circle(x, cy - 12 * s, 17 * s, WHITE)
        c.circle(x, cy - 12 * s, 10 * s, hex_colour("#FFA726"))
        c.circle(x, cy - 12 * s, 5.5 * s, BLACK)
        c.circle(x + 3 * s, cy - 15 * s, 2 * s, WHITE)
    c.polygon([(cx - 7 * s, cy + 2 * s), (cx + 7 * s, cy + 2 * s), (cx, cy + 16 * s)], hex_colour("#FF8F00"))


# The avatars, in the order the menu offers them: (file name, background, drawing).
AVATARS = [
    ("fox", "#FFE0B2", fox),
    ("panda", "#B2DFDB", panda),
    ("robot", "#C5CAE9", robot),
    ("cat", "#F8BBD0", cat),
    ("frog", "#FFF9C4", frog),
    ("owl", "#D7CCC8", owl),
]


def pawn(c, cx, base_y, height, colour):
    """A game piece standing on `base_y`, `height` pixels tall."""
    h = height
    rim = shade(colour, 0.6)
    c.ellipse(cx, base_y - 0.02 * h, 0.36 * h, 0.09 * h, (0, 0, 0, 60))
    c.ellipse(cx, base_y - 0.08 * h, 0.34 * h, 0.1 * h, rim)
    c.polygon([(cx - 0.3 * h, base_y - 0.1 * h), (cx + 0.3 * h, base_y - 0.1 * h),
               (cx + 0.12 * h, base_y - 0.56 * h), (cx - 0.12 * h, base_y - 0.56 * h)], colour)
    c.ellipse(cx, base_y - 0.56 * h, 0.2 * h, 0.06 * h, rim)
    c.circle(cx, base_y - 0.76 * h, 0.2 * h, colour)
    c.circle(cx - 0.07 * h, base_y - 0.83 * h, 0.06 * h, shade(colour, 1.6))


PIPS = {1: [(0, 0)], 2: [(-1, -1), (1, 1)], 3: [(-1, -1), (0, 0), (1, 1)],
        4: [(-1, -1), (1, -1), (-1, 1), (1, 1)], 5: [(-1, -1), (1, -1), (0, 0), (-1, 1), (1, 1)],
        6: [(-1, -1), (1, -1), (-1, 0), (1, 0), (-1, 1), (1, 1)]}


def die(c, cx, cy, size, value):
    half = size / 2
    c.rect(cx - half + 3, cy - half + 5, cx + half + 3, cy + half + 5, (0, 0, 0, 70), size * 0.2)
    c.rect(cx - half, cy - half, cx + half, cy + half, WHITE, size * 0.2)
    for px, py in PIPS[value]:
        c.circle(cx + px * size * 0.27, cy + py * size * 0.27, size * 0.09, BLACK)


def board(c, cx, cy, size, colours_in_play):
    """A small Ludo board: four yards, the cross of paths and the centre."""
    cell = size / 15
    x0, y0 = cx - size / 2, cy - size / 2
    yards = [(0, 0, RED), (9, 0, GREEN), (9, 9, YELLOW), (0, 9, BLUE)]
    c.rect(x0 - 6, y0 - 6, x0 + size + 6, y0 + size + 6, hex_colour("#263238"), 14)
    c.rect(x0, y0, x0 + size, y0 + size, WHITE, 6)
    for gx in range(15):
        for gy in range(15):
            if (gx < 6 or gx > 8) and (gy < 6 or gy > 8):
                continue
            if 6 <= gx <= 8 and 6 <= gy <= 8:
                continue
            c.rect(x0 + gx * cell + 0.8, y0 + gy * cell + 0.8, x0 + (gx + 1) * cell - 0.8,
                   y0 + (gy + 1) * cell - 0.8, hex_colour("#ECEFF1"), 2)
    homes = [(RED, [(gx, 7) for gx in range(1, 6)]), (GREEN, [(7, gy) for gy in range(1, 6)]),
             (YELLOW, [(gx, 7) for gx in range(9, 14)]), (BLUE, [(7, gy) for gy in range(9, 14)])]
    for colour, cells in homes:
        for gx, gy in cells:
            c.rect(x0 + gx * cell + 0.8, y0 + gy * cell + 0.8, x0 + (gx + 1) * cell - 0.8,
                   y0 + (gy + 1) * cell - 0.8, colour, 2)
    mid = (cx, cy)
    corners = [(x0 + 6 * cell, y0 + 6 * cell), (x0 + 9 * cell, y0 + 6 * cell),
               (x0 + 9 * cell, y0 + 9 * cell), (x0 + 6 * cell, y0 + 9 * cell)]
    for k, colour in enumerate([GREEN, YELLOW, BLUE, RED]):
        c.polygon([corners[k], corners[(k + 1) % 4], mid], colour)
    for gx, gy, colour in yards:
        ax, ay = x0 + gx * cell, y0 + gy * cell
        c.rect(ax, ay, ax + 6 * cell, ay + 6 * cell, colour, 4)
        c.rect(ax + cell, ay + cell, ax + 5 * cell, ay + 5 * cell, WHITE, 6)
        if colour in colours_in_play:
            for px, py in ((2, 2), (4, 2), (2, 4), (4, 4)):
                c.circle(ax + px * cell, ay + py * cell, cell * 0.7, colour)
                c.circle(ax + px * cell - cell * 0.2, ay + py * cell - cell * 0.25, cell * 0.2,
                         shade(colour, 1.6))
