"""Writer of a track's `Sfx.SSPL`: the lines along which its ambient sounds lie."""

import struct
from collections.abc import Sequence

from Tools.formats.binary_stream import Vector

Segment = tuple[Vector, Vector, Vector, Vector]
"""The control points of a cubic Bezier curve, in the game's axes (y up)."""

_VERSION = 1


def write(splines: Sequence[Sequence[Segment]]) -> bytes:
    data = bytearray(b"RDVER" + struct.pack("<H", _VERSION))
    for segments in splines:
        if not segments:
            raise ValueError("a spline without segments would end the file")
        data += struct.pack("<H", len(segments))
        for segment in segments:
            for x, y, z in segment:
                data += struct.pack("<3f", x, -z, y)  # The file has z up.
    return bytes(data + struct.pack("<H", 0))
