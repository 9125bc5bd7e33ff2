"""What the picture scripts share: the RGBA PNG writer and the even-odd point-in-polygon test.

Only the standard library, so each script still runs with a bare python3.
"""
import struct
import zlib


def write_png(path, rows):
    """rows: top row first, each a list of (r, g, b, a) bytes; 8-bit RGBA, deflate level 9."""
    height, width = len(rows), len(rows[0])
    raw = b"".join(b"\x00" + bytes(channel for pixel in row for channel in pixel) for row in rows)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) +
                chunk(b"IEND", b""))


def inside_polygon(x, y, points):
    """Whether (x, y) is inside the closed polygon `points`, convex or not, by the even-odd rule."""
    hit = False
    j = len(points) - 1
    for i in range(len(points)):
        xi, yi = points[i]
        xj, yj = points[j]
        if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
            hit = not hit
        j = i
    return hit


def polygon(points):
    """inside(x, y) for the closed polygon `points` (see inside_polygon)."""
    return lambda x, y: inside_polygon(x, y, points)
