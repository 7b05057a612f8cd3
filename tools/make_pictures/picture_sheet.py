#!/usr/bin/env python3
"""Cuts rectangles out of screenshots and lays them out on one sheet, in rows, with a
small gap: a sequence of frames side by side, or the four corners of the board at the
four colours' turns. Reads and writes 8-bit RGB or RGBA PNG (not interlaced) with
the colour check's PNG module (Python's standard library only).

  picture_sheet.py OUT.png --columns N  FILE:X,Y,W,H  [FILE:X,Y,W,H ...]
"""

import argparse
import os
import sys

sys.dont_write_bytecode = True  # keep the tools folder free of caches
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "colour_check"))
from png_file import read_png, write_png  # noqa: E402

GAP = 8
BACKGROUND = (38, 50, 56)


def crop(rows, x, y, w, h):
    return [row[x:x + w] for row in rows[y:y + h]]


def sheet(pieces, columns):
    """Lays equal-height rows of pieces out, `columns` to a row."""
    lines = [pieces[i:i + columns] for i in range(0, len(pieces), columns)]
    width = max(sum(len(p[0]) for p in line) + GAP * (len(line) + 1) for line in lines)
    out = []
    for line in lines:
        height = max(len(p) for p in line)
        out += [[BACKGROUND] * width for _ in range(GAP)]
        for y in range(height):
            row = [BACKGROUND] * GAP
            for p in line:
                row += p[y] if y < len(p) else [BACKGROUND] * len(p[0])
                row += [BACKGROUND] * GAP
            out.append(row + [BACKGROUND] * (width - len(row)))
    out += [[BACKGROUND] * width for _ in range(GAP)]
    return out


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("out")
    parser.add_argument("--columns", type=int, default=4)
    parser.add_argument("pieces", nargs="+", help="FILE:X,Y,W,H")
    args = parser.parse_args()
    pieces = []
    for piece in args.pieces:
        path, box = piece.rsplit(":", 1)
        x, y, w, h = (int(v) for v in box.split(","))
        rows = read_png(path)
        pieces.append(crop(rows, x, y, w, h))
    write_png(args.out, sheet(pieces, max(1, args.columns)))
    print("wrote", args.out)


if __name__ == "__main__":
    sys.exit(main())
