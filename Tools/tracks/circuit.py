"""A circuit's ground and walls, and the files that cars drive by."""

from collections.abc import Iterator
from dataclasses import dataclass

import numpy as np

from Tools.formats import collision, nav_lines
from Tools.formats.collision import Surface, Triangle
from Tools.tracks import centre_line, racing_line
from Tools.tracks.centre_line import LEFT, SIDES, CentreLine
from Tools.tracks.layout import Layout

_KERB_RADIUS = 200.0  # Tighter corners than this have kerbs,
_TRAP_RADIUS = 70.0  # and tighter ones than this a trap on their outside.
_KERB_LEAD = 12.0  # m by which each reaches beyond the arc.
_TRAP_LEAD = 25.0
_FLOOR_BEHIND_WALL = 1.5  # A wheel may reach that far before its car is pushed back.
_WALL_FOOT = -2.0  # From the ground.
_WALL_TOP = 4.0


@dataclass(frozen=True)
class Strip:
    """A band of ground round the whole lap. Each array has one value for each sample of the centre line."""

    name: str
    left: np.ndarray  # The offsets of its two edges.
    right: np.ndarray
    surface: list[Surface]  # From that sample to the next.


class Circuit:
    def __init__(self, layout: Layout):
        """Raises a `FieldError` when the layout runs into itself."""
        self.layout = layout
        self.line: CentreLine = centre_line.build(layout)

    def strips(self, beyond_wall: float = 0.0) -> list[Strip]:
        """The road, and on either side of it the kerb and the run-off up to the wall."""
        line, layout = self.line, self.layout
        strips = [Strip("road", line.road_edge, -line.road_edge, [Surface.ASPHALT] * len(line))]
        for side in SIDES:
            kerbed, trapped = np.zeros((2, len(line)), dtype=bool)
            for corner in line.corners:
                if corner.radius < _KERB_RADIUS:
                    kerbed |= line.between(corner.entry - _KERB_LEAD, corner.exit + _KERB_LEAD)
                if corner.radius < _TRAP_RADIUS and corner.side != side:
                    trapped |= line.between(corner.entry - _TRAP_LEAD, corner.exit + _TRAP_LEAD)
            kerb = [Surface.APRON if flag else layout.run_off_surface for flag in kerbed]
            run_off = [layout.trap_surface if flag else layout.run_off_surface for flag in trapped]
            strips.append(_band("kerb", side, line.road_edge, line.kerb_edge, kerb))
            strips.append(_band("run_off", side, line.kerb_edge, line.wall[side] + beyond_wall, run_off))
        return strips

    def collision_file(self, sun_occluders: tuple[Triangle, ...] = ()) -> bytes:
        """`<key>.cln`"""
        return collision.write(self.floor_triangles(), self.wall_triangles(), sun_occluders)

    def navigation_file(self) -> bytes:
        """`<key>Nav.NVL`"""
        offsets = racing_line.offsets(self.line)
        return nav_lines.write([racing_line.segments(self.line.ground(offset)) for offset in offsets])

    def floor_triangles(self) -> Iterator[Triangle]:
        line = self.line
        for strip in self.strips(beyond_wall=_FLOOR_BEHIND_WALL):
            for row, corners in self._quads(line.ground(strip.left), line.ground(strip.right)):
                yield from collision.quad(*corners, surface=strip.surface[row])

    def wall_triangles(self) -> Iterator[Triangle]:
        for side in SIDES:
            ground = self.line.ground(side * self.line.wall[side])
            top, foot = ground + (0, _WALL_TOP, 0), ground + (0, _WALL_FOOT, 0)
            for _, corners in self._quads(*(top, foot)[::side]):
                yield from collision.quad(*corners)

    def _quads(self, left: np.ndarray, right: np.ndarray) -> Iterator[tuple[int, list[tuple]]]:
        """The first sample of each piece between two edges, and its corners: counter-clockwise when `left` is left."""
        rows = self.line.rows()
        for row, after in zip(rows, np.roll(rows, -1)):
            yield row, [tuple(point.tolist()) for point in (left[row], right[row], right[after], left[after])]


def _band(name: str, side: int, inner: np.ndarray, outer: np.ndarray, surface: list[Surface]) -> Strip:
    return Strip(name, outer, inner, surface) if side == LEFT else Strip(name, -inner, -outer, surface)
