"""Takes a SWF file apart into its tags and puts it together again."""

import struct
import zlib
from dataclasses import dataclass

SYMBOL_CLASS, DO_ABC = 76, 82
_LONG_LENGTH = 0x3F
_FILE_HEADER_SIZE = 8


@dataclass
class Tag:
    type: int
    data: bytes


@dataclass
class Movie:
    """`header` is the frame rectangle, rate and count."""

    version: int
    header: bytes
    tags: list[Tag]

    def find(self, tag_type: int) -> Tag:
        return next(tag for tag in self.tags if tag.type == tag_type)


def read(data: bytes) -> Movie:
    body = data[_FILE_HEADER_SIZE:]
    if data.startswith(b"CWS"):
        body = zlib.decompress(body)
    rectangle_bits = 5 + 4 * (body[0] >> 3)
    position = (rectangle_bits + 7) // 8 + 4
    movie = Movie(data[3], body[:position], [])
    while position < len(body):
        (word,) = struct.unpack_from("<H", body, position)
        position += 2
        length = word & _LONG_LENGTH
        if length == _LONG_LENGTH:
            (length,) = struct.unpack_from("<I", body, position)
            position += 4
        movie.tags.append(Tag(word >> 6, body[position : position + length]))
        position += length
    return movie


def _encode(tag: Tag) -> bytes:
    if len(tag.data) < _LONG_LENGTH:
        return struct.pack("<H", tag.type << 6 | len(tag.data)) + tag.data
    return struct.pack("<HI", tag.type << 6 | _LONG_LENGTH, len(tag.data)) + tag.data


def write(movie: Movie) -> bytes:
    body = movie.header + b"".join(map(_encode, movie.tags))
    return b"CWS" + struct.pack("<BI", movie.version, _FILE_HEADER_SIZE + len(body)) + zlib.compress(body)


def split_abc(tag: Tag) -> tuple[bytes, bytes]:
    """A DoABC tag's flags and name, and its byte code."""
    start = tag.data.index(0, 4) + 1
    return tag.data[:start], tag.data[start:]
