"""8-bit PNG images as rows of RGBA bytes, top row first: what the native renderer writes
and what the tests save of the browser's frames."""

import struct
import zlib

_SIGNATURE = b"\x89PNG\r\n\x1a\n"
# Colour type -> channels (grey, RGB, grey + alpha, RGBA); palettes are not read.
_CHANNELS = {0: 1, 2: 3, 4: 2, 6: 4}


class PngError(Exception):
    pass


class Image:
    def __init__(self, width, height, rgba):
        if len(rgba) != width * height * 4:
            raise ValueError("%dx%d needs %d bytes, not %d" % (width, height, width * height * 4, len(rgba)))
        self.width = width
        self.height = height
        self.rgba = bytes(rgba)


def _unfilter(data, width, height, channels):
    stride = width * channels
    out = bytearray(stride * height)
    previous = bytearray(stride)
    at = 0
    for y in range(height):
        kind = data[at]
        line = bytearray(data[at + 1:at + 1 + stride])
        at += 1 + stride
        if kind == 1:
            for i in range(channels, stride):
                line[i] = (line[i] + line[i - channels]) & 255
        elif kind == 2:
            for i in range(stride):
                line[i] = (line[i] + previous[i]) & 255
        elif kind == 3:
            for i in range(stride):
                left = line[i - channels] if i >= channels else 0
                line[i] = (line[i] + ((left + previous[i]) >> 1)) & 255
        elif kind == 4:
            for i in range(stride):
                a = line[i - channels] if i >= channels else 0
                b = previous[i]
                c = previous[i - channels] if i >= channels else 0
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        elif kind != 0:
            raise PngError("row %d has filter %d" % (y, kind))
        out[y * stride:(y + 1) * stride] = line
        previous = line
    return out


def read(path):
    with open(path, "rb") as f:
        data = f.read()
    if not data.startswith(_SIGNATURE):
        raise PngError("%s: not a PNG file" % path)
    at = len(_SIGNATURE)
    header = None
    compressed = bytearray()
    while at + 8 <= len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        at += 12 + length
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            compressed += body
        elif kind == b"IEND":
            break
    if header is None:
        raise PngError("%s: no IHDR" % path)
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or colour not in _CHANNELS or interlace != 0:
        raise PngError("%s: only 8-bit, non-interlaced grey/RGB(A) images are read" % path)
    channels = _CHANNELS[colour]
    pixels = _unfilter(zlib.decompress(bytes(compressed)), width, height, channels)
    if channels == 4:
        return Image(width, height, pixels)
    rgba = bytearray(width * height * 4)
    for i in range(width * height):
        p = pixels[i * channels:(i + 1) * channels]
        grey_or_rgb = p[0:1] * 3 if channels <= 2 else p[0:3]
        rgba[i * 4:i * 4 + 3] = grey_or_rgb
        rgba[i * 4 + 3] = p[-1] if channels in (2, 4) else 255
    return Image(width, height, rgba)


def _chunk(kind, body):
    return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)


def write(path, image):
    """Writes the image as an RGB PNG (alpha dropped)."""
    rows = bytearray()
    for y in range(image.height):
        rows.append(0)
        row = image.rgba[y * image.width * 4:(y + 1) * image.width * 4]
        rgb = bytearray(image.width * 3)
        rgb[0::3] = row[0::4]
        rgb[1::3] = row[1::4]
        rgb[2::3] = row[2::4]
        rows += rgb
    header = struct.pack(">IIBBBBB", image.width, image.height, 8, 2, 0, 0, 0)
    with open(path, "wb") as f:
        f.write(_SIGNATURE + _chunk(b"IHDR", header) + _chunk(b"IDAT", zlib.compress(bytes(rows), 6)) +
                _chunk(b"IEND", b""))
