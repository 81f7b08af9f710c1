"""The big-endian stream in which game data, game objects, collision and effects are stored."""

import dataclasses
import enum
import functools
import struct
import typing

Color = tuple[int, int, int, int]
"""Red, green, blue and a fourth byte, each 0 to 255."""
Vector = tuple[float, float, float]

_DICTIONARY_HEADER = struct.Struct(">4sIB")


class Strings(enum.Enum):
    """Where a stream keeps its strings."""

    INLINE = enum.auto()
    NARROW_TABLE = enum.auto()
    WIDE_TABLE = enum.auto()


def _narrow(text: str) -> bytes:
    data = text.encode()
    return struct.pack(">i", len(data)) + data


def _wide(text: str) -> bytes:
    """Each UTF-8 byte sign-extended to four, least significant first."""
    data = text.encode()
    characters = struct.unpack(f"{len(data)}b", data)
    return struct.pack(">i", 4 * len(data)) + struct.pack(f"<{len(data)}i", *characters)


@functools.cache
def field_types(record_class: type) -> dict[str, typing.Any]:
    """A dataclass's fields and their types, in the order in which they are stored."""
    hints = typing.get_type_hints(record_class)
    return {field.name: hints[field.name] for field in dataclasses.fields(record_class)}


class BinaryStream:
    """Collects values; `finish` gives the file."""

    def __init__(self, strings: Strings = Strings.NARROW_TABLE):
        self._strings = strings
        self._table: dict[str, int] = {}
        self._data = bytearray(0 if strings is Strings.INLINE else _DICTIONARY_HEADER.size)

    @property
    def position(self) -> int:
        """The offset in the file of the next value."""
        return len(self._data)

    def write_byte(self, value: int) -> None:
        self._data += struct.pack("b" if value < 0 else "B", value)

    def write_short(self, value: int) -> None:
        self._data += struct.pack(">h" if value < 0 else ">H", value)

    def write_int(self, value: int) -> None:
        self._data += struct.pack(">i" if value < 0 else ">I", value)

    def write_float(self, value: float) -> None:
        self._data += struct.pack(">f", value)

    def write_string(self, text: str) -> None:
        if self._strings is Strings.INLINE:
            self._data += _wide(text)
        else:
            self.write_int(self._table.setdefault(text, len(self._table)) if text else -1)

    def patch_int(self, position: int, value: int) -> None:
        """Fills in an offset or a count that was not known when its place was written."""
        struct.pack_into(">i", self._data, position, value)

    def write(self, value: typing.Any, kind: typing.Any = None) -> None:
        """Writes a dataclass field by field, as annotated. A list is preceded by its length; a tuple is not."""
        kind = kind or type(value)
        origin, parameters = typing.get_origin(kind), typing.get_args(kind)
        if origin is list:
            self.write_int(len(value))
            for element in value:
                self.write(element, parameters[0])
        elif kind == Color:
            red, green, blue, alpha = value
            self._data += bytes((red, green, blue, alpha))
        elif origin is tuple:
            for element, element_kind in zip(value, parameters, strict=True):
                self.write(element, element_kind)
        elif dataclasses.is_dataclass(kind):
            for name, field_kind in field_types(kind).items():
                self.write(getattr(value, name), field_kind)
        elif kind is bool:
            self.write_byte(bool(value))
        elif issubclass(kind, int):
            self.write_int(value)
        elif kind is float:
            self.write_float(value)
        elif kind is str:
            self.write_string(value)
        else:
            raise TypeError(f"no stored form for {kind}")

    def finish(self) -> bytes:
        if self._strings is Strings.INLINE:
            return bytes(self._data)
        wide = self._strings is Strings.WIDE_TABLE
        header = _DICTIONARY_HEADER.pack(b"DICT", len(self._data), wide)
        table = b"".join(map(_wide if wide else _narrow, self._table))
        return header + self._data[len(header) :] + struct.pack(">i", len(self._table)) + table
