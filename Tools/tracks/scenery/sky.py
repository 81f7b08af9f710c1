"""The sky: a painted panorama with clouds and a far skyline, on a dome."""

import numpy as np

from Tools.formats import bdae
from Tools.tracks.scenery import noise
from Tools.tracks.track import Look

_SIZE = (512, 2048)
_RADIUS = 2000.0
_SECTORS, _RINGS = 32, 16
_MARGIN = 0.01  # Of the picture's height, left unused at either end so that filtering does not wrap.
# How far below the horizon the dome reaches, in rad. Further down the land always covers it, even from the highest
# camera, and the software renderer spends a depth test on every pixel of the dome that it covers.
_DEEPEST = np.radians(8.0)
_STARS = 900


def _elevation(v: np.ndarray) -> np.ndarray:
    """In rad. Most rows lie near the horizon, where a driver looks."""
    rise = np.clip((1 - _MARGIN - v) / (1 - 2 * _MARGIN), 0, 1)
    return np.pi / 2 * (0.25 * rise + 0.75 * rise**3)


def _directions(u: np.ndarray, elevation: np.ndarray) -> np.ndarray:
    heading, level = 2 * np.pi * u, np.cos(elevation)
    return np.stack([np.sin(heading) * level, np.sin(elevation), np.cos(heading) * level], axis=-1)


def panorama(rng: np.random.Generator, look: Look) -> np.ndarray:
    v, u = (np.indices(_SIZE, np.float32) + 0.5) / np.reshape(_SIZE, (2, 1, 1))
    direction = _directions(u, _elevation(v))
    height = direction[..., 1]
    picture = noise.blend(look.zenith, look.haze, np.exp(-4.2 * height))
    nearness = np.maximum(direction @ look.to_sun, 0)
    picture += np.multiply.outer(0.25 * nearness**12 + 0.6 * nearness**300 + 6 * (nearness > 0.9997), look.sun)
    if look.night:
        picture[rng.integers(0, _SIZE[0] * 3 // 4, _STARS), rng.integers(0, _SIZE[1], _STARS)] += rng.random((_STARS, 1)) ** 3 / 2
    return _with_skyline(_with_clouds(picture, direction, rng, look), height, rng, look)


def _with_clouds(picture: np.ndarray, direction: np.ndarray, rng: np.random.Generator, look: Look) -> np.ndarray:
    """A layer overhead. A cloud is shaded where it thickens towards the horizon, since that is its underside."""
    field = noise.fractal(rng, (1024, 1024), 1.55, 5)
    height = direction[..., 1]
    x, z = (110 * direction[..., axis] / (height + 0.16) for axis in (0, 2))
    threshold = 2 - 4.2 * look.cloud_cover
    density, nearer = (noise.sample(field, x * scale, z * scale) - threshold for scale in (1, 0.965))
    shade = 0.5 * noise.smoothstep(-0.2, 1.8, nearer) + 0.5 * noise.smoothstep(1.5, 4.5, density)
    cloud = noise.blend(look.cloud, np.multiply(look.cloud, (0.45, 0.5, 0.6)), shade)
    return noise.blend(picture, cloud, noise.smoothstep(0, 0.7, density) * noise.smoothstep(0.0, 0.1 + 0.3 * look.wet, height))


def _with_skyline(picture: np.ndarray, height: np.ndarray, rng: np.random.Generator, look: Look) -> np.ndarray:
    rock = np.multiply(look.haze, (0.5, 0.6, 0.72))
    relief = 1 + 0.15 * noise.fractal(rng, _SIZE, 1.3, 30)
    for top, clarity in ((0.075, 0.4), (0.045, 0.65)):
        ridge = top * np.maximum(1 + 0.33 * noise.fractal(rng, (1, _SIZE[1]), 1.25, 4), 0.2)
        colour = noise.blend(look.haze, rock, clarity * relief * np.clip(height / top, 0, 1))
        picture = noise.blend(picture, colour, noise.smoothstep(0, 0.0015, ridge - height))
    return picture


def dome(material: bdae.Material) -> bdae.Mesh:
    """Its last ring reaches a little below the horizon."""
    v, u = np.meshgrid([*np.linspace(_MARGIN, 1 - _MARGIN, _RINGS), 1 - _MARGIN], np.linspace(0, 1, _SECTORS + 1), indexing="ij")
    elevation = _elevation(v)
    elevation[-1] = -_DEEPEST
    index = np.arange(v.size).reshape(v.shape)
    triangles = np.stack([index[:-1, :-1], index[:-1, 1:], index[1:, 1:], index[:-1, :-1], index[1:, 1:], index[1:, :-1]], axis=-1)
    positions = _RADIUS * _directions(u, elevation).reshape(-1, 3)
    return bdae.Mesh("sky-mesh", positions, [bdae.Group(triangles, material)], uvs=np.column_stack([u.ravel(), v.ravel()]))
