#!/usr/bin/env python3
"""Draws the web page's home-screen icons (web/icon-192.png, web/icon-512.png).

A text-mode window on the blue of the trainer's screen: a grey frame with its
shadow, a yellow word in it and a white cursor under it. Flat blocks of
colour, so each PNG stays a few hundred bytes. Run again only to change them:
python3 scripts/make_icons.py
"""
import os
import struct
import zlib

BLUE = (0x00, 0x00, 0xAA)
GREY = (0xAA, 0xAA, 0xAA)
BLACK = (0x00, 0x00, 0x00)
YELLOW = (0xFF, 0xFF, 0x55)
WHITE = (0xFF, 0xFF, 0xFF)
CYAN = (0x55, 0xFF, 0xFF)

# Boxes in a 48x48 grid, drawn in order: (left, top, right, bottom, colour).
BOXES = [
    (0, 0, 48, 48, BLUE),
    (10, 13, 41, 37, BLACK),   # shadow
    (8, 11, 39, 35, GREY),     # frame
    (10, 13, 37, 33, BLUE),    # inside
    (13, 17, 34, 21, YELLOW),  # the flashed word
    (13, 26, 27, 29, CYAN),    # the answer typed
    (28, 26, 31, 29, WHITE),   # the cursor
]


def icon(size):
    cell = size / 48
    rows = []
    for y in range(size):
        row = bytearray([0])  # filter: none
        for x in range(size):
            colour = BLUE
            for left, top, right, bottom, fill in BOXES:
                if left * cell <= x < right * cell and top * cell <= y < bottom * cell:
                    colour = fill
            row += bytes(colour)
        rows.append(bytes(row))

    def chunk(kind, body):
        data = kind + body
        return struct.pack('>I', len(body)) + data + struct.pack('>I', zlib.crc32(data))

    header = struct.pack('>IIBBBBB', size, size, 8, 2, 0, 0, 0)
    return (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', header) +
            chunk(b'IDAT', zlib.compress(b''.join(rows), 9)) + chunk(b'IEND', b''))


if __name__ == '__main__':
    web = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'web')
    for size in (192, 512):
        with open(os.path.join(web, 'icon-%d.png' % size), 'wb') as out:
            out.write(icon(size))
