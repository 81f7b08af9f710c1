"""Draws the GUI's built-in font "#DefaultFont" and writes it as a C++ array for the engine to embed.

The image is a BMP of 128 by 128 pixels at 4 bits with five palette colours, in the corner-pixel format: pixel (0, 0)
has the colour that marks each glyph's upper-left corner, pixel (1, 0) the colour of the lower-right corners and pixel
(2, 0) the background. The 247 glyphs stand for the characters 32 to 278 in reading order; the last 22 are the skin's
icons, drawn here by hand. Usage: python3 -m Tools.gui.builtin_font OUTPUT.cpp
"""

import struct
import sys
from pathlib import Path

from PIL import Image, ImageDraw, ImageFont

SIZE = 128
GLYPH_HEIGHT = 10  # pixels of a glyph; the lower-right marker sits in the row below
ROW_PITCH = GLYPH_HEIGHT + 1
TEXT_WIDTH = 5  # pixels of a character, its spacing included
ICON_WIDTH = 10
FIRST_CHARACTER = 32
TEXT_GLYPHS = 225  # characters 32 to 256
FONT_FILE = Path("/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf")
FONT_PIXELS = 8
BASELINE = 8  # pixels from a glyph's top

BACKGROUND, UPPER_LEFT, LOWER_RIGHT, INK, SHADE = range(5)
PALETTE = [(0, 0, 0), (255, 255, 0), (255, 0, 0), (255, 255, 255), (160, 160, 160)]


def _icon(draw, kind):
    """One 10 by 10 icon in white on a transparent cell; (0, 0) stays free for the corner marker."""
    line = lambda *points: draw.line(points, fill=INK)  # noqa: E731
    if kind == "windowMaximize":
        draw.rectangle((1, 1, 8, 8), outline=INK)
        line(1, 2, 8, 2)
    elif kind == "windowRestore":
        draw.rectangle((3, 1, 8, 6), outline=INK)
        draw.rectangle((1, 3, 6, 8), outline=INK)
    elif kind == "windowClose":
        line(2, 2, 7, 7)
        line(2, 7, 7, 2)
        line(3, 2, 8, 7)
        line(3, 7, 8, 2)
    elif kind == "windowMinimize":
        draw.rectangle((2, 7, 7, 8), fill=INK)
    elif kind in ("cursorUp", "moreUp"):
        draw.polygon([(5, 2), (1, 7), (9, 7)] if kind == "cursorUp" else [(5, 3), (3, 6), (7, 6)], fill=INK)
    elif kind in ("cursorDown", "moreDown", "dropDown"):
        points = {"cursorDown": [(1, 3), (9, 3), (5, 8)], "moreDown": [(3, 4), (7, 4), (5, 7)],
                  "dropDown": [(1, 4), (9, 4), (5, 8)]}[kind]
        draw.polygon(points, fill=INK)
    elif kind in ("cursorLeft", "moreLeft"):
        draw.polygon([(2, 5), (7, 1), (7, 9)] if kind == "cursorLeft" else [(3, 5), (6, 3), (6, 7)], fill=INK)
    elif kind in ("cursorRight", "moreRight"):
        draw.polygon([(8, 5), (3, 1), (3, 9)] if kind == "cursorRight" else [(7, 5), (4, 3), (4, 7)], fill=INK)
    elif kind == "checkBoxChecked":
        for dy in (0, 1):
            line(1, 5 + dy, 3, 7 + dy)
            line(3, 7 + dy, 8, 2 + dy)
    elif kind == "smallCursorUp":
        draw.polygon([(5, 3), (2, 6), (8, 6)], fill=INK)
    elif kind == "smallCursorDown":
        draw.polygon([(2, 4), (8, 4), (5, 7)], fill=INK)
    elif kind == "radioButtonChecked":
        draw.ellipse((2, 2, 7, 7), fill=INK)
    elif kind == "windowResize":
        for start in (3, 6):
            line(start, 8, 8, start)
    elif kind in ("expand", "collapse"):
        draw.rectangle((1, 1, 8, 8), outline=SHADE)
        line(3, 5, 6, 5)
        if kind == "expand":
            line(5, 3, 5, 7)
    elif kind == "file":
        draw.polygon([(2, 1), (6, 1), (8, 3), (8, 9), (2, 9)], outline=INK)
        line(6, 1, 6, 3)
        line(6, 3, 8, 3)
    elif kind == "directory":
        draw.rectangle((1, 3, 8, 8), fill=SHADE, outline=INK)
        line(1, 2, 4, 2)
    else:
        raise ValueError(kind)


# Sprite numbers 225 to 246 in order; the skin's icon table names them.
ICONS = ["windowMaximize", "windowRestore", "windowClose", "windowMinimize", "cursorUp", "cursorDown", "cursorLeft",
         "cursorRight", "checkBoxChecked", "dropDown", "smallCursorUp", "smallCursorDown", "radioButtonChecked",
         "moreLeft", "moreRight", "moreUp", "moreDown", "windowResize", "expand", "collapse", "file", "directory"]


def _text_glyph(font, code):
    cell = Image.new("L", (TEXT_WIDTH, GLYPH_HEIGHT), 0)
    character = chr(code)
    if character.isprintable() and not character.isspace():
        ImageDraw.Draw(cell).text((0, BASELINE), character, font=font, fill=255, anchor="ls")
    return [[INK if cell.getpixel((x, y)) >= 110 else BACKGROUND for x in range(TEXT_WIDTH)]
            for y in range(GLYPH_HEIGHT)]


def _icon_glyph(kind):
    cell = Image.new("P", (ICON_WIDTH, GLYPH_HEIGHT), BACKGROUND)
    _icon(ImageDraw.Draw(cell), kind)
    return [[cell.getpixel((x, y)) for x in range(ICON_WIDTH)] for y in range(GLYPH_HEIGHT)]


def draw_font():
    """The font's pixels as palette indexes, top row first."""
    font = ImageFont.truetype(str(FONT_FILE), FONT_PIXELS)
    glyphs = [_text_glyph(font, FIRST_CHARACTER + i) for i in range(TEXT_GLYPHS)]
    glyphs += [_icon_glyph(kind) for kind in ICONS]

    pixels = [[BACKGROUND] * SIZE for _ in range(SIZE)]
    x = y = 0
    for glyph in glyphs:
        width = len(glyph[0])
        if x + width >= SIZE:
            x, y = 0, y + ROW_PITCH
        if y + GLYPH_HEIGHT >= SIZE:
            raise ValueError("the glyphs do not fit the image")
        for gy, row in enumerate(glyph):
            pixels[y + gy][x:x + width] = row
        pixels[y][x] = UPPER_LEFT
        pixels[y + GLYPH_HEIGHT][x + width] = LOWER_RIGHT
        x += width
    # The first three pixels name the marker and background colours.
    pixels[0][1] = LOWER_RIGHT
    pixels[0][2] = BACKGROUND
    return pixels


def encode_bmp(pixels):
    """An uncompressed 4-bit BMP with the five palette colours, rows bottom-up."""
    row_bytes = SIZE // 2
    data = bytearray()
    for row in reversed(pixels):
        for x in range(0, SIZE, 2):
            data.append(row[x] << 4 | row[x + 1])
    palette = b"".join(struct.pack("<BBBB", b, g, r, 0) for r, g, b in PALETTE)
    offset = 14 + 40 + len(palette)
    header = struct.pack("<2sIHHI", b"BM", offset + len(data), 0, 0, offset)
    info = struct.pack("<IiiHHIIiiII", 40, SIZE, SIZE, 1, 4, 0, row_bytes * SIZE, 2835, 2835, len(PALETTE), 0)
    return header + info + palette + bytes(data)


def write_cpp(image, path):
    lines = [", ".join(f"0x{b:02x}" for b in image[i:i + 16]) for i in range(0, len(image), 16)]
    body = ",\n    ".join(lines)
    path.parent.mkdir(parents=True, exist_ok=True)
    text = ("// Drawn by Tools/gui/builtin_font.py.\n#include \"ombrel/gui/BuiltInFont.h\"\n\n"
            "namespace ombrel::gui\n{\n\n"
            f"const uint8_t kBuiltInFontImage[] = {{\n    {body}}};\n"
            "const size_t kBuiltInFontImageSize = sizeof(kBuiltInFontImage);\n\n"
            "}  // namespace ombrel::gui\n")
    if not path.exists() or path.read_text() != text:
        path.write_text(text)


def main(argv):
    if len(argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    image = encode_bmp(draw_font())
    assert len(image) == 8266, len(image)
    write_cpp(image, Path(argv[1]))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
