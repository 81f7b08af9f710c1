"""Writer of a car's `.car` file, a container of entries for the car physics."""

import struct
from collections.abc import Sequence


def value_entry(values: Sequence[float]) -> bytes:
    """A count byte and that many floats."""
    return struct.pack(f"<B{len(values)}f", len(values), *values)


def write(entries: Sequence[bytes]) -> bytes:
    """Entry 0 holds the physics parameters and entry 1 the torque curve."""
    table = bytearray(struct.pack("<H", len(entries)))
    start = 0
    for entry in entries:
        table += struct.pack("<IH", start, 0)
        start += len(entry)
    return bytes(table) + b"".join(entries)
