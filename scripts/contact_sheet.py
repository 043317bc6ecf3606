#!/usr/bin/env python3
"""Lays PNG screenshots side by side in rows: one PNG of them all, for a note or a review.

    scripts/contact_sheet.py [--cell WxH] OUT.png COLUMNS IN.png [IN.png ...]

Every input is scaled to the first one's size, or with --cell fitted into a cell of WxH pixels
keeping its own shape (a landscape picture beside portrait ones stays landscape), centred on
the sheet's ground. Scaling down averages the pixels each one covers. 8-bit RGB or RGBA, not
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
    """The picture at width x height: each pixel the mean of a few samples of what it covers."""
    w, h, rows = image
    if (w, h) == (width, height):
        return rows
    samples = 3 if w > width or h > height else 1
    out = []
    for y in range(height):
        line = bytearray()
        srcs = [rows[min(h - 1, ((2 * (y * samples + k) + 1) * h) // (2 * height * samples))]
                for k in range(samples)]
        for x in range(width):
            xs = [min(w - 1, ((2 * (x * samples + k) + 1) * w) // (2 * width * samples)) * 3
                  for k in range(samples)]
            for c in range(3):
                line.append(sum(src[sx + c] for src in srcs for sx in xs) // (samples * samples))
        out.append(line)
    return out


def fitted(image, cell_w, cell_h):
    """The picture fitted into the cell, its shape kept: (left, top, rows) within the cell."""
    w, h, _ = image
    scale = min(cell_w / w, cell_h / h)
    fw, fh = max(1, round(w * scale)), max(1, round(h * scale))
    return (cell_w - fw) // 2, (cell_h - fh) // 2, fw, scaled(image, fw, fh)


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
    args = sys.argv[1:]
    cell = None
    if args[:1] == ["--cell"] and len(args) > 1:
        try:
            cell = tuple(int(v) for v in args[1].lower().split("x"))
            assert len(cell) == 2 and min(cell) > 0
        except (ValueError, AssertionError):
            sys.exit(f"--cell {args[1]}: give the cell as WxH, e.g. 540x960")
        args = args[2:]
    if len(args) < 3:
        sys.exit(__doc__)
    out, columns, inputs = args[0], int(args[1]), args[2:]
    images = [read_png(p) for p in inputs]
    w, h = cell if cell else (images[0][0], images[0][1])
    gap = 8
    count_rows = (len(images) + columns - 1) // columns
    sheet_w = columns * w + (columns + 1) * gap
    sheet_h = count_rows * h + (count_rows + 1) * gap
    sheet = [bytearray(b"\x20\x20\x28" * sheet_w) for _ in range(sheet_h)]
    for n, image in enumerate(images):
        top = gap + (n // columns) * (h + gap)
        left = gap + (n % columns) * (w + gap)
        if cell:
            dx, dy, fw, rows = fitted(image, w, h)
        else:
            dx, dy, fw, rows = 0, 0, w, scaled(image, w, h)
        for y, row in enumerate(rows):
            sheet[top + dy + y][(left + dx) * 3:(left + dx + fw) * 3] = row
    write_png(out, sheet_w, sheet_h, sheet)
    print(f"{out}: {len(images)} pictures, {sheet_w}x{sheet_h}")


if __name__ == "__main__":
    main()
