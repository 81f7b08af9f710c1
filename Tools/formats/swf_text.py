"""The fonts and texts of SWF movies, and the player's bitmap fonts. Lengths are in pixels unless they say otherwise."""

import itertools
import struct
from collections.abc import Sequence
from dataclasses import dataclass

import numpy as np

from Tools.formats.swf import Bits, Matrix, rect, signed_width, string, tag, twips, u16
from Tools.formats.swf_graphics import Color, Contour, rgba, shape_records

Outline = Sequence[Contour]
"""One glyph, from the pen, on an em of `EM` pixels."""

EM = 1024 / 20
ALIGNMENTS = ("left", "right", "center", "justify")
_FINE_UNITS = 20
_LONGEST_RUN = 128


def _name(text: str) -> bytes:
    return bytes([len(text.encode())]) + text.encode()


def _shapes(glyphs: Sequence[Outline], scale: int = 1) -> list[bytes]:
    def scaled(contour: Contour) -> Contour:
        return Contour([tuple(value * scale for value in point) for point in contour.points])

    return [shape_records([scaled(contour) for contour in glyph]) for glyph in glyphs]


def _offsets(shapes: Sequence[bytes], table_size: int) -> list[int]:
    """Of each shape, and of the end of the last."""
    return list(itertools.accumulate(map(len, shapes), initial=table_size))


def define_first_font(character: int, glyphs: Sequence[Outline]) -> bytes:
    """DefineFont, which `define_font_info` names."""
    shapes = _shapes(glyphs)
    return tag(10, u16(character, *_offsets(shapes, 2 * len(shapes))[:-1]), *shapes)


def define_font_info(character: int, name: str, bold: bool = False, italic: bool = False) -> bytes:
    return tag(13, u16(character), _name(name), bytes([italic << 2 | bold << 1]))


def define_font(
    character: int,
    name: str,
    glyphs: Sequence[Outline] = (),
    *,
    fine: bool = False,
    bold: bool = False,
    wide_offsets: bool = False,
    metrics: Sequence[float] | None = None,
) -> bytes:
    """DefineFont2, or DefineFont3 when `fine`. `metrics` are ascent, descent and leading as fractions of the em."""
    scale = _FINE_UNITS if fine else 1
    shapes = _shapes(glyphs, scale)
    count = len(shapes)
    table = struct.Struct(f"<{count + 1}{'I' if wide_offsets else 'H'}")
    flags = (metrics is not None) << 7 | wide_offsets << 3 | 1 << 2 | bold
    body = [u16(character), bytes([flags, 0]), _name(name), u16(count), table.pack(*_offsets(shapes, table.size)), *shapes]
    body.append(u16(*range(ord("A"), ord("A") + count)))
    if metrics is not None:
        body += [struct.pack("<3h", *(round(value * 1024 * scale) for value in metrics)), bytes(2 * count)]
        body += [rect(0, 0, 0, 0) * count, u16(0)]
    return tag(75 if fine else 48, *body)


def define_font_align_zones(character: int, glyph_count: int) -> bytes:
    return tag(73, u16(character), b"\0", (b"\2" + bytes(8) + b"\3") * glyph_count)


def define_font_name(character: int, name: str) -> bytes:
    return tag(88, u16(character), string(name), string(""))


@dataclass(frozen=True)
class Run:
    """Glyph indices with their advances. What is left out carries over from the run before."""

    glyphs: Sequence[tuple[int, float]]
    font: tuple[int, float] | None = None  #: with the text's height
    color: Color | None = None
    x: float | None = None
    y: float | None = None


def define_text(character: int, runs: Sequence[Run], width: float, height: float, matrix: Matrix = Matrix()) -> bytes:
    """DefineText2."""
    index_bits = max(index for run in runs for index, _ in run.glyphs).bit_length()
    advance_bits = signed_width(*twips(*(advance for run in runs for _, advance in run.glyphs)))
    body = [u16(character), rect(0, width, 0, height), bytes(matrix), bytes([index_bits, advance_bits])]
    for run in runs:
        present = (value is not None for value in (run.font, run.color, run.y, run.x))
        body.append(bytes(Bits().add(4, 0b1000).add(1, *present)))
        body.append(u16(run.font[0]) if run.font else b"")
        body.append(rgba(run.color) if run.color else b"")
        body += [struct.pack("<h", *twips(offset)) for offset in (run.x, run.y) if offset is not None]
        body.append(u16(*twips(run.font[1])) if run.font else b"")
        bits = Bits().add(8, len(run.glyphs))
        for index, advance in run.glyphs:
            bits.add(index_bits, index).add(advance_bits, *twips(advance))
        body.append(bytes(bits))
    return tag(33, *body, b"\0")


def define_edit_text(
    character: int,
    font: int,
    size: float,
    width: float,
    height: float,
    text: str = "",
    *,
    color: Color = (255, 255, 255),
    align: str = "left",
    margins: Sequence[float] = (0, 0),
    indent: float = 0,
    leading: float = 0,
    variable: str = "",
    multiline: bool = True,
    password: bool = False,
    read_only: bool = True,
    border: bool = False,
) -> bytes:
    flags = Bits().add(1, 1, 1, multiline, password, read_only, 1, 0, 1).add(1, 0, 0, 1, 0, border, 0, 0, 0)
    layout = struct.pack("<BHHhh", ALIGNMENTS.index(align), *twips(*margins, indent, leading))
    style = bytes(flags) + u16(font, *twips(size)) + rgba(color) + layout
    return tag(37, u16(character), rect(0, width, 0, height), style, string(variable), string(text))


def text_settings(character: int, grid_fit: int) -> bytes:
    """CSMTextSettings."""
    return tag(74, u16(character), bytes(Bits().add(2, 1).add(3, grid_fit)), bytes(9))


def _bitmap_glyph(image: np.ndarray) -> bytes:
    columns = np.flatnonzero(image[:, :, 3].any(axis=0))
    data = struct.pack(">HH", *(columns[[0, -1]] if columns.size else (0, 0)))
    for pixel, group in itertools.groupby(map(bytes, image.reshape(-1, 4))):
        for length in range(len(list(group)), 0, -_LONGEST_RUN):
            data += bytes([0x80 | min(length, _LONGEST_RUN) - 1 if length > 1 else 0]) + pixel
    return data


def bitmap_font(glyphs: dict[str, np.ndarray], baseline: int, spacing: int = 0) -> bytes:
    """A ".fnt" file of RGBA images, which all have one size."""
    codes = range(ord(min(glyphs)), ord(max(glyphs)) + 1)
    entries = [_bitmap_glyph(glyphs[chr(code)]) if chr(code) in glyphs else b"" for code in codes]
    height, width, _ = next(iter(glyphs.values())).shape
    header = struct.pack(">12x4I4x2I", len(codes), width, height, baseline, spacing, codes.start)
    table = struct.Struct(f">{len(codes) + 1}I")
    return header + table.pack(*_offsets(entries, len(header) + table.size)) + b"".join(entries)
