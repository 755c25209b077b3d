#!/usr/bin/env python3
"""Draws the module's images and writes them beside this script.

    python3 draw_images.py [--preview DIR]

tavrix.ico    the application icon, 32x32 and 16x16
expandir.ico  "Expandir Todo", 20x20
contraer.ico  "Contraer Todo", 20x20
subir1.ico    "Ocultar", 20x17
mano.cur      the hand over the tree, 32x32, hot spot at the index finger's tip (13, 3)

Every image is 32-bit colour (BGRA with an alpha channel, plus the 1-bit mask
that older readers use). The shapes are drawn with 4x4 supersampling, so edges
are smooth without any library beyond Python's own. --preview also writes each
image as PNG, enlarged, for looking at it.
"""

import os
import struct
import sys
import zlib

SAMPLES = 4  # per axis and pixel


class Canvas:
    def __init__(self, width, height):
        self.width = width
        self.height = height
        self.pixels = [(0, 0, 0, 0)] * (width * height)  # straight RGBA, top row first

    def paint(self, inside, colour, opacity=1.0):
        """Blends `colour` over every pixel by the share of its samples that
        `inside(x, y)` accepts; x and y are in pixels, 0,0 the top left corner."""
        r, g, b = colour
        for py in range(self.height):
            for px in range(self.width):
                hits = 0
                for sy in range(SAMPLES):
                    for sx in range(SAMPLES):
                        if inside(px + (sx + 0.5) / SAMPLES, py + (sy + 0.5) / SAMPLES):
                            hits += 1
                if hits:
                    self._blend(px, py, (r, g, b), opacity * hits / (SAMPLES * SAMPLES))

    def _blend(self, x, y, colour, alpha):
        dr, dg, db, da = self.pixels[y * self.width + x]
        da /= 255.0
        out_a = alpha + da * (1 - alpha)
        if out_a <= 0:
            return
        mix = [(c * alpha + d * da * (1 - alpha)) / out_a for c, d in zip(colour, (dr, dg, db))]
        self.pixels[y * self.width + x] = (round(mix[0]), round(mix[1]), round(mix[2]), round(out_a * 255))


# Shapes: functions of a point that say whether it lies inside.

def rect(x0, y0, x1, y1):
    return lambda x, y: x0 <= x < x1 and y0 <= y < y1


def rounded_rect(x0, y0, x1, y1, radius):
    def inside(x, y):
        if not (x0 <= x < x1 and y0 <= y < y1):
            return False
        cx = min(max(x, x0 + radius), x1 - radius)
        cy = min(max(y, y0 + radius), y1 - radius)
        return (x - cx) ** 2 + (y - cy) ** 2 <= radius ** 2
    return inside


def circle(cx, cy, radius):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= radius ** 2


def segment(x0, y0, x1, y1, half_width):
    dx, dy = x1 - x0, y1 - y0
    length2 = dx * dx + dy * dy

    def inside(x, y):
        t = 0.0 if length2 == 0 else max(0.0, min(1.0, ((x - x0) * dx + (y - y0) * dy) / length2))
        px, py = x0 + t * dx, y0 + t * dy
        return (x - px) ** 2 + (y - py) ** 2 <= half_width ** 2
    return inside


def polygon(points):
    def inside(x, y):
        result = False
        j = len(points) - 1
        for i, (xi, yi) in enumerate(points):
            xj, yj = points[j]
            if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
                result = not result
            j = i
        return result
    return inside


def union(*shapes):
    return lambda x, y: any(shape(x, y) for shape in shapes)


def minus(shape, hole):
    return lambda x, y: shape(x, y) and not hole(x, y)


def outline(shape, width):
    """The band of `width` pixels just inside the edge of `shape`."""
    def inside(x, y):
        if not shape(x, y):
            return False
        return not all(shape(x + dx, y + dy) for dx, dy in
                       ((width, 0), (-width, 0), (0, width), (0, -width),
                        (width * 0.7, width * 0.7), (-width * 0.7, width * 0.7),
                        (width * 0.7, -width * 0.7), (-width * 0.7, -width * 0.7)))
    return inside


# Colours.
NAVY = (31, 58, 110)
BLUE = (52, 101, 164)
SKY = (200, 222, 227)  # the tree window's own background
GREEN = (62, 140, 58)
LEAF = (118, 184, 82)
WHITE = (255, 255, 255)
BLACK = (0, 0, 0)
GREY = (96, 96, 96)
AMBER = (236, 170, 40)


def application_icon(size):
    """A folder tree on a blue tile: a root node with two branches and leaves."""
    s = size / 32.0
    c = Canvas(size, size)
    tile = rounded_rect(0.5 * s, 0.5 * s, 31.5 * s, 31.5 * s, 6 * s)
    c.paint(tile, BLUE)
    c.paint(outline(tile, max(1.0, 1.2 * s)), NAVY)
    line = max(0.75, 1.2 * s)
    c.paint(union(segment(9 * s, 9 * s, 9 * s, 24 * s, line),
                  segment(9 * s, 16 * s, 19 * s, 16 * s, line),
                  segment(9 * s, 24 * s, 19 * s, 24 * s, line)), WHITE)
    c.paint(rounded_rect(4 * s, 4 * s, 15 * s, 11 * s, 1.5 * s), AMBER)
    c.paint(rounded_rect(17 * s, 12.5 * s, 28 * s, 19.5 * s, 1.5 * s), LEAF)
    c.paint(rounded_rect(17 * s, 20.5 * s, 28 * s, 27.5 * s, 1.5 * s), LEAF)
    return c


def fold_button_icon(expand):
    """A box with + (the branches below it open, two leaves showing) or - (all shut)."""
    c = Canvas(20, 20)
    box = rect(1, 1, 12, 12)
    c.paint(box, WHITE)
    c.paint(outline(box, 1), NAVY)
    c.paint(rect(3, 6, 10, 7), BLACK)  # the minus bar
    if expand:
        c.paint(rect(6, 3, 7, 10), BLACK)
        c.paint(union(rect(6, 12, 7, 17), rect(6, 16, 11, 17), rect(13, 6, 15, 7)), GREY)
        for leaf in (rounded_rect(14, 3, 19, 10, 1.5), rounded_rect(11, 13, 18, 20, 1.5)):
            c.paint(leaf, LEAF)
            c.paint(outline(leaf, 1), GREEN)
    else:
        c.paint(rect(6, 12, 7, 15), GREY)
        leaf = rounded_rect(3, 15, 17, 19, 1.5)
        c.paint(leaf, SKY)
        c.paint(outline(leaf, 1), BLUE)
    return c


def hide_icon():
    """An arrow up into a bar: the window goes up and away."""
    c = Canvas(20, 17)
    c.paint(rounded_rect(2, 1, 18, 4, 1), NAVY)
    arrow = polygon([(10, 4.5), (17, 11), (13, 11), (13, 16), (7, 16), (7, 11), (3, 11)])
    c.paint(arrow, BLUE)
    c.paint(outline(arrow, 1), NAVY)
    return c


HAND_HOT_SPOT = (13, 3)


def hand_cursor():
    """A hand pointing up with its index finger; the finger's tip is the hot spot."""
    c = Canvas(32, 32)
    index = rounded_rect(11, 2, 16, 18, 2.5)
    middle = rounded_rect(15.5, 10, 20.5, 19, 2.5)
    ring = rounded_rect(19.5, 11, 24.5, 20, 2.5)
    little = rounded_rect(23.5, 12.5, 27.5, 21, 2)
    palm = rounded_rect(9, 15, 27.5, 29, 4)
    thumb = union(segment(6, 16, 11, 23, 2.4), circle(6, 16, 2.4))
    hand = union(index, middle, ring, little, palm, thumb)
    c.paint(hand, WHITE)
    # The outline and the clefts between the fingers.
    c.paint(outline(hand, 1.1), BLACK)
    for x0 in (15.5, 19.5, 23.5):
        c.paint(segment(x0 + 0.3, 14 if x0 > 16 else 12, x0 + 0.3, 18.5, 0.55), BLACK)
    return c


# File formats.

def dib(canvas):
    """BITMAPINFOHEADER, BGRA rows bottom-up, then the 1-bit transparency mask."""
    w, h = canvas.width, canvas.height
    header = struct.pack("<IiiHHIIiiII", 40, w, h * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    colour = bytearray()
    mask = bytearray()
    mask_row = ((w + 31) // 32) * 4
    for y in reversed(range(h)):
        bits = bytearray(mask_row)
        for x in range(w):
            r, g, b, a = canvas.pixels[y * w + x]
            colour += bytes((b, g, r, a))
            if a == 0:
                bits[x // 8] |= 0x80 >> (x % 8)
        mask += bits
    return header + bytes(colour) + bytes(mask)


def icon_file(canvases, hot_spot=None):
    """An .ico (type 1) or, with a hot spot, a .cur (type 2) holding `canvases`."""
    kind = 2 if hot_spot else 1
    images = [dib(c) for c in canvases]
    out = bytearray(struct.pack("<HHH", 0, kind, len(canvases)))
    offset = 6 + 16 * len(canvases)
    for canvas, image in zip(canvases, images):
        if hot_spot:
            field1, field2 = hot_spot
        else:
            field1, field2 = 1, 32  # planes, bits per pixel
        out += struct.pack("<BBBBHHII", canvas.width % 256, canvas.height % 256, 0, 0,
                           field1, field2, len(image), offset)
        offset += len(image)
    for image in images:
        out += image
    return bytes(out)


def png(canvas, scale):
    w, h = canvas.width * scale, canvas.height * scale
    raw = bytearray()
    for y in range(h):
        raw.append(0)
        for x in range(w):
            r, g, b, a = canvas.pixels[(y // scale) * canvas.width + x // scale]
            # On a checkered ground, so that transparency shows.
            ground = 230 if ((x // 4) + (y // 4)) % 2 else 180
            f = a / 255.0
            raw += bytes(round(c * f + ground * (1 - f)) for c in (r, g, b))

    def chunk(tag, data):
        return struct.pack(">I", len(data)) + tag + data + struct.pack(">I", zlib.crc32(tag + data))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b""))


def main(argv):
    here = os.path.dirname(os.path.abspath(__file__))
    preview = None
    if len(argv) == 3 and argv[1] == "--preview":
        preview = argv[2]
        os.makedirs(preview, exist_ok=True)
    elif len(argv) != 1:
        print(__doc__, file=sys.stderr)
        return 2
    images = {
        "tavrix.ico": ([application_icon(32), application_icon(16)], None),
        "expandir.ico": ([fold_button_icon(True)], None),
        "contraer.ico": ([fold_button_icon(False)], None),
        "subir1.ico": ([hide_icon()], None),
        "mano.cur": ([hand_cursor()], HAND_HOT_SPOT),
    }
    for name, (canvases, hot_spot) in images.items():
        with open(os.path.join(here, name), "wb") as f:
            f.write(icon_file(canvases, hot_spot))
        if preview:
            for canvas in canvases:
                path = os.path.join(preview, "%s-%dx%d.png" % (name.replace(".", "-"), canvas.width, canvas.height))
                with open(path, "wb") as f:
                    f.write(png(canvas, 8))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
