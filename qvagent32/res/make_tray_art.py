#!/usr/bin/env python3
"""Draws the agent's tray icons and menu bitmaps into this folder.

Run it again after changing a picture; the files it writes are committed, so the
build needs no Python. Icons: 16 and 32 pixels, 32-bit with an AND mask. Menu
bitmaps: 16 x 16, 24-bit; the top-left pixel is the background that the menu
loader makes transparent.
"""
import math
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
BACK = (255, 0, 255)


def canvas(size, colour=None):
    return [[colour for _ in range(size)] for _ in range(size)]


def disc(img, cx, cy, r, colour):
    for y in range(len(img)):
        for x in range(len(img)):
            if (x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2 <= r * r:
                img[y][x] = colour


def line(img, x0, y0, x1, y1, colour, width=1.0):
    steps = int(max(abs(x1 - x0), abs(y1 - y0)) * 4) + 1
    for i in range(steps + 1):
        t = i / steps
        disc(img, x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, width / 2, colour)


def rect(img, x0, y0, x1, y1, colour):
    for y in range(y0, y1):
        for x in range(x0, x1):
            if 0 <= x < len(img) and 0 <= y < len(img):
                img[y][x] = colour


def clock(size, face, hand_angle, rim=(40, 40, 40)):
    img = canvas(size)
    c = size / 2
    disc(img, c, c, c - 0.5, rim)
    disc(img, c, c, c - 0.5 - size / 16, face)
    a = math.radians(hand_angle - 90)
    line(img, c, c, c + math.cos(a) * c * 0.7, c + math.sin(a) * c * 0.7, (20, 20, 20), size / 12)
    line(img, c, c, c, c - c * 0.45, (20, 20, 20), size / 10)
    return img


def page_icon(paper):
    def draw(size):
        img = canvas(size)
        u = size / 16
        rect(img, int(3 * u), int(1 * u), int(13 * u), int(15 * u), (60, 60, 60))
        rect(img, int(4 * u), int(2 * u), int(12 * u), int(14 * u), paper)
        for y in (5, 8, 11):
            rect(img, int(5 * u), int(y * u), int(11 * u), int(y * u) + max(1, int(u)), (90, 90, 90))
        return img
    return draw


def write_icon(name, draw):
    images = []
    for size in (16, 32):
        img = draw(size)
        pixels = b""
        for row in reversed(img):
            for p in row:
                pixels += bytes((p[2], p[1], p[0], 255)) if p else b"\0\0\0\0"
        stride = ((size + 31) // 32) * 4
        mask = b""
        for row in reversed(img):
            bits = 0
            out = bytearray(stride)
            for x, p in enumerate(row):
                if p is None:
                    out[x // 8] |= 0x80 >> (x % 8)
            mask += bytes(out)
        header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, len(pixels) + len(mask), 0, 0, 0, 0)
        images.append((size, header + pixels + mask))
    data = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for size, blob in images:
        data += struct.pack("<BBBBHHII", size, size, 0, 0, 1, 32, len(blob), offset)
        offset += len(blob)
    for _, blob in images:
        data += blob
    with open(os.path.join(HERE, name.lower() + ".ico"), "wb") as f:
        f.write(data)


def write_bitmap(name, draw):
    img = canvas(16, BACK)
    draw(img)
    rows = b""
    for row in reversed(img):
        r = b"".join(bytes((p[2], p[1], p[0])) for p in row)
        rows += r + b"\0" * ((4 - len(r) % 4) % 4)
    header = struct.pack("<IiiHHIIiiII", 40, 16, 16, 1, 24, 0, len(rows), 2835, 2835, 0, 0)
    data = b"BM" + struct.pack("<IHHI", 14 + 40 + len(rows), 0, 0, 54) + header + rows
    with open(os.path.join(HERE, name.lower() + ".bmp"), "wb") as f:
        f.write(data)


def glyph(colour, shape):
    def draw(img):
        if shape == "disc":
            disc(img, 8, 8, 6.5, colour)
        elif shape == "box":
            rect(img, 2, 3, 14, 13, colour)
        elif shape == "page":
            rect(img, 3, 1, 13, 15, colour)
            for y in (4, 7, 10):
                line(img, 5, y, 11, y, (255, 255, 255))
        elif shape == "plus":
            disc(img, 8, 8, 6.5, colour)
            line(img, 8, 4, 8, 12, (255, 255, 255), 2)
            line(img, 4, 8, 12, 8, (255, 255, 255), 2)
        elif shape == "play":
            for y in range(2, 14):
                w = 7 - abs(y - 8)
                rect(img, 4, y, 4 + max(w, 0) * 2, y + 1, colour)
        elif shape == "power":
            disc(img, 8, 8, 6.5, colour)
            disc(img, 8, 8, 4, BACK)
            rect(img, 7, 1, 9, 8, colour)
        elif shape == "cross":
            line(img, 3, 3, 13, 13, colour, 2.5)
            line(img, 13, 3, 3, 13, colour, 2.5)
        elif shape == "person":
            disc(img, 8, 5, 3, colour)
            disc(img, 8, 14, 6, colour)
        elif shape == "bubble":
            rect(img, 1, 3, 15, 11, colour)
            line(img, 4, 11, 3, 14, colour, 2)
        elif shape == "clock":
            disc(img, 8, 8, 6.5, colour)
            disc(img, 8, 8, 5, (255, 255, 255))
            line(img, 8, 8, 8, 4, (0, 0, 0))
            line(img, 8, 8, 11, 8, (0, 0, 0))
        elif shape == "disk":
            rect(img, 1, 5, 15, 12, colour)
            disc(img, 12, 8.5, 1.2, (0, 255, 0))
        elif shape == "question":
            disc(img, 8, 8, 6.5, colour)
            line(img, 6, 6, 8, 4, (255, 255, 255), 1.5)
            line(img, 8, 4, 10, 6, (255, 255, 255), 1.5)
            line(img, 10, 6, 8, 9, (255, 255, 255), 1.5)
            disc(img, 8, 12, 1, (255, 255, 255))
        elif shape == "gear":
            for k in range(8):
                a = math.radians(k * 45)
                disc(img, 8 + math.cos(a) * 5.5, 8 + math.sin(a) * 5.5, 1.6, colour)
            disc(img, 8, 8, 5, colour)
            disc(img, 8, 8, 2, BACK)
        elif shape == "picture":
            rect(img, 1, 2, 15, 14, colour)
            rect(img, 2, 3, 14, 13, (140, 200, 255))
            disc(img, 5, 6, 1.5, (255, 220, 0))
            line(img, 3, 12, 8, 7, (0, 130, 0), 2)
            line(img, 8, 7, 13, 12, (0, 130, 0), 2)
        elif shape == "lens":
            disc(img, 6, 6, 4.5, colour)
            disc(img, 6, 6, 2.8, (255, 255, 255))
            line(img, 9, 9, 14, 14, colour, 2.5)
    return draw


BITMAPS = {
    "ADDNEWTASK": glyph((0, 150, 0), "plus"),
    "ALARMCLOCK": glyph((200, 40, 40), "clock"),
    "BACKUPCOPIES": glyph((30, 90, 180), "disk"),
    "CHANGEWALLPAPER": glyph((60, 60, 60), "picture"),
    "DISABLEPERFOMANCEOFTASK": glyph((200, 40, 40), "box"),
    "ENABLEPERFOMANCEOFTASK": glyph((0, 150, 0), "play"),
    "EXECUTETASK": glyph((30, 90, 180), "play"),
    "EXIT": glyph((200, 40, 40), "cross"),
    "FINDPROCESS": glyph((80, 80, 80), "lens"),
    "HALP": glyph((30, 90, 180), "question"),
    "HDDCL": glyph((120, 120, 120), "disk"),
    "LOADANYFILE": glyph((200, 150, 30), "page"),
    "BELLOMIRONAGENT": glyph((30, 90, 180), "clock"),
    "OPENBELLOMIRON": glyph((30, 90, 180), "box"),
    "OPTIONS": glyph((90, 90, 90), "gear"),
    "PLUGIN": glyph((150, 60, 160), "gear"),
    "REPORT": glyph((90, 90, 90), "page"),
    "SENDMESSAGE": glyph((30, 140, 200), "bubble"),
    "SENDPHRASE": glyph((0, 150, 120), "bubble"),
    "TURNOFFCOMPUTER": glyph((200, 40, 40), "power"),
    "TURNOFFTOOLS": glyph((200, 120, 0), "power"),
    "USERONLINE": glyph((0, 150, 0), "person"),
    "USERONLINE2": glyph((30, 90, 180), "person"),
    "WINDOWSTIME": glyph((30, 90, 180), "clock"),
}

ANIMATION = ["QV1", "QV2", "QV3", "QV4", "QV5", "QV6", "QV7", "QV8", "QV9", "QV91", "QV92", "QV93", "QV94"]


def main():
    blue = (120, 180, 255)
    write_icon("MAINICON", lambda s: clock(s, blue, 90))
    write_icon("TRAYON", lambda s: clock(s, (110, 220, 110), 90))
    write_icon("TRAYOFF", lambda s: clock(s, (180, 180, 180), 90, rim=(110, 110, 110)))
    write_icon("QVTURN", lambda s: clock(s, (255, 110, 90), 90))
    for i, name in enumerate(ANIMATION):
        write_icon(name, lambda s, i=i: clock(s, (110, 220, 110), 90 + i * 360 / len(ANIMATION)))
    write_icon("ONEICON", lambda s: clock(s, (250, 220, 80), 0))
    write_icon("FILEICON", page_icon((255, 255, 255)))
    write_icon("PROGRAMICON", page_icon((200, 220, 255)))
    for name, draw in BITMAPS.items():
        write_bitmap(name, draw)


if __name__ == "__main__":
    main()
