#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Turns an 8 x 14 console font (PSF1 or PSF2, gzipped or not) into the
glyph table of the canvas, a C++ source file.

    make_glyph_table.py FONT OUTPUT

Entry c of the table is the glyph the font's Unicode table gives for the
code point c, for the printable ASCII characters 32..126; every other entry
is empty. A row is one byte, its top bit the leftmost pixel.
"""
import gzip
import struct
import sys

WIDTH = 8
HEIGHT = 14
FIRST, LAST = 32, 126


def fail(message):
    sys.exit(f"make_glyph_table.py: {message}")


def read_font(path):
    with open(path, "rb") as f:
        data = f.read()
    if data[:2] == b"\x1f\x8b":
        data = gzip.decompress(data)
    return data


def psf1(data):
    mode, charsize = data[2], data[3]
    count = 512 if mode & 0x01 else 256
    glyphs_end = 4 + count * charsize
    if not mode & 0x06:
        fail("the PSF1 font has no Unicode table")
    glyphs = [data[4 + i * charsize : 4 + (i + 1) * charsize] for i in range(count)]
    code_points = {}
    pos = glyphs_end
    for index in range(count):
        in_sequence = False
        while True:
            if pos + 2 > len(data):
                fail("the PSF1 Unicode table ends early")
            (value,) = struct.unpack_from("<H", data, pos)
            pos += 2
            if value == 0xFFFF:
                break
            if value == 0xFFFE:
                in_sequence = True  # combining sequences name no single code point
            elif not in_sequence:
                code_points.setdefault(value, index)
    return charsize, 8, glyphs, code_points


def psf2(data):
    (_, _, header_size, flags, count, charsize, height, width) = struct.unpack_from("<4sIIIIIII", data)
    if not flags & 0x01:
        fail("the PSF2 font has no Unicode table")
    if width != WIDTH:
        fail(f"the font is {width} pixels wide, not {WIDTH}")
    glyphs = [data[header_size + i * charsize : header_size + (i + 1) * charsize] for i in range(count)]
    code_points = {}
    pos = header_size + count * charsize
    for index in range(count):
        end = data.index(b"\xff", pos)
        entry = data[pos:end]
        pos = end + 1
        singles = entry.split(b"\xfe")[0]
        for ch in singles.decode("utf-8"):
            code_points.setdefault(ord(ch), index)
    return height, width, glyphs, code_points


def main():
    if len(sys.argv) != 3:
        fail("usage: make_glyph_table.py FONT OUTPUT")
    font_path, out_path = sys.argv[1], sys.argv[2]
    data = read_font(font_path)
    if data[:2] == b"\x36\x04":
        height, width, glyphs, code_points = psf1(data)
    elif data[:4] == b"\x72\xb5\x4a\x86":
        height, width, glyphs, code_points = psf2(data)
    else:
        fail(f"{font_path} is not a PSF font")
    if height != HEIGHT or width != WIDTH:
        fail(f"the font's glyphs are {width} x {height}, not {WIDTH} x {HEIGHT}")

    rows = []
    for code in range(256):
        if FIRST <= code <= LAST:
            if code not in code_points:
                fail(f"the font has no glyph for {chr(code)!r}")
            bits = glyphs[code_points[code]][:HEIGHT]
        else:
            bits = bytes(HEIGHT)
        label = f"{code:#04x}"
        if FIRST <= code <= LAST and chr(code) not in "\\*/":
            label += f" {chr(code)!r}"
        values = ", ".join(f"0x{b:02x}" for b in bits)
        rows.append(f"    /* {label} */ {{{{{values}}}}},")

    name = font_path.rsplit("/", 1)[-1]
    text = "\n".join(
        [
            f"// Generated from {name} by make_glyph_table.py at build time.",
            '#include "pixels/glyph_table.h"',
            "",
            "namespace term {",
            "",
            "const GlyphTable glyph_table = {{",
            *rows,
            "}};",
            "",
            "}  // namespace term",
            "",
        ]
    )
    with open(out_path, "w", encoding="ascii") as f:
        f.write(text)


if __name__ == "__main__":
    main()
