"""The textures that a race draws over every circuit: skid marks, the racing line, and the reflection's background."""

import numpy as np

from Tools.tracks.scenery import noise
from Tools.tracks.track import Look

_TRAIL_SIZE = (64, 32)  # Along the trail, across it.
_REFLECTION_SIZE = 128


def _across(width: int) -> np.ndarray:
    """0 at both edges of a trail, 1 in its middle."""
    u = (np.arange(width) + 0.5) / width
    return 1 - np.abs(2 * u - 1)


def skid_mark(rng: np.random.Generator) -> np.ndarray:
    """Dark rubber in two tyre-wide streaks, patchy along its length."""
    rows, columns = _TRAIL_SIZE
    tread = noise.smoothstep(0.05, 0.3, _across(columns)) * (0.75 + 0.25 * np.sin(np.arange(columns) * 1.7) ** 2)
    patches = np.clip(0.65 + 0.35 * noise.fractal(rng, (rows, columns), 1.2, 4), 0, 1)
    alpha = np.clip(tread * patches, 0, 1) * 0.85
    picture = np.empty((rows, columns, 4), np.float32)
    picture[..., :3] = 0.06
    picture[..., 3] = alpha
    return picture


def optimal_line() -> np.ndarray:
    """White, so that the colours of the line's points show; soft at its edges and solid in the middle."""
    rows, columns = _TRAIL_SIZE
    alpha = np.broadcast_to(noise.smoothstep(0.0, 0.45, _across(columns)), (rows, columns))
    picture = np.ones((rows, columns, 4), np.float32)
    picture[..., 3] = alpha
    return picture


def paraboloid_base(look: Look | None = None) -> np.ndarray:
    """The surroundings as the reflection sees them from above: the sky overhead in the middle, the haze at the rim."""
    look = look or Look()
    v, u = (np.indices((_REFLECTION_SIZE, _REFLECTION_SIZE), np.float32) + 0.5) / _REFLECTION_SIZE
    radius = np.clip(np.hypot(u - 0.5, v - 0.5) * 2, 0, 1)
    return noise.blend(look.zenith, look.haze, noise.smoothstep(0.2, 1.0, radius))
