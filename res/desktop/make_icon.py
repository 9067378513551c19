#!/usr/bin/env python3
"""Draws Orbilo's desktop icon: a handheld whose screen shows the taskbar,
the start button and the open menu. One list of shapes gives both the
scalable orbilo.svg and the 48 x 48 orbilo-48.png. The outputs are committed,
so the build needs no Python; run this again after a change:

    python3 res/desktop/make_icon.py
"""
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
SIZE = 48

# (kind, geometry, colour), painted in order on a 48 x 48 grid.
SHAPES = [
    ("round", (9, 1, 39, 47, 5), (52, 58, 72)),      # the body
    ("rect", (12, 5, 36, 37), (236, 238, 232)),      # the screen
    ("rect", (12, 5, 36, 10), (0, 0, 128)),          # the taskbar
    ("rect", (13, 6, 18, 9), (250, 180, 30)),        # the start button
    ("rect", (13, 10, 30, 29), (0, 0, 0)),           # the menu's frame
    ("rect", (14, 11, 29, 28), (255, 255, 255)),     # the menu
    ("rect", (14, 16, 29, 21), (0, 0, 128)),         # the selected item
    ("rect", (15, 12, 18, 15), (220, 60, 40)),       # item icons
    ("rect", (15, 17, 18, 20), (250, 200, 20)),
    ("rect", (15, 22, 18, 25), (60, 170, 60)),
    ("rect", (19, 13, 27, 14), (90, 90, 90)),        # item names
    ("rect", (19, 18, 26, 19), (255, 255, 255)),
    ("rect", (19, 23, 27, 24), (90, 90, 90)),
    ("circle", (24, 42, 2.6), (120, 128, 144)),      # the button under the screen
]


def inside(kind, g, x, y):
    if kind == "rect":
        return g[0] <= x < g[2] and g[1] <= y < g[3]
    if kind == "circle":
        return (x - g[0]) ** 2 + (y - g[1]) ** 2 <= g[2] ** 2
    left, top, right, bottom, r = g
    if not (left <= x < right and top <= y < bottom):
        return False
    cx = min(max(x, left + r), right - r)
    cy = min(max(y, top + r), bottom - r)
    return (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def png(path):
    """Each pixel is the mean of 4 x 4 samples; outside the body it is clear."""
    n = 4
    rows = []
    for py in range(SIZE):
        row = bytearray([0])  # no filter
        for px in range(SIZE):
            total = [0, 0, 0, 0]
            for sy in range(n):
                for sx in range(n):
                    x, y = px + (sx + 0.5) / n, py + (sy + 0.5) / n
                    colour = None
                    for kind, g, c in SHAPES:
                        if inside(kind, g, x, y):
                            colour = c
                    if colour:
                        for i in range(3):
                            total[i] += colour[i]
                        total[3] += 1
            covered = total[3]
            if covered:
                row += bytes(round(total[i] / covered) for i in range(3))
            else:
                row += b"\0\0\0"
            row.append(round(255 * covered / (n * n)))
        rows.append(bytes(row))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)  # 8-bit RGBA
    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(b"".join(rows), 9))
    data += chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(data)


def svg(path):
    out = [f'<svg xmlns="http://www.w3.org/2000/svg" width="{SIZE}" height="{SIZE}" viewBox="0 0 {SIZE} {SIZE}">']
    for kind, g, c in SHAPES:
        fill = "#%02x%02x%02x" % c
        if kind == "rect":
            out.append(f'  <rect x="{g[0]}" y="{g[1]}" width="{g[2] - g[0]}" height="{g[3] - g[1]}" fill="{fill}"/>')
        elif kind == "circle":
            out.append(f'  <circle cx="{g[0]}" cy="{g[1]}" r="{g[2]}" fill="{fill}"/>')
        else:
            out.append(f'  <rect x="{g[0]}" y="{g[1]}" width="{g[2] - g[0]}" height="{g[3] - g[1]}" '
                       f'rx="{g[4]}" fill="{fill}"/>')
    out.append("</svg>")
    with open(path, "w") as f:
        f.write("\n".join(out) + "\n")


if __name__ == "__main__":
    svg(os.path.join(HERE, "orbilo.svg"))
    png(os.path.join(HERE, "orbilo-48.png"))
