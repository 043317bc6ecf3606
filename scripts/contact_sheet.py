#!/usr/bin/env python3
"""Lays PNG screenshots side by side in rows: one PNG of them all, for a note or a review.

    scripts/contact_sheet.py OUT.png COLUMNS IN.png [IN.png ...]

Every input is scaled (nearest pixel) to the first one's size; 8-bit RGB or RGBA, not
interlaced, as `tavlon --screenshot` writes them. Only the standard library is needed."""
import struct
import sys
import zlib


def read_png(path):
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        sys.exit(f"{path}: not a PNG file")
    pos, idat, header = 8, b"", None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or colour not in (2, 6) or interlace:
        sys.exit(f"{path}: only 8-bit RGB or RGBA without interlacing is read")
    channels = 3 if colour == 2 else 4
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, previous, at = [], bytearray(stride), 0
    for _ in range(height):
        kind, line = raw[at], bytearray(raw[at + 1:at + 1 + stride])
        at += 1 + stride
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up = previous[i]
            corner = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + left) & 255
            elif kind == 2:
                line[i] = (line[i] + up) & 255
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                line[i] = (line[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 255
        rgb = bytearray()
        for x in range(width):
            rgb += line[x * channels:x * channels + 3]
        rows.append(rgb)
        previous = line
    return width, height, rows


def scaled(image, width, height):
    w, h, rows = image
    if (w, h) == (width, height):
        return rows
    out = []
    for y in range(height):
        src = rows[y * h // height]
        line = bytearray()
        for x in range(width):
            sx = x * w // width
            line += src[sx * 3:sx * 3 + 3]
        out.append(line)
    return out


def write_png(path, width, height, rows):
    raw = b"".join(b"\x00" + bytes(r) for r in rows)

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(raw, 6)))
        f.write(chunk(b"IEND", b""))


def main():
    if len(sys.argv) < 4:
        sys.exit(__doc__)
    out, columns, inputs = sys.argv[1], int(sys.argv[2]), sys.argv[3:]
    images = [read_png(p) for p in inputs]
    w, h = images[0][0], images[0][1]
    gap = 8
    count_rows = (len(images) + columns - 1) // columns
    sheet_w = columns * w + (columns + 1) * gap
    sheet_h = count_rows * h + (count_rows + 1) * gap
    sheet = [bytearray(b"\x20\x20\x28" * sheet_w) for _ in range(sheet_h)]
    for n, image in enumerate(images):
        top = gap + (n // columns) * (h + gap)
        left = gap + (n % columns) * (w + gap)
        for y, row in enumerate(scaled(image, w, h)):
            sheet[top + y][left * 3:(left + w) * 3] = row
    write_png(out, sheet_w, sheet_h, sheet)
    print(f"{out}: {len(images)} pictures, {sheet_w}x{sheet_h}")


if __name__ == "__main__":
    main()
