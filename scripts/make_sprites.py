#!/usr/bin/env python3
"""Writes the UI's small sprites into content/pictures/ui/ (white shapes, tinted by the widgets).

Run again after changing a shape: python3 scripts/make_sprites.py
Only the standard library: shapes are rasterised with 4x4 supersampling and written as RGBA PNGs.
"""
import math
import os
import struct
import zlib

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content", "pictures", "ui")
SAMPLES = 4


def write_png(path, width, height, pixels):
    """pixels: rows from the top, each a list of (r, g, b, a) bytes."""
    raw = b"".join(b"\x00" + bytes(channel for pixel in row for channel in pixel) for row in pixels)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) +
                chunk(b"IEND", b""))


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


def main():
    os.makedirs(OUT, exist_ok=True)
    sprites = {
        # A panel: nine-slice with 24-pixel borders.
        "panel": rasterise(64, rounded(64, 22)),
        # A button: slightly lighter at the top, a darker lip at the bottom; nine-slice, 28 px.
        "button": rasterise(64, rounded(64, 26), lambda x, y: 1.0 if y < 52 else 0.78),
        "circle": rasterise(64, circle(64)),
        "check": rasterise(64, check_mark(64)),
    }
    for name, rows in sprites.items():
        write_png(os.path.join(OUT, name + ".png"), len(rows[0]), len(rows), rows)


if __name__ == "__main__":
    main()
