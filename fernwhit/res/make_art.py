#!/usr/bin/env python3
"""Draws the messenger's own icon into this folder: two speech bubbles, one answering
the other, on a clear background.

Run it again after changing the picture; the file it writes is committed, so the build
needs no Python. The drawing helpers are the agent's (qvagent32/res).
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "qvagent32", "res"))
import make_tray_art as art  # noqa: E402

art.HERE = HERE

OUTLINE = (30, 50, 90)


def triangle(img, points, colour):
    (ax, ay), (bx, by), (cx, cy) = points

    def side(px, py, x0, y0, x1, y1):
        return (px - x1) * (y0 - y1) - (x0 - x1) * (py - y1)
    for y in range(len(img)):
        for x in range(len(img)):
            px, py = x + 0.5, y + 0.5
            d = (side(px, py, ax, ay, bx, by), side(px, py, bx, by, cx, cy), side(px, py, cx, cy, ax, ay))
            if not (min(d) < 0 and max(d) > 0):
                img[y][x] = colour


def bubble(img, x0, y0, x1, y1, fill, tail_left, u):
    """A rounded speech bubble, outlined, with its tail at the bottom."""
    h = y1 - y0
    tx = x0 + 3 * u if tail_left else x1 - 3 * u
    tip = x0 + 1 * u if tail_left else x1 - 1 * u
    triangle(img, ((tx - 2 * u, y1 - u), (tx + 2 * u, y1 - u), (tip, y1 + 3 * u)), OUTLINE)
    for colour, inset in ((OUTLINE, 0), (fill, u)):
        art.rect(img, int(x0 + h / 2), int(y0 + inset), int(x1 - h / 2), int(y1 - inset), colour)
        art.disc(img, x0 + h / 2, (y0 + y1) / 2, h / 2 - inset, colour)
        art.disc(img, x1 - h / 2, (y0 + y1) / 2, h / 2 - inset, colour)
    triangle(img, ((tx - 1 * u, y1 - 2 * u), (tx + 1 * u, y1 - 2 * u), (tip + (0.6 if tail_left else -0.6) * u,
                                                                       y1 + 1.4 * u)), fill)


def program(size):
    img = art.canvas(size)
    u = size / 16
    bubble(img, 0, 0, 12 * u, 7 * u, (120, 190, 255), True, u)
    bubble(img, 4 * u, 6 * u, 16 * u, 13 * u, (130, 220, 130), False, u)
    for x in (7, 10, 13):
        art.rect(img, int(x * u - u), int(9 * u), int(x * u + u), int(10 * u + (u if size > 16 else 0)), OUTLINE)
    return img


def main():
    art.write_icon("FERNWHIT", program)


if __name__ == "__main__":
    main()
