#!/usr/bin/env python3
"""Writes the web app's icons (icon-192.png, icon-512.png) into the folder given: the
four yards of the board around a white centre on the board's dark green, the same
picture as the desktop window's icon, drawn here without any imaging library."""
import struct
import sys
import zlib

YARDS = [((0, 0), (229, 57, 53)), ((1, 0), (30, 136, 229)),
         ((0, 1), (253, 216, 53)), ((1, 1), (67, 160, 71))]
BACKGROUND = (20, 60, 45)


def pixel(x, y, size):
    # In units of the desktop icon's 64-pixel grid.
    u, v = x * 64 / size, y * 64 / size
    if 22 <= u < 42 and 22 <= v < 42:
        return (255, 255, 255)
    for (cx, cy), colour in YARDS:
        if 4 + cx * 30 <= u < 30 + cx * 30 and 4 + cy * 30 <= v < 30 + cy * 30:
            return colour
    return BACKGROUND


def png(size):
    rows = b"".join(b"\0" + b"".join(bytes(pixel(x, y, size)) for x in range(size))
                    for y in range(size))

    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data +
                struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))


if __name__ == "__main__":
    folder = sys.argv[1]
    for size in (192, 512):
        with open(f"{folder}/icon-{size}.png", "wb") as f:
            f.write(png(size))
