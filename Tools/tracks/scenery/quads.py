"""Scenery as lists of quadrilaterals, and the shapes that it is made of.

Corners run bottom left, bottom right, top right, top left, as seen from the front.
"""

import enum
import math
from collections.abc import Iterator
from dataclasses import dataclass

import numpy as np
from numpy.typing import ArrayLike

from Tools.tracks.centre_line import LEFT, CentreLine, Frame
from Tools.tracks.scenery.textures import Band

UP = np.array([0.0, 1.0, 0.0])


class Finish(enum.Enum):
    """One for each material."""

    ASPHALT = enum.auto()
    PAINT = enum.auto()
    GRASS = enum.auto()
    GRAVEL = enum.auto()
    TURF = enum.auto()  # Grass above the ground, and so above the shadows on it.
    BUILT = enum.auto()
    FOLIAGE = enum.auto()
    FENCE = enum.auto()

    @property
    def is_ground(self) -> bool:
        return self in (Finish.ASPHALT, Finish.PAINT, Finish.GRASS, Finish.GRAVEL)


@dataclass
class Quads:
    finish: Finish
    corners: np.ndarray  # (count, 4, 3)
    uvs: np.ndarray  # Whatever broadcasts to (count, 4, 2).
    tint: ArrayLike = 1.0  # Whatever broadcasts to the corners.
    glows: bool = False  # The tint is all its light.

    @property
    def normals(self) -> np.ndarray:
        normals = np.cross(self.corners[:, 2] - self.corners[:, 0], self.corners[:, 3] - self.corners[:, 1])
        return normals / np.maximum(np.linalg.norm(normals, axis=1, keepdims=True), 1e-9)


def rectangle_uvs(left: ArrayLike, right: ArrayLike, bottom: ArrayLike, top: ArrayLike) -> np.ndarray:
    left, right, bottom, top = np.broadcast_arrays(left, right, bottom, top)
    return np.stack([np.stack([left, right, right, left], axis=-1), np.stack([bottom, bottom, top, top], axis=-1)], axis=-1)


def place(frame: Frame, points: ArrayLike) -> np.ndarray:
    """From (left, up, forward) of the frame into the world."""
    sine, cosine = math.sin(frame.heading), math.cos(frame.heading)
    return frame.position + np.asarray(points) @ np.array([[cosine, 0, -sine], [0, 1, 0], [sine, 0, cosine]])


def panel(frame: Frame, points: ArrayLike, band: Band, span: tuple[float, float] = (0, 1), **surface: object) -> Quads:
    return Quads(Finish.BUILT, place(frame, points)[None], rectangle_uvs(*span, *band.rows), **surface)


def box(frame: Frame, low: ArrayLike, high: ArrayLike, band: Band = Band.PLAIN, repeat: float = 0, **surface: object) -> Iterator[Quads]:
    """Its sides show the band once, or once every `repeat` metres; its top and bottom are plain."""
    (x0, y0, z0), (x1, y1, z1) = low, high
    outline = [(x1, z0), (x0, z0), (x0, z1), (x1, z1)]
    for (ax, az), (bx, bz) in zip(outline, outline[1:] + outline[:1]):
        span = (0, math.hypot(bx - ax, bz - az) / repeat if repeat else 1)
        yield panel(frame, [(ax, y0, az), (bx, y0, bz), (bx, y1, bz), (ax, y1, az)], band, span, **surface)
    for y, order in ((y1, 1), (y0, -1)):
        yield panel(frame, [(x, y, z) for x, z in outline[::order]], Band.PLAIN, tint=np.multiply(surface.get("tint", 1.0), 0.7))


class Stretch:
    """Pieces of the lap on one side of the road. They are those of the collision, so that wheels meet what is seen."""

    def __init__(self, line: CentreLine, side: int, chosen: np.ndarray | None = None):
        """`chosen` has a flag for each sample."""
        rows = line.rows()
        ends = np.column_stack([rows, [*rows[1:], len(line)]])
        self.line, self.side = line, side
        self.ends = (ends if chosen is None else ends[chosen[rows]])[:, :: 1 if side == LEFT else -1]

    def edge(self, offset: ArrayLike, height: float = 0.0) -> np.ndarray:
        """For each sample, the point that far to this side."""
        return self.line.ground(self.side * np.asarray(offset)) + height * UP

    def between(self, near: np.ndarray, far: np.ndarray) -> np.ndarray:
        """The corners of a ribbon whose front faces the road, or the sky."""
        first, second = (self.ends % len(self.line)).T
        return np.stack([near[first], near[second], far[second], far[first]], axis=1)

    def uvs(self, repeat: float, near: float, far: float) -> np.ndarray:
        """u runs along the road, from left to right as seen from it, and meets itself after a lap."""
        u = self.side * self.ends / len(self.line) * round(self.line.length / repeat)
        return rectangle_uvs(*u.T, near, far)

    def wall(self, near: tuple[float, float], far: tuple[float, float], band: Band, repeat: float = 8.0, **surface: object) -> Quads:
        """Between two edges, each given by how far behind the barrier and how high it is."""
        edges = (self.edge(self.line.wall[self.side] + behind, height) for behind, height in (near, far))
        return Quads(Finish.BUILT, self.between(*edges), self.uvs(repeat, *band.rows), **surface)
