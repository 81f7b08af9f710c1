"""Car descriptions, and the shape of what is made from them."""

import tempfile
import unittest
from pathlib import Path

import numpy as np

from Tools import description
from Tools.cars import driver, interior
from Tools.cars.bodywork import pod
from Tools.cars.car import Car
from Tools.cars.model import Model
from Tools.cars.surfaces import Cabin, Hull, within
from Tools.job import ContentError
from Tools.recipes import cars


class CarTests(unittest.TestCase):
    def test_bodies_have_the_size_that_the_physics_collides_with(self):
        for path in cars.descriptions():
            with self.subTest(path.stem):
                car = description.load(path, Car)
                hull = Hull(car)
                cabin = Cabin(hull)
                points = hull.point(*np.meshgrid(np.linspace(0, hull.girth, 200), np.linspace(0, Hull.END, 60))).reshape(-1, 3)
                roof = cabin.point(np.linspace(cabin.start, cabin.end, 50), 1.0)[:, 1].max()
                size = np.ptp(points[:, 2]), 2 * points[:, 0].max(), roof
                np.testing.assert_allclose(size, (car.physics.length, car.physics.width, car.physics.height), atol=0.03)

    def test_the_interior_closes_the_deck_under_the_glass(self):
        """The deck is open where the glass stands over it; seen from above, the interior's tub must fill that hole,
        or the clear glass shows the road through the car."""
        for path in cars.descriptions():
            with self.subTest(path.stem):
                cabin = Cabin(Hull(description.load(path, Car)))
                x, z = np.meshgrid(np.linspace(-1.2, 1.2, 121), np.linspace(-3, 3, 301))
                open_deck = cabin.covers(x, z)
                self.assertGreater(np.count_nonzero(open_deck), 1000)
                rim = interior.rim(cabin)[:, [0, 2]]
                outline = np.vstack([rim, [(0, rim[-1, 1]), (0, rim[0, 1])]])
                uncovered = open_deck & ~within(outline, np.abs(x), z)
                self.assertFalse(uncovered.any(), list(zip(x[uncovered][:5], z[uncovered][:5])))

    def test_the_drivers_shoulders_sit_below_the_foot_of_the_glass(self):
        """The suit has few rows because only a steep view through the glass sees it."""
        suit_top = max(patch.positions[:, 1].max() for patch in driver._figure("helmet")[:1])
        for path in cars.descriptions():
            with self.subTest(path.stem):
                model = Model(path.stem, description.load(path, Car))
                cabin = model._cabin
                foot = cabin.point(np.linspace(cabin.start, cabin.end, 50), 0.0)[:, 1].min()
                self.assertLess(model._seat()[1] + suit_top, foot - 0.05)

    def test_the_hood_view_looks_from_just_above_the_bonnet(self):
        """The game's hood view looks from (0, 0.35, -0.1) off the hood node, pushed a metre further from the car's
        origin. An eye inside the body sees the insides of its faces fight, as white streaks across the bonnet."""
        for path in cars.descriptions():
            with self.subTest(path.stem):
                model = Model(path.stem, description.load(path, Car))
                hull = model._hull
                offset = np.add(model._hood(), (0, 0.35, -0.1))
                eye = offset + offset / np.linalg.norm(offset)
                above = eye[1] - hull.top(0.0, eye[2])
                self.assertGreater(above, 0.15)
                self.assertLess(above, 0.4)
                self.assertGreater(eye[2], hull.z_at(hull.body.cabin[0]))
                self.assertLess(eye[2], hull.z_at(hull.body.cabin[0]) + 0.5)

    def test_a_part_loses_only_what_lies_within_a_solid(self):
        solid = pod((0, 0, 0), (0.1, 0.05, 0.05), np.zeros(2), 8)
        part = pod((0, 0, -0.04), (0.08, 0.04, 0.03), np.zeros(2), 8)
        kept = part.outside(solid)
        self.assertLess(len(kept.triangles), len(part.triangles))
        # What sticks out behind the solid stays whole: every triangle with a corner beyond the solid's back.
        beyond = (part.positions[part.triangles][..., 2] < -0.05).any(axis=1)
        self.assertGreater(np.count_nonzero(beyond), 0)
        self.assertEqual({tuple(t) for t in part.triangles[beyond]} - {tuple(t) for t in kept.triangles}, set())

    def test_ids_and_number_plates_are_unique(self):
        loaded = [description.load(path, Car) for path in cars.descriptions()]
        for field in ("id", "plate"):
            values = [getattr(car.body if field == "plate" else car, field) for car in loaded]
            self.assertEqual(len(set(values)), len(values), field)

    def test_a_mistake_names_its_file_and_field(self):
        good = next(path for path in cars.descriptions() if path.stem == "orimoto_kaze").read_text()
        for field, old, new in (
            ("paints[0]", 'paints = ["#', 'paints = ["'),
            ("body.cabin", "cabin = [0.", "cabin = [1."),
            ("body.shoulder", "wheel_radius = 0.3", "wheel_radius = 0.5"),
            ("body.front_overhang", "wheelbase = 2.", "wheelbase = 3."),
            ("body.plate", 'plate = "YV0"', 'plate = "YVR"'),
        ):
            with self.subTest(field), tempfile.TemporaryDirectory() as folder:
                path = Path(folder) / "bad.toml"
                path.write_text(good.replace(old, new))
                with self.assertRaises(ContentError) as raised:
                    cars.make_car(path)
                self.assertEqual(raised.exception.args[:2], (path, field))
