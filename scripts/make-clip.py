#!/usr/bin/env python3
"""Draws TULVE's start-up animation and writes it as an RLE8 AVI clip.

The clip shows the two halves of the program's answer: on the left the pie of
variance components sweeps round (blue, red and yellow, like the results chart),
on the right nine measurements settle from a wide scatter round their mean line.
It then holds for a moment before the player starts it again.

Usage: scripts/make-clip.py [output]   (default: resources/Tav.avi beside this script)

Plain Python 3, no third-party packages. The file is a standard RIFF 'AVI '
with one 'vids' stream (handler 'mrle', BI_RLE8, 8-bit palette), key frames
only, and an idx1 index, so ordinary players read it as well as TULVE does.
"""

import math
import os
import struct
import sys

WIDTH, HEIGHT = 100, 50
FRAMES = 32
MOTION_FRAMES = 22          # the rest hold the finished picture
PERIOD_US = 100_000         # 10 frames a second
SUPERSAMPLE = 4

WHITE = (255, 255, 255)
BLUE = (47, 111, 181)
RED = (200, 55, 58)
YELLOW = (242, 193, 46)
GREY = (154, 165, 179)
SLATE = (43, 58, 74)

PIE_CENTRE = (25.0, 25.0)
PIE_RADIUS = 21.0
# Shares of the sweep, as the robust analysis of a typical survey might split it.
SLICES = ((0.5, BLUE), (0.3, RED), (0.2, YELLOW))

MEAN_Y = 25.0
DOT_RADIUS = 1.9
DOT_XS = [58.0 + 4.75 * i for i in range(9)]
DOT_START = [-17.0, 12.0, -6.0, 18.0, -13.0, 7.0, -19.0, 15.0, -3.0]
DOT_REST = [-1.5, 1.0, -0.5, 2.0, -1.0, 0.5, -2.0, 1.5, 0.0]


def ease(t):
    t = min(max(t, 0.0), 1.0)
    return t * t * (3.0 - 2.0 * t)


def colour_at(x, y, frame):
    """The colour of one sample point of a frame."""
    t = ease(frame / (MOTION_FRAMES - 1))
    # Dots are drawn over the mean line, the line over the background.
    for dx, start, rest in zip(DOT_XS, DOT_START, DOT_REST):
        dy = MEAN_Y + rest + (start - rest) * (1.0 - t)
        if (x - dx) ** 2 + (y - dy) ** 2 <= DOT_RADIUS ** 2:
            return SLATE
    if 54.0 <= x <= 98.0 and abs(y - MEAN_Y) <= 0.5:
        return RED
    cx, cy = PIE_CENTRE
    r2 = (x - cx) ** 2 + (y - cy) ** 2
    if r2 <= PIE_RADIUS ** 2:
        # Angle clockwise from twelve o'clock, as a share of the full turn.
        share = (math.atan2(x - cx, cy - y) / (2 * math.pi)) % 1.0
        if share <= t:
            start = 0.0
            for fraction, colour in SLICES:
                if share < start + fraction:
                    return colour
                start += fraction
            return SLICES[-1][1]
        if r2 >= (PIE_RADIUS - 1.0) ** 2:
            return GREY  # the pie's outline shows where the sweep is going
    return WHITE


def build_palette():
    """White first (so an empty index means background), then blends."""
    palette = [WHITE]

    def blend(a, b, f):
        return tuple(round(a[i] + (b[i] - a[i]) * f) for i in range(3))

    for colour in (BLUE, RED, YELLOW, GREY, SLATE):
        palette += [blend(WHITE, colour, k / 16) for k in range(1, 17)]
    for a, b in ((BLUE, RED), (RED, YELLOW), (YELLOW, BLUE), (GREY, BLUE),
                 (GREY, RED), (GREY, YELLOW), (SLATE, RED), (SLATE, WHITE)):
        palette += [blend(a, b, k / 8) for k in range(1, 8)]
    unique = []
    for colour in palette:
        if colour not in unique:
            unique.append(colour)
    assert len(unique) <= 256
    return unique


def render(frame, palette, cache):
    """One frame as rows of palette indexes, top row first."""
    rows = []
    n = SUPERSAMPLE
    for py in range(HEIGHT):
        row = []
        for px in range(WIDTH):
            acc = [0, 0, 0]
            for sy in range(n):
                for sx in range(n):
                    c = colour_at(px + (sx + 0.5) / n, py + (sy + 0.5) / n, frame)
                    acc[0] += c[0]
                    acc[1] += c[1]
                    acc[2] += c[2]
            rgb = tuple(round(v / (n * n)) for v in acc)
            index = cache.get(rgb)
            if index is None:
                index = min(range(len(palette)),
                            key=lambda i: sum((palette[i][k] - rgb[k]) ** 2 for k in range(3)))
                cache[rgb] = index
            row.append(index)
        rows.append(row)
    return rows


def encode_rle8(rows):
    """BI_RLE8 key frame: bottom row first, every pixel coded."""
    out = bytearray()
    for number, row in enumerate(reversed(rows)):
        i = 0
        while i < len(row):
            run = 1
            while i + run < len(row) and run < 255 and row[i + run] == row[i]:
                run += 1
            if run >= 3 or i + run == len(row):
                out += bytes((run, row[i]))
                i += run
                continue
            # Gather pixels until a run of three or more starts.
            j = i
            while j < len(row) and j - i < 255:
                if j + 2 < len(row) and row[j] == row[j + 1] == row[j + 2]:
                    break
                j += 1
            literal = row[i:j]
            if len(literal) >= 3:
                out += bytes((0, len(literal))) + bytes(literal)
                if len(literal) % 2:
                    out += b"\0"
            else:
                for value in literal:
                    out += bytes((1, value))
            i = j
        out += b"\0\1" if number == len(rows) - 1 else b"\0\0"
    return bytes(out)


def chunk(fourcc, data):
    body = fourcc + struct.pack("<I", len(data)) + data
    return body + (b"\0" if len(data) % 2 else b"")


def riff_list(kind, fourcc, payload):
    return kind + struct.pack("<I", len(payload) + 4) + fourcc + payload


def write_avi(path, frames, palette):
    largest = max(len(f) for f in frames)
    rate = round(1_000_000 / PERIOD_US)
    avih = struct.pack("<10I4I", PERIOD_US, largest * rate, 0, 0x10, len(frames), 0, 1,
                       largest, WIDTH, HEIGHT, 0, 0, 0, 0)
    strh = struct.pack("<4s4sIHHIIIIIIII4h", b"vids", b"mrle", 0, 0, 0, 0, 1, rate, 0,
                       len(frames), largest, 0xFFFFFFFF, 0, 0, 0, WIDTH, HEIGHT)
    bih = struct.pack("<IiiHHIIiiII", 40, WIDTH, HEIGHT, 1, 8, 1, largest, 2835, 2835,
                      len(palette), 0)
    bih += b"".join(struct.pack("<4B", b, g, r, 0) for (r, g, b) in palette)
    strl = riff_list(b"LIST", b"strl", chunk(b"strh", strh) + chunk(b"strf", bih))
    hdrl = riff_list(b"LIST", b"hdrl", chunk(b"avih", avih) + strl)

    movi_payload = bytearray()
    index = bytearray()
    for data in frames:
        # idx1 offsets count from the 'movi' code of the list.
        index += struct.pack("<4sIII", b"00dc", 0x10, 4 + len(movi_payload), len(data))
        movi_payload += chunk(b"00dc", data)
    movi = riff_list(b"LIST", b"movi", bytes(movi_payload))
    avi = riff_list(b"RIFF", b"AVI ", hdrl + movi + chunk(b"idx1", bytes(index)))
    with open(path, "wb") as f:
        f.write(avi)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    path = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "resources", "Tav.avi")
    palette = build_palette()
    cache = {}
    frames = [encode_rle8(render(f, palette, cache)) for f in range(FRAMES)]
    write_avi(path, frames, palette)
    print(f"{path}: {FRAMES} frames of {WIDTH} x {HEIGHT}, {os.path.getsize(path)} bytes")


if __name__ == "__main__":
    main()
