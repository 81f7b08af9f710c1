"""Writes SWF movies tag by tag. Lengths are in pixels, and frames count from 0."""

import struct
import zlib
from dataclasses import dataclass
from typing import Iterable, Sequence

TWIPS_PER_PIXEL = 20
_LONG_LENGTH = 0x3F
_FILE_HEADER_SIZE = 8


class Bits:
    """Bit fields, the most significant bit first."""

    def __init__(self) -> None:
        self._value = 0
        self._count = 0

    def add(self, width: int, *values: int) -> "Bits":
        for value in values:
            self._value = self._value << width | value & (1 << width) - 1
            self._count += width
        return self

    def add_sized(self, size_width: int, *values: int) -> "Bits":
        """The width that the signed values need, then the values."""
        width = signed_width(*values)
        return self.add(size_width, width).add(width, *values)

    def __bytes__(self) -> bytes:
        padding = -self._count % 8
        return (self._value << padding).to_bytes((self._count + padding) // 8, "big")


def signed_width(*values: int) -> int:
    return max((~value if value < 0 else value).bit_length() for value in values) + 1


def twips(*pixels: float) -> list[int]:
    return [round(value * TWIPS_PER_PIXEL) for value in pixels]


def u16(*values: int) -> bytes:
    return struct.pack(f"<{len(values)}H", *values)


def string(text: str) -> bytes:
    return text.encode() + b"\0"


def rect(x_min: float, x_max: float, y_min: float, y_max: float) -> bytes:
    return bytes(Bits().add_sized(5, *twips(x_min, x_max, y_min, y_max)))


@dataclass(frozen=True)
class Matrix:
    """x' = scale_x * x + skew_x * y + self.x, and y' = skew_y * x + scale_y * y + self.y."""

    x: float = 0
    y: float = 0
    scale_x: float = 1
    scale_y: float = 1
    skew_x: float = 0
    skew_y: float = 0

    def __bytes__(self) -> bytes:
        bits = Bits()
        for pair in (self.scale_x, self.scale_y), (self.skew_y, self.skew_x):
            bits.add(1, 1).add_sized(5, *(round(value * 0x10000) for value in pair))
        return bytes(bits.add_sized(5, *twips(self.x, self.y)))


@dataclass(frozen=True)
class ColorTransform:
    """Red, green, blue and alpha; what is added counts up to 255."""

    multiply: Sequence[float] = (1, 1, 1, 1)
    add: Sequence[int] = (0, 0, 0, 0)

    def __bytes__(self) -> bytes:
        return bytes(Bits().add(1, 1, 1).add_sized(4, *(round(value * 256) for value in self.multiply), *self.add))


def tag(code: int, *parts: bytes) -> bytes:
    data = b"".join(parts)
    if len(data) < _LONG_LENGTH:
        return u16(code << 6 | len(data)) + data
    return struct.pack("<HI", code << 6 | _LONG_LENGTH, len(data)) + data


END = tag(0)
SHOW_FRAME = tag(1)

Frames = Sequence[Iterable[bytes]]
"""The tags of each frame."""


def _timeline(frames: Frames) -> bytes:
    return u16(len(frames)) + b"".join(b"".join(frame) + SHOW_FRAME for frame in frames) + END


def movie(
    frames: Frames, width: float = 480, height: float = 320, rate: float = 30, version: int = 8, compress: bool = False
) -> bytes:
    body = rect(0, width, 0, height) + u16(round(rate * 256)) + _timeline(frames)
    header = struct.pack("<BI", version, _FILE_HEADER_SIZE + len(body))
    return b"CWS" + header + zlib.compress(body) if compress else b"FWS" + header + body


def define_sprite(character: int, frames: Frames = ((),)) -> bytes:
    return tag(39, u16(character), _timeline(frames))


def define_rectangle(character: int, width: float, height: float, rgba: Sequence[int] = (255, 255, 255, 255)) -> bytes:
    """A filled shape with its top left corner at the origin."""
    styles = bytes([1, 0, *rgba, 0])
    records = Bits().add(4, 1, 0).add(6, 0b000100).add(1, 1)
    for x, y in (width, 0), (0, height), (-width, 0), (0, -height):
        size = max(signed_width(*twips(x, y)), 2)
        records.add(2, 0b11).add(4, size - 2).add(1, 1).add(size, *twips(x, y))
    return tag(32, u16(character), rect(0, width, 0, height), styles, bytes(records.add(6, 0)))


def place(
    depth: int,
    character: int | None = None,
    matrix: Matrix | None = None,
    color: ColorTransform | None = None,
    *,
    replace: bool = False,
    ratio: float | None = None,
    name: str | None = None,
    clip_depth: int | None = None,
    clip_actions: dict[int, bytes] | None = None,
    filters: Sequence[bytes] | None = None,
    blend_mode: int | None = None,
    cache_as_bitmap: bool = False,
    class_name: str | None = None,
) -> bytes:
    """PlaceObject2, or PlaceObject3 where that is needed. Without a character or class it moves what is there.

    `clip_actions` maps event flags to action records, and `filters` are FILTER records.
    """
    fields = [
        (0x0800, class_name, string),
        (0x0002, character, u16),
        (0x0004, matrix, bytes),
        (0x0008, color, bytes),
        (0x0010, ratio, lambda value: u16(round(value * 0xFFFF))),
        (0x0020, name, string),
        (0x0040, clip_depth, u16),
        (0x0100, filters, lambda records: bytes([len(records)]) + b"".join(records)),
        (0x0200, blend_mode, lambda mode: bytes([mode])),
        (0x0080, clip_actions, _clip_actions),
    ]
    present = [(flag, write(value)) for flag, value, write in fields if value is not None]
    is_move = replace or (character is None and class_name is None)
    flags = sum(flag for flag, _ in present) | is_move | 0x0400 * cache_as_bitmap
    body = u16(depth) + b"".join(data for _, data in present)
    return tag(70, u16(flags), body) if flags > 0xFF else tag(26, bytes([flags]), body)


def _clip_actions(handlers: dict[int, bytes]) -> bytes:
    records = (struct.pack("<II", flags, len(actions) + 1) + actions + b"\0" for flags, actions in handlers.items())
    return struct.pack("<HI", 0, sum(handlers)) + b"".join(records) + bytes(4)


def remove(depth: int) -> bytes:
    return tag(28, u16(depth))


def frame_label(name: str) -> bytes:
    return tag(43, string(name))


def background_color(red: int, green: int, blue: int) -> bytes:
    return tag(9, bytes([red, green, blue]))


def file_attributes(as3: bool) -> bytes:
    return tag(69, struct.pack("<I", 0x08 * as3))


def _symbols(names: dict[int, str]) -> bytes:
    return u16(len(names)) + b"".join(u16(character) + string(name) for character, name in names.items())


def export_assets(names: dict[int, str]) -> bytes:
    return tag(56, _symbols(names))


def import_assets(url: str, names: dict[int, str]) -> bytes:
    """Without names, everything that the other movie exports."""
    return tag(57, string(url), _symbols(names))


def symbol_class(names: dict[int, str]) -> bytes:
    return tag(76, _symbols(names))


def action(code: int, data: bytes = b"") -> bytes:
    """One ActionScript 1/2 record; codes from 0x80 on carry data."""
    return bytes([code]) + (u16(len(data)) + data if code >= 0x80 else b"")


def do_action(*actions: bytes) -> bytes:
    return tag(12, *actions, b"\0")


def do_init_action(sprite: int, *actions: bytes) -> bytes:
    return tag(59, u16(sprite), *actions, b"\0")
