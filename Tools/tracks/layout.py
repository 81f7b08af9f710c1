"""The description of a circuit: a closed polygon whose corners are rounded off. Lengths are in metres."""

import math
from dataclasses import dataclass, field

from Tools.description import require
from Tools.formats.collision import Surface

_STRAIGHT_ON = math.radians(0.5)
_NARROWEST_ROAD = 9.0


@dataclass(frozen=True)
class Point:
    """A corner of the polygon. One that lies in line with its neighbours only sets a height or a width."""

    x: float
    z: float
    radius: float = 0.0  # Of the arc that replaces the corner.
    height: float = 0.0
    width: float | None = None  # Of the road; the layout's when left out.
    banking: float = 0.0  # Degrees by which the arc leans inwards.
    pace: float = 1.0  # Factor on the opponents' speed through the arc.


@dataclass(frozen=True)
class Bend:
    """How the road turns at one point."""

    angle: float  # rad, positive to the left
    setback: float  # From the point to either end of the arc.


@dataclass
class Layout:
    points: list[Point]  # In the order of a forward race.
    start: float = 0.5  # The start line, as a share of the way from the first point to the second.
    width: float = 14.0
    kerb_width: float = 1.2
    run_off: float = 8.0  # From the kerb's outer edge to the wall.
    run_off_surface: Surface = Surface.GRASS
    trap_surface: Surface = Surface.SAND  # The run-off outside slow corners.
    bends: list[Bend] = field(init=False)

    def __post_init__(self) -> None:
        require(len(self.points) >= 3, "points", "a circuit needs at least three")
        require(self.kerb_width > 0, "kerb_width", "must be positive")
        require(self.run_off > 0, "run_off", "must be positive")
        self.bends = [self._bend(index) for index in range(len(self.points))]
        for index, bend in enumerate(self.bends):
            room = self.leg_length(index - 1) - self.bends[index - 1].setback
            require(bend.setback <= room, f"points[{index}].radius", "the arc runs into the one before it")
        first_leg = self.leg_length(0)
        on_straight = self.bends[0].setback <= self.start * first_leg <= first_leg - self.bends[1].setback
        require(on_straight, "start", "the start line must lie on the straight")

    def width_at(self, index: int) -> float:
        width = self.points[index].width
        return self.width if width is None else width

    def leg_length(self, index: int) -> float:
        """From that point to the next."""
        return math.hypot(*self._leg(index))

    def leg_heading(self, index: int) -> float:
        """A heading h faces (sin h, 0, cos h), so it grows in a left turn."""
        return math.atan2(*self._leg(index))

    def _leg(self, index: int) -> tuple[float, float]:
        start, end = self.points[index], self.points[(index + 1) % len(self.points)]
        return end.x - start.x, end.z - start.z

    def _bend(self, index: int) -> Bend:
        point, name = self.points[index], f"points[{index}]"
        require(self.leg_length(index) > 0, name, "the next point is the same")
        require(self.width_at(index) >= _NARROWEST_ROAD, f"{name}.width", f"must be at least {_NARROWEST_ROAD:g}")
        angle = math.remainder(self.leg_heading(index) - self.leg_heading(index - 1), math.tau)
        if abs(angle) > _STRAIGHT_ON:
            tightest = self.width_at(index) + 2 * self.kerb_width
            require(point.radius >= tightest, f"{name}.radius", f"must be at least {tightest:g}")
        return Bend(angle, point.radius * math.tan(abs(angle) / 2))
