"""What the weather draws: the streaks of falling drops, the splashes on the screen in rain and snow; and the beams of
the cars' lamps on lit tracks."""

import numpy as np

from Tools.formats import bdae, texture
from Tools.job import Files, Job
from Tools.recipes.road_effects import GLOW_EFFECT, SHADERS

TEXTURES = "tex_pvx/objects_tex.cvk"
SPOTLIGHTS = "data/Objects/Car_spotlights.bdae"  # loose: the car opens it by this path
BEAM_TEXTURE = "car_spotlight_beam.tga"

_DROP_SIZE = 128
_SPLASH_CELL = 8  # texels; four cells side by side, as the weather cuts them
_STREAK_SHARE = 0.22  # of a drop triangle's height, from its base: the rest of the triangle stays clear


def drop_picture() -> np.ndarray:
    """Four cells of a 2 x 2 grid, one streak in each. The weather maps each drop's triangle onto a cell with its
    base (the drop's head, where it is now) on the cell's lower edge and its tip up the middle, so a streak is a thin
    vertical line at the cell's centre, brightest at the base and fading upwards."""
    half = _DROP_SIZE // 2
    picture = np.zeros((_DROP_SIZE, _DROP_SIZE, 4), np.float32)
    rows = (np.arange(half, dtype=np.float32) + 0.5) / half  # 0 at a cell's top, 1 at its bottom
    columns = (np.arange(half, dtype=np.float32) + 0.5) / half
    across = np.clip(1 - np.abs(columns - 0.5) / 0.035, 0, 1) ** 1.5
    for top in (0, half):
        for left in (0, half):
            # The upper left cell holds its triangle in its lower half only, so its streak is cut to half as many
            # texels to keep the same share of the triangle.
            span = _STREAK_SHARE * (0.5 if (top, left) == (0, 0) else 1.0)
            along = np.clip(1 - (1 - rows) / span, 0, 1) ** 1.2 * np.clip((1 - rows) * 40, 0, 1)
            alpha = along[:, None] * across[None, :] * 0.6
            cell = picture[top:top + half, left:left + half]
            cell[..., 0:3] = (0.82, 0.86, 0.92)
            cell[..., 3] = alpha
    return picture


def splash_strip(colour: tuple[float, float, float], flake: bool) -> np.ndarray:
    """Four small drops on the lens, 8 texels each, side by side: a clear lens with a bright rim and a highlight; for
    snow, soft round flakes."""
    strip = np.zeros((_SPLASH_CELL, 4 * _SPLASH_CELL, 4), np.float32)
    y, x = np.indices((_SPLASH_CELL, _SPLASH_CELL), np.float32) + 0.5
    for cell, (cx, cy, radius) in enumerate([(4.0, 4.2, 3.2), (3.6, 4.4, 2.6), (4.4, 3.8, 3.5), (4.0, 4.0, 2.2)]):
        distance = np.hypot(x - cx, y - cy) / radius
        if flake:
            alpha = np.clip(1 - distance, 0, 1) ** 0.8
        else:
            rim = np.clip(1 - np.abs(distance - 0.85) / 0.25, 0, 1)
            body = np.clip(1 - distance, 0, 1) * 0.25
            highlight = np.clip(1 - np.hypot(x - cx + radius * 0.35, y - cy + radius * 0.35) / (radius * 0.3), 0, 1)
            alpha = np.clip(rim * 0.7 + body + highlight, 0, 1)
        part = strip[:, cell * _SPLASH_CELL:(cell + 1) * _SPLASH_CELL]
        part[..., 0:3] = colour
        part[..., 3] = alpha
    return strip


def beam_picture() -> np.ndarray:
    """Light in the air ahead of a lamp: u across the beam, v from the lamp (0) to its reach (1)."""
    size = 64
    v, u = (np.indices((size, size), np.float32) + 0.5) / size
    across = np.clip(1 - np.abs(u - 0.5) * 2, 0, 1) ** 2.0
    along = np.clip(1 - v, 0, 1) ** 1.0 * np.clip(v * 12, 0, 1)
    strength = (across * along)[..., None]
    return np.concatenate([strength * np.array((0.58, 0.56, 0.47), np.float32), np.ones_like(strength)], axis=-1)


# Metres in the car's frame: x to the left, y up, z ahead. Cars differ a little; the beams start at the front of an
# average one and dip towards the road.
_LAMP_X = 0.62
_LAMP_Y = 0.62
_LAMP_Z = 2.05
_REACH = 28.0
_FAR_HALF_WIDTH = 4.0
_FAR_Y = 0.06
_FAR_HALF_HEIGHT = 0.9


def spotlight_model() -> bytes:
    """Two beams, each a flat sheet across and one upright along it, so that the light shows from any side."""
    material = bdae.Material("car_spotlights", GLOW_EFFECT, {"DiffuseMapSampler": BEAM_TEXTURE}, "Default")
    meshes = []
    for side, sign in (("left", 1), ("right", -1)):
        x = sign * _LAMP_X
        near, far = _LAMP_Z, _LAMP_Z + _REACH
        positions = np.array([
            # across: the lamp, then the far edge
            [x - 0.12, _LAMP_Y, near], [x + 0.12, _LAMP_Y, near],
            [x - _FAR_HALF_WIDTH, _FAR_Y, far], [x + _FAR_HALF_WIDTH, _FAR_Y, far],
            # upright
            [x, _LAMP_Y - 0.08, near], [x, _LAMP_Y + 0.08, near],
            [x, _FAR_Y - _FAR_HALF_HEIGHT * 0.2, far], [x, _FAR_Y + _FAR_HALF_HEIGHT, far],
        ], np.float32)
        uvs = np.array([[0, 0], [1, 0], [0, 1], [1, 1]] * 2, np.float32)
        triangles = np.array([[0, 2, 1, 1, 2, 3, 4, 6, 5, 5, 6, 7]])
        colours = np.ones((8, 4))
        meshes.append(bdae.Mesh(f"car_spotlight_{side}-mesh", positions, [bdae.Group(triangles, material)],
                                uvs=uvs, colors=colours))
    return bdae.Scene([bdae.Node("Car_spotlights", meshes)]).pack()


def files() -> Files:
    return {
        SPOTLIGHTS: spotlight_model(),
        f"{TEXTURES}/{BEAM_TEXTURE}": texture.encode(beam_picture(), mipmaps=False, colour=False),
        f"{TEXTURES}/RainDropTexture.tga": texture.encode(drop_picture(), mipmaps=False, colour=False),
        f"{TEXTURES}/RainSplash.tga": texture.encode(splash_strip((0.85, 0.9, 0.95), False), mipmaps=False,
                                                     colour=False),
        f"{TEXTURES}/SnowSplash.tga": texture.encode(splash_strip((1.0, 1.0, 1.0), True), mipmaps=False,
                                                     colour=False),
    }


def jobs() -> list[Job]:
    return [Job("weather-effects", files, inputs=SHADERS)]
