"""The middle of the road as evenly spaced samples, each with its frame and its cross-section.

Everything else that belongs to a circuit is placed by a distance along this line and an offset to the left of it.
"""

import math
from dataclasses import dataclass

import numpy as np

from Tools.description import require
from Tools.tracks import loops
from Tools.tracks.layout import Layout

LEFT = 1
RIGHT = -1
SIDES = (LEFT, RIGHT)
"""As factors on an offset."""

_SPACING = 2.0
_EASING = 6.0  # m over which an arc blends into a straight.
_PROFILE_EASING = 30.0  # The same for heights and widths.
_BANKING_EASING = 14.0
_INNER_WALL_SHARE = 0.75  # Of a corner's radius, so that the inner wall never folds over itself.
_BRIDGE_CLEARANCE = 11.0  # Stretches of road may cross when their heights differ by this much.


@dataclass(frozen=True)
class Corner:
    """The arc of one point of the layout."""

    entry: float  # Distances from the start line, in a forward race.
    exit: float
    radius: float
    side: int  # Of its inside.
    pace: float


@dataclass(frozen=True)
class Frame:
    """A place on the ground, facing along the road."""

    position: np.ndarray
    heading: float  # rad; it faces (sin h, 0, cos h).


@dataclass(frozen=True)
class CentreLine:
    """Each array has one row for each sample. Sample 0 lies on the start line, and the last is followed by it."""

    spacing: float  # Between samples, seen from above.
    position: np.ndarray
    forward: np.ndarray  # These three are a right-handed frame (left, up, forward) of the banked road.
    left: np.ndarray
    up: np.ndarray
    level_left: np.ndarray  # `left` without the banking.
    curvature: np.ndarray  # 1/m, positive in a left turn.
    cross_slope: np.ndarray  # Rise for each metre to the left.
    road_edge: np.ndarray  # Distances from the middle.
    kerb_edge: np.ndarray
    wall: dict[int, np.ndarray]  # By side.
    corners: list[Corner]

    def __len__(self) -> int:
        return len(self.position)

    @property
    def length(self) -> float:
        return self.spacing * len(self)

    @property
    def distance(self) -> np.ndarray:
        return self.spacing * np.arange(len(self))

    def ground(self, offset: float | np.ndarray) -> np.ndarray:
        """The points of the ground that far left of each sample. Beyond the kerbs the ground is level."""
        offset = np.broadcast_to(offset, len(self))
        points = self.position + self.level_left * offset[:, None]
        points[:, 1] += self.cross_slope * np.clip(offset, -self.kerb_edge, self.kerb_edge)
        return points

    def at(self, values: np.ndarray, distance: float) -> np.ndarray:
        """Interpolates per-sample values. Any distance will do: it wraps round the lap."""
        index, share = divmod(distance / self.spacing, 1.0)
        return (1 - share) * values[int(index) % len(self)] + share * values[(int(index) + 1) % len(self)]

    def frame(self, distance: float, offset: float = 0.0) -> Frame:
        forward = self.at(self.forward, distance)
        return Frame(self.at(self.ground(offset), distance), math.atan2(forward[0], forward[2]))

    def between(self, start: float, end: float) -> np.ndarray:
        """Which samples lie on the way from one distance forwards to the other."""
        return (self.distance - start) % self.length <= (end - start) % self.length

    def rows(self, longest: float = 12.0, sharpest: float = math.radians(5)) -> np.ndarray:
        """The samples that a mesh needs, so that no piece is longer, or bends or twists more, than that."""
        pitching = np.abs(np.roll(self.forward[:, 1], -1) - self.forward[:, 1])
        twisting = np.abs(np.roll(self.cross_slope, -1) - self.cross_slope)
        # The eye and the suspension notice a kink in the surface far sooner than one in its outline.
        bending = self.spacing * np.abs(self.curvature) + 10 * (pitching + twisting)
        return loops.divide(np.clip(bending / sharpest, self.spacing / longest, 1.0))


def build(layout: Layout) -> CentreLine:
    """Raises a `FieldError` when the circuit runs into itself."""
    outline, distances, arcs = _trace(layout)
    length = distances[-1]
    count = round(length / _SPACING)
    spacing = length / count
    along = spacing * np.arange(count)

    def profile(values: list[float]) -> np.ndarray:
        middles = [(entry + end) / 2 for entry, end in arcs]
        return loops.smooth(np.interp(along, middles, values, period=length), _PROFILE_EASING / spacing)

    x, z = (loops.smooth(np.interp(along, distances, axis), _EASING / spacing) for axis in outline.T)
    position = np.column_stack([x, profile([point.height for point in layout.points]), z])
    forward = loops.tangents(position)
    level_left = loops.unit(np.cross([0.0, 1.0, 0.0], forward))
    curvature = loops.curvature(position)

    corners = []
    cross_slope = np.zeros(count)
    for point, bend, (entry, end) in zip(layout.points, layout.bends, arcs):
        if end - entry > spacing:
            side = LEFT if bend.angle > 0 else RIGHT
            corners.append(Corner(entry, end, point.radius, side, point.pace))
            cross_slope[(along >= entry) & (along <= end)] = -side * math.tan(math.radians(point.banking))
    cross_slope = loops.smooth(cross_slope, _BANKING_EASING / spacing)
    left = loops.unit(level_left + np.outer(cross_slope, [0.0, 1.0, 0.0]))
    up = loops.unit(np.cross(forward, left))

    road_edge = profile([layout.width_at(index) / 2 for index in range(len(layout.points))])
    kerb_edge = road_edge + layout.kerb_width
    line = CentreLine(
        spacing=spacing,
        position=position,
        forward=forward,
        left=np.cross(up, forward),
        up=up,
        level_left=level_left,
        curvature=curvature,
        cross_slope=cross_slope,
        road_edge=road_edge,
        kerb_edge=kerb_edge,
        wall={side: _wall_distance(kerb_edge + layout.run_off, side * curvature, spacing) for side in SIDES},
        corners=sorted(corners, key=lambda corner: corner.entry),
    )
    _check_clearance(line)
    return line


def _trace(layout: Layout) -> tuple[np.ndarray, np.ndarray, list[tuple[float, float]]]:
    """The rounded polygon from the start line back to it: its (x, z), their distances, and each point's arc."""
    corners = np.array([(point.x, point.z) for point in layout.points])
    start = corners[0] + (corners[1] - corners[0]) * layout.start
    pieces, spans = [start[None]], {}
    for index in [*range(1, len(corners)), 0]:
        bend, heading = layout.bends[index], layout.leg_heading(index - 1)
        radius = math.copysign(layout.points[index].radius, bend.angle)
        entry = corners[index] - bend.setback * np.array([math.sin(heading), math.cos(heading)])
        headings = heading + np.linspace(0, bend.angle, 2 + int(radius * bend.angle))
        arc = radius * np.column_stack([math.cos(heading) - np.cos(headings), np.sin(headings) - math.sin(heading)])
        first = sum(map(len, pieces))
        spans[index] = (first, first + len(arc) - 1)
        pieces.append(entry + arc)
    outline = np.concatenate([*pieces, start[None]])
    distances = np.concatenate([[0.0], np.cumsum(loops.chords(outline)[:-1])])
    return outline, distances, [(distances[first], distances[last]) for _, (first, last) in sorted(spans.items())]


def _wall_distance(wanted: np.ndarray, curvature_towards: np.ndarray, spacing: float) -> np.ndarray:
    reach = round(3 * _EASING / spacing)
    room = _INNER_WALL_SHARE / np.maximum(loops.spread(curvature_towards, reach), 1e-6)
    return loops.smooth(np.minimum(wanted, room), _EASING / spacing)


def _check_clearance(line: CentreLine) -> None:
    """Two stretches that are far apart along the lap must be far enough apart on the ground for their walls."""
    every = slice(None, None, 2)
    position, distance = line.position[every], line.distance[every]
    reach = np.maximum(line.wall[LEFT], line.wall[RIGHT])[every]
    needed = reach[:, None] + reach
    apart = np.abs(distance[:, None] - distance)
    apart = np.minimum(apart, line.length - apart)
    gap = np.hypot(position[:, None, 0] - position[:, 0], position[:, None, 2] - position[:, 2])
    level = np.abs(position[:, None, 1] - position[:, 1]) < _BRIDGE_CLEARANCE
    clashes = np.argwhere((gap < needed) & (apart > 2 * needed) & level)
    x, _, z = position[clashes[0, 0]] if len(clashes) else position[0]
    require(len(clashes) == 0, "points", f"the circuit runs into itself near x = {x:.0f}, z = {z:.0f}")
