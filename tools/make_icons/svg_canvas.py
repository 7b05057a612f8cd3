"""A drawing surface with the raster Canvas's shape calls (tools/make_avatars/raster.py)
that records them as SVG elements instead of painting pixels, so one drawing function
makes both a PNG and a scalable picture. Colours are (r, g, b, a), components 0-255.
"""


def _paint(colour):
    r, g, b, a = (int(round(c)) for c in colour)
    fill = f'fill="#{r:02X}{g:02X}{b:02X}"'
    return fill if a >= 255 else fill + f' fill-opacity="{a / 255:.3f}"'


def _n(v):
    """A coordinate with at most three decimals and no trailing zeros."""
    return f"{v:.3f}".rstrip("0").rstrip(".")


class SvgCanvas:
    def __init__(self, width, height):
        self.w, self.h = width, height
        self.elements = []

    def rect(self, x0, y0, x1, y1, colour, radius=0):
        r = min(radius, (x1 - x0) / 2, (y1 - y0) / 2)
        rounded = f' rx="{_n(r)}"' if r > 0 else ""
        self.elements.append(f'<rect x="{_n(x0)}" y="{_n(y0)}" width="{_n(x1 - x0)}" '
                             f'height="{_n(y1 - y0)}"{rounded} {_paint(colour)}/>')

    def circle(self, cx, cy, r, colour):
        self.elements.append(f'<circle cx="{_n(cx)}" cy="{_n(cy)}" r="{_n(r)}" {_paint(colour)}/>')

    def polygon(self, points, colour):
        pts = " ".join(f"{_n(x)},{_n(y)}" for x, y in points)
        self.elements.append(f'<polygon points="{pts}" {_paint(colour)}/>')

    def svg_bytes(self):
        body = "\n".join("  " + e for e in self.elements)
        return (f'<?xml version="1.0" encoding="UTF-8"?>\n'
                f'<svg xmlns="http://www.w3.org/2000/svg" width="{self.w}" height="{self.h}" '
                f'viewBox="0 0 {self.w} {self.h}">\n{body}\n</svg>\n').encode()
