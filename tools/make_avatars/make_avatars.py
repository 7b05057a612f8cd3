#!/usr/bin/env python3
"""Draws the game's pictures: the six avatars (Assets/Pictures/avatars/) and the house
ads of the game's own modes (Assets/Pictures/ads/): a banner strip (720 x 100) and a
full-screen picture (360 x 640) for each mode.

Python 3 standard library only. Run from anywhere:  python3 tools/make_avatars/make_avatars.py
"""

import os
import sys

sys.dont_write_bytecode = True  # keep the tools folder free of caches
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import art  # noqa: E402
from raster import Canvas, hex_colour, shade  # noqa: E402

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
AVATAR_SIZE = 160

# The house ads: (name, accent colour, the pawns' colours; "robot" is the computer).
MODES = [
    ("vs_computer", "#E53935", [art.RED, "robot"]),
    ("two_players", "#43A047", [art.RED, art.GREEN]),
    ("three_players", "#1E88E5", [art.RED, art.BLUE, art.YELLOW]),
    ("four_players", "#F9A825", [art.RED, art.BLUE, art.GREEN, art.YELLOW]),
]


def avatar(background, draw):
    c = Canvas(AVATAR_SIZE, AVATAR_SIZE)
    mid = AVATAR_SIZE / 2
    c.circle(mid, mid, mid - 1, hex_colour(background))
    c.ring(mid, mid, mid - 3, 4, shade(hex_colour(background), 0.8))
    draw(c, mid, mid + 8, 1.0)
    return c


def players(c, colours, centre_x, base_y, height, spacing):
    start = centre_x - spacing * (len(colours) - 1) / 2
    for n, colour in enumerate(colours):
        x = start + n * spacing
        if colour == "robot":
            art.robot(c, x, base_y - height * 0.45, height / 150, body="#66BB6A")
        else:
            art.pawn(c, x, base_y, height, colour)


def banner(accent, colours):
    c = Canvas(720, 100)
    colour = hex_colour(accent)
    c.vertical_gradient(shade(colour, 1.15), shade(colour, 0.7))
    c.rect(6, 6, 714, 94, (255, 255, 255, 40), 16)
    players(c, colours, 130, 90, 74, 38)
    art.die(c, 672, 50, 54, 6)
    return c


def full_screen(accent, colours):
    c = Canvas(360, 640)
    colour = hex_colour(accent)
    c.vertical_gradient(hex_colour("#16213E"), shade(colour, 0.55))
    c.circle(180, 210, 170, (255, 255, 255, 18))
    c.circle(180, 210, 130, (255, 255, 255, 18))
    art.board(c, 180, 200, 270, [k for k in colours if k != "robot"] + ([art.GREEN] if "robot" in colours else []))
    c.rect(40, 380, 320, 520, (255, 255, 255, 28), 28)
    players(c, colours, 180, 505, 110, 64 if len(colours) > 3 else 80)
    art.die(c, 120, 580, 56, 6)
    art.die(c, 240, 584, 56, 5)
    return c


def main():
    avatars = os.path.join(ROOT, "Assets", "Pictures", "avatars")
    ads = os.path.join(ROOT, "Assets", "Pictures", "ads")
    os.makedirs(avatars, exist_ok=True)
    os.makedirs(ads, exist_ok=True)
    for name, background, draw in art.AVATARS:
        avatar(background, draw).save(os.path.join(avatars, name + ".png"))
    for name, accent, colours in MODES:
        banner(accent, colours).save(os.path.join(ads, "banner_" + name + ".png"))
        full_screen(accent, colours).save(os.path.join(ads, "full_" + name + ".png"))
    print("wrote", len(art.AVATARS), "avatars and", 2 * len(MODES), "house-ad pictures")


if __name__ == "__main__":
    main()
