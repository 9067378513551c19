#!/usr/bin/env python3
"""Draws the programs' pictures: the start button (25 x 26, 8 bits per pixel)
and the program icon (32 x 32 and 16 x 16, 16 colours). The outputs are
committed, so the build needs no Python; run this again after a change:

    python3 res/pictures/make_pictures.py
"""
import math
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))

# The taskbar's own colour: the picture is copied opaque, so its corners
# must match the bar around it.
TASKBAR_NAVY = (0, 0, 128)
# The orb: a deep blue ball with a light upper rim, holding a four-pane flag.
ORB_DARK = (16, 40, 120)
ORB_LIGHT = (70, 120, 220)
PANES = [(230, 60, 30), (60, 170, 50), (40, 110, 230), (250, 200, 20)]  # red, green, blue, yellow
FLAT_PANES = [(255, 0, 0), (0, 255, 0), (0, 255, 255), (255, 255, 0)]
WHITE = (255, 255, 255)


def orb_colour(x, y, cx, cy, r, flat=False):
    """Colour of the orb at a point, or None outside it. `flat` draws it in
    the plain colours of a 16-colour picture instead of a gradient."""
    dx, dy = x - cx, y - cy
    d = math.hypot(dx, dy)
    if d > r:
        return None
    # A soft light from the upper left.
    t = max(0.0, min(1.0, 0.5 - (dx + dy) / (2.8 * r)))
    if flat:
        base = (0, 0, 255) if t > 0.62 else (0, 0, 128)
    else:
        base = tuple(ORB_DARK[i] + (ORB_LIGHT[i] - ORB_DARK[i]) * t for i in range(3))
    # The flag: four panes in a square of r, with a white cross between them.
    half = 0.50 * r
    gap = 0.09 * r
    if abs(dx) < half and abs(dy) < half:
        if abs(dx) < gap or abs(dy) < gap:
            return WHITE
        pane = (0 if dx < 0 else 1) + (0 if dy < 0 else 2)
        return FLAT_PANES[pane] if flat else PANES[pane]
    return base


def render(width, height, cx, cy, r, background, samples, flat=False):
    """Supersampled picture: a list of rows of (r, g, b, coverage)."""
    rows = []
    for py in range(height):
        row = []
        for px in range(width):
            acc = [0.0, 0.0, 0.0]
            covered = 0
            for sy in range(samples):
                for sx in range(samples):
                    x = px + (sx + 0.5) / samples
                    y = py + (sy + 0.5) / samples
                    c = orb_colour(x, y, cx, cy, r, flat)
                    if c is None:
                        c = background
                    else:
                        covered += 1
                    for i in range(3):
                        acc[i] += c[i]
            n = samples * samples
            row.append((round(acc[0] / n), round(acc[1] / n), round(acc[2] / n), covered / n))
        rows.append(row)
    return rows


def bmp_info_header(width, height, bits, colours, image_size):
    return struct.pack("<IiiHHIIiiII", 40, width, height, 1, bits, 0, image_size, 2835, 2835, colours, 0)


def write_start_button(path):
    width, height = 25, 26
    rows = render(width, height, 12.5, 13.0, 11.6, TASKBAR_NAVY, 6)
    # An 8-bit palette of the colours that occur, rounded so that they fit.
    step = 1
    while True:
        quant = lambda c: tuple(min(255, (v // step) * step + step // 2) if step > 1 else v for v in c[:3])
        palette = sorted({quant(p) for row in rows for p in row})
        if len(palette) <= 256:
            break
        step *= 2
    index = {c: i for i, c in enumerate(palette)}
    stride = (width + 3) & ~3
    pixels = bytearray()
    for row in reversed(rows):  # bottom-up
        line = bytes(index[quant(p)] for p in row)
        pixels += line + bytes(stride - width)
    table = b"".join(struct.pack("<BBBB", b, g, r, 0) for (r, g, b) in palette)
    info = bmp_info_header(width, height, 8, len(palette), len(pixels))
    offset = 14 + len(info) + len(table)
    header = struct.pack("<2sIHHI", b"BM", offset + len(pixels), 0, 0, offset)
    with open(path, "wb") as f:
        f.write(header + info + table + pixels)


# The standard 16-colour palette.
VGA16 = [(0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0), (0, 0, 128), (128, 0, 128), (0, 128, 128),
         (192, 192, 192), (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0), (0, 0, 255),
         (255, 0, 255), (0, 255, 255), (255, 255, 255)]


def nearest16(c):
    return min(range(16), key=lambda i: sum((c[k] - VGA16[i][k]) ** 2 for k in range(3)))


def icon_image(size):
    """A 16-colour DIB with its AND mask, as stored in an icon file."""
    rows = render(size, size, size / 2, size / 2, size / 2 - 0.6, (0, 0, 0), 1, True)
    xor_stride = ((size * 4 + 31) // 32) * 4
    and_stride = ((size + 31) // 32) * 4
    xor = bytearray()
    mask = bytearray()
    for row in reversed(rows):
        line = bytearray(xor_stride)
        bits = bytearray(and_stride)
        for x, (r, g, b, coverage) in enumerate(row):
            if coverage < 0.5:
                bits[x // 8] |= 0x80 >> (x % 8)  # transparent
                i = 0
            else:
                i = nearest16((r, g, b))
            line[x // 2] |= i << (4 if x % 2 == 0 else 0)
        xor += line
        mask += bits
    table = b"".join(struct.pack("<BBBB", b, g, r, 0) for (r, g, b) in VGA16)
    info = bmp_info_header(size, size * 2, 4, 16, len(xor) + len(mask))
    return info + table + xor + mask


def write_icon(path):
    images = [(32, icon_image(32)), (16, icon_image(16))]
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for size, data in images:
        out += struct.pack("<BBBBHHII", size, size, 16, 0, 1, 4, len(data), offset)
        offset += len(data)
    for _, data in images:
        out += data
    with open(path, "wb") as f:
        f.write(out)


if __name__ == "__main__":
    write_start_button(os.path.join(HERE, "startbutton.bmp"))
    write_icon(os.path.join(HERE, "app.ico"))
