"""Makes the effect library from Content/Effects.toml, and paints the sprites that it names."""

from dataclasses import dataclass
from pathlib import Path

import numpy as np
from PIL import Image

from Tools import description
from Tools.formats import particles, texture
from Tools.job import CONTENT, ContentError, Files, Job

SOURCE = CONTENT / "Effects.toml"
FOLDER = "data/Particles"


@dataclass
class Library:
    effect: list[particles.Effect]


def _coordinates(side: int) -> tuple[np.ndarray, np.ndarray]:
    """x to the right and y upwards, each from -1 to 1."""
    steps = np.linspace(-1, 1, side)
    return np.meshgrid(steps, -steps)


def _smoothstep(low: float, high: float, values: np.ndarray) -> np.ndarray:
    t = np.clip((values - low) / (high - low), 0, 1)
    return t * t * (3 - 2 * t)


def _clouds(side: int, random: np.random.Generator) -> np.ndarray:
    """Noise of several scales, from about 0 to 1."""
    octaves = {4: 0.45, 8: 0.3, 16: 0.17, 32: 0.08}
    total = np.zeros((side, side))
    for cells, weight in octaves.items():
        grid = Image.fromarray(random.random((cells, cells), np.float32))
        total += weight * np.asarray(grid.resize((side, side), Image.BICUBIC))
    return total


def _sprite(shade: np.ndarray, alpha: np.ndarray) -> np.ndarray:
    """A grey picture, which the particle's colour tints."""
    return np.clip(np.dstack([shade, shade, shade, alpha]), 0, 1)


def _four_of(paint, seed: int) -> np.ndarray:
    """Two rows of two, for an emitter's four layers."""
    random = np.random.default_rng(seed)
    return np.vstack([np.hstack([paint(random), paint(random)]) for _ in range(2)])


def _puff(random: np.random.Generator, side: int = 64) -> np.ndarray:
    radius = np.hypot(*_coordinates(side))
    clouds = _clouds(side, random)
    body = _smoothstep(1.0, 0.1, radius + 0.7 * (0.5 - clouds)) * _smoothstep(1.0, 0.75, radius)
    return _sprite(0.68 + 0.45 * clouds, body * (0.3 + clouds))


def _scatter(random: np.random.Generator, count: int, width: float, length: float, side: int = 64) -> np.ndarray:
    """Ellipses that lie every which way."""
    x, y = _coordinates(side)
    shade, alpha = np.full_like(x, 0.75), np.zeros_like(x)
    for _ in range(count):
        offset = (x + 1j * y - complex(*random.uniform(-0.62, 0.62, 2))) * np.exp(1j * random.uniform(0, np.pi))
        scale = random.uniform(0.6, 1.2)
        cover = _smoothstep(1.0, 0.6, np.hypot(offset.real / width, offset.imag / length) / scale)
        shade += (random.uniform(0.55, 1.0) - shade) * cover
        alpha = np.maximum(alpha, cover)
    return _sprite(shade, alpha)


def _spark(side: int = 32) -> np.ndarray:
    """A streak whose head is at the top, short of the edge so that small mip levels do not wrap it round."""
    x, y = _coordinates(side)
    alpha = _smoothstep(1.0, 0.2, np.abs(x) / (0.7 + 0.3 * y)) * _smoothstep(-1.0, 0.3, y) * _smoothstep(0.8, 0.55, y)
    return _sprite(np.ones_like(x), 1.3 * alpha)


def sprites() -> dict[str, np.ndarray]:
    return {
        "particle_puffs.tga": _four_of(_puff, seed=1),
        "particle_blades.tga": _four_of(lambda random: _scatter(random, 7, 0.06, 0.28), seed=2),
        "particle_grit.tga": _four_of(lambda random: _scatter(random, 16, 0.06, 0.08), seed=3),
        "particle_spark.tga": _spark(),
    }


def make(source: Path) -> Files:
    files = {f"{FOLDER}/{name}": texture.encode(picture) for name, picture in sprites().items()}
    effects = description.load(source, Library).effect
    for effect in effects:
        for value in (value for emitter in effect.emitter for value in emitter.parameters.values()):
            if isinstance(value, str) and value not in files:
                raise ContentError(source, effect.name, f"there is no sprite {value}")
    try:
        return files | {f"{FOLDER}/effects.bin": particles.pack(effects)}
    except ValueError as error:
        raise ContentError(source, "", str(error)) from None


def jobs() -> list[Job]:
    return [Job("particles", make, (SOURCE,), [SOURCE])]
