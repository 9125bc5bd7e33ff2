#!/usr/bin/env python3
"""Draws the authored level pictures (pixel art for the cube sculptures) into
content/pictures/Levels/. Each subject is a function of a point in [-1, 1]^2 (y up) that returns
an RGB colour or None for empty; sampling it at the level's size gives the picture, so a level
can be made larger or smaller without redrawing it. Run it again after changing a subject; the
output is deterministic."""

import math
import os
import sys

from raster import inside_polygon, write_png

OUT = os.path.join(os.path.dirname(__file__), "..", "content", "pictures", "Levels")


def hexc(s):
    return tuple(int(s[i:i + 2], 16) for i in (1, 3, 5))


def shade(c, k):
    return tuple(max(0, min(255, int(v * k))) for v in c)


def inside_circle(x, y, cx, cy, r):
    return (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def inside_ellipse(x, y, cx, cy, rx, ry):
    return ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1.0


# Subjects ---------------------------------------------------------------------------------

def heart(x, y):
    X, Y = x * 1.25, y * 1.25 + 0.15
    if (X * X + Y * Y - 1) ** 3 - X * X * Y ** 3 <= 0:
        if inside_circle(x, y, -0.4, 0.35, 0.16):
            return hexc("#ff9aa8")
        return hexc("#e8323f") if y > -0.35 else hexc("#c4212e")
    return None


def smiley(x, y):
    if not inside_circle(x, y, 0, 0, 0.95):
        return None
    if not inside_circle(x, y, 0, 0, 0.84):
        return hexc("#e09a10")
    if inside_ellipse(x, y, -0.32, 0.28, 0.12, 0.2) or inside_ellipse(x, y, 0.32, 0.28, 0.12, 0.2):
        return hexc("#3b2a1a")
    r = math.hypot(x, y + 0.05)
    if 0.42 <= r <= 0.58 and y < -0.12:
        return hexc("#3b2a1a")
    if inside_circle(x, y, -0.58, -0.1, 0.12) or inside_circle(x, y, 0.58, -0.1, 0.12):
        return hexc("#ff9f6b")
    return hexc("#ffd23f")


def mushroom(x, y):
    if y > -0.05 and inside_ellipse(x, y, 0, -0.05, 0.95, 0.9):
        for cx, cy, r in ((-0.45, 0.35, 0.17), (0.2, 0.55, 0.15), (0.55, 0.15, 0.14), (-0.1, 0.15, 0.12)):
            if inside_circle(x, y, cx, cy, r):
                return hexc("#fff4e6")
        return hexc("#e23b2e") if y > 0.08 else hexc("#b82a22")
    if -0.95 <= y <= -0.05 and abs(x) <= 0.35 + 0.06 * (y + 0.95):
        if inside_ellipse(x, y, -0.12, -0.4, 0.06, 0.1) or inside_ellipse(x, y, 0.12, -0.4, 0.06, 0.1):
            return hexc("#3b2a1a")
        return hexc("#f2d7a6") if x < 0.15 else hexc("#d9b982")
    return None


def star(x, y):
    pts = []
    for i in range(10):
        a = math.pi / 2 + i * math.pi / 5
        r = 0.98 if i % 2 == 0 else 0.42
        pts.append((r * math.cos(a), r * math.sin(a) - 0.06))
    if not inside_polygon(x, y, pts):
        return None
    inner = [(px * 0.78, (py + 0.06) * 0.78 - 0.06) for px, py in pts]
    if not inside_polygon(x, y, inner):
        return hexc("#f08a12")
    return hexc("#ffe14d") if x < 0.1 else hexc("#ffc928")


def apple(x, y):
    if -0.08 <= x <= 0.06 and 0.55 <= y <= 0.92:
        return hexc("#6b3f1f")
    if inside_ellipse(x, y, 0.3, 0.75, 0.26, 0.11):
        return hexc("#4caf3a")
    body = inside_circle(x, y, -0.3, -0.05, 0.58) or inside_circle(x, y, 0.3, -0.05, 0.58)
    body = body and y < 0.55 and not inside_circle(x, y, 0, -0.98, 0.2)
    if body:
        if inside_ellipse(x, y, -0.42, 0.2, 0.12, 0.2):
            return hexc("#ffb3a8")
        return hexc("#d7263d") if x < 0.35 else hexc("#b01e31")
    return None


def ice_cream(x, y):
    if y < 0.05:
        half = 0.62 * (y + 1.0) / 1.05
        if abs(x) <= half:
            stripe = int((x + y * 0.9 + 2) * 6) % 2 == 0
            return hexc("#e0a35a") if stripe else hexc("#c98a41")
        return None
    if inside_circle(x, y, 0, 0.32, 0.55) or inside_circle(x, y, -0.4, 0.12, 0.3) or inside_circle(x, y, 0.4, 0.12, 0.3):
        if inside_circle(x, y, 0, 0.92, 0.12):
            return hexc("#d62839")
        if inside_circle(x, y, -0.2, 0.5, 0.09):
            return hexc("#ffffff")
        return hexc("#ff8fb8") if y > 0.2 else hexc("#f06a9c")
    if inside_circle(x, y, 0, 0.92, 0.12):
        return hexc("#d62839")
    return None


def fish(x, y):
    if inside_ellipse(x, y, -0.1, 0, 0.68, 0.5):
        if inside_circle(x, y, -0.45, 0.1, 0.09):
            return hexc("#1b1b2f")
        if inside_circle(x, y, -0.45, 0.1, 0.16):
            return hexc("#ffffff")
        if abs(x - 0.05) < 0.07 or abs(x - 0.3) < 0.06:
            return hexc("#ffffff")
        return hexc("#ff8c2b") if y > -0.15 else hexc("#f26b1d")
    if inside_polygon(x, y, [(0.5, 0.0), (0.98, 0.5), (0.98, -0.5)]):
        return hexc("#f26b1d")
    if inside_polygon(x, y, [(-0.3, 0.4), (0.1, 0.75), (0.25, 0.4)]):
        return hexc("#f26b1d")
    return None


def tree(x, y):
    if -0.14 <= x <= 0.14 and -0.95 <= y <= -0.2:
        return hexc("#7a4a24") if x < 0.04 else hexc("#5e3719")
    blobs = ((0, 0.35, 0.5), (-0.42, 0.1, 0.38), (0.42, 0.1, 0.38), (-0.22, 0.62, 0.32), (0.22, 0.62, 0.32))
    if any(inside_circle(x, y, cx, cy, r) for cx, cy, r in blobs):
        for cx, cy in ((-0.3, 0.3), (0.25, 0.5), (0.45, 0.0), (-0.05, 0.05)):
            if inside_circle(x, y, cx, cy, 0.07):
                return hexc("#e63946")
        return hexc("#52b141") if x + y * 0.5 < 0.25 else hexc("#3a8f31")
    return None


def house(x, y):
    if inside_polygon(x, y, [(-0.95, 0.12), (0, 0.92), (0.95, 0.12)]):
        if 0.35 <= x <= 0.55 and y > 0.3:
            return hexc("#8a8a8a")
        return hexc("#c0392b") if (int((y + 1) * 10) % 2 == 0) else hexc("#a93226")
    if 0.35 <= x <= 0.55 and 0.1 < y <= 0.85:
        return hexc("#8a8a8a")
    if -0.78 <= x <= 0.78 and -0.95 <= y <= 0.12:
        if -0.17 <= x <= 0.17 and y <= -0.3:
            if inside_circle(x, y, 0.09, -0.62, 0.04):
                return hexc("#f4d03f")
            return hexc("#7b4a22")
        for wx in (-0.5, 0.5):
            if abs(x - wx) <= 0.17 and -0.42 <= y <= -0.08:
                if abs(x - wx) < 0.025 or abs(y + 0.25) < 0.025:
                    return hexc("#ffffff")
                return hexc("#7fd3f7")
        return hexc("#f5e3b3") if x < 0.5 else hexc("#e3cd95")
    return None


def rocket(x, y):
    u, v = x, y
    if inside_polygon(u, v, [(-0.3, -0.3), (-0.7, -0.72), (-0.7, -0.35), (-0.25, 0.1)]) or inside_polygon(u, v, [(0.3, -0.3), (0.7, -0.72), (0.7, -0.35), (0.25, 0.1)]):
        return hexc("#e53935") if u < 0 else hexc("#c62828")
    if inside_ellipse(u, v, 0, 0.05, 0.38, 0.82) and v > -0.6:
        if v > 0.5:
            return hexc("#e53935") if u < 0.1 else hexc("#c62828")
        if inside_circle(u, v, 0, 0.18, 0.15):
            return hexc("#4fc3f7")
        if inside_circle(u, v, 0, 0.18, 0.22):
            return hexc("#607d8b")
        if abs(v + 0.35) < 0.05:
            return hexc("#c62828")
        return hexc("#eceff1") if u < 0.12 else hexc("#cfd8dc")
    if -0.98 <= v <= -0.6 and abs(u) <= 0.26 * (v + 1.05) / 0.45:
        return hexc("#fff176") if abs(u) < 0.1 else hexc("#ffb300")
    return None


def cat(x, y):
    head = inside_ellipse(x, y, 0, -0.1, 0.82, 0.72)
    ears = inside_polygon(x, y, [(-0.78, 0.15), (-0.62, 0.95), (-0.2, 0.5)]) or inside_polygon(x, y, [(0.78, 0.15), (0.62, 0.95), (0.2, 0.5)])
    if not (head or ears):
        return None
    if inside_polygon(x, y, [(-0.66, 0.35), (-0.6, 0.78), (-0.35, 0.5)]) or inside_polygon(x, y, [(0.66, 0.35), (0.6, 0.78), (0.35, 0.5)]):
        return hexc("#ffb6c1")
    for ex in (-0.33, 0.33):
        if inside_ellipse(x, y, ex, 0.02, 0.07, 0.16):
            return hexc("#1b1b1b")
        if inside_ellipse(x, y, ex, 0.02, 0.16, 0.19):
            return hexc("#9be15d")
    if inside_polygon(x, y, [(-0.1, -0.2), (0.1, -0.2), (0, -0.32)]):
        return hexc("#ff7f9f")
    if inside_ellipse(x, y, 0, -0.48, 0.36, 0.22):
        return hexc("#fff3e0")
    stripe = abs(x) < 0.45 and y > 0.3 and int((x + 1) * 9) % 3 == 0
    return hexc("#d9822b") if stripe else hexc("#f4a340")


def planet(x, y):
    a = math.radians(18)
    u = x * math.cos(a) + y * math.sin(a)
    v = -x * math.sin(a) + y * math.cos(a)
    ring = inside_ellipse(u, v, 0, 0, 0.98, 0.26) and not inside_ellipse(u, v, 0, 0, 0.7, 0.15)
    ball = inside_circle(x, y, 0, 0, 0.58)
    if ring and (v < 0 or not ball):
        return hexc("#f6d186") if inside_ellipse(u, v, 0, 0, 0.86, 0.21) else hexc("#d9a44e")
    if ball:
        band = int((v + 1) * 7) % 3
        base = (hexc("#7e57c2"), hexc("#9575cd"), hexc("#5e35b1"))[band]
        if inside_circle(x, y, -0.22, 0.25, 0.1):
            return hexc("#d1c4e9")
        return base
    return None


# Level list: (file, subject, size). Sizes grow with the level; the curve is in content/README.md.
LEVELS = [
    ("level01_heart", heart, 16),
    ("level02_smiley", smiley, 18),
    ("level03_mushroom", mushroom, 20),
    ("level04_star", star, 22),
    ("level05_apple", apple, 24),
    ("level06_icecream", ice_cream, 26),
    ("level07_fish", fish, 30),
    ("level08_tree", tree, 32),
    ("level09_house", house, 28),
    ("level10_rocket", rocket, 40),
    ("level11_cat", cat, 32),
    ("level12_planet", planet, 42),
]


def render(subject, size):
    rows = []
    for row in range(size):
        y = 1.0 - (row + 0.5) * 2.0 / size
        line = []
        for col in range(size):
            x = (col + 0.5) * 2.0 / size - 1.0
            c = subject(x, y)
            line.append((0, 0, 0, 0) if c is None else (c[0], c[1], c[2], 255))
        rows.append(line)
    return rows


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, subject, size in LEVELS:
        rows = render(subject, size)
        cubes = sum(1 for r in rows for p in r if p[3])
        write_png(os.path.join(OUT, name + ".png"), rows)
        print(f"{name}: {size}x{size}, {cubes} cubes")
    return 0


if __name__ == "__main__":
    sys.exit(main())
