"""A small anti-aliased rasteriser and PNG writer (Python 3 standard library only).

Shapes are filled by signed distance: a pixel's coverage is how far its centre lies
inside the shape's edge, over one pixel, so edges come out smooth without
supersampling. Colours are (r, g, b, a) with components 0-255; drawing is "over".
"""

import math
import struct
import zlib


def hex_colour(text, alpha=255):
    h = text.lstrip("#")
    return (int(h[0:2], 16), int(h[2:4], 16), int(h[4:6], 16),
            int(h[6:8], 16) if len(h) == 8 else alpha)


def shade(colour, k):
    """Darker (k < 1) or lighter (k > 1) variant of a colour."""
    r, g, b, a = colour
    if k <= 1:
        return (int(r * k), int(g * k), int(b * k), a)
    return tuple(int(c + (255 - c) * (k - 1)) for c in (r, g, b)) + (a,)


class Canvas:
    def __init__(self, width, height, background=(0, 0, 0, 0)):
        self.w, self.h = width, height
        self.px = [list(background) for _ in range(width * height)]

    # ---- filling -------------------------------------------------------------------

    def fill(self, sdf, bbox, colour):
        """Fills where `sdf(x, y)` < 0 (pixel units), inside `bbox` (x0, y0, x1, y1)."""
        x0, y0, x1, y1 = bbox
        xs = range(max(0, int(math.floor(x0)) - 1), min(self.w, int(math.ceil(x1)) + 1))
        ys = range(max(0, int(math.floor(y0)) - 1), min(self.h, int(math.ceil(y1)) + 1))
        cr, cg, cb, ca = colour
        for y in ys:
            row = y * self.w
            for x in xs:
                d = sdf(x + 0.5, y + 0.5)
                cover = 0.5 - d
                if cover <= 0:
                    continue
                a = (ca / 255.0) * min(1.0, cover)
                p = self.px[row + x]
                da = p[3] / 255.0
                out_a = a + da * (1 - a)
                if out_a <= 0:
                    continue
                for i, c in enumerate((cr, cg, cb)):
                    p[i] = (c * a + p[i] * da * (1 - a)) / out_a
                p[3] = out_a * 255.0

    def vertical_gradient(self, top, bottom):
        for y in range(self.h):
            t = y / max(1, self.h - 1)
            c = [top[i] + (bottom[i] - top[i]) * t for i in range(4)]
            for x in range(self.w):
                self.px[y * self.w + x] = list(c)

    # ---- shapes (centre and sizes in pixels) ---------------------------------------

    def circle(self, cx, cy, r, colour):
        self.fill(lambda x, y: math.hypot(x - cx, y - cy) - r, (cx - r, cy - r, cx + r, cy + r), colour)

    def ring(self, cx, cy, r, width, colour):
        self.fill(lambda x, y: abs(math.hypot(x - cx, y - cy) - r) - width / 2,
                  (cx - r - width, cy - r - width, cx + r + width, cy + r + width), colour)

    def ellipse(self, cx, cy, rx, ry, colour):
        def sdf(x, y):
            # Scaled distance: exact on the axes, close enough elsewhere for small shapes.
            k = math.hypot((x - cx) / rx, (y - cy) / ry)
            return (k - 1) * min(rx, ry)
        self.fill(sdf, (cx - rx, cy - ry, cx + rx, cy + ry), colour)

    def rect(self, x0, y0, x1, y1, colour, radius=0):
        cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
        hx, hy = (x1 - x0) / 2, (y1 - y0) / 2
        r = min(radius, hx, hy)

        def sdf(x, y):
            qx = abs(x - cx) - hx + r
            qy = abs(y - cy) - hy + r
            outside = math.hypot(max(qx, 0), max(qy, 0))
            return outside + min(max(qx, qy), 0) - r
        self.fill(sdf, (x0, y0, x1, y1), colour)

    def polygon(self, points, colour):
        n = len(points)

        def sdf(x, y):
            d = float("inf")
            inside = False
            for i in range(n):
                ax, ay = points[i]
                bx, by = points[(i + 1) % n]
                ex, ey = bx - ax, by - ay
                wx, wy = x - ax, y - ay
                t = max(0.0, min(1.0, (wx * ex + wy * ey) / (ex * ex + ey * ey or 1)))
                d = min(d, math.hypot(wx - ex * t, wy - ey * t))
                if (ay > y) != (by > y) and x < ax + (y - ay) * ex / (ey or 1e-9):
                    inside = not inside
            return -d if inside else d
        xs = [p[0] for p in points]
        ys = [p[1] for p in points]
        self.fill(sdf, (min(xs), min(ys), max(xs), max(ys)), colour)

    def line(self, ax, ay, bx, by, width, colour):
        def sdf(x, y):
            ex, ey = bx - ax, by - ay
            wx, wy = x - ax, y - ay
            t = max(0.0, min(1.0, (wx * ex + wy * ey) / (ex * ex + ey * ey or 1)))
            return math.hypot(wx - ex * t, wy - ey * t) - width / 2
        pad = width
        self.fill(sdf, (min(ax, bx) - pad, min(ay, by) - pad, max(ax, bx) + pad, max(ay, by) + pad), colour)

    def arc(self, cx, cy, r, start_deg, end_deg, width, colour):
        """An arc of a circle (angles in degrees, 0 = right, clockwise on screen)."""
        a0, a1 = math.radians(start_deg), math.radians(end_deg)

        def sdf(x, y):
            ang = math.atan2(y - cy, x - cx)
            while ang < a0:
                ang += 2 * math.pi
            if ang <= a1:
                return abs(math.hypot(x - cx, y - cy) - r) - width / 2
            ends = [(cx + r * math.cos(a), cy + r * math.sin(a)) for a in (a0, a1)]
            return min(math.hypot(x - ex, y - ey) for ex, ey in ends) - width / 2
        pad = r + width
        self.fill(sdf, (cx - pad, cy - pad, cx + pad, cy + pad), colour)

    # ---- output ----------------------------------------------------------------------

    def png_bytes(self):
        raw = bytearray()
        for y in range(self.h):
            raw.append(0)  # filter: none
            for x in range(self.w):
                raw.extend(max(0, min(255, int(round(c)))) for c in self.px[y * self.w + x])

        def chunk(kind, data):
            body = kind + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)
        header = struct.pack(">IIBBBBB", self.w, self.h, 8, 6, 0, 0, 0)  # 8-bit RGBA
        return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
                chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b""))

    def save(self, path):
        with open(path, "wb") as f:
            f.write(self.png_bytes())
