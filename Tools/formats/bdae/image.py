"""The container of a scene file: lays records out and writes the header, relocations, texts and on-demand blocks.

A record is a sequence of fields, each of which is one of:

    int, bool     a 32-bit integer          float            a 32-bit float
    None          a zero word               str              a pointer to that text
    bytes         those bytes               numpy.ndarray    its bytes, in the array's own type
    Link, Table, Block                      Record, list, tuple: their fields, in place
"""

import struct
from collections import deque
from collections.abc import Sequence
from dataclasses import dataclass

import numpy as np

MAGIC = b"BRES"
HEADER_SIZE = 44
_RELOCATION_TABLE_FIELD = 0x18
_ROOT_FIELD = 0x20


class Record:
    """Consecutive fields, padded with zeros to `size`. `at` adds fields by their offsets."""

    def __init__(self, *fields: object, size: int | None = None, at: dict[int, object] | None = None):
        self.fields = fields
        self.size = size
        self.at = at or {}


@dataclass(frozen=True, eq=False)
class Link:
    """The distance to a field that is written elsewhere, once however many links lead to it; 0 for None."""

    target: object


@dataclass(frozen=True, eq=False)
class Table:
    """A count and a link to that many records."""

    records: Sequence


@dataclass(frozen=True, eq=False)
class Block:
    """The 20-byte record of data that stays in the file until it is used, or with `embedded` lies in the image."""

    content: object
    embedded: bool = False


def floats(*values: object) -> np.ndarray:
    """A field of 32-bit floats, from numbers and sequences of them."""
    return np.concatenate([np.asarray(value, "<f4").ravel() for value in values])


def _padded(data: bytes) -> bytes:
    return data + bytes(-len(data) % 4)


class _Section:
    """A field with all that it links to: the image's data, or that of one block."""

    def __init__(self, content: object):
        self.data = bytearray()
        self.texts: list[tuple[int, str]] = []
        self.blocks: list[tuple[int, _Section]] = []
        self._links: deque[tuple[int, object]] = deque()

        self._write(content)
        placed: dict[int, tuple[int, object]] = {}  # holds each target, so that its id stays its own
        while self._links:
            field, target = self._links.popleft()
            if id(target) not in placed:
                self.data += bytes(-len(self.data) % 4)
                placed[id(target)] = len(self.data), target
                self._write(target)
            self.patch(field, placed[id(target)][0] - field)
        self.data += bytes(-len(self.data) % 4)

    def patch(self, position: int, value: int) -> None:
        struct.pack_into("<I", self.data, position, value & 0xFFFFFFFF)

    def _write(self, field: object) -> None:
        match field:
            case None:
                self.data += bytes(4)
            case int() | np.integer():
                self.data += struct.pack("<I" if field >= 0 else "<i", field)
            case float() | np.floating():
                self.data += struct.pack("<f", field)
            case bytes():
                self.data += field
            case np.ndarray():
                self.data += field.tobytes()
            case str():
                self.texts.append((len(self.data), field))
                self._write(None)
            case list() | tuple():
                for part in field:
                    self._write(part)
            case Link():
                if field.target is not None:
                    self._links.append((len(self.data), field.target))
                self._write(None)
            case Table():
                self._write((len(field.records), Link(field.records if len(field.records) else None)))
            case Record():
                self._write_record(field)
            case Block(embedded=True):
                self._write((0, 0, Link(field.content), len(_Section(field.content).data), 0))
            case Block():
                self.blocks.append((len(self.data), _Section(field.content)))
                self.data += bytes(20)
            case _:
                raise TypeError(f"a record cannot hold {field!r}")

    def _write_record(self, record: Record) -> None:
        start = len(self.data)

        def pad_to(offset: int) -> None:
            if len(self.data) > start + offset:
                raise ValueError(f"fields run past offset {offset} of their record")
            self.data += bytes(start + offset - len(self.data))

        self._write(record.fields)
        for offset in sorted(record.at):
            pad_to(offset)
            self._write(record.at[offset])
        if record.size is not None:
            pad_to(record.size)

    def text_section(self) -> tuple[bytes, dict[str, int]]:
        """The distinct texts, each after its length, and where their first characters lie."""
        section = bytearray()
        starts: dict[str, int] = {}
        for _, text in self.texts:
            if text not in starts:
                encoded = text.encode()
                starts[text] = len(section) + 4
                section += struct.pack("<i", len(encoded)) + _padded(encoded + b"\0")
        return bytes(section), starts

    def write_blocks(self, trailer: bytearray, trailer_start: int) -> None:
        """Appends the blocks to the file's trailing part and fills their records in."""
        for position, block in self.blocks:
            block.write_blocks(trailer, trailer_start)
            texts, starts = block.text_section()
            for field, text in block.texts:
                block.patch(field, len(block.data) + starts[text] - field)

            count = len(block.texts)
            entries = [field + 4 * (count - index) for index, (field, _) in enumerate(block.texts)]
            offset = trailer_start + len(trailer)
            struct.pack_into("<hxxII", self.data, position + 4, count, offset, len(block.data) + len(texts))
            trailer += struct.pack(f"<{count}i", *entries) + block.data + texts


def pack(root: Record) -> bytes:
    """A whole scene file around its root record."""
    image = _Section(root)
    texts, starts = image.text_section()
    relocation_count = 2 + len(image.texts)
    texts_start = HEADER_SIZE + 4 * relocation_count
    data_start = texts_start + len(texts)

    relocations = [_RELOCATION_TABLE_FIELD, _ROOT_FIELD]
    for field, text in image.texts:
        relocations.append(data_start + field)
        image.patch(field, texts_start + starts[text])

    dependency_start = data_start + len(image.data)
    no_dependency = struct.pack("<i", 0)
    trailer_start = dependency_start + len(no_dependency)
    trailer = bytearray()
    image.write_blocks(trailer, trailer_start)

    extent = trailer_start + len(trailer)
    header = struct.pack(
        "<4s4x9I", MAGIC, HEADER_SIZE, extent, relocation_count, 0, HEADER_SIZE, texts_start, data_start, dependency_start, len(trailer)
    )
    return header + struct.pack(f"<{relocation_count}I", *relocations) + texts + image.data + no_dependency + trailer
