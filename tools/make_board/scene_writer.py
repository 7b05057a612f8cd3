"""Small helpers for writing scene files: objects with ids, parents and components.

A Scene collects objects in hierarchy order (a child after its parent) and writes the
JSON that the engine's scene loader reads (docs/scene-format.md).
"""

import argparse
import json
import os


class Scene:
    def __init__(self):
        self.objects = []
        self.ids = set()

    def add(self, oid, name, position, size, components=(), parent=None, tag=None,
            active=True, survive=False):
        """Adds one object and returns its id. `position` is local to the parent."""
        if oid in self.ids:
            raise ValueError("id used twice: " + oid)
        self.ids.add(oid)
        obj = {"id": oid, "name": name}
        if tag:
            obj["tag"] = tag
        if not active:
            obj["active"] = False
        if parent:
            obj["parent"] = parent
        obj["position"] = [round(position[0], 2), round(position[1], 2), 0]
        obj["size"] = [round(size[0], 2), round(size[1], 2)]
        if survive:
            obj["survive"] = True
        obj["components"] = list(components)
        self.objects.append(obj)
        return oid

    def write(self, path):
        with open(path, "w", encoding="utf-8") as f:
            json.dump({"objects": self.objects}, f, indent=1)
            f.write("\n")


def image(shape="rect", color="#FFFFFF", **fields):
    """An Image component drawing a shape. Extra fields: outline, outlineWidth,
    cornerRadius, rotation, points, blocksClicks, pulse, picture."""
    f = {"shape": shape, "color": color}
    for key, value in fields.items():
        f[key] = value
    return {"type": "Image", "fields": f}


def label(text, font_size=28, color="#202020", bold=False, align="center"):
    return {"type": "Label", "fields": {"text": text, "fontSize": font_size, "color": color,
                                        "bold": bold, "align": align}}


def button(bindings, interactable=True, **fields):
    """A Button; `bindings` is a list of (target id, operation[, argument]). Extra
    fields: reach."""
    on_click = []
    for b in bindings:
        entry = {"target": b[0], "op": b[1]}
        if len(b) > 2:
            entry["arg"] = b[2]
        on_click.append(entry)
    return {"type": "Button", "fields": dict({"interactable": interactable, "onClick": on_click},
                                            **fields)}


def component(type_name, **fields):
    return {"type": type_name, "fields": fields}


def text_button(scene, oid, name, position, size, caption, bindings, fill, text_color="#FFFFFF",
                font_size=30, parent=None):
    """A rounded button with a caption: the object takes the clicks, a child shows text."""
    scene.add(oid, name, position, size, [
        image("roundrect", fill, cornerRadius=min(size) / 2.6, outline=shade(fill, 0.75),
              outlineWidth=3),
        button(bindings),
    ], parent=parent)
    scene.add(oid + "-caption", name + " Caption", (0, 0), size,
              [label(caption, font_size, text_color, bold=True)], parent=oid)
    return oid


def shade(hex_colour, k):
    """Darker (k < 1) or lighter (k > 1) variant of "#RRGGBB"."""
    h = hex_colour.lstrip("#")
    rgb = [int(h[i:i + 2], 16) for i in (0, 2, 4)]
    if k <= 1:
        out = [int(c * k) for c in rgb]
    else:
        out = [int(c + (255 - c) * (k - 1)) for c in rgb]
    return "#" + "".join("%02X" % max(0, min(255, c)) for c in out)


def run_maker(build, scene_file, description):
    """The command line of a scene maker: writes `build()` to Assets/Scenes/<scene_file>
    of this repository, or to --out."""
    root = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
    parser = argparse.ArgumentParser(description=description)
    parser.add_argument("--out", default=os.path.join(root, "Assets", "Scenes", scene_file))
    args = parser.parse_args()
    build().write(args.out)
    print("wrote", args.out)
