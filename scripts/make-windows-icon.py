#!/usr/bin/env python3
"""Writes src/win32/zelvan.ico from the program icon's PNGs, which the Linux build draws
(build/src/qt/icons/<N>x<N>/zelvan.png, by zelvan-icon-png). The small sizes go in as
bitmaps, which every Windows reads; 256 stays a PNG, as Windows keeps its large icons.

    scripts/make-windows-icon.py build/src/qt/icons src/win32/zelvan.ico
"""
import struct
import sys
import zlib
from pathlib import Path

BITMAP_SIZES = (16, 24, 32, 48)
PNG_SIZES = (256,)


def read_png_rgba(data):
    """The pixels of an 8-bit RGBA or RGB PNG without interlacing, as rows of RGBA bytes."""
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG")
    pos, idat, header = 8, b"", None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        elif kind == b"IEND":
            break
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or colour not in (2, 6) or interlace:
        raise ValueError("only 8-bit RGB(A) PNGs without interlacing")
    channels = 4 if colour == 6 else 3
    stride = width * channels
    raw = zlib.decompress(idat)
    rows, previous, pos = [], bytearray(stride), 0
    for _ in range(height):
        kind, line = raw[pos], bytearray(raw[pos + 1:pos + 1 + stride])
        pos += 1 + stride
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up = previous[i]
            corner = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + left) & 0xFF
            elif kind == 2:
                line[i] = (line[i] + up) & 0xFF
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 0xFF
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                predictor = left if pa <= pb and pa <= pc else (up if pb <= pc else corner)
                line[i] = (line[i] + predictor) & 0xFF
        previous = line
        if channels == 3:
            line = bytearray(b"".join(bytes(line[i:i + 3]) + b"\xff" for i in range(0, stride, 3)))
        rows.append(bytes(line))
    return width, height, rows


def bitmap_entry(width, height, rows):
    """A 32-bit icon image: BITMAPINFOHEADER (twice the height: colour and mask), BGRA rows
    bottom-up, then the AND mask (all clear: the alpha channel says what shows)."""
    header = struct.pack("<IiiHHIIiiII", 40, width, height * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    pixels = b"".join(
        bytes(b for i in range(0, len(row), 4) for b in (row[i + 2], row[i + 1], row[i], row[i + 3]))
        for row in reversed(rows))
    mask_stride = ((width + 31) // 32) * 4
    return header + pixels + b"\x00" * (mask_stride * height)


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    folder, target = Path(sys.argv[1]), Path(sys.argv[2])
    images = []
    for size in BITMAP_SIZES + PNG_SIZES:
        png = (folder / f"{size}x{size}" / "zelvan.png").read_bytes()
        if size in PNG_SIZES:
            images.append((size, png))
            continue
        width, height, rows = read_png_rgba(png)
        if (width, height) != (size, size):
            sys.exit(f"{size}x{size}/zelvan.png is {width}x{height}")
        images.append((size, bitmap_entry(width, height, rows)))
    directory = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    body = b""
    for size, image in images:
        side = 0 if size >= 256 else size
        directory += struct.pack("<BBBBHHII", side, side, 0, 0, 1, 32, len(image), offset)
        offset += len(image)
        body += image
    target.write_bytes(directory + body)


if __name__ == "__main__":
    main()
