#!/usr/bin/env python3
"""Draws the result rewards' and the skin window's sprites into content/pictures/rewards/.

White shapes (tinted by the widgets) unless a colour is given. Run again after changing a shape:
    python3 scripts/make_reward_sprites.py
Only the standard library: shapes are rasterised with supersampling and written as RGBA PNGs.
"""
import math
import os

from raster import polygon, write_png

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content", "pictures")
OUT = os.path.join(ROOT, "rewards")


class Canvas:
    """A premultiplied-free RGBA float canvas; shapes are painted over it with coverage."""

    def __init__(self, size, samples=4):
        self.size = size
        self.samples = samples
        self.px = [[[0.0, 0.0, 0.0, 0.0] for _ in range(size)] for _ in range(size)]

    def paint(self, inside, color, box=None):
        """inside(x, y) -> bool with y down, in pixels; color (r, g, b, a) 0..1 or a function of (x, y)."""
        x0, y0, x1, y1 = box if box else (0, 0, self.size, self.size)
        x0, y0 = max(0, int(x0) - 1), max(0, int(y0) - 1)
        x1, y1 = min(self.size, int(x1) + 2), min(self.size, int(y1) + 2)
        n = self.samples
        for py in range(y0, y1):
            for px in range(x0, x1):
                hits = 0
                for sy in range(n):
                    for sx in range(n):
                        if inside(px + (sx + 0.5) / n, py + (sy + 0.5) / n):
                            hits += 1
                if hits == 0:
                    continue
                c = color(px + 0.5, py + 0.5) if callable(color) else color
                a = c[3] * hits / (n * n)
                dst = self.px[py][px]
                out_a = a + dst[3] * (1 - a)
                for i in range(3):
                    dst[i] = (c[i] * a + dst[i] * dst[3] * (1 - a)) / out_a if out_a > 0 else 0.0
                dst[3] = out_a

    def rows(self):
        return [[tuple(max(0, min(255, round(v * 255))) for v in p) for p in row] for row in self.px]


def rounded_rect(x0, y0, x1, y1, r):
    def inside(x, y):
        cx = min(max(x, x0 + r), x1 - r)
        cy = min(max(y, y0 + r), y1 - r)
        return x0 <= x <= x1 and y0 <= y <= y1 and (x - cx) ** 2 + (y - cy) ** 2 <= r * r
    return inside


def disc(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def hex_color(text, alpha=1.0):
    text = text.lstrip("#")
    return (int(text[0:2], 16) / 255, int(text[2:4], 16) / 255, int(text[4:6], 16) / 255, alpha)


WHITE = (1.0, 1.0, 1.0, 1.0)


def rays(size=512, count=14):
    """A sunburst: wedges that fade out towards the rim, white, for the skin window's turning light."""
    c = Canvas(size, samples=2)
    half = size / 2
    width = math.pi / count * 0.55

    def inside(x, y):
        dx, dy = x - half, y - half
        d = math.hypot(dx, dy)
        if d > half or d < 6:
            return False
        angle = math.atan2(dy, dx) % (2 * math.pi / count)
        return abs(angle - math.pi / count) < width

    def fade(x, y):
        d = math.hypot(x - half, y - half) / half
        return (1.0, 1.0, 1.0, max(0.0, 1.0 - d) ** 1.2)

    c.paint(inside, fade)
    return c


def glow(size=256):
    c = Canvas(size, samples=1)
    half = size / 2

    def fade(x, y):
        d = math.hypot(x - half, y - half) / half
        return (1.0, 1.0, 1.0, max(0.0, 1.0 - d) ** 2)

    c.paint(disc(half, half, half), fade)
    return c


def video(size=96):
    """The rewarded-ad badge: a rounded screen with a play triangle cut out."""
    c = Canvas(size)
    s = size / 96
    screen = rounded_rect(6 * s, 16 * s, 90 * s, 80 * s, 16 * s)
    play = polygon([(38 * s, 32 * s), (38 * s, 64 * s), (64 * s, 48 * s)])
    c.paint(lambda x, y: screen(x, y) and not play(x, y), WHITE)
    return c


def coin(size=96):
    """A gold coin with a rim and a shine, in its own colours."""
    c = Canvas(size)
    h = size / 2
    c.paint(disc(h, h + 3, h - 4), hex_color("#C98A12"))
    c.paint(disc(h, h, h - 4), hex_color("#FFC93C"))
    c.paint(disc(h, h, h - 14), hex_color("#F2B124"))
    c.paint(rounded_rect(h - 6, h - 22, h + 6, h + 22, 6), hex_color("#FFE08A"))
    c.paint(polygon([(h - 26, h - 8), (h - 18, h - 24), (h - 8, h - 30), (h - 14, h - 18)]), hex_color("#FFF3C4", 0.9))
    return c


def bullets(size=128):
    """Three standing cartridges, brass cases and copper tips, in their own colours."""
    c = Canvas(size)
    for i, x in enumerate((22, 52, 82)):
        top = 22 + (i % 2) * 6
        c.paint(rounded_rect(x, top + 30, x + 24, 112, 4), hex_color("#E0A93A"))
        c.paint(rounded_rect(x + 2, top + 30, x + 8, 110, 3), hex_color("#F6D27A"))
        c.paint(rounded_rect(x - 2, 104, x + 26, 114, 3), hex_color("#B57F1E"))
        c.paint(lambda px, py, x=x, top=top: (px - (x + 12)) ** 2 / 144 + (py - (top + 32)) ** 2 / 900 <= 1
                and py <= top + 32, hex_color("#C0643A"))
    return c


def new_badge(size=128):
    """A star-shaped burst behind the window's "NEW" ribbon."""
    c = Canvas(size)
    h = size / 2
    points = []
    for i in range(24):
        r = h - 2 if i % 2 == 0 else h - 14
        a = math.pi * i / 12 - math.pi / 2
        points.append((h + r * math.cos(a), h + r * math.sin(a)))
    c.paint(polygon(points), WHITE)
    return c


def main():
    os.makedirs(OUT, exist_ok=True)
    sprites = {
        "rays": rays(),
        "glow": glow(),
        "video": video(),
        "coin": coin(),
        "bullets": bullets(),
        "burst": new_badge(),
    }
    for name, canvas in sprites.items():
        write_png(os.path.join(OUT, name + ".png"), canvas.rows())


if __name__ == "__main__":
    main()
