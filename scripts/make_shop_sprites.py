#!/usr/bin/env python3
"""Writes the shop's and the boosters' icons into content/pictures/ui/shop/ (full-colour RGBA).

Run again after changing a shape: python3 scripts/make_shop_sprites.py
Only the standard library. Each icon is a list of layers (a signed distance function and a
colour) drawn back to front with 4x4 supersampling; every shape gets a dark outline.
"""
import math
import os

from raster import write_png

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content", "pictures", "ui", "shop")
SIZE = 128
SAMPLES = 4
OUTLINE = 5.0
INK = (27, 42, 74)


# Signed distances in pixels (y down), negative inside.
def circle(cx, cy, r):
    return lambda x, y: math.hypot(x - cx, y - cy) - r


def box(cx, cy, hw, hh, radius=0.0, angle=0.0):
    c, s = math.cos(angle), math.sin(angle)

    def sd(x, y):
        dx, dy = x - cx, y - cy
        dx, dy = c * dx + s * dy, -s * dx + c * dy
        qx, qy = abs(dx) - hw + radius, abs(dy) - hh + radius
        return math.hypot(max(qx, 0.0), max(qy, 0.0)) + min(max(qx, qy), 0.0) - radius
    return sd


def capsule(ax, ay, bx, by, r):
    def sd(x, y):
        px, py, vx, vy = x - ax, y - ay, bx - ax, by - ay
        t = max(0.0, min(1.0, (px * vx + py * vy) / (vx * vx + vy * vy)))
        return math.hypot(px - t * vx, py - t * vy) - r
    return sd


def polygon(points):
    def sd(x, y):
        d = (x - points[0][0]) ** 2 + (y - points[0][1]) ** 2
        sign = 1.0
        n = len(points)
        for i in range(n):
            ax, ay = points[i]
            bx, by = points[i - 1]
            ex, ey = bx - ax, by - ay
            wx, wy = x - ax, y - ay
            t = max(0.0, min(1.0, (wx * ex + wy * ey) / (ex * ex + ey * ey)))
            d = min(d, (wx - t * ex) ** 2 + (wy - t * ey) ** 2)
            c1, c2, c3 = y >= ay, y < by, ex * wy > ey * wx
            if (c1 and c2 and c3) or (not c1 and not c2 and not c3):
                sign = -sign
        return sign * math.sqrt(d)
    return sd


def union(*shapes):
    return lambda x, y: min(s(x, y) for s in shapes)


def ring(cx, cy, r, width):
    return lambda x, y: abs(math.hypot(x - cx, y - cy) - r) - width / 2


def star(cx, cy, outer, inner, points=5, turn=-math.pi / 2):
    pts = []
    for i in range(points * 2):
        r = outer if i % 2 == 0 else inner
        a = turn + i * math.pi / points
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return polygon(pts)


def render(layers):
    """layers: (sdf, colour) back to front; each gets an outline unless colour is None-outlined."""
    drawn = []
    for shape, colour, outlined in layers:
        if outlined:
            drawn.append(((lambda s: (lambda x, y: s(x, y) - OUTLINE))(shape), INK))
        drawn.append((shape, colour))
    rows = []
    for py in range(SIZE):
        row = []
        for px in range(SIZE):
            r = g = b = a = 0.0
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    x, y = px + (sx + 0.5) / SAMPLES, py + (sy + 0.5) / SAMPLES
                    cr = cg = cb = ca = 0.0
                    for shape, colour in drawn:
                        if shape(x, y) <= 0.0:
                            cr, cg, cb, ca = colour[0], colour[1], colour[2], 1.0
                    r, g, b, a = r + cr * ca, g + cg * ca, b + cb * ca, a + ca
            n = SAMPLES * SAMPLES
            if a > 0:
                row.append((round(r / a), round(g / a), round(b / a), round(255 * a / n)))
            else:
                row.append((0, 0, 0, 0))
        rows.append(row)
    return rows


def layer(shape, colour, outlined=True):
    return (shape, colour, outlined)


GOLD, GOLD_DARK, BRASS = (255, 201, 60), (230, 150, 30), (247, 178, 72)
RED, ORANGE, WHITE = (240, 84, 79), (255, 159, 28), (255, 255, 255)
STEEL, STEEL_DARK, GREEN, WOOD = (150, 165, 190), (95, 110, 140), (61, 200, 106), (170, 110, 60)
BLUE = (66, 165, 245)


def bullet(cx, top, bottom, hw):
    tip = polygon([(cx - hw, top + hw * 1.6), (cx, top), (cx + hw, top + hw * 1.6)])
    return union(box(cx, (top + hw * 1.6 + bottom) / 2, hw, (bottom - top - hw * 1.6) / 2, 2),
                 tip, circle(cx, top + hw * 1.6, hw))


def icon_ammo():
    layers = []
    for cx, top in ((40, 22), (64, 14), (88, 22)):
        layers.append(layer(bullet(cx, top, 100, 12), GOLD))
        layers.append(layer(box(cx, 94, 13, 8, 2), GOLD_DARK, False))
    layers.append(layer(box(64, 104, 46, 10, 4), STEEL_DARK))
    return layers


def icon_damage():
    return [layer(star(64, 66, 56, 28, 8, -math.pi / 2), ORANGE),
            layer(star(64, 66, 34, 17, 8, -math.pi / 2 + math.pi / 8), GOLD, False),
            layer(circle(64, 66, 10), WHITE, False)]


def icon_radius():
    return [layer(circle(64, 64, 54), RED),
            layer(circle(64, 64, 38), WHITE, False),
            layer(circle(64, 64, 24), RED, False),
            layer(circle(64, 64, 10), WHITE, False)]


def gun(barrel_len, barrel_h, body_len, stock, grip=True, scope=False, drum=False, tube=False):
    """A side view pointing right, centred in the icon."""
    layers = []
    x0 = 64 - (body_len + barrel_len) / 2
    if stock:
        layers.append(layer(polygon([(x0 - 6, 60), (x0 + 16, 56), (x0 + 16, 76), (x0 - 6, 88)]), WOOD))
    layers.append(layer(box(x0 + body_len / 2 + 8, 64, body_len / 2, 12, 4), STEEL_DARK))
    bx = x0 + body_len + 8
    layers.append(layer(box(bx + barrel_len / 2 - 4, 58, barrel_len / 2, barrel_h / 2, 2), STEEL))
    if grip:
        layers.append(layer(box(x0 + body_len * 0.45, 84, 8, 14, 3, 0.25), WOOD))
    if scope:
        layers.append(layer(box(x0 + body_len / 2 + 8, 44, 18, 6, 3), STEEL_DARK))
    if drum:
        layers.append(layer(circle(x0 + body_len / 2 + 14, 82, 12), STEEL))
    if tube:
        layers.append(layer(box(64, 58, 52, 13, 6), (110, 140, 80)))
        layers.append(layer(polygon([(112, 58), (126, 46), (126, 70)]), RED))
    return layers


def icon_pistol():
    return [layer(box(58, 52, 34, 11, 4), STEEL), layer(box(48, 78, 10, 20, 4, 0.2), WOOD),
            layer(box(80, 52, 10, 11, 2), STEEL_DARK, False)]


def icon_money():
    return [layer(circle(52, 70, 40), GOLD_DARK), layer(circle(52, 70, 30), GOLD, False),
            layer(box(52, 70, 5, 18, 2), GOLD_DARK, False),
            layer(circle(86, 42, 26), GREEN), layer(box(86, 42, 12, 4, 1.5), WHITE, False),
            layer(box(86, 42, 4, 12, 1.5), WHITE, False)]


def icon_boost_weapon():
    return gun(44, 12, 44, True, scope=True) + [layer(star(100, 30, 22, 10), GOLD)]


def icon_video():
    return [layer(box(64, 64, 54, 40, 12), ORANGE), layer(polygon([(50, 42), (88, 64), (50, 86)]), WHITE, False)]


def icon_coin():
    return [layer(circle(64, 64, 52), GOLD_DARK), layer(circle(64, 64, 40), GOLD, False),
            layer(star(64, 64, 24, 11), GOLD_DARK, False)]


def main():
    os.makedirs(OUT, exist_ok=True)
    icons = {
        "ammo": icon_ammo(),
        "damage": icon_damage(),
        "radius": icon_radius(),
        "pistol": icon_pistol(),
        "shotgun": gun(52, 10, 36, True),
        "riffle": gun(46, 8, 46, True, scope=True),
        "browning": gun(50, 10, 40, False, drum=True),
        "rpg": gun(10, 8, 30, False, tube=True),
        "money": icon_money(),
        "boost_weapon": icon_boost_weapon(),
        "video": icon_video(),
        "coin": icon_coin(),
    }
    for name, layers in icons.items():
        write_png(os.path.join(OUT, name + ".png"), render(layers))
        print("wrote", name)


if __name__ == "__main__":
    main()
