#!/usr/bin/env python3
"""Draws the cleaner's icons and banner. Run once; the outputs are kept beside it."""
import math
import struct


def icon_image(size, fill, mark):
    """One 32-bit icon image (BITMAPINFOHEADER, BGRA rows bottom-up, AND mask)."""
    pixels = []
    c = (size - 1) / 2.0
    r = size / 2.0 - 0.5
    for y in range(size - 1, -1, -1):
        for x in range(size):
            d = math.hypot(x - c, y - c)
            if d > r:
                pixels.append((0, 0, 0, 0))
                continue
            if d > r - max(1.0, size / 16.0):
                pixels.append((40, 40, 40, 255))
                continue
            shade = 1.0 - 0.35 * (d / r)
            col = tuple(int(v * shade) for v in fill)
            if mark == "ring" and abs(d - r * 0.45) < size / 14.0:
                col = (255, 255, 255)
            if mark == "dot" and d < r * 0.3:
                col = (255, 255, 255)
            if mark == "check":
                u, v = (x - c) / r, (c - y) / r
                on = (abs(v - (-u - 0.1)) < 0.18 and -0.55 < u < -0.05) or (abs(v - (u * 1.3 - 0.2)) < 0.18 and -0.1 < u < 0.6)
                if on:
                    col = (255, 255, 255)
            pixels.append((col[2], col[1], col[0], 255))
    header = struct.pack('<IiiHHIIiiII', 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    body = b''.join(struct.pack('BBBB', *p) for p in pixels)
    mask_row = ((size + 31) // 32) * 4
    mask = bytes(mask_row * size)
    return header + body + mask


def write_icon(name, fill, mark):
    images = [(s, icon_image(s, fill, mark)) for s in (16, 32)]
    out = struct.pack('<HHH', 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for s, data in images:
        out += struct.pack('<BBBBHHII', s, s, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    for _, data in images:
        out += data
    with open(name, 'wb') as f:
        f.write(out)


def write_banner(name, width, height):
    row = (width * 3 + 3) // 4 * 4
    data = bytearray()
    for y in range(height - 1, -1, -1):
        line = bytearray()
        for x in range(width):
            t = x / (width - 1)
            b = int(150 + 100 * t)
            g = int(60 + 120 * t)
            r = int(20 + 60 * t)
            wave = math.sin(x / 17.0 + y / 9.0)
            if wave > 0.92:
                r, g, b = min(255, r + 50), min(255, g + 50), min(255, b + 50)
            if y > height - 6:
                r, g, b = 230, 230, 230
            line += bytes((b, g, r))
        line += bytes(row - len(line))
        data += line
    info = struct.pack('<IiiHHIIiiII', 40, width, height, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    head = struct.pack('<2sIHHI', b'BM', 14 + len(info) + len(data), 0, 0, 14 + len(info))
    with open(name, 'wb') as f:
        f.write(head + info + data)


write_icon('searching.ico', (40, 170, 60), 'ring')
write_icon('idle.ico', (150, 150, 150), 'dot')
write_icon('ended.ico', (40, 110, 210), 'check')
write_icon('cleaner.ico', (30, 120, 200), 'ring')
write_banner('banner.bmp', 385, 52)
