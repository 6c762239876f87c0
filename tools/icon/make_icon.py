#!/usr/bin/env python3
"""Draws the programs' icon: a white Q with a quill-like tail on a blue tile.

Writes an .ico with 16, 32 and 48 pixel images (32-bit colour with
alpha, each with its AND mask), drawn with 4x4 supersampling so the edges
are smooth. Usage: make_icon.py OUT.ico
"""
import math
import struct
import sys


def coverage(size, inside):
    """Fraction of each pixel for which inside(x, y) holds, in 0..1 units."""
    n = 4
    rows = []
    for py in range(size):
        row = []
        for px in range(size):
            hits = 0
            for sy in range(n):
                for sx in range(n):
                    x = (px + (sx + 0.5) / n) / size
                    y = (py + (sy + 0.5) / n) / size
                    hits += inside(x, y)
            row.append(hits / (n * n))
        rows.append(row)
    return rows


def in_tile(x, y):
    # A square with rounded corners filling the image.
    r = 0.18
    cx = min(max(x, r), 1 - r)
    cy = min(max(y, r), 1 - r)
    return (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def in_letter(x, y):
    # The ring of the Q.
    d = math.hypot(x - 0.47, y - 0.46)
    if 0.19 <= d <= 0.31:
        return True
    # The tail: a slanted stroke, wider at its root like a quill.
    ux, uy = x - 0.52, y - 0.58
    along = (ux + uy) / math.sqrt(2)
    across = (ux - uy) / math.sqrt(2)
    return 0.0 <= along <= 0.36 and abs(across) <= 0.055 * (1 - along / 0.45)


def image(size):
    tile = coverage(size, in_tile)
    letter = coverage(size, in_letter)
    pixels = []
    for y in range(size):
        row = []
        for x in range(size):
            # Blue, lighter towards the top.
            t = y / max(size - 1, 1)
            bg = (int(40 + 30 * (1 - t)), int(90 + 50 * (1 - t)), int(170 + 50 * (1 - t)))
            a = letter[y][x]
            rgb = tuple(int(round(c * (1 - a) + 255 * a)) for c in bg)
            alpha = int(round(255 * tile[y][x]))
            row.append(rgb + (alpha,))
        pixels.append(row)
    return pixels


def bmp_entry(size):
    pixels = image(size)
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    colour = b"".join(
        bytes((b, g, r, a)) for row in reversed(pixels) for (r, g, b, a) in row)
    mask_stride = ((size + 31) // 32) * 4
    mask = bytearray()
    for row in reversed(pixels):
        bits = bytearray(mask_stride)
        for x, (_, _, _, a) in enumerate(row):
            if a == 0:
                bits[x // 8] |= 0x80 >> (x % 8)
        mask += bits
    return header + colour + bytes(mask)


def main():
    sizes = [16, 32, 48]
    entries = [bmp_entry(s) for s in sizes]
    out = struct.pack("<HHH", 0, 1, len(sizes))
    offset = 6 + 16 * len(sizes)
    for s, data in zip(sizes, entries):
        dim = 0 if s == 256 else s
        out += struct.pack("<BBBBHHII", dim, dim, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    out += b"".join(entries)
    with open(sys.argv[1], "wb") as f:
        f.write(out)


if __name__ == "__main__":
    main()
