"""Writer of a car's `.car` file, a container of entries for the car physics."""

import struct
from collections.abc import Sequence


PARAMETER_COUNT = 116
_FIXED_ONE = 4096


def value_entry(values: Sequence[int]) -> bytes:
    """A count byte and that many integers."""
    return struct.pack(f"<B{len(values)}i", len(values), *values)


def parameter_entry(parameters: Sequence[float]) -> bytes:
    """The parameters in 20.12 fixed point."""
    return value_entry([round(parameter * _FIXED_ONE) for parameter in parameters])


def write(entries: Sequence[bytes]) -> bytes:
    """Entry 0 holds the physics parameters and entry 1 the torque curve."""
    table = bytearray(struct.pack("<H", len(entries)))
    start = 0
    for entry in entries:
        table += struct.pack("<IH", start, 0)
        start += len(entry)
    return bytes(table) + b"".join(entries)
