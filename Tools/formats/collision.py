"""Writer of a track's `.cln` file: floor, walls and sun occluders, the first two with a bounds tree."""

import dataclasses
import enum
from collections.abc import Iterable, Sequence

import numpy as np

from Tools.formats.binary_stream import BinaryStream, Color, Strings, Vector

_SHORTEST_SUN_SECTION = 251
"""The game takes fewer bytes than this after the walls for no sun section."""

_LEAF_MARGIN = 0.05
"""Metres by which a leaf's box exceeds its triangle, so that rounding lets no ray slip past a flat box."""


class Surface(enum.Enum):
    """The kinds of ground, in the game's order. The file holds the lower-case name."""

    ASPHALT = 0
    BRICKS = 1
    GRASS = 2
    SAND = 3
    SNOW = 4
    ICE = 5
    APRON = 6
    THICKSNOW = 7
    MUD = 8
    WOOD = 9
    AIR = 10


@dataclasses.dataclass(frozen=True)
class Triangle:
    """In world coordinates, y up. Its normal (b - a) x (c - a) points up on a floor and at the road on a wall."""

    a: Vector
    b: Vector
    c: Vector
    surface: Surface = Surface.ASPHALT
    color: Color = (255, 255, 255, 255)
    """The light that the ground throws on a car; the fourth byte is 0 under cover."""


def quad(a: Vector, b: Vector, c: Vector, d: Vector, **properties) -> list[Triangle]:
    """The two triangles of a quadrangle whose corners run counter-clockwise, seen from its front."""
    return [Triangle(a, b, c, **properties), Triangle(a, c, d, **properties)]


def write(
    floor: Iterable[Triangle],
    walls: Iterable[Triangle],
    sun_occluders: Iterable[Triangle] = (),
    strings: Strings = Strings.INLINE,
) -> bytes:
    """Walls should reach from below the floor to well above a car: they are probed at half a car's height."""
    stream = BinaryStream(strings)
    for triangles in (floor, walls):
        _write_tree(stream, _write_list(stream, list(triangles)))
    if occluders := list(sun_occluders):
        start = stream.position
        _write_list(stream, occluders)
        while stream.position - start < _SHORTEST_SUN_SECTION:
            stream.write_byte(0)
    return stream.finish()


def _write_floats(stream: BinaryStream, values: np.ndarray) -> None:
    for value in values.ravel().tolist():
        stream.write_float(value)


def _write_list(stream: BinaryStream, triangles: Sequence[Triangle]) -> np.ndarray:
    """Writes the section's box and its triangles by surface. Returns their vertices in the order written."""
    groups = {surface: [t for t in triangles if t.surface is surface] for surface in Surface}
    groups = {surface: group for surface, group in groups.items() if group}
    ordered = [triangle for group in groups.values() for triangle in group]
    vertices = np.array([(t.a, t.b, t.c) for t in ordered], dtype=np.float32).reshape(-1, 3, 3)

    _write_floats(stream, np.array([vertices.min((0, 1)), vertices.max((0, 1))]) if ordered else np.zeros(6))
    stream.write_int(len(ordered))
    stream.write_int(len(groups))
    rows = iter(vertices)
    for surface, group in groups.items():
        stream.write_string(surface.name.lower())
        stream.write_int(len(group))
        for triangle in group:
            _write_floats(stream, next(rows))
            stream.write(triangle.color, Color)
    return vertices


def _write_tree(stream: BinaryStream, vertices: np.ndarray) -> None:
    """A balanced tree in pre-order; each node is split at the median of the axis along which it is longest."""
    lows, highs, centres = vertices.min(1) - _LEAF_MARGIN, vertices.max(1) + _LEAF_MARGIN, vertices.mean(1)

    def write_node(indices: np.ndarray) -> None:
        stream.write_byte(len(indices) == 1)
        _write_floats(stream, np.array([lows[indices].min(0), highs[indices].max(0)]))
        if len(indices) == 1:
            stream.write_int(int(indices[0]))
            return
        axis = np.ptp(centres[indices], axis=0).argmax()
        ordered = indices[np.argsort(centres[indices, axis], kind="stable")]
        write_node(ordered[: len(ordered) // 2])
        write_node(ordered[len(ordered) // 2 :])

    stream.write_int(max(0, 2 * len(vertices) - 1))
    if len(vertices):
        write_node(np.arange(len(vertices)))
