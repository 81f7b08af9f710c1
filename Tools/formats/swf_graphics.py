"""The shapes, bitmaps and filters of SWF movies. Lengths are in pixels, and colours are bytes with straight alpha."""

import struct
import zlib
from collections.abc import Sequence
from dataclasses import dataclass

import numpy as np

from Tools.formats.swf import TWIPS_PER_PIXEL, Bits, Matrix, rect, signed_width, tag, twips, u16

Color = Sequence[int]
"""Red, green, blue and, optionally, alpha."""

Point = tuple[float, float]

GRADIENT_SQUARE = 32768 / TWIPS_PER_PIXEL


def rgba(color: Color) -> bytes:
    return bytes([*color, 255][:4])


@dataclass(frozen=True)
class Fill:
    """A type byte and its fields. A morph stores each field that changes twice."""

    kind: int
    fields: Sequence[tuple[bytes, bool]]  # with whether it changes

    def __bytes__(self) -> bytes:
        return bytes([self.kind]) + b"".join(data for data, _ in self.fields)

    def morph_to(self, end: "Fill") -> bytes:
        pairs = zip(self.fields, end.fields, strict=True)
        return bytes([self.kind]) + b"".join(first + last * changes for (first, changes), (last, _) in pairs)


def solid(color: Color) -> Fill:
    return Fill(0x00, [(rgba(color), True)])


def _gradient(kind: int, matrix: Matrix, stops: dict[float, Color]) -> Fill:
    records = [(bytes([round(place * 255)]) + rgba(color), True) for place, color in stops.items()]
    return Fill(kind, [(bytes(matrix), True), (bytes([len(stops)]), False), *records])


def linear_gradient(start: Point, end: Point, stops: dict[float, Color]) -> Fill:
    """The stops lie from 0 at the start to 1 at the end."""
    x, y = ((last - first) / GRADIENT_SQUARE for first, last in zip(start, end))
    return _gradient(0x10, Matrix((start[0] + end[0]) / 2, (start[1] + end[1]) / 2, x, x, -y, y), stops)


def radial_gradient(centre: Point, radius: float, stops: dict[float, Color]) -> Fill:
    scale = 2 * radius / GRADIENT_SQUARE
    return _gradient(0x12, Matrix(*centre, scale, scale), stops)


def bitmap_fill(character: int, corner: Point = (0, 0), scale: float = 1, repeat: bool = False) -> Fill:
    matrix = Matrix(*corner, scale * TWIPS_PER_PIXEL, scale * TWIPS_PER_PIXEL)
    return Fill(0x42 if repeat else 0x41, [(u16(character), False), (bytes(matrix), True)])


@dataclass(frozen=True)
class Line:
    width: float
    color: Color


@dataclass(frozen=True)
class Contour:
    """A start, then for each edge its end, or its control point and end. What lies on its right is filled.

    Styles count from 1, and 0 is none.
    """

    points: Sequence[Sequence[float]]
    fill: int = 1
    line: int = 0


def rectangle(x: float, y: float, width: float, height: float, radius: float = 0, **styles: int) -> Contour:
    """Clockwise, so that its inside is filled. Each rounded corner is two curves."""
    left, top, right, bottom = x + radius, y + radius, x + width - radius, y + height - radius
    points: list[Sequence[float]] = [(left, y)]
    for quarter, centre in enumerate([complex(right, top), complex(right, bottom), complex(left, bottom), complex(left, top)]):

        def on_arc(sixteenths: int, distance: float = radius) -> tuple[float, float]:
            point = centre + distance * np.exp(1j * np.pi / 8 * (4 * (quarter - 1) + sixteenths))
            return point.real, point.imag

        points.append(on_arc(0))
        if radius:
            points += [(*on_arc(step, radius / np.cos(np.pi / 8)), *on_arc(step + 1)) for step in (1, 3)]
    return Contour(points, **styles)


def _bounds(contours: Sequence[Contour]) -> bytes:
    x, y = np.concatenate([np.reshape(point, (-1, 2)) for contour in contours for point in contour.points]).T
    return rect(x.min(), x.max(), y.min(), y.max())


def shape_records(contours: Sequence[Contour], with_styles: bool = True) -> bytes:
    """A SHAPE record."""
    fill_bits = max(contour.fill for contour in contours).bit_length() * with_styles
    line_bits = max(contour.line for contour in contours).bit_length() * with_styles
    bits = Bits().add(4, fill_bits, line_bits)
    for contour in contours:
        pen = twips(*contour.points[0])
        bits.add(1, 0, 0, line_bits > 0, fill_bits > 0, 0, 1).add_sized(5, *pen)
        bits.add(fill_bits, contour.fill).add(line_bits, contour.line)
        for edge in contour.points[1:]:
            steps = [*pen, *twips(*edge)]
            deltas = [after - before for before, after in zip(steps, steps[2:])]
            size = max(signed_width(*deltas), 2)
            is_straight = len(edge) == 2
            bits.add(1, 1, is_straight).add(4, size - 2).add(is_straight, 1).add(size, *deltas)
            pen = steps[-2:]
    return bytes(bits.add(6, 0))


def _style_array(records: Sequence[bytes]) -> bytes:
    return (bytes([len(records)]) if len(records) < 255 else b"\xff" + u16(len(records))) + b"".join(records)


def define_shape(character: int, contours: Sequence[Contour], fills: Sequence[Fill] = (), lines: Sequence[Line] = ()) -> bytes:
    line_records = [u16(*twips(line.width)) + rgba(line.color) for line in lines]
    styles = _style_array([bytes(fill) for fill in fills]) + _style_array(line_records)
    return tag(32, u16(character), _bounds(contours), styles, shape_records(contours))


def define_morph_shape(
    character: int,
    start: Sequence[Contour],
    end: Sequence[Contour],
    fills: Sequence[tuple[Fill, Fill]] = (),
    lines: Sequence[tuple[Line, Line]] = (),
) -> bytes:
    """Both shapes have equally many edges."""
    line_records = [u16(*twips(first.width, last.width)) + rgba(first.color) + rgba(last.color) for first, last in lines]
    body = _style_array([first.morph_to(last) for first, last in fills]) + _style_array(line_records) + shape_records(start)
    return tag(46, u16(character), _bounds(start), _bounds(end), struct.pack("<I", len(body)), body, shape_records(end, False))


def define_bitmap(character: int, pixels: np.ndarray) -> bytes:
    """Rows of RGB or RGBA bytes, the top one first."""
    height, width, channels = pixels.shape
    alpha = pixels[..., 3:] if channels == 4 else np.full((height, width, 1), 255)
    stored = np.dstack([alpha, np.round(pixels[..., :3] * (alpha / 255))]).astype(np.uint8)
    return tag(36 if channels == 4 else 20, u16(character), b"\5", u16(width, height), zlib.compress(stored.tobytes()))


def define_native_bitmap(character: int, width: int, height: int, image_file: bytes, compress: bool = False) -> bytes:
    """Any image file that the engine reads."""
    data = zlib.compress(image_file) if compress else image_file
    return tag(200, u16(character, width, height), struct.pack("<?I", compress, len(image_file)), data)


def blur_filter(x: float, y: float) -> bytes:
    return struct.pack("<BiiB", 1, round(x * 0x10000), round(y * 0x10000), 1 << 3)


def _fixed(*values: float) -> bytes:
    return struct.pack(f"<{len(values)}i", *(round(value * 0x10000) for value in values))


_FULL_STRENGTH_IN_ONE_PASS = u16(0x100) + b"\x21"


def drop_shadow_filter(color: Color, blur: float, radians: float, distance: float) -> bytes:
    return b"\0" + rgba(color) + _fixed(blur, blur, radians, distance) + _FULL_STRENGTH_IN_ONE_PASS


def glow_filter(color: Color, blur: float) -> bytes:
    return b"\2" + rgba(color) + _fixed(blur, blur) + _FULL_STRENGTH_IN_ONE_PASS


def color_matrix_filter(rows: Sequence[Sequence[float]]) -> bytes:
    """For each of red, green, blue and alpha, four factors and an offset of up to 255."""
    return struct.pack("<B20f", 6, *np.ravel(rows))
