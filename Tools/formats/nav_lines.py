"""Writer of a track's `Nav.NVL`: the four closed lines along which cars are steered and ranked."""

import math
import struct
from collections.abc import Sequence

from Tools.formats.binary_stream import Vector

Segment = tuple[Vector, Vector, Vector, Vector]
"""The control points of a cubic Bezier curve, in the game's axes (y up)."""

LINE_COUNT = 4
_VERSION = 1
_LARGEST_GAP = 0.01


def write(lines: Sequence[Sequence[Segment]]) -> bytes:
    """The first line is the main one of a forward race, and the last that of a reversed race.

    All are drawn forwards and begin on the start line.
    """
    if len(lines) != LINE_COUNT:
        raise ValueError(f"a navigation file holds {LINE_COUNT} lines, not {len(lines)}")
    data = bytearray(b"RDVER" + struct.pack("<H", _VERSION))
    for segments in lines:
        if not segments:
            raise ValueError("a navigation line needs at least one segment")
        data += struct.pack("<H", len(segments))
        for previous, segment in zip([segments[-1], *segments], segments):
            if math.dist(previous[3], segment[0]) > _LARGEST_GAP:
                raise ValueError(f"the navigation line has a gap before {segment[0]}")
            for x, y, z in segment:
                data += struct.pack("<3f", x, -z, y)  # The file has z up.
    return bytes(data)
