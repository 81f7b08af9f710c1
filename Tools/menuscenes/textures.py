"""The pictures of the menu halls, as float arrays from 0 to 1 with their top row first."""

from collections.abc import Sequence

import numpy as np

from Tools.tracks.scenery.noise import fractal, smoothstep

_SIDE = 256


def plain(colour: Sequence[float]) -> np.ndarray:
    return np.broadcast_to(np.asarray(colour, np.float32), (8, 8, 3)).copy()


def polished_concrete(rng: np.random.Generator) -> np.ndarray:
    """Dark, with a faint cloud of aggregate and the seams of 2 m slabs (a tile is 4 m)."""
    shade = 0.36 + 0.03 * fractal(rng, (_SIDE, _SIDE), 1.2, 2) + 0.012 * fractal(rng, (_SIDE, _SIDE), 0.4, 16)
    seams = np.zeros((_SIDE, _SIDE), np.float32)
    for line in (0, _SIDE // 2):
        seams[line, :] = seams[:, line] = 1.0
    shade = shade * (1 - 0.35 * seams)
    return np.clip(np.stack([shade, shade * 1.01, shade * 1.04], -1), 0, 1)


def studio_paint(rng: np.random.Generator, colour: Sequence[float]) -> np.ndarray:
    """Smooth matt paint: colour with the slightest roller texture."""
    grain = 1 + 0.02 * fractal(rng, (_SIDE, _SIDE), 0.8, 8)
    return np.clip(np.asarray(colour, np.float32) * grain[..., None], 0, 1)


def graphite(rng: np.random.Generator) -> np.ndarray:
    """Brushed dark metal."""
    streaks = 0.03 * fractal(rng, (_SIDE, 8), 0.6, 1)
    shade = 0.13 + np.repeat(streaks, _SIDE // 8, axis=1) + 0.01 * fractal(rng, (_SIDE, _SIDE), 1.0, 4)
    return np.clip(np.stack([shade, shade, shade * 1.06], -1), 0, 1)


def showroom_tiles(rng: np.random.Generator) -> np.ndarray:
    """Pale stone tiles of 1 m, with thin grout (a tile is 2 m)."""
    shade = 0.80 + 0.025 * fractal(rng, (_SIDE, _SIDE), 1.1, 2)
    grout = np.zeros((_SIDE, _SIDE), np.float32)
    for line in (0, 1, _SIDE // 2, _SIDE // 2 + 1):
        grout[line, :] = grout[:, line] = 1.0
    shade = shade * (1 - 0.12 * grout)
    return np.clip(np.stack([shade, shade * 0.99, shade * 0.97], -1), 0, 1)


def glass(side: int = 16) -> np.ndarray:
    """A faint cool tint."""
    picture = np.empty((side, side, 4), np.float32)
    picture[...] = (0.75, 0.86, 0.95, 0.14)
    return picture


def skyline(rng: np.random.Generator, width: int = 1024, height: int = 512) -> np.ndarray:
    """The afternoon sky over a far city: a blue that pales to the horizon, and towers along the bottom."""
    rows = np.linspace(0, 1, height)[:, None]  # 0 at the top
    zenith, horizon = np.array([0.22, 0.45, 0.82]), np.array([0.78, 0.87, 0.96])
    sky = zenith + (horizon - zenith) * smoothstep(0.0, 0.85, rows)[..., None]
    sky = np.broadcast_to(sky, (height, width, 3)).copy()
    haze = np.array([0.62, 0.68, 0.78])
    columns = np.arange(width)
    ground = int(height * 0.86)
    skyline_top = np.full(width, ground, float)
    x = 0
    while x < width:
        span = int(rng.integers(10, 42))
        tall = rng.uniform(0.02, 0.16) * height * (1.4 if rng.random() < 0.15 else 1.0)
        skyline_top[x:x + span] = ground - tall
        x += span + int(rng.integers(0, 6))
    buildings = np.arange(height)[:, None] >= skyline_top[None, columns]
    depth = rng.uniform(0.85, 1.0, width)[None, :, None]
    sky[buildings] = (haze * depth * np.ones((height, 1, 1)))[buildings]
    windows = (rng.random((height, width)) < 0.05) & buildings & (np.arange(height)[:, None] < ground)
    sky[windows] = np.minimum(sky[windows] * 1.12, 1)
    sky[ground:] = (0.45, 0.49, 0.55)
    return np.clip(sky, 0, 1).astype(np.float32)


def clouds(rng: np.random.Generator, width: int = 512, height: int = 256) -> np.ndarray:
    """White cloud with soft edges over clear, thinning towards the bottom, where they meet the horizon."""
    field = fractal(rng, (height, width), 1.6, 2)
    rows = np.linspace(0, 1, height)[:, None]
    cover = smoothstep(0.3, 1.6, field) * (1 - smoothstep(0.55, 0.95, rows))
    picture = np.empty((height, width, 4), np.float32)
    light = 0.9 + 0.1 * (1 - rows)
    picture[..., 0] = light
    picture[..., 1] = light
    picture[..., 2] = np.minimum(light + 0.03, 1)
    picture[..., 3] = np.clip(cover * 0.9, 0, 1)
    return picture


def reflection_sphere(top: Sequence[float], horizon: Sequence[float], ground: Sequence[float], side: int = 128) -> np.ndarray:
    """A sphere map of a room: bright above, a band of light at eye height, dark below."""
    y, x = np.mgrid[-1:1:side * 1j, -1:1:side * 1j]
    r = np.minimum(np.hypot(x, y), 1)
    up = -y  # the picture's top is up
    elevation = up * np.sqrt(np.maximum(1 - r * r, 0)) + up * r
    share = smoothstep(-0.2, 0.6, elevation)
    colour = np.asarray(ground) + (np.asarray(top) - np.asarray(ground)) * share[..., None]
    band = np.exp(-((elevation - 0.05) / 0.08) ** 2)[..., None]
    return np.clip(colour + band * (np.asarray(horizon) - colour), 0, 1).astype(np.float32)
