"""Writers of what the engine's file system mounts: zip and pak archives, and the scrambled CRC list."""

import io
import struct
import zipfile
import zlib
from collections.abc import Container

_ZIP_DATE = (1980, 1, 1, 0, 0, 0)

_PAK_HEADER = struct.Struct("<4sII")
_PAK_NAME_SIZE = 56
_PAK_RECORD = struct.Struct(f"<{_PAK_NAME_SIZE}sII")

_CRC_LIST_TRAILER = b"ENDCRC"


def pack_zip(entries: dict[str, bytes], stored: Container[str] = ()) -> bytes:
    """Returns a zip of `entries` in their order, deflated except for the names in `stored`."""
    buffer = io.BytesIO()
    with zipfile.ZipFile(buffer, "w", allowZip64=False) as archive:
        for name, data in entries.items():
            method = zipfile.ZIP_STORED if name in stored else zipfile.ZIP_DEFLATED
            archive.writestr(zipfile.ZipInfo(name, _ZIP_DATE), data, method)
    return buffer.getvalue()


def pack_pak(entries: dict[str, bytes]) -> bytes:
    """Returns a pak of `entries`: the header, their bytes, then the directory."""
    body, directory = bytearray(), bytearray()
    for name, data in entries.items():
        if len(name.encode()) > _PAK_NAME_SIZE:
            raise ValueError(f"pak entry name {name!r} is longer than {_PAK_NAME_SIZE} bytes")
        directory += _PAK_RECORD.pack(name.encode(), _PAK_HEADER.size + len(body), len(data))
        body += data
    return _PAK_HEADER.pack(b"PACK", _PAK_HEADER.size + len(body), len(directory)) + body + directory


def pack_crc_list(files: dict[str, bytes], key: int) -> bytes:
    """Returns the list of the CRC-32 values of `files`, keyed by path, scrambled with a key other than 0."""
    if key == 0:
        raise ValueError("the key of a CRC list cannot be 0")
    if any(len(path.split()) != 1 for path in files):
        raise ValueError("a path in a CRC list cannot be empty or hold white space")
    text = "".join(f"file {path} {zlib.crc32(data)}\n" for path, data in files.items())
    return _scramble(text.encode() + _CRC_LIST_TRAILER, key)


def _scramble(plain: bytes, key: int) -> bytes:
    """Adds a running value to each byte, and moves that value on exactly as the reader will."""
    scrambled = bytearray()
    running, recent = key, [0, 0, 0]
    for index, byte in enumerate(plain):
        scrambled.append((byte + running) % 256)
        difference = _signed(scrambled[-1]) - running
        if difference < 0:
            difference += 256
        recent[index % 3] = _signed(byte)
        drift = _remainder(_remainder(difference, 2) * int(difference / 2), key)
        running = (running + drift * (index % 3 - 1) + int(sum(recent) / 3)) % 256
    return bytes(scrambled)


def _signed(byte: int) -> int:
    return byte - 256 if byte >= 128 else byte


def _remainder(value: int, divisor: int) -> int:
    """The remainder of a division that truncates toward zero, as in C."""
    return value - divisor * int(value / divisor)
