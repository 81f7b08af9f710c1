"""The two smooth surfaces of a car's left half: the hull and the cabin on top of it.

The origin is on the ground under the middle of the car; x points to the driver's left, y up and z forward.
"""

from collections.abc import Callable

import numpy as np
from numpy.typing import ArrayLike

from Tools.cars.car import ARCH_GAP, Car

_STEP = 4e-3  # of the differences that give normals


def curve(xs: ArrayLike, ys: ArrayLike, rounding: float) -> Callable[[ArrayLike], np.ndarray]:
    """The line through some points, with its corners rounded over about `rounding` of x. The ends stay in place."""
    samples = np.linspace(xs[0], xs[-1], 1000)
    sigma = rounding / (samples[1] - samples[0])
    reach = int(3 * sigma) + 1
    kernel = np.exp(-0.5 * (np.arange(-reach, reach + 1) / sigma) ** 2)
    padded = np.pad(np.interp(samples, xs, ys), reach, "reflect", reflect_type="odd")
    values = np.convolve(padded, kernel / kernel.sum(), "valid")
    return lambda x: np.interp(x, samples, values)


def smoothstep(low: float, high: float, x: ArrayLike) -> np.ndarray:
    t = np.clip((np.asarray(x) - low) / (high - low), 0, 1)
    return t * t * (3 - 2 * t)


def unit(vectors: np.ndarray) -> np.ndarray:
    return vectors / np.maximum(np.linalg.norm(vectors, axis=-1, keepdims=True), 1e-12)


def _vectors(x: ArrayLike, y: ArrayLike, z: ArrayLike) -> np.ndarray:
    return np.stack(np.broadcast_arrays(x, y, z), axis=-1)


def _normals(point: Callable, u: np.ndarray, v: np.ndarray) -> np.ndarray:
    return unit(np.cross(point(u + _STEP, v) - point(u - _STEP, v), point(u, v + _STEP) - point(u, v - _STEP)))


class Hull:
    """All below the windows.

    `u` runs in metres round the outline, from the middle of the nose to the middle of the tail. `v` runs in nominal
    metres up the wall to WALL, then across the top to the centre line at END.
    """

    WALL = 0.76
    END = 1.3

    # v, the share of the height, and how far the wall stands in from the outline at the side, the nose and the tail.
    _SECTION = np.array(
        [
            (0.00, 0.000, 0.030, 0.010, 0.200),
            (0.05, 0.070, 0.015, 0.000, 0.140),
            (0.12, 0.190, 0.040, 0.035, 0.050),
            (0.27, 0.440, 0.022, 0.015, 0.000),
            (0.40, 0.660, 0.004, 0.000, 0.030),
            (0.47, 0.770, 0.000, 0.020, 0.055),
            (0.56, 0.885, 0.040, 0.075, 0.060),
            (0.65, 0.970, 0.095, 0.160, 0.050),
            (0.76, 1.000, 0.200, 0.280, 0.150),
        ]
    )
    _WAIST = 0.035  # m by which the doors are drawn in between the wheels

    def __init__(self, car: Car):
        self.body, self.size = car.body, car.physics
        self.half_length = self.size.length / 2
        self.half_width = self.size.width / 2 - self.body.flare
        self.front_axle = self.half_length - self.body.front_overhang
        self.rear_axle = self.front_axle - self.size.wheelbase
        self.axles = self.front_axle, self.rear_axle
        self.arch_radius = self.size.wheel_radius + ARCH_GAP

        self._shoulder = curve(*zip(*self.body.shoulder), 0.04)
        self._crown = curve(*zip(*self.body.crown), 0.04)
        self._rise, self._side, self._nose, self._tail = (curve(self._SECTION[:, 0], column, 0.014) for column in self._SECTION.T[1:])
        self._trace_outline()

    def _trace_outline(self) -> None:
        """Two quarter superellipses, which begin at the axles, and the flank between them."""
        ends = []
        for axle, tip, power in zip(self.axles, (self.half_length, -self.half_length), self.body.squareness):
            angle = np.linspace(0, np.pi / 2, 600)
            radius = (np.sin(angle) ** power + np.abs(np.cos(angle)) ** power) ** (-1 / power)
            out = radius * np.cos(angle)
            ends.append(np.stack([radius * np.sin(angle), axle + (tip - axle) * out, np.sign(tip) * out**2]))
        between = np.linspace(0, 1, 200)[1:-1]
        waist = 1 - self._WAIST / self.half_width * np.sin(np.pi * between) ** 2
        flank = np.stack([waist, self.front_axle - self.size.wheelbase * between, 0 * between])
        share, self._z, self._endness = np.hstack([ends[0], flank, ends[1][:, ::-1]])
        self._x = share * self.half_width
        self._u = np.concatenate([[0], np.cumsum(np.hypot(np.diff(self._x), np.diff(self._z)))])
        self.girth = float(self._u[-1])

    def z_at(self, place: ArrayLike) -> np.ndarray:
        return self.half_length - np.asarray(place) * self.size.length

    def u_at(self, z: ArrayLike) -> np.ndarray:
        return np.interp(np.negative(z), -self._z, self._u)

    def half_width_at(self, z: ArrayLike) -> np.ndarray:
        return np.interp(np.negative(z), -self._z, self._x)

    def top(self, x: ArrayLike, z: ArrayLike) -> np.ndarray:
        """The height of the bonnet, the deck and the boot."""
        place = (self.half_length - np.asarray(z)) / self.size.length
        return self._shoulder(place) + self._crown(place) * (1 - smoothstep(0.05, 0.95, np.abs(x) / self.half_width))

    def point(self, u: ArrayLike, v: ArrayLike) -> np.ndarray:
        outline_x, outline_z, endness = (np.interp(u, self._u, values) for values in (self._x, self._z, self._endness))
        across = np.interp(v, (self.WALL, self.END), (1, 0))
        x = outline_x * (1 - self._side(v) / self.half_width) * across
        z = outline_z - endness * np.where(endness > 0, self._nose(v), self._tail(v))
        floor = self.body.clearance + 0.15 * smoothstep(0, 0.8, -endness)
        y = floor + (self.top(x, z) - floor) * self._rise(v)
        from_arch = np.minimum(*(np.hypot(z - axle, y - self.size.wheel_radius) for axle in self.axles)) - self.arch_radius
        flare = (self.body.flare + 0.6 * self._side(np.minimum(v, 0.5))) * (1 - smoothstep(0, 0.17, from_arch))
        return _vectors(x + flare * across * outline_x / self.half_width, y, z)

    def normal(self, u: np.ndarray, v: np.ndarray) -> np.ndarray:
        # The grid collapses at both tips of the top, so there the normals come from the height alone.
        x, _, z = np.moveaxis(self.point(u, v), -1, 0)
        slopes = self.top(x - _STEP, z) - self.top(x + _STEP, z), self.top(x, z - _STEP) - self.top(x, z + _STEP)
        on_top = smoothstep(self.WALL - 0.07, self.WALL, v)[..., None]
        return unit(on_top * unit(_vectors(slopes[0], 2 * _STEP, slopes[1])) + (1 - on_top) * _normals(self.point, u, v))

    def v_at(self, u: float, y: float) -> float:
        """Where the wall reaches a height."""
        v = np.linspace(0, self.WALL, 80)
        return float(np.interp(y, np.maximum.accumulate(self.point(u, v)[:, 1]), v))


class Cabin:
    """The glass and the roof. `u` is the place along the car; `v` runs up the side to EDGE, then to the centre line at 1."""

    EDGE = 0.45
    _TUMBLEHOME = 0.46  # m inwards for each m up
    _CAMBER = 0.055  # m by which the roof's edges lie below its middle

    def __init__(self, hull: Hull):
        self.hull = hull
        self.start, roof_start, roof_end, self.end = hull.body.cabin
        height = hull.size.height
        front, rear = (float(hull.top(0, hull.z_at(place))) - 0.015 for place in (self.start, self.end))
        line = [
            (self.start, front),
            ((self.start + roof_start) / 2, 0.46 * front + 0.54 * (height - 0.02)),
            (roof_start, height - 0.02),
            (0.6 * roof_start + 0.4 * roof_end, height + 0.012),
            (roof_end, height - 0.04),
            ((roof_end + self.end) / 2, 0.45 * rear + 0.55 * (height - 0.04)),
            (self.end, rear),
        ]
        self._roof = curve(*zip(*line), 0.018)
        self._rise = curve((0, self.EDGE, 1), (0, 1, 1), 0.035)
        self._across = curve((0, self.EDGE, 1), (1, 1, 0), 0.035)
        self._sweep = curve(hull.body.cabin, (-0.26, -0.1, 0.06, 0.16), 0.03)

    def point(self, u: ArrayLike, v: ArrayLike) -> np.ndarray:
        across = self._across(v)
        z = self.hull.z_at(u) + self._sweep(u) * across**2
        foot = self.hull.top(self.hull.half_width, z) - 0.05
        rise = (self._roof(u) - self._CAMBER * across**2 - foot) * self._rise(v)
        taper = self.hull.body.cabin_taper * smoothstep((self.start + self.end) / 2, self.end + 0.08, u)
        x = (self.hull.half_width_at(z) - 0.115 - taper - self._TUMBLEHOME * rise) * across
        return _vectors(x, foot + rise, z)

    def normal(self, u: np.ndarray, v: np.ndarray) -> np.ndarray:
        return _normals(self.point, u, v)

    def covers(self, x: ArrayLike, z: ArrayLike) -> np.ndarray:
        """Whether points seen from above lie within the foot of the glass: the windscreen's, the sides' and the rear
        window's, mirrored to both sides."""
        across = np.linspace(1, 0, 40)
        along = np.linspace(self.start, self.end, 80)
        outline = np.vstack([self.point(self.start, across), self.point(along, 0.0), self.point(self.end, across[::-1])])
        return within(outline[:, [0, 2]], np.abs(x), np.asarray(z))


def within(polygon: np.ndarray, x: np.ndarray, z: np.ndarray) -> np.ndarray:
    """Points inside a closed outline, by counting the edges that a ray towards +x crosses."""
    x, z = x[..., None], z[..., None]
    x0, z0 = polygon.T
    x1, z1 = np.roll(x0, -1), np.roll(z0, -1)
    spans = (z0 > z) != (z1 > z)
    at = x0 + (z - z0) * (x1 - x0) / np.where(z1 == z0, 1, z1 - z0)
    return np.count_nonzero(spans & (x < at), axis=-1) % 2 == 1
