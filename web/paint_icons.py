#!/usr/bin/env python3
"""Paints the browser game's icons: the game's gold star on its night-blue ground.

    python3 web/paint_icons.py OUT_DIR

Writes icon-192.png and icon-512.png (the home-screen and install icons) and favicon.ico
(16, 32 and 48 pixels) into OUT_DIR. The star is the one the game draws for its star counter
(five tips, inner radius 0.42 of the outer one) in the game's golds; it stays inside the
middle 80 % circle, so a launcher may cut the icon to any mask shape.
"""

import math
import os
import struct
import sys
import zlib

NIGHT = (0x0B, 0x0E, 0x18)  # the page and the splash behind the game
NIGHT_GLOW = (0x22, 0x2A, 0x44)
GOLD_LIGHT = (255, 237, 140)
GOLD = (255, 204, 51)
GOLD_DARK = (184, 117, 13)

STAR_OUTER = 0.36  # of the icon's side: the tips stay inside the maskable safe circle (0.40)
STAR_INNER = STAR_OUTER * 0.42
OUTLINE = 0.022  # the darker rim around the star, of the icon's side


def star_points(cx, cy, outer, inner, tips=5):
    points = []
    for i in range(tips * 2):
        angle = -math.pi / 2 + i * math.pi / tips  # first tip straight up
        radius = outer if i % 2 == 0 else inner
        points.append((cx + math.cos(angle) * radius, cy + math.sin(angle) * radius))
    return points


def polygon_distance(x, y, points):
    """Signed distance from (x, y) to the polygon's edge: negative inside."""
    best = float("inf")
    inside = False
    count = len(points)
    for i in range(count):
        ax, ay = points[i]
        bx, by = points[i - 1]
        ex, ey = bx - ax, by - ay
        wx, wy = x - ax, y - ay
        t = max(0.0, min(1.0, (wx * ex + wy * ey) / (ex * ex + ey * ey)))
        dx, dy = wx - ex * t, wy - ey * t
        best = min(best, dx * dx + dy * dy)
        if (ay > y) != (by > y) and x < ax + (y - ay) * ex / ey:
            inside = not inside
    distance = math.sqrt(best)
    return -distance if inside else distance


def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


def paint(size):
    """The icon as rows of RGBA bytes, `size` pixels on each side."""
    star = star_points(0.5, 0.53, STAR_OUTER, STAR_INNER)
    pixel = 1.0 / size
    rows = []
    for py in range(size):
        row = bytearray()
        y = (py + 0.5) * pixel
        for px in range(size):
            x = (px + 0.5) * pixel
            glow = max(0.0, 1.0 - math.hypot(x - 0.5, y - 0.5) / 0.7)
            colour = mix(NIGHT, NIGHT_GLOW, glow * glow)
            d = polygon_distance(x, y, star)
            rim = min(1.0, max(0.0, 0.5 - d / pixel))
            if rim > 0.0:
                # Light at the top tip, deep gold at the lower ones, as the game shades it.
                shade = min(1.0, max(0.0, (y - (0.53 - STAR_OUTER)) / (2 * STAR_OUTER)))
                face = mix(GOLD_LIGHT, GOLD, shade * 2) if shade < 0.5 else mix(
                    GOLD, GOLD_DARK, (shade - 0.5) * 1.2)
                inner = min(1.0, max(0.0, 0.5 - (d + OUTLINE) / pixel))
                star_colour = mix(GOLD_DARK, face, inner)
                colour = mix(colour, star_colour, rim)
            row += bytes(int(round(c)) for c in colour) + b"\xff"
        rows.append(bytes(row))
    return rows


def png(rows):
    size = len(rows)

    def chunk(kind, body):
        return (struct.pack(">I", len(body)) + kind + body +
                struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF))

    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)  # 8-bit RGBA
    pixels = zlib.compress(b"".join(b"\x00" + row for row in rows), 9)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", pixels) +
            chunk(b"IEND", b""))


def ico(images):
    """An .ico holding PNG images (every browser reads those), given as (size, png bytes)."""
    head = struct.pack("<HHH", 0, 1, len(images))
    offset = len(head) + 16 * len(images)
    entries = b""
    for size, data in images:
        entries += struct.pack("<BBBBHHII", size % 256, size % 256, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    return head + entries + b"".join(data for _, data in images)


def write(path, data):
    # Written beside and renamed, so a stopped build never leaves half an icon.
    with open(path + ".part", "wb") as out:
        out.write(data)
    os.replace(path + ".part", path)


def main(argv):
    if len(argv) != 2 or not os.path.isdir(argv[1]):
        sys.exit("usage: paint_icons.py OUT_DIR (an existing folder)")
    out_dir = argv[1]
    for size in (192, 512):
        write(os.path.join(out_dir, f"icon-{size}.png"), png(paint(size)))
    write(os.path.join(out_dir, "favicon.ico"),
          ico([(size, png(paint(size))) for size in (16, 32, 48)]))


if __name__ == "__main__":
    main(sys.argv)
