"""The bundled circuits' land, and what their recipe makes of a description."""

import tempfile
import unittest
from pathlib import Path

import numpy as np

from Tools.job import ContentError
from Tools.recipes import tracks
from Tools.tracks.centre_line import SIDES
from Tools.tracks.circuit import Circuit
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
                feet = Surroundings(line, terrain, track, rng).trees().foot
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
