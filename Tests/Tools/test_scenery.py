"""The bundled circuits' land, and what their recipe makes of a description."""

import tempfile
import unittest
from pathlib import Path

import numpy as np

from Tools.formats import texture
from Tools.job import ContentError
from Tools.recipes import tracks
from Tools.tracks.centre_line import SIDES
from Tools.tracks.circuit import Circuit
from Tools.tracks.scenery import outlines, surroundings, textures
from Tools.tracks.scenery.surroundings import Surroundings
from Tools.tracks.scenery.terrain import Terrain

TRIANGLE = """name = "Triangle"
layout.points = [{ x = 0, z = 0, radius = 40 }, { x = 0, z = 400, radius = 40 }, { x = 300, z = 200, radius = 40 }]
"""


def make(text: str) -> dict[str, bytes]:
    with tempfile.TemporaryDirectory() as folder:
        source = Path(folder) / "triangle.toml"
        source.write_text(text)
        return tracks.make(source)


class SceneryTests(unittest.TestCase):
    def test_neither_land_nor_trees_come_between_the_barriers(self) -> None:
        for source in sorted(tracks.FOLDER.glob("*.toml")):
            with self.subTest(source.stem):
                track, rng = tracks.load(source), np.random.default_rng(1)
                line = Circuit(track.layout).line
                terrain = Terrain(line, track.land, rng)
                ground = np.concatenate([line.ground(side * share * line.wall[side]) for side in SIDES for share in (0, 0.5, 1)])
                self.assertLess((terrain.height(ground[:, 0], ground[:, 2]) - ground[:, 1]).max(), 0)
                feet = Surroundings(line, terrain, track, rng).trees(textures.trees(rng, track.look)).foot
                self.assertGreater(np.linalg.norm(feet[:, None, ::2] - ground[::5, ::2], axis=-1).min(), 3)

    def test_a_name_and_points_are_enough_and_give_the_same_bytes_each_time(self) -> None:
        files = make(TRIANGLE)
        for suffix in (".bdae", "Extra.bdae", "_skybox.bdae", "Nav.NVL", ".cln", ".lvc"):
            self.assertIn(f"data/Track/triangle.cvk/triangle{suffix}", files.keys())
        self.assertTrue(files == make(TRIANGLE))

    def test_mistakes_name_the_file_and_the_field(self) -> None:
        for addition, field in (("look.cloud_cover = 3", "look.cloud_cover"), ("tunnels = [{ start = 0, length = 5 }]", "tunnels[0].length")):
            with self.subTest(field), self.assertRaises(ContentError) as raised:
                make(TRIANGLE + addition)
            self.assertIn(f"triangle.toml: {field}: ", str(raised.exception))

    def test_tree_outlines_hold_every_point_that_the_filter_shows_and_leave_out_the_clear(self) -> None:
        track = tracks.load(tracks.FOLDER / "alderpark.toml")
        foliage = textures.trees(np.random.default_rng(3), track.look)
        levels = [level[..., 3].astype(float) for level in texture.mip_levels(foliage)][: outlines.EXACT_LEVELS]
        height, width = levels[0].shape
        kind_width, rng = width // textures.TREE_KINDS, np.random.default_rng(4)
        for kind, shape in enumerate(surroundings._card_outlines(foliage)):
            with self.subTest(kind=kind):
                self.assertTrue(((shape >= 0) & (shape <= 1)).all())
                # Points of the card, as texels of the largest level.
                x, y = rng.uniform(0, 1, (2, 100_000))
                columns, rows = (kind + x) * kind_width, height * (0.995 + y * (0.01 - 0.995))
                shown = np.zeros(len(x), bool)
                for level, alpha in enumerate(levels):
                    shown |= bilinear(alpha, columns / 2**level, rows / 2**level) >= 255 * outlines.CUT_OUT_ALPHA
                self.assertTrue(inside(shape, x, y)[shown].all())
                self.assertLess(inside(shape, x, y).mean(), 0.75)


def bilinear(texels: np.ndarray, columns: np.ndarray, rows: np.ndarray) -> np.ndarray:
    """Filtered as a GPU does, between the four texel centres round each point, with the picture repeating."""
    height, width = texels.shape
    column, row = np.floor(columns - 0.5).astype(int), np.floor(rows - 0.5).astype(int)
    across, down = columns - 0.5 - column, rows - 0.5 - row
    top = texels[row % height, column % width] * (1 - across) + texels[row % height, (column + 1) % width] * across
    bottom = texels[(row + 1) % height, column % width] * (1 - across) + texels[(row + 1) % height, (column + 1) % width] * across
    return top * (1 - down) + bottom * down


def inside(polygon: np.ndarray, x: np.ndarray, y: np.ndarray) -> np.ndarray:
    """Of a convex polygon whose corners run anticlockwise; points on its edges count."""
    result = np.ones(len(x), bool)
    for (x0, y0), (x1, y1) in zip(polygon, np.roll(polygon, -1, axis=0)):
        result &= (x1 - x0) * (y - y0) - (y1 - y0) * (x - x0) >= -1e-9
    return result
