#!/usr/bin/env python3
"""Draws the program icon (a gold play sign on the dark rounded tile of the app) into tavirelo.ico:
ten 32-bit images from 16 x 16 to 256 x 256, the largest stored as PNG, the others as DIBs.
Run it again after changing the drawing; the build uses the committed file."""

import struct
import sys
import zlib

SIZES = [16, 20, 24, 32, 40, 48, 64, 96, 128, 256]
TILE = (0x0A, 0x0F, 0x0C)
GOLD = (0xE9, 0xC0, 0x4F)
SAMPLES = 4  # per axis, for smooth edges


def inside_tile(x, y, size):
    radius = size * 0.22
    cx = min(max(x, radius), size - radius)
    cy = min(max(y, radius), size - radius)
    return (x - cx) ** 2 + (y - cy) ** 2 <= radius ** 2


def inside_play(x, y, size):
    # A triangle pointing right, centred optically a little right of the middle.
    left, right = size * 0.36, size * 0.72
    top, bottom = size * 0.28, size * 0.72
    if x < left or x > right:
        return False
    half = (bottom - top) / 2 * (right - x) / (right - left)
    return abs(y - (top + bottom) / 2) <= half


def pixels(size):
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            tile = gold = 0
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    px = x + (sx + 0.5) / SAMPLES
                    py = y + (sy + 0.5) / SAMPLES
                    if inside_tile(px, py, size):
                        tile += 1
                        if inside_play(px, py, size):
                            gold += 1
            alpha = round(255 * tile / SAMPLES ** 2)
            mix = gold / tile if tile else 0
            colour = tuple(round(t + (g - t) * mix) for t, g in zip(TILE, GOLD))
            row.append(colour + (alpha,))
        rows.append(row)
    return rows


def png(size, rows):
    raw = b"".join(b"\0" + bytes(c for p in row for c in p) for row in rows)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def dib(size, rows):
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    colour = b"".join(bytes((p[2], p[1], p[0], p[3])) for row in reversed(rows) for p in row)
    mask_row = ((size + 31) // 32) * 4
    return header + colour + b"\0" * mask_row * size


def main(path):
    images = []
    for size in SIZES:
        rows = pixels(size)
        images.append((size, png(size, rows) if size == 256 else dib(size, rows)))
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for size, data in images:
        out += struct.pack("<BBBBHHII", size % 256, size % 256, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    out += b"".join(data for _, data in images)
    with open(path, "wb") as f:
        f.write(out)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "tavirelo.ico")
