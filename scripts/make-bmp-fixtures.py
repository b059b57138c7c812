#!/usr/bin/env python3
"""Writes the BMP reader's fixtures into tests/fixtures/bmp/.

valid-*.bmp must load; every bad-*.bmp must be rejected like an unreadable file.
Run from anywhere; the output is deterministic.
"""
import os
import struct

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "fixtures", "bmp")


def stride(width):
    return (width * 3 + 3) // 4 * 4


def bmp(width, height, pixel_rows=None, bpp=24, planes=1, compression=0, info_size=40,
        offset=None, signature=b"BM", pixel_bytes=None):
    """A file with the given header fields. pixel_rows: rows of (b, g, r) triples, first
    stored row first; pixel_bytes overrides the pixel data entirely."""
    if offset is None:
        offset = 14 + info_size
    if pixel_bytes is None:
        pixel_bytes = b""
        for row in pixel_rows or []:
            data = b"".join(bytes(t) for t in row)
            pixel_bytes += data + b"\0" * (stride(width) - len(data))
    info = struct.pack("<IiiHHIIiiII", info_size, width, height, planes, bpp, compression,
                       len(pixel_bytes), 2835, 2835, 0, 0)
    info += b"\0" * max(0, min(info_size, 256) - len(info))
    header = signature + struct.pack("<IHHI", 14 + len(info) + len(pixel_bytes), 0, 0, offset)
    gap = b"\0" * (offset - 14 - len(info) if 14 + len(info) <= offset <= 1024 else 0)
    return header + info + gap + pixel_bytes


def gradient(width, height):
    return [[((10 + x + 4 * y) % 256, (20 + x) % 256, (30 + y) % 256) for x in range(width)]
            for y in range(height)]


VALID_4X2 = bmp(4, 2, gradient(4, 2))
VALID_3X2 = bmp(3, 2, [[(1, 2, 3), (4, 5, 6), (7, 8, 9)], [(11, 12, 13), (14, 15, 16), (17, 18, 19)]])

FIXTURES = {
    # The first stored pixel is blue 10, green 20, red 30.
    "valid-4x2.bmp": VALID_4X2,
    # Rows of 9 bytes padded to 12: the second row starts at byte 12 of the pixel data.
    "valid-3x2-padded.bmp": VALID_3X2,
    "bad-empty.bmp": b"",
    "bad-signature-only.bmp": b"BM",
    "bad-short-header.bmp": VALID_4X2[:30],
    "bad-signature.bmp": b"BA" + VALID_4X2[2:],
    "bad-info-size-12.bmp": bmp(4, 2, gradient(4, 2), info_size=12),
    "bad-info-size-huge.bmp": bmp(4, 2, gradient(4, 2), info_size=0xFFFFFFF0, offset=54),
    "bad-info-past-offset.bmp": bmp(4, 2, gradient(4, 2), info_size=124, offset=54),
    "bad-planes-2.bmp": bmp(4, 2, gradient(4, 2), planes=2),
    "bad-planes-0.bmp": bmp(4, 2, gradient(4, 2), planes=0),
    "bad-bpp-1.bmp": bmp(4, 2, bpp=1, pixel_bytes=b"\0" * 8),
    "bad-bpp-8.bmp": bmp(4, 2, bpp=8, pixel_bytes=b"\0" * 8),
    "bad-bpp-16.bmp": bmp(4, 2, bpp=16, pixel_bytes=b"\0" * 16),
    "bad-bpp-32.bmp": bmp(4, 2, bpp=32, pixel_bytes=b"\0" * 32),
    "bad-compression-rle8.bmp": bmp(4, 2, gradient(4, 2), compression=1),
    "bad-compression-bitfields.bmp": bmp(4, 2, gradient(4, 2), compression=3),
    "bad-width-zero.bmp": bmp(0, 2, pixel_bytes=b"\0" * 8),
    "bad-height-zero.bmp": bmp(4, 0, pixel_bytes=b""),
    "bad-width-negative.bmp": bmp(-4, 2, pixel_bytes=b"\0" * 24),
    "bad-height-negative.bmp": bmp(4, -2, gradient(4, 2)),
    "bad-width-min-int.bmp": bmp(-0x80000000, 2, pixel_bytes=b"\0" * 24),
    "bad-width-16385.bmp": bmp(16385, 1, pixel_bytes=b"\0" * 64),
    "bad-height-huge.bmp": bmp(4, 0x7FFFFFFF, pixel_bytes=b"\0" * 24),
    # 65536 x 65536 x 4 wraps a 32-bit size to 0.
    "bad-size-overflow.bmp": bmp(65536, 65536, pixel_bytes=b"\0" * 24),
    "bad-max-size-tiny-file.bmp": bmp(16384, 16384, pixel_bytes=b"\0" * 24),
    "bad-offset-past-end.bmp": bmp(4, 2, gradient(4, 2), offset=0xFFFFFFFF),
    "bad-offset-at-end.bmp": bmp(4, 2, pixel_bytes=b"", offset=54),
    "bad-offset-in-header.bmp": bmp(4, 2, gradient(4, 2), offset=10),
    "bad-truncated-pixels.bmp": VALID_4X2[:-1],
    "bad-truncated-half.bmp": VALID_4X2[:54 + 12],
    # The last row lacks its 3 padding bytes but all its pixels are there.
    "valid-3x2-unpadded-last-row.bmp": VALID_3X2[:-3],
    # The last row lacks its padding and its last pixel byte.
    "bad-truncated-last-row.bmp": VALID_3X2[:-4],
}


def main():
    os.makedirs(OUT, exist_ok=True)
    for name in os.listdir(OUT):
        if name.endswith(".bmp"):
            os.remove(os.path.join(OUT, name))
    for name, data in sorted(FIXTURES.items()):
        with open(os.path.join(OUT, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
