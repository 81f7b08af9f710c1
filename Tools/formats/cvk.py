"""Writers of the game's `.cvk` archives: the custom pak and the scrambled zip."""

import struct
import zlib
from itertools import cycle

_PAK_HEADER = struct.Struct(">4I")
_PAK_ENTRY = struct.Struct(">4I")
_PAK_LINK_FLAG = 0x10000
_PAK_ALIGNMENT = 16

_ZIP_HEADER = struct.Struct("<5H3I2H")
_ZIP_VERSION = 20
_ZIP_HAS_DESCRIPTOR = 0x8
_ZIP_STORED = 0
_ZIP_DEFLATED = 8
_SCRAMBLE_SALT = "speedhall2"


def _check_names(names: list[str]) -> None:
    """The game looks entries up by their lower-case file name, so that must tell them apart."""
    seen: dict[str, str] = {}
    for name in names:
        key = name.replace("\\", "/").rsplit("/", 1)[-1].lower()
        if key in seen:
            raise ValueError(f"archive entries {seen[key]!r} and {name!r} have the same file name")
        seen[key] = name


def pack(entries: dict[str, bytes]) -> bytes:
    """Returns a custom pak of `entries`, keyed by file name without a directory."""
    return pack_with_links(entries, {})


def pack_with_links(entries: dict[str, bytes], links: dict[str, str]) -> bytes:
    """As `pack`; each of `links` stands for the file at a path outside the archive."""
    _check_names([*entries, *links])
    items = [(name, data, 0) for name, data in entries.items()]
    for name, path in links.items():
        target = path.encode()
        items.append((name, struct.pack("<H", len(target)) + target, _PAK_LINK_FLAG))
    items.sort()

    names_start = _PAK_HEADER.size + _PAK_ENTRY.size * len(items)
    names_end = names_start + sum(len(name.encode()) + 1 for name, _, _ in items)
    table, names, body = bytearray(), bytearray(), bytearray()
    for name, data, flags in items:
        if "/" in name or "\\" in name:
            raise ValueError(f"pak entry {name!r} has a directory, so the game could not find it")
        body += bytes(-(names_end + len(body)) % _PAK_ALIGNMENT)
        table += _PAK_ENTRY.pack(names_end + len(body), len(data), len(names), flags)
        names += name.encode() + b"\0"
        body += data
    return _PAK_HEADER.pack(0, names_end, names_start, len(items)) + table + names + body


def pack_scrambled(entries: dict[str, bytes], deflate: bool = True, descriptor: bool = False) -> bytes:
    """Returns a scrambled zip of `entries`; with `descriptor` the sizes follow each name."""
    _check_names(list(entries))
    records = []
    for name, data in entries.items():
        packed = zlib.compress(data, wbits=-15) if deflate else data
        facts = (zlib.crc32(data), len(packed), len(data))
        header = _ZIP_HEADER.pack(
            _ZIP_VERSION,
            _ZIP_HAS_DESCRIPTOR if descriptor else 0,
            _ZIP_DEFLATED if deflate else _ZIP_STORED,
            0,
            0,
            *((0, 0, 0) if descriptor else facts),
            len(name.encode()),
            0,
        )
        header += name.encode() + (struct.pack("<3I", *facts) if descriptor else b"")
        records.append((header, packed))

    first_header_length = len(records[0][0]) if records else 0
    key = f"{_SCRAMBLE_SALT}:{first_header_length}".encode()
    archive = bytearray()
    for header, packed in records:
        archive += b"SB" + struct.pack("<H", len(header))
        archive += bytes(byte ^ mask for byte, mask in zip(header, cycle(key))) + packed
    return bytes(archive + b"SEND")
