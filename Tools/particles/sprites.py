"""The pictures that emitters draw: grey, so that each particle's colour tints them."""

import numpy as np
from PIL import Image


def puff(rng: np.random.Generator, side: int = 64) -> np.ndarray:
    """A soft round cloud, thin at its edge, as RGBA from 0 to 1."""
    steps = np.linspace(-1, 1, side)
    x, y = np.meshgrid(steps, steps)
    radius = np.hypot(x, y)
    grain = np.zeros((side, side))
    for cells, weight in {4: 0.5, 8: 0.3, 16: 0.2}.items():
        grid = Image.fromarray(rng.random((cells, cells), np.float32))
        grain += weight * np.asarray(grid.resize((side, side), Image.BICUBIC))
    body = np.clip(1 - radius, 0, 1) ** 1.6 * (0.55 + 0.6 * grain)
    shade = 0.8 + 0.2 * grain
    return np.clip(np.dstack([shade, shade, shade, body]), 0, 1)


def droplet(side: int = 32) -> np.ndarray:
    """A bright point with a soft rim, for spray and motes."""
    steps = np.linspace(-1, 1, side)
    x, y = np.meshgrid(steps, steps)
    body = np.clip(1 - np.hypot(x, y), 0, 1) ** 2.2
    return np.dstack([np.ones_like(body), np.ones_like(body), np.ones_like(body), body])
