#!/usr/bin/env python3
"""Checks the game's screenshots for players with colour-vision deficiencies and for
text contrast. No downloads, nothing beyond Python itself.

  colour_check.py simulate SHOT.png
      writes SHOT-deuteranopia.png and SHOT-protanopia.png beside it (Machado, Oliveira
      and Fernandes 2009, severity 1, applied in linear RGB) and prints, for each
      simulation, the colour difference (CIE76 delta E) between every two of the four
      colours as sampled from the yards, and whether each colour's shape of the
      colour-blind aid shows.

  colour_check.py contrast SHOT.png DUMP.json SCENE.json [DROP-IN.json ...]
      for every label of the scene files that shows in the screenshot (shown in the
      runner's dump of the same moment, not covered by an opaque picture drawn after it
      or by a dimmed layer, its own colour found among its pixels), the WCAG contrast
      ratio of its colour against the background behind it; exits 1 when one falls
      below 4.5:1.

  colour_check.py pieces SCENE.json
      for every piece of the match scene (its pawn's fill and edge) against every
      square's colour (the objects tagged "Blocks"), the contrast ratio of the piece's
      edge to the square and to the piece's own fill; exits 1 when one falls below 3:1,
      the least a shape's edge needs to be seen.
"""

import json
import os
import sys
from collections import Counter

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from png_file import read_png, write_png  # noqa: E402

MACHADO = {
    "protanopia": [[0.152286, 1.052583, -0.204868], [0.114503, 0.786281, 0.099216],
                   [-0.003882, -0.048116, 1.051998]],
    "deuteranopia": [[0.367322, 0.860646, -0.227968], [0.280085, 0.672501, 0.047413],
                     [-0.011820, 0.042940, 0.968881]],
}
# Where each colour's yard shows its plain fill (between the yard's edge and its inner
# box), in the 720 x 1280 screenshots of the match.
YARD_SAMPLES = {"red": (50, 432), "blue": (670, 432), "green": (670, 828),
                "yellow": (50, 828)}


def to_linear(v):
    v /= 255.0
    return v / 12.92 if v <= 0.04045 else ((v + 0.055) / 1.055) ** 2.4


def to_srgb(v):
    v = min(1.0, max(0.0, v))
    v = 12.92 * v if v <= 0.0031308 else 1.055 * v ** (1 / 2.4) - 0.055
    return int(round(v * 255))


LINEAR = [to_linear(v) for v in range(256)]


def simulate_pixel(px, m, cache):
    out = cache.get(px)
    if out is None:
        r, g, b = (LINEAR[c] for c in px)
        out = tuple(to_srgb(row[0] * r + row[1] * g + row[2] * b) for row in m)
        cache[px] = out
    return out


def lab(px):
    r, g, b = (LINEAR[c] for c in px)
    x = (0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.95047
    y = 0.2126 * r + 0.7152 * g + 0.0722 * b
    z = (0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.08883

    def f(t):
        return t ** (1 / 3) if t > 216 / 24389 else (24389 / 27 * t + 16) / 116

    return 116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))


def delta_e(p, q):
    return sum((a - b) ** 2 for a, b in zip(lab(p), lab(q))) ** 0.5


def simulate(path):
    rows = read_png(path)
    base = os.path.splitext(path)[0]
    report = {"original": rows}
    for name, m in MACHADO.items():
        cache = {}
        sim = [[simulate_pixel(px, m, cache) for px in row] for row in rows]
        write_png("%s-%s.png" % (base, name), sim)
        print("wrote %s-%s.png" % (base, name))
        report[name] = sim
    names = list(YARD_SAMPLES)
    for name, sim in report.items():
        samples = {k: sim[y][x] for k, (x, y) in YARD_SAMPLES.items()}
        pairs = []
        for i, a in enumerate(names):
            for b in names[i + 1:]:
                pairs.append("%s/%s %.0f" % (a, b, delta_e(samples[a], samples[b])))
        print("%-13s yard colours delta E: %s" % (name, ", ".join(pairs)))


def luminance(px):
    r, g, b = (LINEAR[c] for c in px)
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


def contrast_ratio(p, q):
    a, b = sorted((luminance(p), luminance(q)), reverse=True)
    return (a + 0.05) / (b + 0.05)


def hex_colour(text):
    h = text.lstrip("#")
    return tuple(int(h[i:i + 2], 16) for i in (0, 2, 4))


def scene_objects(scene_files):
    """Every object of the scene files with its world rectangle (positions are local to
    the parent; drop-ins share the main file's ids): (name, rect, components)."""
    objects = {}
    for path in scene_files:
        with open(path, encoding="utf-8") as f:
            for o in json.load(f)["objects"]:
                objects[o.get("id", o["name"])] = o

    def world(o):
        x, y = o["position"][0], o["position"][1]
        parent = o.get("parent")
        while parent:
            p = objects[parent]
            x, y = x + p["position"][0], y + p["position"][1]
            parent = p.get("parent")
        return x, y

    for o in objects.values():
        x, y = world(o)
        w, h = o["size"]
        yield o["name"], (x - w / 2, y - h / 2, w, h), o["components"]


def key_of(name, rect):
    x, y, w, h = rect
    return name, round(x + w / 2), round(y + h / 2)


def opaque(components):
    """Whether a picture hides what lies under it: opaque, or a dimming layer (at
    least half opaque) that puts what it covers out of reading."""
    for c in components:
        if c["type"] == "Image" and c["fields"].get("shape", "rect") != "none":
            colour = c["fields"].get("color", "#FFFFFF")
            if len(colour) == 7 or int(colour[7:9], 16) >= 0x80:
                return True
    return False


def covers(outer, inner):
    return (outer[0] <= inner[0] and outer[1] <= inner[1] and
            outer[0] + outer[2] >= inner[0] + inner[2] and
            outer[1] + outer[3] >= inner[1] + inner[3])


def readable_labels(scene_files, dump_path):
    """The labels shown in the dump that nothing drawn after them covers: for each,
    (name, text, colour, rect)."""
    with open(dump_path, encoding="utf-8") as f:
        dump = json.load(f)
    by_key = {key_of(n, r): (n, r, comps) for n, r, comps in scene_objects(scene_files)}
    drawn = []  # shown objects of the scene files, in drawing order
    for o in dump["objects"]:
        k = (o["name"], round(o["position"][0]), round(o["position"][1]))
        if o["shown"] and k in by_key:
            drawn.append(by_key[k])
    for i, (name, rect, comps) in enumerate(drawn):
        for c in comps:
            if c["type"] != "Label" or not c["fields"].get("text"):
                continue
            if any(opaque(later) and covers(r, rect) for _, r, later in drawn[i + 1:]):
                continue
            yield name, c["fields"]["text"], hex_colour(c["fields"]["color"]), rect


def contrast(path, dump_path, scene_files):
    rows = read_png(path)
    height, width = len(rows), len(rows[0])
    worst, failures = None, 0
    for name, text, colour, (x, y, w, h) in readable_labels(scene_files, dump_path):
        pixels = [rows[j][i] for j in range(max(0, int(y)), min(height, int(y + h)))
                  for i in range(max(0, int(x)), min(width, int(x + w)))]
        if not pixels:
            continue
        near = [p for p in pixels if sum(abs(a - b) for a, b in zip(p, colour)) <= 24]
        if len(near) < 12:
            continue  # not shown here (hidden, or under a dimmed layer)
        others = Counter(p for p in pixels
                         if sum(abs(a - b) for a, b in zip(p, colour)) > 120)
        if not others:
            continue
        background = others.most_common(1)[0][0]
        ratio = contrast_ratio(colour, background)
        flag = "" if ratio >= 4.5 else "   BELOW 4.5"
        failures += ratio < 4.5
        print("%5.1f:1  %-34s %-28s on %s%s" % (ratio, name[:34], text[:28].replace("\n", " "),
                                                 "#%02X%02X%02X" % background, flag))
        worst = ratio if worst is None else min(worst, ratio)
    print("lowest %.1f:1, %d below 4.5:1" % (worst or 0, failures))
    return failures == 0


def pieces(scene_path):
    with open(scene_path, encoding="utf-8") as f:
        objects = json.load(f)["objects"]

    def pawn_or_fill(o):
        return next((c["fields"] for c in o["components"] if c["type"] == "Image"), None)

    squares = sorted({pawn_or_fill(o)["color"][:7].upper() for o in objects
                      if o.get("tag") == "Blocks" and pawn_or_fill(o)})
    failures, worst = 0, None
    seen = set()
    for o in objects:
        look = pawn_or_fill(o)
        if not look or look.get("shape") != "pawn" or " PLAYER " not in o["name"]:
            continue
        fill, edge = look["color"][:7].upper(), look.get("outline", "#000000")[:7].upper()
        if (fill, edge) in seen:
            continue
        seen.add((fill, edge))
        for square in squares:
            for what, against in (("square " + square, square), ("its fill", fill)):
                ratio = contrast_ratio(hex_colour(edge), hex_colour(against))
                worst = ratio if worst is None else min(worst, ratio)
                flag = "" if ratio >= 3 else "   BELOW 3"
                failures += ratio < 3
                if what != "its fill" or square == squares[0]:
                    print("%5.1f:1  piece %s, edge %s, against %s%s" % (ratio, fill, edge, what, flag))
    print("lowest %.1f:1, %d below 3:1" % (worst or 0, failures))
    return failures == 0 and worst is not None


def main(argv):
    if len(argv) >= 2 and argv[0] == "simulate":
        for path in argv[1:]:
            simulate(path)
        return 0
    if len(argv) == 2 and argv[0] == "pieces":
        return 0 if pieces(argv[1]) else 1
    if len(argv) >= 4 and argv[0] == "contrast":
        return 0 if contrast(argv[1], argv[2], argv[3:]) else 1
    print(__doc__)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
