#!/usr/bin/env python3
"""Cuts rectangles out of screenshots and lays them out on one sheet, in rows, with a
small gap: a sequence of frames side by side, or the four corners of the board at the
four colours' turns. Reads and writes 8-bit RGB or RGBA PNG (not interlaced) with
Python's standard library.

  picture_sheet.py OUT.png --columns N  FILE:X,Y,W,H  [FILE:X,Y,W,H ...]
"""

import argparse
import struct
import sys
import zlib

GAP = 8
BACKGROUND = (38, 50, 56)


def read_png(path):
    """(width, height, rows of (r, g, b) tuples)."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(path + ": not a PNG file")
    pos, idat, header = 8, b"", None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or colour not in (2, 6) or interlace:
        raise ValueError(path + ": only 8-bit RGB or RGBA, not interlaced")
    channels = 3 if colour == 2 else 4
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, prev = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b = prev[i]
            c = prev[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append([tuple(line[x * channels:x * channels + 3]) for x in range(width)])
        prev = line
    return width, height, rows


def write_png(path, rows):
    height, width = len(rows), len(rows[0])
    raw = b"".join(b"\x00" + bytes(v for px in row for v in px) for row in rows)

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(raw, 9)))
        f.write(chunk(b"IEND", b""))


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
        _, _, rows = read_png(path)
        pieces.append(crop(rows, x, y, w, h))
    write_png(args.out, sheet(pieces, max(1, args.columns)))
    print("wrote", args.out)


if __name__ == "__main__":
    sys.exit(main())
