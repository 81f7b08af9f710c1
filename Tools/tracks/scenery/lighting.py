"""Baked light: a map of what falls on the ground, seen from above, and a colour for every other vertex."""

import numpy as np
from PIL import Image, ImageDraw, ImageFilter

from Tools.tracks import loops, racing_line
from Tools.tracks.centre_line import CentreLine
from Tools.tracks.scenery import structures
from Tools.tracks.scenery.quads import Finish, Quads
from Tools.tracks.scenery.surroundings import Trees
from Tools.tracks.scenery.terrain import Terrain
from Tools.tracks.track import Look

_RANGE = 2.0  # The light that a stored 1 stands for; Scenery.vert has the same.
_SIZE = 2048
_BORDER = 12  # Texels without shadow, which the land beyond the map repeats.
_LAMP_COLOUR = np.array([1.0, 0.9, 0.72])
_LAMP_POOL = 18.0  # m from its middle to where a pool is about a third as bright.
_LAMP_STRENGTH = 1.3
_LAMP_MAP_SIZE = 512
_BLOBS_PER_TREE = 14
_RUBBER = 0.24  # How much darker the racing line is.


class Lighting:
    def __init__(self, line: CentreLine, terrain: Terrain, look: Look):
        self._line, self._terrain, self._look = line, terrain, look
        self._scale = 1 / (terrain.high - terrain.low)
        self._level_sun = look.to_sun[1] * np.array(look.sun)
        self._lamps = structures.lamp_targets(line)[:, ::2] if look.night else np.empty((0, 2))

    @property
    def map_area(self) -> tuple[float, ...]:
        """Scale and offset from world x and z to the map."""
        return *self._scale, *(-self._terrain.low * self._scale)

    @property
    def map_colours(self) -> np.ndarray:
        """The darkest and the brightest light on the ground."""
        ambient = np.array(self._look.ambient)
        lamps = 1.2 * _LAMP_STRENGTH * _LAMP_COLOUR * self._look.night
        return np.array([0.6 * ambient, ambient + self._level_sun + lamps]) / _RANGE

    def vertex_colours(self, quads: Quads) -> np.ndarray:
        tint = np.broadcast_to(quads.tint, quads.corners.shape) / _RANGE
        if quads.glows or quads.finish.is_ground:
            return tint
        look = self._look
        if quads.finish is not Finish.FOLIAGE:
            normals = quads.normals[:, None]
            sun, sky = np.maximum(normals @ look.to_sun, 0), 1.1 + 0.25 * np.minimum(normals[..., 1], 0)
            light = np.multiply.outer(sun, look.sun) * 0.8 + np.multiply.outer(sky, look.ambient) + 0.1 * np.array(look.sun)
        else:
            light = 0.6 * np.array(look.sun) + look.ambient
        lamps = np.minimum(0.55 * self._lamp_strength(quads.corners[..., ::2], 1.3 * _LAMP_POOL), 0.8)
        return tint * (light + np.multiply.outer(lamps, _LAMP_COLOUR))

    def ground_map(self, casters: np.ndarray, roofs: np.ndarray, trees: Trees, rng: np.random.Generator) -> np.ndarray:
        """Grey: 0 stands for the first of `map_colours` and 1 for the second. Casters and roofs are corners of quads."""
        sunlit = self._sunlit(casters, roofs, trees, rng)
        open_sky = 0.88 + 0.12 * _values(sunlit.filter(ImageFilter.GaussianBlur(6)))
        light = open_sky * np.mean(self._look.ambient) + _values(sunlit) * self._level_sun.mean()
        if self._look.night:
            texels = (np.indices((_LAMP_MAP_SIZE,) * 2).T + 0.5) / _LAMP_MAP_SIZE / self._scale + self._terrain.low
            pools = Image.fromarray(np.float32(self._lamp_strength(texels, _LAMP_POOL)))
            light += np.asarray(pools.resize((_SIZE, _SIZE), Image.BILINEAR)) * _LAMP_COLOUR.mean()
        darkest, brightest = _RANGE * self.map_colours.mean(axis=1)
        return (light * (1 - _RUBBER * _values(self._rubber())) - darkest) / (brightest - darkest)

    def _lamp_strength(self, places: np.ndarray, pool: float) -> np.ndarray:
        strength = np.zeros(places.shape[:-1], np.float32)
        for x, z in self._lamps:
            falloff = 1 + 0.9 * ((places[..., 0] - x) ** 2 + (places[..., 1] - z) ** 2) / pool**2
            strength += 1 / (falloff * falloff)
        return _LAMP_STRENGTH * strength

    def _texels(self, points: np.ndarray) -> np.ndarray:
        return (points[..., ::2] - self._terrain.low) * self._scale * _SIZE

    def _shadows_of(self, points: np.ndarray) -> np.ndarray:
        to_sun = self._look.to_sun
        height = np.maximum(points[..., 1] - self._terrain.height(points[..., 0], points[..., 2]) - 0.4, 0)
        return self._texels(points - np.multiply.outer(height / to_sun[1], to_sun))

    def _sunlit(self, casters: np.ndarray, roofs: np.ndarray, trees: Trees, rng: np.random.Generator) -> Image.Image:
        picture = Image.new("L", (_SIZE, _SIZE), 255)
        pen = ImageDraw.Draw(picture)
        for _ in range(_BLOBS_PER_TREE):
            spot = rng.uniform((-0.3, 0.2, -0.3), (0.3, 0.9, 0.3), trees.foot.shape)
            centres = self._shadows_of(trees.foot + spot * np.column_stack([trees.width, trees.height, trees.width]))
            radii = np.outer(trees.width * 0.24 * (1.2 - spot[:, 1]), self._scale * _SIZE)
            for bounds in np.hstack([centres - radii, centres + radii]).tolist():
                pen.ellipse(bounds, 25)
        for outline in [*self._shadows_of(casters), *self._texels(roofs)]:
            pen.polygon(outline.ravel().tolist(), 0)
        pen.rectangle([0, 0, _SIZE - 1, _SIZE - 1], outline=255, width=2 * _BORDER)
        return picture.filter(ImageFilter.GaussianBlur(0.8))

    def _rubber(self) -> Image.Image:
        """Heavier in the corners."""
        line = self._line
        picture = Image.new("L", (_SIZE, _SIZE))
        pen = ImageDraw.Draw(picture)
        offset = racing_line.offsets(line)[0]
        left, right = (self._texels(line.ground(offset + across)) for across in (1.4, -1.4))
        weight = 110 + 145 * np.minimum(120 * loops.smooth(np.abs(line.curvature), 15), 1)
        for sample in range(len(line)):
            outline = np.ravel([left[sample - 1], right[sample - 1], right[sample], left[sample]])
            pen.polygon(outline.tolist(), int(weight[sample]))
        return picture.filter(ImageFilter.GaussianBlur(1.6))


def _values(picture: Image.Image) -> np.ndarray:
    return np.asarray(picture, np.float32) / 255
