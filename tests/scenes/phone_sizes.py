#!/usr/bin/env python3
"""Measures every scene file on a phone: each control a player taps is at least 44 x 44
CSS px and each text at least 12 CSS px, at the fit of the 720 x 1280 design area into a
390 x 844 viewport (the design area scales uniformly to fit). A button's tap reach (taps
within that many units of its centre) counts as its extent. Prints every shortfall with
its file and object; exits 1 when there is one.

  phone_sizes.py [--scenes DIR] [--self-test]
"""

import argparse
import glob
import json
import os
import sys
import tempfile

DESIGN = (720, 1280)
VIEWPORT = (390, 844)
MIN_TARGET = 44  # CSS px
MIN_TEXT = 12    # CSS px


def css_per_unit():
    return min(VIEWPORT[0] / DESIGN[0], VIEWPORT[1] / DESIGN[1])


def scene_files(scenes_dir):
    """(scene name, [main file, drop-ins in name order]) for every scene."""
    for main in sorted(glob.glob(os.path.join(scenes_dir, "*.json"))):
        drop_ins = sorted(glob.glob(os.path.join(main[:-len(".json")] + ".d", "*.json")))
        yield os.path.basename(main)[:-len(".json")], [main] + drop_ins


def shortfalls(scenes_dir):
    k = css_per_unit()
    found = []
    for scene, files in scene_files(scenes_dir):
        for path in files:
            with open(path, encoding="utf-8") as f:
                objects = json.load(f)["objects"]
            where = os.path.relpath(path, scenes_dir)
            for o in objects:
                w, h = o["size"]
                for c in o["components"]:
                    kind, fields = c["type"], c.get("fields", {})
                    if kind in ("Button", "TextInput"):
                        reach = 2 * fields.get("reach", 0)
                        tw, th = max(w, reach) * k, max(h, reach) * k
                        if min(tw, th) < MIN_TARGET:
                            found.append("%s: %s \"%s\" taps at %.1f x %.1f CSS px (under %d)"
                                         % (where, kind, o["name"], tw, th, MIN_TARGET))
                    if kind in ("Label", "TextInput"):
                        size = fields.get("fontSize", 28) * k
                        if size < MIN_TEXT:
                            found.append("%s: %s \"%s\" text at %.1f CSS px (under %d)"
                                         % (where, kind, o["name"], size, MIN_TEXT))
    return found


def self_test():
    """A scene with one small button and one small text must give two shortfalls, and a
    piece-like button whose reach makes up for its size none."""
    with tempfile.TemporaryDirectory() as d:
        objects = [
            {"name": "Small", "position": [0, 0, 0], "size": [120, 60],
             "components": [{"type": "Button", "fields": {}}]},
            {"name": "Piece", "position": [0, 0, 0], "size": [38, 42],
             "components": [{"type": "Button", "fields": {"reach": 44}}]},
            {"name": "Tiny", "position": [0, 0, 0], "size": [100, 30],
             "components": [{"type": "Label", "fields": {"fontSize": 22}}]},
            {"name": "Fine", "position": [0, 0, 0], "size": [100, 30],
             "components": [{"type": "Label", "fields": {"fontSize": 23}}]},
        ]
        os.makedirs(os.path.join(d, "Planted.d"))
        with open(os.path.join(d, "Planted.json"), "w", encoding="utf-8") as f:
            json.dump({"objects": objects[:2]}, f)
        with open(os.path.join(d, "Planted.d", "extra.json"), "w", encoding="utf-8") as f:
            json.dump({"objects": objects[2:]}, f)
        found = shortfalls(d)
    names = sorted(line.split('"')[1] for line in found)
    if names != ["Small", "Tiny"]:
        print("self-test: expected Small and Tiny, got", found)
        return 1
    print("self-test: the planted small button and small text are caught")
    return 0


def main():
    root = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--scenes", default=os.path.join(root, "Assets", "Scenes"))
    parser.add_argument("--self-test", action="store_true")
    args = parser.parse_args()
    if args.self_test:
        return self_test()
    found = shortfalls(args.scenes)
    for line in found:
        print(line)
    print("%d shortfalls at %d x %d CSS px (%.3f CSS px per design unit)"
          % (len(found), VIEWPORT[0], VIEWPORT[1], css_per_unit()))
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
