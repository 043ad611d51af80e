#!/usr/bin/env python3
"""Draws the calculator's icon at 48, 32 and 16 pixels as 32-bit RGBA PNGs.

One picture in vector terms (a blue rounded body, a light display, a 3 x 3
block of keys and a tall orange "=" key), sampled 8 x 8 times per pixel for
smooth edges. Standard library only:

    python3 window/icons/make_icons.py     # rewrites window/icons/basecalc-*.png
"""

import pathlib
import struct
import zlib

SIZES = (48, 32, 16)
SUPERSAMPLE = 8

BODY = (0x1F, 0x5F, 0xB8)
DISPLAY = (0xF2, 0xF6, 0xFA)
KEY = (0xDD, 0xE6, 0xF0)
EQUALS = (0xF0, 0x8A, 0x24)


def rounded_rect(x0, y0, x1, y1, radius):
    """Inside test for a rectangle with round corners, unit-square coordinates."""
    def inside(x, y):
        if not (x0 <= x <= x1 and y0 <= y <= y1):
            return False
        cx = min(max(x, x0 + radius), x1 - radius)
        cy = min(max(y, y0 + radius), y1 - radius)
        return (x - cx) ** 2 + (y - cy) ** 2 <= radius ** 2
    return inside


# Shapes painted in order, later ones over earlier ones.
SHAPES = [(rounded_rect(0.04, 0.04, 0.96, 0.96, 0.16), BODY),
          (rounded_rect(0.14, 0.12, 0.86, 0.30, 0.04), DISPLAY)]
for row in range(3):
    for col in range(3):
        x = 0.14 + col * 0.18
        y = 0.38 + row * 0.18
        SHAPES.append((rounded_rect(x, y, x + 0.14, y + 0.14, 0.03), KEY))
SHAPES.append((rounded_rect(0.70, 0.38, 0.86, 0.86, 0.03), EQUALS))


def pixel(px, py, size):
    """Average colour and coverage of one pixel, premultiplied then divided."""
    red = green = blue = alpha = 0.0
    for sy in range(SUPERSAMPLE):
        for sx in range(SUPERSAMPLE):
            x = (px + (sx + 0.5) / SUPERSAMPLE) / size
            y = (py + (sy + 0.5) / SUPERSAMPLE) / size
            colour = None
            for inside, fill in SHAPES:
                if inside(x, y):
                    colour = fill
            if colour is not None:
                red += colour[0]
                green += colour[1]
                blue += colour[2]
                alpha += 1
    if alpha == 0:
        return (0, 0, 0, 0)
    samples = SUPERSAMPLE * SUPERSAMPLE
    return (round(red / alpha), round(green / alpha), round(blue / alpha),
            round(255 * alpha / samples))


def png(size):
    rows = b''
    for py in range(size):
        rows += b'\x00' + b''.join(bytes(pixel(px, py, size)) for px in range(size))

    def chunk(kind, data):
        body = kind + data
        return struct.pack('>I', len(data)) + body + struct.pack('>I', zlib.crc32(body))

    header = struct.pack('>IIBBBBB', size, size, 8, 6, 0, 0, 0)  # 8-bit RGBA
    return (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', header) +
            chunk(b'IDAT', zlib.compress(rows, 9)) + chunk(b'IEND', b''))


def main():
    folder = pathlib.Path(__file__).resolve().parent
    for size in SIZES:
        (folder / f'basecalc-{size}.png').write_bytes(png(size))


if __name__ == '__main__':
    main()
