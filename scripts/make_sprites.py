#!/usr/bin/env python3
"""Writes the UI's small sprites into content/pictures/ui/ (white shapes, tinted by the widgets).

Run again after changing a shape: python3 scripts/make_sprites.py
Only the standard library: shapes are rasterised with 4x4 supersampling and written as RGBA PNGs.
"""
import math
import os

from raster import polygon, write_png

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content", "pictures", "ui")
SAMPLES = 4


def rasterise(size, inside, shade=lambda x, y: 1.0):
    """inside(x, y) -> bool in pixel units with y down; shade(x, y) -> brightness 0..1."""
    rows = []
    for py in range(size):
        row = []
        for px in range(size):
            hits = 0
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    if inside(px + (sx + 0.5) / SAMPLES, py + (sy + 0.5) / SAMPLES):
                        hits += 1
            alpha = round(255 * hits / (SAMPLES * SAMPLES))
            value = round(255 * shade(px + 0.5, py + 0.5))
            row.append((value, value, value, alpha))
        rows.append(row)
    return rows


def rounded(size, radius):
    def inside(x, y):
        cx = min(max(x, radius), size - radius)
        cy = min(max(y, radius), size - radius)
        return (x - cx) ** 2 + (y - cy) ** 2 <= radius ** 2
    return inside


def circle(size):
    r = size / 2
    return lambda x, y: (x - r) ** 2 + (y - r) ** 2 <= r ** 2


def check_mark(size):
    # Two thick strokes: down-right from the left, then up to the top-right.
    points = [(0.22 * size, 0.52 * size), (0.42 * size, 0.72 * size), (0.80 * size, 0.30 * size)]
    thickness = 0.09 * size

    def near(x, y, a, b):
        ax, ay = a
        bx, by = b
        t = max(0.0, min(1.0, ((x - ax) * (bx - ax) + (y - ay) * (by - ay)) / ((bx - ax) ** 2 + (by - ay) ** 2)))
        return math.hypot(x - (ax + t * (bx - ax)), y - (ay + t * (by - ay))) <= thickness

    return lambda x, y: near(x, y, points[0], points[1]) or near(x, y, points[1], points[2])


def rasterise_alpha(size, coverage):
    """coverage(x, y) -> 0..1 opacity at a pixel centre (soft shapes: glows, rays)."""
    rows = []
    for py in range(size):
        row = []
        for px in range(size):
            alpha = 0.0
            for sy in range(2):
                for sx in range(2):
                    alpha += coverage(px + (sx + 0.5) / 2, py + (sy + 0.5) / 2)
            row.append((255, 255, 255, max(0, min(255, round(255 * alpha / 4)))))
        rows.append(row)
    return rows


def segment_distance(x, y, a, b):
    ax, ay = a
    bx, by = b
    t = max(0.0, min(1.0, ((x - ax) * (bx - ax) + (y - ay) * (by - ay)) / ((bx - ax) ** 2 + (by - ay) ** 2)))
    return math.hypot(x - (ax + t * (bx - ax)), y - (ay + t * (by - ay)))


def coin(size):
    # A disc with a darker inner ring and a raised centre: tinted gold it reads as a coin.
    r = size / 2
    inside = circle(size)

    def shade(x, y):
        d = math.hypot(x - r, y - r) / r
        if d > 0.86:
            return 0.72
        if d > 0.70:
            return 1.0
        if d > 0.62:
            return 0.78
        return 0.95 if y < r else 0.88
    return inside, shade


def bullet(size):
    # An upright cartridge: a pointed head over a case with a rim.
    w = size * 0.34
    x0 = (size - w) / 2
    x1 = x0 + w
    head = polygon([(x0, size * 0.42), (x0, size * 0.34), (size / 2, size * 0.06), (x1, size * 0.34),
                    (x1, size * 0.42)])
    case = rounded_box(x0, size * 0.44, x1, size * 0.90, size * 0.04)
    rim = rounded_box(x0 - size * 0.04, size * 0.86, x1 + size * 0.04, size * 0.95, size * 0.03)

    def inside(x, y):
        return head(x, y) or case(x, y) or rim(x, y)

    def shade(x, y):
        return 1.0 if y < size * 0.43 else 0.80
    return inside, shade


def rounded_box(x0, y0, x1, y1, radius):
    def inside(x, y):
        if x < x0 or x > x1 or y < y0 or y > y1:
            return False
        cx = min(max(x, x0 + radius), x1 - radius)
        cy = min(max(y, y0 + radius), y1 - radius)
        return (x - cx) ** 2 + (y - cy) ** 2 <= radius ** 2
    return inside


def restart_arrow(size):
    # Three quarters of a ring, open at the top right, with an arrow head at its end.
    c = size / 2
    outer = size * 0.38
    inner = size * 0.25
    head = polygon([(size * 0.60, size * 0.05), (size * 0.92, size * 0.24), (size * 0.58, size * 0.42)])

    def inside(x, y):
        d = math.hypot(x - c, y - c)
        angle = math.degrees(math.atan2(c - y, x - c)) % 360  # 0 right, 90 up
        ring = inner <= d <= outer and not (10 <= angle <= 80)
        return ring or head(x, y)
    return inside


def phone(size, crossed):
    # A phone seen from the front with vibration strokes on both sides; crossed out when off.
    body = rounded_box(size * 0.34, size * 0.16, size * 0.66, size * 0.84, size * 0.06)
    screen = rounded_box(size * 0.39, size * 0.24, size * 0.61, size * 0.70, size * 0.02)
    t = size * 0.035
    waves = [((size * 0.24, size * 0.32), (size * 0.24, size * 0.68)), ((size * 0.13, size * 0.40), (size * 0.13, size * 0.60)),
             ((size * 0.76, size * 0.32), (size * 0.76, size * 0.68)), ((size * 0.87, size * 0.40), (size * 0.87, size * 0.60))]
    slash = ((size * 0.14, size * 0.14), (size * 0.86, size * 0.86))

    def inside(x, y):
        if crossed and segment_distance(x, y, *slash) <= size * 0.05:
            return True
        if crossed and segment_distance(x, y, *slash) <= size * 0.09:
            return False  # a gap around the slash keeps it readable
        if body(x, y) and not screen(x, y):
            return True
        return any(segment_distance(x, y, a, b) <= t for a, b in waves)
    return inside


def star(size):
    c = size / 2
    points = []
    for i in range(10):
        radius = size * (0.48 if i % 2 == 0 else 0.21)
        angle = math.radians(-90 + 36 * i)
        points.append((c + radius * math.cos(angle), c + size * 0.03 + radius * math.sin(angle)))
    return polygon(points)


def rays(size, count=12):
    # Soft wedges from the centre, fading outwards: the result screens' rotating glow.
    c = size / 2

    def coverage(x, y):
        d = math.hypot(x - c, y - c) / c
        if d > 1.0:
            return 0.0
        angle = math.atan2(y - c, x - c) % (2 * math.pi / count)
        wedge = abs(angle - math.pi / count) / (math.pi / count)  # 0 at the wedge's middle
        edge = max(0.0, min(1.0, (0.55 - wedge) * 8))
        return edge * (1.0 - d) ** 1.2
    return coverage


def glow(size):
    c = size / 2

    def coverage(x, y):
        d = math.hypot(x - c, y - c) / c
        return max(0.0, 1.0 - d) ** 2
    return coverage


def infinity(size):
    # A lemniscate drawn as a thick stroke.
    samples = []
    for i in range(200):
        t = 2 * math.pi * i / 200
        denominator = 1 + math.sin(t) ** 2
        samples.append((size / 2 + size * 0.40 * math.cos(t) / denominator,
                        size / 2 + size * 0.40 * math.sin(t) * math.cos(t) / denominator))
    thickness = size * 0.07

    def inside(x, y):
        return any((x - sx) ** 2 + (y - sy) ** 2 <= thickness ** 2 for sx, sy in samples)
    return inside


def main():
    os.makedirs(OUT, exist_ok=True)
    sprites = {
        # A panel: nine-slice with 24-pixel borders.
        "panel": rasterise(64, rounded(64, 22)),
        # A button: slightly lighter at the top, a darker lip at the bottom; nine-slice, 28 px.
        "button": rasterise(64, rounded(64, 26), lambda x, y: 1.0 if y < 52 else 0.78),
        "circle": rasterise(64, circle(64)),
        "check": rasterise(64, check_mark(64)),
        # Icons of the screens and their widgets (128 px: sharp at 1080 x 1920).
        "coin": rasterise(128, *coin(128)),
        "bullet": rasterise(128, *bullet(128)),
        "restart": rasterise(128, restart_arrow(128)),
        "vibration_on": rasterise(128, phone(128, False)),
        "vibration_off": rasterise(128, phone(128, True)),
        "star": rasterise(128, star(128)),
        "infinity": rasterise(128, infinity(128)),
        "confetti": rasterise(16, rounded(16, 3)),
        "rays": rasterise_alpha(256, rays(256)),
        "glow": rasterise_alpha(128, glow(128)),
    }
    for name, rows in sprites.items():
        write_png(os.path.join(OUT, name + ".png"), rows)


if __name__ == "__main__":
    main()
