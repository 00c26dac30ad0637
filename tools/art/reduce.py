# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
"""Pixel plumbing for the art tools: PNG in and out, the key-black reduction, 24-bit BMP out.

Standard library only. An image is (width, height, rows) where rows[y][x] is an
(r, g, b, a) tuple; a reduced image has alpha 0 (see-through, stored as pure black)
or 255 (visible, never pure black).
"""

import struct
import sys
import zlib

ALPHA_CUT = 128  # alpha at or above this is visible: hard edges, no fringe
MIN_VISIBLE = 1  # every visible channel at least this, so nothing visible turns see-through
MIN_EDGE = 8  # visible pixels next to see-through ones at least this: dark outline, no black fringe


def _paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    if pa <= pb and pa <= pc:
        return a
    return b if pb <= pc else c


def _unfilter(raw, width, height, bpp):
    stride = width * bpp
    out = []
    prev = bytearray(stride)
    pos = 0
    for _ in range(height):
        kind = raw[pos]
        line = bytearray(raw[pos + 1:pos + 1 + stride])
        pos += 1 + stride
        if kind == 1:
            for i in range(bpp, stride):
                line[i] = (line[i] + line[i - bpp]) & 255
        elif kind == 2:
            for i in range(stride):
                line[i] = (line[i] + prev[i]) & 255
        elif kind == 3:
            for i in range(stride):
                left = line[i - bpp] if i >= bpp else 0
                line[i] = (line[i] + ((left + prev[i]) >> 1)) & 255
        elif kind == 4:
            for i in range(stride):
                left = line[i - bpp] if i >= bpp else 0
                up_left = prev[i - bpp] if i >= bpp else 0
                line[i] = (line[i] + _paeth(left, prev[i], up_left)) & 255
        elif kind != 0:
            raise ValueError("bad PNG filter %d" % kind)
        out.append(line)
        prev = line
    return out


def read_png(path):
    """Decodes an 8-bit RGB or RGBA, non-interlaced PNG (what rsvg-convert writes)."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("%s: not a PNG" % path)
    pos, idat, header = 8, [], None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat.append(body)
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or colour not in (2, 6) or interlace:
        raise ValueError("%s: unsupported PNG form" % path)
    bpp = 4 if colour == 6 else 3
    lines = _unfilter(zlib.decompress(b"".join(idat)), width, height, bpp)
    rows = []
    for line in lines:
        if bpp == 4:
            rows.append([tuple(line[i:i + 4]) for i in range(0, len(line), 4)])
        else:
            rows.append([tuple(line[i:i + 3]) + (255,) for i in range(0, len(line), 3)])
    return width, height, rows


def write_png(path, width, height, rows):
    """Writes rows of (r, g, b[, a]) tuples as an 8-bit RGB PNG (alpha dropped)."""
    raw = bytearray()
    for row in rows:
        raw.append(0)
        for px in row:
            raw += bytes(px[:3])
    def chunk(kind, body):
        return (struct.pack(">I", len(body)) + kind + body
                + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF))
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(bytes(raw), 9)))
        f.write(chunk(b"IEND", b""))


def _unpremultiplied(px):
    # rsvg writes straight alpha already; a partly covered pixel keeps its own colour.
    return px[0], px[1], px[2]


def reduce_rows(width, height, rows, opaque=False):
    """Key-black form: alpha cut to hard edges, visible pixels lifted off pure black.

    opaque=True treats every pixel as visible (the background)."""
    visible = [[opaque or px[3] >= ALPHA_CUT for px in row] for row in rows]
    out = []
    for y in range(height):
        line = []
        for x in range(width):
            if not visible[y][x]:
                line.append((0, 0, 0, 0))
                continue
            edge = False
            for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
                nx, ny = x + dx, y + dy
                if 0 <= nx < width and 0 <= ny < height and not visible[ny][nx]:
                    edge = True
            low = MIN_EDGE if edge else MIN_VISIBLE
            r, g, b = _unpremultiplied(rows[y][x])
            line.append((max(r, low), max(g, low), max(b, low), 255))
        out.append(line)
    return out


def mirror_rows(rows, width, shift):
    """Mirrors left-right, then moves the content by shift pixels (positive: to the right).

    Pixels moved outside the image are dropped; uncovered columns become see-through."""
    out = []
    for row in rows:
        line = [(0, 0, 0, 0)] * width
        for x, px in enumerate(row):
            nx = width - 1 - x + shift
            if 0 <= nx < width:
                line[nx] = px
        out.append(line)
    return out


def bmp_bytes(width, height, rows):
    """24-bit BI_RGB BMP, 40-byte info header, bottom-up, rows padded to 4 bytes.

    See-through pixels (alpha 0) are written pure black."""
    pad = (4 - (width * 3) % 4) % 4
    pixels = bytearray()
    for row in reversed(rows):
        for r, g, b, a in row:
            pixels += bytes((b, g, r)) if a else b"\0\0\0"
        pixels += b"\0" * pad
    header = struct.pack("<2sIHHI", b"BM", 54 + len(pixels), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    return header + info + bytes(pixels)


def read_bmp(data):
    """Parses the BMP form written above; returns (width, height, rows of (r,g,b)).

    Raises ValueError for anything else."""
    if len(data) < 54 or data[:2] != b"BM":
        raise ValueError("not a BMP")
    size, offset = struct.unpack("<I4xI", data[2:14])
    hsize, width, height, planes, bits, comp = struct.unpack("<IiiHHI", data[14:34])
    if size != len(data) or offset != 54 or hsize != 40 or planes != 1 or bits != 24 or comp:
        raise ValueError("not a 24-bit BI_RGB BMP with a 40-byte header")
    if width <= 0 or height <= 0:
        raise ValueError("not bottom-up")
    stride = (width * 3 + 3) // 4 * 4
    if len(data) != 54 + stride * height:
        raise ValueError("pixel data size does not match padded rows")
    rows = []
    for y in range(height):
        base = 54 + (height - 1 - y) * stride
        rows.append([(data[base + 3 * x + 2], data[base + 3 * x + 1], data[base + 3 * x])
                     for x in range(width)])
    return width, height, rows


def reduce_png_to_bmp(png_path, bmp_path, opaque=False):
    width, height, rows = read_png(png_path)
    with open(bmp_path, "wb") as f:
        f.write(bmp_bytes(width, height, reduce_rows(width, height, rows, opaque)))


if __name__ == "__main__":
    if len(sys.argv) not in (3, 4):
        sys.exit("usage: reduce.py in.png out.bmp [--opaque]")
    reduce_png_to_bmp(sys.argv[1], sys.argv[2], opaque=len(sys.argv) == 4)
