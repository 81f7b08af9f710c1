"""The land around a circuit: a grid of heights that meets the road and rises into hills away from it."""

import numpy as np

from Tools.tracks.centre_line import SIDES, CentreLine
from Tools.tracks.scenery import noise
from Tools.tracks.scenery.quads import Finish, Quads
from Tools.tracks.track import Land

GRASS_REPEAT = 11.0

_CELL = 15.0
_MARGIN = 75.0  # Of even cells around the circuit; beyond it each is larger than the last.
_OUTER_CELLS = _CELL * np.cumsum(1.24 ** np.arange(1, 14))
_SINK = 0.25  # Below the run-off.
_COARSE_STEP = 4


class Terrain:
    def __init__(self, line: CentreLine, land: Land, rng: np.random.Generator):
        self._line = line
        self._field = noise.fractal(rng, (256, 256), 2.0, 2)
        self.low, self.high = line.position.min(axis=0)[::2] - _MARGIN, line.position.max(axis=0)[::2] + _MARGIN
        self._xs, self._zs = (_grid_lines(low, high) for low, high in zip(self.low, self.high))
        x, z = np.meshgrid(self._xs, self._zs, indexing="ij")
        level, self._clearance = np.stack([self._beside_road(*row) for row in zip(x, z)], axis=1)
        hills = land.hills * noise.smoothstep(30, 900, self._clearance) * np.maximum(0.8 + 0.4 * self.patches(x, z, 3600), 0.1)
        mounds = 0.03 * land.hills * noise.smoothstep(15, 80, self._clearance) * (1 + self.patches(x, z, 900))
        self._points = np.stack([x, level + hills + mounds, z], axis=-1)

    def patches(self, x: np.ndarray, z: np.ndarray, repeat: float) -> np.ndarray:
        """Smooth noise of deviation 1."""
        return noise.sample(self._field, x * len(self._field) / repeat, z * len(self._field) / repeat)

    def height(self, x: np.ndarray, z: np.ndarray) -> np.ndarray:
        return self._look_up(self._points[..., 1], x, z)

    def clearance(self, x: np.ndarray, z: np.ndarray) -> np.ndarray:
        """About how far behind the nearest barrier; negative before it."""
        return self._look_up(self._clearance, x, z)

    def quads(self, to_sun: np.ndarray, coarse: bool = False) -> Quads:
        x, y, z = np.moveaxis(self._points, -1, 0)
        slopes = np.gradient(y, self._xs, self._zs)
        shade = np.clip(1 - 0.9 * (slopes[0] * to_sun[0] + slopes[1] * to_sun[2]), 0.6, 1.3)
        meadow = noise.blend((0.9, 0.95, 0.9), (1.25, 1.08, 1.0), noise.smoothstep(-0.5, 1.5, self.patches(z, x, 700)))
        woods = noise.smoothstep(0, 0.5, self.woodland(x, z)) * noise.smoothstep(5, 40, self._clearance)
        tint = noise.blend(meadow, (0.5, 0.6, 0.62), woods) * shade[..., None]

        step = _COARSE_STEP if coarse else 1
        corners, tint, clearance = (_cells(values[::step, ::step]) for values in (self._points, tint, self._clearance))
        seen = coarse | (clearance.max(axis=1) > -2)
        return Quads(Finish.GRASS, corners[seen], corners[seen][..., ::2] / GRASS_REPEAT, tint[seen])

    def woodland(self, x: np.ndarray, z: np.ndarray) -> np.ndarray:
        """Positive where trees grow."""
        return self.patches(x + 500, z, 1100)

    def _look_up(self, values: np.ndarray, x: np.ndarray, z: np.ndarray) -> np.ndarray:
        return noise.sample(values, np.interp(x, self._xs, range(len(self._xs))), np.interp(z, self._zs, range(len(self._zs))))

    def _beside_road(self, x: np.ndarray, z: np.ndarray) -> np.ndarray:
        """The level of the nearby road, and the clearance. No cell that reaches under the road may rise above it."""
        line = self._line
        dx, dz = x[:, None] - line.position[:, 0], z[:, None] - line.position[:, 2]
        distance = np.hypot(dx, dz)
        is_left = dx * line.level_left[:, 0] + dz * line.level_left[:, 2] > 0
        clearance = (distance - np.where(is_left, *(line.wall[side] for side in SIDES))).min(axis=1)
        lowest = line.position[:, 1] - np.abs(line.cross_slope) * line.kerb_edge - _SINK
        weights = (distance + 5) ** -5
        level = weights @ lowest / weights.sum(axis=1)
        ceiling = (lowest + 0.5 * np.maximum(distance - np.maximum(*line.wall.values()) - _CELL, 0)).min(axis=1)
        return np.stack([np.minimum(level, ceiling), clearance])


def _grid_lines(low: float, high: float) -> np.ndarray:
    even = np.arange(low, high + _CELL, _CELL)
    return np.concatenate([low - _OUTER_CELLS[::-1], even, even[-1] + _OUTER_CELLS])


def _cells(values: np.ndarray) -> np.ndarray:
    corners = np.stack([values[:-1, :-1], values[:-1, 1:], values[1:, 1:], values[1:, :-1]], axis=2)
    return corners.reshape(-1, *corners.shape[2:])
