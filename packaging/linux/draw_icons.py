#!/usr/bin/env python3
"""Draws the application's icon for the desktop's icon theme and writes it
beside this script, one PNG per size, where the Debian package installs it:

    python3 draw_icons.py        icons/hicolor/NxN/apps/tavrix.png

The icon is the one of tavrix.ico (tavrix/images/draw_images.py), drawn
again at each size rather than scaled, so that its lines stay sharp.
"""

import os
import struct
import sys
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tavrix", "images"))

from draw_images import application_icon  # noqa: E402

# The sizes the desktop's menus, launchers and file managers ask for.
SIZES = (16, 24, 32, 48, 64, 128, 256)


def png(canvas):
    """8-bit RGBA, rows top first, without a timestamp."""
    raw = bytearray()
    for y in range(canvas.height):
        raw.append(0)
        for x in range(canvas.width):
            raw += bytes(canvas.pixels[y * canvas.width + x])

    def chunk(tag, data):
        return struct.pack(">I", len(data)) + tag + data + struct.pack(">I", zlib.crc32(tag + data))
    header = struct.pack(">IIBBBBB", canvas.width, canvas.height, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(raw), 9))
            + chunk(b"IEND", b""))


def main(argv):
    if len(argv) != 1:
        print(__doc__, file=sys.stderr)
        return 2
    for size in SIZES:
        folder = os.path.join(HERE, "icons", "hicolor", "%dx%d" % (size, size), "apps")
        os.makedirs(folder, exist_ok=True)
        with open(os.path.join(folder, "tavrix.png"), "wb") as f:
            f.write(png(application_icon(size)))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
