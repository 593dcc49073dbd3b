#!/usr/bin/env python3
"""Compares two screenshots (BMP, 24 bits): the second shows the console over the top band
of the screen, the first does not. Pixel rows of a BMP are stored bottom-up."""
import struct
import sys


def read_bmp(path):
    data = open(path, "rb").read()
    if data[:2] != b"BM":
        sys.exit(f"{path}: not a BMP")
    offset = struct.unpack_from("<I", data, 10)[0]
    width, height = struct.unpack_from("<ii", data, 18)
    bits = struct.unpack_from("<H", data, 28)[0]
    if bits not in (24, 32):
        sys.exit(f"{path}: {bits} bits per pixel")
    step = bits // 8
    stride = (width * step + 3) & ~3
    rows = []
    for y in range(abs(height)):
        row = data[offset + y * stride: offset + y * stride + width * step]
        rows.append([(row[x * step + 2], row[x * step + 1], row[x * step]) for x in range(width)])
    if height > 0:
        rows.reverse()  # top row first
    return width, abs(height), rows


def band(rows, top, bottom):
    pixels = [p for r in rows[top:bottom] for p in r]
    n = len(pixels)
    return tuple(sum(p[i] for p in pixels) / n for i in range(3)), pixels


plain_w, plain_h, plain = read_bmp(sys.argv[1])
w, h, shot = read_bmp(sys.argv[2])
if (w, h) != (plain_w, plain_h):
    sys.exit(f"sizes differ: {plain_w}x{plain_h} and {w}x{h}")
# The open console covers the top 308 of 600 GUI units.
panel_rows = int(h * 308 / 600)
(mean, pixels) = band(shot, int(h * 0.1), panel_rows - int(h * 0.1))
(plain_mean, _) = band(plain, int(h * 0.1), panel_rows - int(h * 0.1))
failures = []
# A dark teal pane: dark, green and blue above red.
if not (mean[0] < 90 and mean[1] < 110 and mean[2] < 110 and mean[1] > mean[0]):
    failures.append(f"the console band is not the dark panel: mean {mean}")
if sum(abs(a - b) for a, b in zip(mean, plain_mean)) < 20:
    failures.append(f"the console band looks like the screen without it: {mean} vs {plain_mean}")
# Its text: the title row near the top holds bright pixels.
title = [p for r in shot[: int(h * 40 / 600)] for p in r if min(p) > 170]
if len(title) < 20:
    failures.append(f"no title text at the top ({len(title)} bright pixels)")
# Below the panel, nothing of it.
lower, _ = band(shot, panel_rows + int(h * 0.05), h)
plain_lower, _ = band(plain, panel_rows + int(h * 0.05), h)
if sum(abs(a - b) for a, b in zip(lower, plain_lower)) > 60:
    failures.append(f"the screen below the console changed too much: {lower} vs {plain_lower}")
if failures:
    sys.exit("\n".join(failures))
