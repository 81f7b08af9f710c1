"""What the glass shows of a car's inside: the lining of the cabin, a tub under it, a dashboard and the seats.

Lengths are in metres in the frame of `surfaces`; like the body, each piece is the left half.
"""

from dataclasses import replace

import numpy as np

from Tools.cars import skin as finishes
from Tools.cars.bodywork import pod
from Tools.cars.patches import Patch
from Tools.cars.skin import Skin
from Tools.cars.surfaces import Cabin

_LINING_DEPTH = 0.006  # within the glass
_LINING_LIGHT = 0.55  # the share of the sky that the inside of the glass sees
TUB_LIGHT = 0.6  # the share of the sky that the tub and the dashboard see
_SEAT_LIGHT = 0.8
_FLOOR_ABOVE_CLEARANCE = 0.1
_WALL_IN = 0.04  # at the floor, from the foot of the glass
_RIM_OUT = 0.01  # beyond the foot of the glass, under the deck, so that the straight walls leave no gap
_BELOW_DECK = 0.01  # the tub's rim, which would show through where the deck's facets lie under its curve
_STATIONS = 16  # along the foot of the side glass
_SEAT_WIDTH = 0.44
_ROW_SPACING = 0.85  # from the front seats to the back seats


def lining(cabin_glass: Patch) -> Patch:
    """The inside of the glass, facing in, with the glass's own texture: seen from outside through the near window,
    it is the far window."""
    return replace(
        cabin_glass,
        positions=cabin_glass.positions - _LINING_DEPTH * cabin_glass.normals,
        normals=-cabin_glass.normals,
        light=cabin_glass.light * _LINING_LIGHT,
        triangles=cabin_glass.triangles[:, ::-1],
    )


def rim(cabin: Cabin) -> np.ndarray:
    """The top of the tub's left wall, from front to rear, just under the deck and the foot of the glass.
    The windscreen's foot sweeps forward to the middle, and the rear window's back: the rim's ends reach as far, and
    as wide as those feet reach."""
    hull = cabin.hull
    foot = cabin.point(np.linspace(cabin.start, cabin.end, _STATIONS), 0.0)
    front, rear = (cabin.point(place, np.linspace(0, 1, 21)) for place in (cabin.start, cabin.end))
    foot = np.vstack([front[-1], foot, rear[-1]])
    foot[:2, 0], foot[-2:, 0] = front[:, 0].max(), rear[:, 0].max()
    x = foot[:, 0] + _RIM_OUT
    return np.column_stack([x, hull.top(x, foot[:, 2]) - _BELOW_DECK, foot[:, 2]])


def _tub(cabin: Cabin, skin: Skin) -> list[Patch]:
    """Walls from the deck at the foot of the glass down to a floor, closed under the windscreen and behind the seats:
    all that shows through the hole that the deck has under the glass."""
    hull = cabin.hull
    top = rim(cabin)
    floor_y = hull.body.clearance + _FLOOR_ABOVE_CLEARANCE
    bottom = np.column_stack([top[:, 0] - _WALL_IN, np.full(len(top), floor_y), top[:, 2]])
    uv, light = skin.finish_uv(finishes.CABIN), TUB_LIGHT

    def across(end: int, upwards: bool) -> Patch:
        """From the centre line out to the wall at one end, up to the deck there."""
        low = np.linspace(bottom[end] * (0, 1, 1), bottom[end], 5)
        high = np.column_stack([low[:, 0], hull.top(low[:, 0], low[:, 2]) - _BELOW_DECK, low[:, 2]])
        return Patch.grid(np.stack([low, high] if upwards else [high, low], 1), uv, light=light)

    return [
        Patch.grid(np.stack([top, bottom], 1), uv, light=light),  # faces in
        Patch.grid(np.stack([bottom, bottom * (0, 1, 1)], 1), uv, light=light),  # faces up
        across(0, upwards=False),  # faces back
        across(-1, upwards=True),  # faces forward
    ]


def _seat(x: float, y: float, z: float, uv: np.ndarray, steps: int) -> list[Patch]:
    """A cushion and an upright back, for a figure seated at (x, y, z) facing +z, rounded with `steps`."""
    half = _SEAT_WIDTH / 2
    return [pod((x, y + 0.04, z + 0.02), (half, 0.07, 0.25), uv, steps, _SEAT_LIGHT),
            pod((x, y + 0.36, z - 0.25), (half, 0.34, 0.08), uv, steps, _SEAT_LIGHT)]


def half_interior(cabin: Cabin, skin: Skin, seat: tuple[float, float, float], dash_steps: int = 8,
                  seat_steps: int = 6) -> list[Patch]:
    """The tub, the dashboard under the windscreen, rounded with `dash_steps`, and the seats, rounded with `seat_steps`,
    two rows of them when the cabin is long enough."""
    hull = cabin.hull
    x, y, z = seat
    front = cabin.point(cabin.start, 0.0)
    dash = pod((front[0] / 2, front[1] - 0.03, front[2] - 0.2), (front[0] / 2 + 0.02, 0.08, 0.24), skin.finish_uv(finishes.CABIN),
               dash_steps, TUB_LIGHT)
    upholstery = skin.finish_uv(finishes.UPHOLSTERY)
    seats = _seat(x, y, z, upholstery, seat_steps)
    if z - _ROW_SPACING - 0.35 > float(hull.z_at(cabin.end)):
        seats += _seat(x, y + 0.03, z - _ROW_SPACING, upholstery, seat_steps)
    return [*_tub(cabin, skin), dash, *seats]
