"""Writers of a sound pack: its XML description, and the two kinds of archive that the audio engine mounts."""

import struct
import zlib
from collections.abc import Mapping, Sequence
from xml.etree import ElementTree

Attributes = Mapping[str, str | int | float | bool | Sequence[str]]

_PLAYBACK = {
    *("bus", "mode3d", "refdistance", "maxdistance", "rolloff", "basegain", "mingainmod", "maxgainmod"),
    *("basepitch", "minpitchmod", "maxpitchmod", "killonresume", "fadeonplay", "fadeonstop"),
}
_KNOWN_ATTRIBUTES = {
    "group": {"name", "parent", "gain", "enable", *_PLAYBACK},
    "bank": {"label", "parent", "behaviour", "maxplaybacks", "threshold", "priority"},
    "sound": {"label", "filename", "format", "loadingflags", "bank", "group", "priority", "loop", "customparam"}
    | _PLAYBACK,
    "event": {"label", "type", "value", "params", "cooldownvalue", "cooldowntype", "customparam"},
}
_REQUIRED_ATTRIBUTES = {
    "group": {"name"},
    "bank": {"label"},
    "sound": {"label", "format"},
    "event": {"label", "type", "value"},
}

_LOCAL_HEADER = struct.Struct("<I5H3I2H")
_LOCAL_SIGNATURE = 0x04034B50
_ZIP_VERSION = 10
_INDEX_ENTRY = struct.Struct("<IHHIIH")
_INDEX_TRAILER = struct.Struct("<4sI")

_HASHED_HEADER = struct.Struct("<8s8xI4x2I12x2I76x")
_HASHED_ENTRY = struct.Struct("<4I")
_HASH_SEEDS = (0x5EED0001, 0x5EED0002)
_MURMUR_MULTIPLIER = 0x5BD1E995
_MASK = 0xFFFFFFFF


def _text(value: str | int | float | bool | Sequence[str]) -> str:
    if isinstance(value, bool):
        return "yes" if value else "no"
    return str(value) if isinstance(value, str | int | float) else ",".join(value)


def _add_section(root: ElementTree.Element, kind: str, records: Sequence[Attributes]) -> None:
    section = ElementTree.SubElement(root, kind + "s", size=str(len(records)))
    for record in records:
        unknown, missing = record.keys() - _KNOWN_ATTRIBUTES[kind], _REQUIRED_ATTRIBUTES[kind] - record.keys()
        if unknown or missing:
            raise ValueError(f"{kind} {dict(record)}: unknown {sorted(unknown)}, missing {sorted(missing)}")
        ElementTree.SubElement(section, kind, {name: _text(value) for name, value in record.items()})


def pack_description(
    groups: Sequence[Attributes],
    banks: Sequence[Attributes],
    sounds: Sequence[Attributes],
    events: Sequence[Attributes],
    game: str = "Speedhall 2",
) -> bytes:
    """Returns `soundpack.xml`. Each record maps attribute names to values; booleans and lists are spelled out."""
    if not groups or groups[0].get("name") != "master" or not banks or banks[0].get("label") != "default":
        raise ValueError('the first group must be "master" and the first bank "default"')
    root = ElementTree.Element("soundpack")
    ElementTree.SubElement(root, "config", apiversion="1.0.0", nameofgame=game, descriptorversion="1")
    for kind, records in (("group", groups), ("bank", banks), ("sound", sounds), ("event", events)):
        _add_section(root, kind, records)
    ElementTree.indent(root)
    return ElementTree.tostring(root, "utf-8", xml_declaration=True) + b"\n"


def pack_archive(entries: dict[str, bytes]) -> bytes:
    """Returns the zip-like archive: stored entries with local headers, then a "ZET_" index."""
    body, index = bytearray(), bytearray(struct.pack("<I", len(entries)))
    for name, data in entries.items():
        key, size = name.encode(), len(data)
        body += _LOCAL_HEADER.pack(_LOCAL_SIGNATURE, _ZIP_VERSION, 0, 0, 0, 0, zlib.crc32(data), size, size, len(key), 0)
        body += key
        index += struct.pack("<I", len(key)) + key + _INDEX_ENTRY.pack(len(body), 0, 0, size, size, 0)
        body += data
    return bytes(body + index) + _INDEX_TRAILER.pack(b"ZET_", len(index) + _INDEX_TRAILER.size)


def murmur_hash2(key: bytes, seed: int) -> int:
    """The 32-bit MurmurHash2."""
    value = seed ^ len(key)
    whole = len(key) - len(key) % 4
    for (word,) in struct.iter_unpack("<I", key[:whole]):
        word = word * _MURMUR_MULTIPLIER & _MASK
        value = (value * _MURMUR_MULTIPLIER ^ (word ^ word >> 24) * _MURMUR_MULTIPLIER) & _MASK
    if key[whole:]:
        value = (value ^ int.from_bytes(key[whole:], "little")) * _MURMUR_MULTIPLIER & _MASK
    value = (value ^ value >> 13) * _MURMUR_MULTIPLIER & _MASK
    return value ^ value >> 15


def _hash_table(keys: Sequence[str], ranges: Sequence[tuple[int, int]]) -> bytes:
    hashes = [tuple(murmur_hash2(key.encode().lower(), seed) for seed in _HASH_SEEDS) for key in keys]
    if len(set(hashes)) != len(hashes):
        raise ValueError("two entries have the same key")
    return b"".join(_HASHED_ENTRY.pack(*pair, *place) for pair, place in sorted(zip(hashes, ranges)))


def pack_hashed_archive(entries: dict[str, bytes]) -> bytes:
    """Returns the engine's own archive, with one table keyed by file names and one by full paths."""
    table_size = len(entries) * _HASHED_ENTRY.size
    offset, ranges = _HASHED_HEADER.size + 2 * table_size, []
    for data in entries.values():
        ranges.append((len(data), offset))
        offset += len(data)
    tables = (_HASHED_HEADER.size, _HASHED_HEADER.size + table_size)
    return (
        _HASHED_HEADER.pack(b"Tnyarch1", len(entries), *tables, *_HASH_SEEDS)
        + _hash_table([name.rpartition("/")[2] for name in entries], ranges)
        + _hash_table(list(entries), ranges)
        + b"".join(entries.values())
    )
