#!/usr/bin/env python3
"""Draws the task manager's own icons into this folder: the program's icon (also the
task files' icon in the shell and the about box's picture) and one icon per kind of
task for the kind chooser.

Run it again after changing a picture; the files it writes are committed, so the
build needs no Python. The shapes are the agent's tray-menu art (qvagent32/res),
drawn here at 16 and 32 pixels.
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "qvagent32", "res"))
import make_tray_art as art  # noqa: E402

art.HERE = HERE


def from_glyph(draw_glyph):
    """A 16-pixel menu glyph as an icon picture: its background transparent, doubled for 32."""
    def draw(size):
        small = art.canvas(16, art.BACK)
        draw_glyph(small)
        scale = size // 16
        return [[None if small[y // scale][x // scale] == art.BACK else small[y // scale][x // scale]
                 for x in range(size)] for y in range(size)]
    return draw


def program(size):
    """A task page with the agent's clock on it."""
    img = art.page_icon((255, 255, 255))(size)
    clock = art.clock(size // 2 + size // 8, (120, 180, 255), 90)
    offset = size - len(clock)
    for y, row in enumerate(clock):
        for x, p in enumerate(row):
            if p is not None:
                img[offset + y][offset + x] = p
    return img


def clean_glyph(img):
    """A disk with a broom stroke across it: files cleared away."""
    art.glyph((120, 120, 120), "disk")(img)
    art.line(img, 3, 14, 13, 2, (200, 120, 0), 1.5)


KINDS = {
    "KINDMESSAGE": art.glyph((30, 140, 200), "bubble"),
    "KINDBACKUP": art.glyph((30, 90, 180), "disk"),
    "KINDCLEAN": clean_glyph,
    "KINDSWITCHOFF": art.glyph((200, 40, 40), "power"),
    "KINDLOAD": art.glyph((200, 150, 30), "page"),
    "KINDWALLPAPER": art.glyph((60, 60, 60), "picture"),
}


def main():
    art.write_icon("PELLUCOR", program)
    for name, glyph in KINDS.items():
        art.write_icon(name, from_glyph(glyph))
    art.write_icon("KINDALARM", lambda size: art.clock(size, (255, 225, 120), 60, rim=(200, 40, 40)))


if __name__ == "__main__":
    main()
