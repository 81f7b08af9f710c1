"""Reader and writer of the player's save file, for tests and for looking into one.

usage: python3 -m Tools.formats.save_file FILE
"""

import json
import os
import struct
import sys
import zlib
from dataclasses import astuple, dataclass, field
from pathlib import Path

DEFAULT_KEY = "apexkerbslipstreamchequeredlap"

_HEADER = struct.Struct("<3I")
_EVENT = struct.Struct("<i2I6i?3x")
_DELTA = 0x9E3779B9
_MASK = 0xFFFFFFFF


@dataclass
class EventRecord:
    id: int
    best_medal: int = 0
    reserved: int = 0
    best_stars: int = 0
    times_played: int = 0
    last_rank: int = -1
    gold_count: int = 0
    silver_count: int = 0
    bronze_count: int = 0
    unlocked: bool = False


@dataclass
class Save:
    document: dict
    events: list[EventRecord] = field(default_factory=list)
    version: int = 102


def _xxtea(payload: bytes, direction: int) -> bytes:
    """Enciphers (1) or deciphers (-1) the whole words of the payload."""
    count = len(payload) // 4
    if count < 2:
        return payload
    key_text = os.environ.get("SPEEDHALL_SAVE_KEY") or DEFAULT_KEY
    key = struct.unpack_from("<4I", key_text.encode().ljust(16, b"\0"))
    words = list(struct.unpack_from(f"<{count}I", payload))
    for round_number in range(1, 7 + 52 // count)[::direction]:
        total = round_number * _DELTA & _MASK
        for i in range(count)[::direction]:
            y, z = words[(i + 1) % count], words[i - 1]
            mix = ((z >> 5 ^ y << 2) + (y >> 3 ^ z << 4)) ^ ((total ^ y) + (key[(i ^ total >> 2) & 3] ^ z))
            words[i] = (words[i] + direction * mix) & _MASK
    return struct.pack(f"<{count}I", *words) + payload[count * 4 :]


def write(save: Save) -> bytes:
    text = json.dumps(save.document, separators=(",", ":"), sort_keys=True).encode() + b"\n"
    payload = text + struct.pack("<I", len(save.events)) + b"".join(_EVENT.pack(*astuple(e)) for e in save.events)
    return _HEADER.pack(save.version, zlib.crc32(payload), len(text)) + _xxtea(payload, 1)


def read(data: bytes) -> Save:
    version, checksum, length = _HEADER.unpack_from(data)
    payload = _xxtea(data[_HEADER.size :], -1)
    if zlib.crc32(payload) != checksum:
        raise ValueError("the checksum does not match")
    events = [EventRecord(*fields) for fields in _EVENT.iter_unpack(payload[length + 4 :])]
    if (len(events),) != struct.unpack_from("<I", payload, length):
        raise ValueError("the number of event records does not match")
    return Save(json.loads(payload[:length]), events, version)


if __name__ == "__main__":
    print(json.dumps(read(Path(sys.argv[1]).read_bytes()), default=vars, indent=2))
