#!/usr/bin/env python3
"""Writes the program icon vantorix.ico: one 16 x 16 image at 32 bits per pixel.

The picture is a light tan computer tower with a white drive slot and, in
front of it at the lower right, a blue flat monitor with a white screen.

  make-icon.py [OUTPUT]   write the icon (default: vantorix.ico beside this script)
  make-icon.py --hex      print the icon as a form-description property value:
                          its 32-bit little-endian length, then its bytes, in
                          uppercase hex, 32 bytes to a line
"""

import os
import struct
import sys

SIZE = 16

# One character per pixel, top row first; "." is transparent.
PICTURE = [
    "..OOOOOOOOO.....",
    "..OhhhhhhsO.....",
    "..OhttttssO.....",
    "..OhwwwwwsO.....",
    "..OhkkkkksO.....",
    "..OhttttssO.....",
    "..OhtBBBBBBBBBB.",
    "..OhtBWWWWWWWWB.",
    "..OhtBWWWWWWWWB.",
    "..OhtBWWWWWWWWB.",
    "..OhtBWWWWWWWWB.",
    "..OhlBWWWWWWWWB.",
    "..OhtBbbbbbbbbB.",
    "..OhtBBBBBBBBBB.",
    "..OOOOOOOBB.....",
    ".......BBBBBB...",
]

COLOURS = {  # red, green, blue
    "O": (150, 122, 78),  # tower outline
    "h": (252, 244, 222),  # lit left edge of the tower
    "t": (232, 212, 170),  # tower face, light tan
    "s": (204, 180, 134),  # tower side in shade
    "w": (255, 255, 255),  # drive slot
    "k": (128, 128, 128),  # shadow under the drive slot
    "l": (40, 200, 60),  # power light
    "B": (16, 52, 150),  # monitor frame
    "b": (48, 104, 214),  # monitor chin
    "W": (255, 255, 255),  # monitor screen
}

ICONDIR_SIZE = 6
ICONDIRENTRY_SIZE = 16
BITMAPINFOHEADER_SIZE = 40
PIXELS_SIZE = SIZE * SIZE * 4
MASK_ROW_SIZE = 4  # 16 mask bits padded to a 32-bit boundary
MASK_SIZE = SIZE * MASK_ROW_SIZE
IMAGE_SIZE = BITMAPINFOHEADER_SIZE + PIXELS_SIZE + MASK_SIZE
IMAGE_OFFSET = ICONDIR_SIZE + ICONDIRENTRY_SIZE


def check_picture():
    if len(PICTURE) != SIZE or any(len(row) != SIZE for row in PICTURE):
        raise SystemExit("the picture must be 16 x 16")
    unknown = {c for row in PICTURE for c in row} - set(COLOURS) - {"."}
    if unknown:
        raise SystemExit(f"colours without a value: {sorted(unknown)}")


def pixel_rows():
    # Bitmaps are stored bottom row first.
    return list(reversed(PICTURE))


def colour_bytes():
    data = bytearray()
    for row in pixel_rows():
        for c in row:
            if c == ".":
                data += bytes((0, 0, 0, 0))
            else:
                red, green, blue = COLOURS[c]
                data += bytes((blue, green, red, 255))
    return bytes(data)


def mask_bytes():
    # A set bit lets the background show through.
    data = bytearray()
    for row in pixel_rows():
        bits = 0
        for c in row:
            bits = (bits << 1) | (1 if c == "." else 0)
        data += struct.pack(">H", bits) + bytes(MASK_ROW_SIZE - 2)
    return bytes(data)


def icon_bytes():
    check_picture()
    icondir = struct.pack("<HHH", 0, 1, 1)
    entry = struct.pack("<BBBBHHII", SIZE, SIZE, 0, 0, 1, 32, IMAGE_SIZE, IMAGE_OFFSET)
    header = struct.pack(
        "<IiiHHIIiiII",
        BITMAPINFOHEADER_SIZE,
        SIZE,
        2 * SIZE,  # colour image and mask stacked
        1,
        32,
        0,  # BI_RGB
        PIXELS_SIZE + MASK_SIZE,
        0,
        0,
        0,
        0,
    )
    data = icondir + entry + header + colour_bytes() + mask_bytes()
    assert len(data) == IMAGE_OFFSET + IMAGE_SIZE == 1150
    return data


def property_hex(data):
    stream = struct.pack("<I", len(data)) + data
    return "\n".join(stream[i : i + 32].hex().upper() for i in range(0, len(stream), 32))


def main(args):
    data = icon_bytes()
    if args == ["--hex"]:
        print(property_hex(data))
        return
    if len(args) > 1 or (args and args[0].startswith("-")):
        raise SystemExit(__doc__)
    out = args[0] if args else os.path.join(os.path.dirname(os.path.abspath(__file__)), "vantorix.ico")
    with open(out, "wb") as f:
        f.write(data)


if __name__ == "__main__":
    main(sys.argv[1:])
