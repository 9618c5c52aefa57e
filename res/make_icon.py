#!/usr/bin/env python3
"""Writes q4t.ico: one settings sheet handing out its sections to several users.

Two images, 32x32 and 16x16, 16 colours each (4 bits per pixel, the standard VGA
palette), drawn below as character grids so the design can be read and edited here.
Usage: make_icon.py OUTPUT.ico
"""
import struct
import sys

# The 16-colour palette every Windows version shows without dithering.
PALETTE = [
    (0x00, 0x00, 0x00), (0x80, 0x00, 0x00), (0x00, 0x80, 0x00), (0x80, 0x80, 0x00),
    (0x00, 0x00, 0x80), (0x80, 0x00, 0x80), (0x00, 0x80, 0x80), (0xC0, 0xC0, 0xC0),
    (0x80, 0x80, 0x80), (0xFF, 0x00, 0x00), (0x00, 0xFF, 0x00), (0xFF, 0xFF, 0x00),
    (0x00, 0x00, 0xFF), (0xFF, 0x00, 0xFF), (0x00, 0xFF, 0xFF), (0xFF, 0xFF, 0xFF),
]
# Grid characters: '.' is transparent, the rest name a palette index.
KEY = {'K': 0, 'r': 1, 'g': 2, 'n': 4, 't': 6, 's': 7, 'd': 8, 'R': 9, 'G': 10,
       'Y': 11, 'B': 12, 'W': 15}

ICON_32 = """
................................
.KKKKKKKKKKK..............KKK...
.KWWWWWWWWWKK............KRRRK..
.KWWWWWWWWWKsK...........KRRRK..
.KWWWWWWWWWKssK...........KKK...
.KWWWWWWWWWKsssK.........KRRRK..
.KWnnnnnnWWKKKKK........KRRRRRK.
.KWWWWWWWWWWWWWK........KRRRRRK.
.KWWWWWWWWWWWWWK........KKKKKKK.
.KWdddddddddWWWK................
.KWWWWWWWWWWWWWK................
.KWWWWWWWWWWWWWK....n.....KKK...
.KWdddddddddWWWK....nn...KGGGK..
.KWWWWWWWWWWWWWK.nnnnnn..KGGGK..
.KWWWWWWWWWWWWWK.nnnnnnn..KKK...
.KWnnnnnnWWWWWWK.nnnnnn..KGGGK..
.KWWWWWWWWWWWWWK....nn..KGGGGGK.
.KWWWWWWWWWWWWWK....n...KGGGGGK.
.KWdddddddddWWWK........KKKKKKK.
.KWWWWWWWWWWWWWK................
.KWWWWWWWWWWWWWK................
.KWdddddddddWWWK..........KKK...
.KWWWWWWWWWWWWWK.........KBBBK..
.KWWWWWWWWWWWWWK.........KBBBK..
.KWnnnnnnWWWWWWK..........KKK...
.KWWWWWWWWWWWWWK.........KBBBK..
.KWWWWWWWWWWWWWK........KBBBBBK.
.KWdddddddddWWWK........KBBBBBK.
.KWWWWWWWWWWWWWK........KKKKKKK.
.KWWWWWWWWWWWWWK................
.KKKKKKKKKKKKKKK................
................................
"""

ICON_16 = """
KKKKKK......KK..
KWWWWKK....KRRK.
KWWWWKsK...KKKK.
KWWWWKKK..KRRRRK
KWnnWWWK..KKKKKK
KWWWWWWK........
KWddddWK.n..KK..
KWWWWWWKnnnKGGK.
KWnnWWWKnnnKKKK.
KWWWWWWK.nKGGGGK
KWddddWK..KKKKKK
KWWWWWWK........
KWnnWWWK....KK..
KWWWWWWK...KBBK.
KKKKKKKK..KBBBBK
..........KKKKKK
"""


def parse(grid, size):
    rows = [line for line in grid.strip('\n').split('\n')]
    if len(rows) != size or any(len(r) != size for r in rows):
        raise SystemExit(f'grid for {size}x{size} has the wrong shape')
    return rows


def dib(rows):
    """BITMAPINFOHEADER, palette, colour bits and mask, rows bottom-up as an icon wants."""
    size = len(rows)
    xor_stride = ((size * 4 + 31) // 32) * 4
    and_stride = ((size + 31) // 32) * 4
    xor = bytearray()
    mask = bytearray()
    for row in reversed(rows):
        line = bytearray(xor_stride)
        bits = bytearray(and_stride)
        for x, ch in enumerate(row):
            if ch == '.':
                index = 0
                bits[x // 8] |= 0x80 >> (x % 8)
            else:
                index = KEY[ch]
            line[x // 2] |= index << (4 if x % 2 == 0 else 0)
        xor += line
        mask += bits
    header = struct.pack('<IiiHHIIiiII', 40, size, size * 2, 1, 4, 0, len(xor) + len(mask), 0, 0, 16, 0)
    palette = b''.join(struct.pack('<BBBB', b, g, r, 0) for r, g, b in PALETTE)
    return header + palette + bytes(xor) + bytes(mask)


def ico(images):
    directory = struct.pack('<HHH', 0, 1, len(images))
    offset = 6 + 16 * len(images)
    blobs = []
    for size, data in images:
        directory += struct.pack('<BBBBHHII', size, size, 16, 0, 1, 4, len(data), offset)
        offset += len(data)
        blobs.append(data)
    return directory + b''.join(blobs)


def main():
    if len(sys.argv) != 2:
        raise SystemExit(__doc__)
    images = [(32, dib(parse(ICON_32, 32))), (16, dib(parse(ICON_16, 16)))]
    with open(sys.argv[1], 'wb') as out:
        out.write(ico(images))


if __name__ == '__main__':
    main()
