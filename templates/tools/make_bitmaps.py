#!/usr/bin/env python3
"""Writes the four list marks of the shipped templates as 16x16 16-colour BMP files.

The pictures are drawn below as text, one character a pixel. Run from anywhere; the files are
written beside this script's parent folder (templates/). The .bmp files are committed, so the
build does not need Python.
"""
import os
import struct

# The 16 colours of the classic Windows palette; the characters name them in the drawings.
PALETTE = [
    ('.', (255, 255, 255)),  # white: the background
    ('k', (0, 0, 0)),
    ('r', (128, 0, 0)),
    ('g', (0, 128, 0)),
    ('o', (128, 128, 0)),
    ('n', (0, 0, 128)),
    ('p', (128, 0, 128)),
    ('t', (0, 128, 128)),
    ('s', (192, 192, 192)),
    ('d', (128, 128, 128)),
    ('R', (255, 0, 0)),
    ('G', (0, 255, 0)),
    ('Y', (255, 255, 0)),
    ('B', (0, 0, 255)),
    ('M', (255, 0, 255)),
    ('C', (0, 255, 255)),
]

# Published: a green ball, what every user of the class can see and the designer stores.
PUBLISHED = """
................
.....gggggg.....
....gGGGGGGg....
...gGG..GGGGg...
..gGG..GGGGGGg..
..gG..GGGGGGGg..
..gGGGGGGGGGGg..
..gGGGGGGGGGGg..
..gGGGGGGGGGGg..
..gGGGGGGGGGgg..
..ggGGGGGGGggg..
...ggGGGGGggg...
....gggggggg....
.....gggggg.....
................
................
"""

# Protected: a yellow shield, visible to descendants only.
PROTECTED = """
................
..oooooooooooo..
..oYYYYYYYYYYo..
..oYYYYooYYYYo..
..oYYYYooYYYYo..
..oYYooooooYYo..
..oYYooooooYYo..
..oYYYYooYYYYo..
..oYYYYooYYYYo..
...oYYYYYYYYo...
...oYYYYYYYYo...
....oYYYYYYo....
.....oYYYYo.....
......oYYo......
.......oo.......
................
"""

# Read-only: a padlock.
READONLY = """
................
......kkkk......
.....k....k.....
....k......k....
....k......k....
....k......k....
..nnnnnnnnnnnn..
..nBBBBBBBBBBn..
..nBBBBkkBBBBn..
..nBBBBkkBBBBn..
..nBBBBBkBBBBn..
..nBBBBBkBBBBn..
..nBBBBBBBBBBn..
..nnnnnnnnnnnn..
................
................
"""

# Abstract: an outlined, hollow box with an "A": declared here, implemented elsewhere.
ABSTRACT = """
................
.pp.pp.pp.pp.pp.
.p............p.
......pppp......
.p...pp..pp...p.
.p..pp....pp..p.
....pp....pp....
.p..pppppppp..p.
.p..pp....pp..p.
....pp....pp....
.p..pp....pp..p.
.p..pp....pp..p.
................
.pp.pp.pp.pp.pp.
................
................
"""


def bmp_bytes(drawing):
    rows = [line for line in drawing.strip('\n').split('\n')]
    assert len(rows) == 16 and all(len(r) == 16 for r in rows), 'drawings are 16x16'
    index = {ch: i for i, (ch, _) in enumerate(PALETTE)}
    pixels = bytearray()
    for row in reversed(rows):  # BMP rows run from the bottom up
        for x in range(0, 16, 2):
            pixels.append(index[row[x]] << 4 | index[row[x + 1]])
        # 8 bytes a row: already a multiple of 4
    palette = b''.join(struct.pack('<BBBB', b, g, r, 0) for _, (r, g, b) in PALETTE)
    offset = 14 + 40 + len(palette)
    header = struct.pack('<2sIHHI', b'BM', offset + len(pixels), 0, 0, offset)
    info = struct.pack('<IiiHHIIiiII', 40, 16, 16, 1, 4, 0, len(pixels), 2835, 2835, 16, 0)
    return header + info + palette + bytes(pixels)


def main():
    folder = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    for name, drawing in [('Published.bmp', PUBLISHED), ('Protected.bmp', PROTECTED),
                          ('ReadOnly.bmp', READONLY), ('Abstract.bmp', ABSTRACT)]:
        with open(os.path.join(folder, name), 'wb') as f:
            f.write(bmp_bytes(drawing))


if __name__ == '__main__':
    main()
