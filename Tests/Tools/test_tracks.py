"""The track builder, on a stadium whose measures are known."""

import dataclasses
import math
import unittest

import numpy as np

from Tools.description import FieldError
from Tools.formats.collision import Surface
from Tools.formats.object_components import Base, BuiltinCollisionBox, PreviewCamera
from Tools.tracks import loops, markers, racing_line
from Tools.tracks.circuit import Circuit
from Tools.tracks.layout import Layout, Point

CORNERS = [(0, -200), (0, 200), (200, 200), (200, -200)]


def stadium(**changes) -> Layout:
    """400 m by 200 m, driven to the left from the origin along +z."""
    return Layout([dataclasses.replace(Point(x, z, radius=50), **changes) for x, z in CORNERS])


class Tracks(unittest.TestCase):
    def test_the_centre_line_follows_the_layout_and_leans_into_its_corners(self):
        line = Circuit(stadium(height=3, banking=8)).line
        self.assertAlmostEqual(line.length, 1200 - 8 * 50 + 2 * math.pi * 50, delta=0.1)
        np.testing.assert_allclose([line.position[0], line.left[0]], [(0, 3, 0), (1, 0, 0)], atol=1e-3)
        np.testing.assert_allclose(np.cross(line.left, line.up), line.forward, atol=1e-9)

        apex = 150 + math.pi * 50 / 4
        self.assertAlmostEqual(line.at(line.curvature, apex), 1 / 50, delta=3e-4)
        self.assertAlmostEqual(line.frame(apex).heading, math.pi / 4, delta=1e-3)
        self.assertAlmostEqual(line.frame(apex, -5).position[1], 3 + 5 * math.tan(math.radians(8)), delta=0.02)

    def test_floors_face_up_and_walls_face_the_road(self):
        circuit = Circuit(stadium(radius=17))
        floor = list(circuit.floor_triangles())
        self.assertEqual({t.surface for t in floor}, {Surface.ASPHALT, Surface.APRON, Surface.GRASS, Surface.SAND})
        for t in floor:
            self.assertGreater(np.cross(np.subtract(t.b, t.a), np.subtract(t.c, t.a))[1], 0)
        for t in circuit.wall_triangles():
            to_road = min(circuit.line.position - t.a, key=np.linalg.norm)
            self.assertGreater(np.cross(np.subtract(t.b, t.a), np.subtract(t.c, t.a)) @ to_road, 0)

    def test_the_racing_line_runs_from_outside_to_apex_and_every_line_stays_on_the_road(self):
        line = Circuit(stadium()).line
        ideal, left, right, _ = offsets = racing_line.offsets(line)
        self.assertLess(line.at(ideal, 110), -3)
        self.assertGreater(line.at(ideal, 190), 2)
        self.assertLess(loops.curvature(line.ground(ideal)).max(), 0.85 / 50)
        self.assertGreater((left - right).min(), 1.5)
        self.assertLess(np.abs(offsets).max(), 7 - 2)

    def test_the_grid_counts_outwards_from_the_start_line(self):
        slots = markers.grid_slots(Circuit(stadium()).line)
        along = [slots[f"CarDummy_{number}"].position[2] for number in ("79", "80", "01", "02")]
        np.testing.assert_allclose(along, [-13, -8, 8, 13], atol=0.01)
        self.assertLess(slots["CarDummy_79"].position[0] * slots["CarDummy_80"].position[0], -4)

    def test_every_stretch_of_the_lap_is_filmed_from_within_the_walls(self):
        line = Circuit(stadium()).line
        placed = markers.camera_zones(line, first_id=1000)
        boxes = {}
        for zone in (p for p in placed if p.type is markers.CAMERA_ZONE):
            base, box = (next(c for c in zone.components if isinstance(c, kind)) for kind in (Base, BuiltinCollisionBox))
            heading = math.radians(base.rotation[1])
            axes = np.array([[math.cos(heading), 0, -math.sin(heading)], [0, 1, 0], [math.sin(heading), 0, math.cos(heading)]])
            boxes[base.id] = (np.array(base.position), axes, np.array(box.size))
        # A box reaches forwards from the middle of its rear face.
        covered = np.zeros(len(line), bool)
        for rear, axes, size in boxes.values():
            local = (line.position - rear) @ axes.T
            covered |= (np.abs(local[:, 0]) <= size[0] / 2) & (np.abs(local[:, 1]) <= size[1] / 2) & (local[:, 2] >= 0) & (local[:, 2] <= size[2])
        self.assertTrue(covered.all(), line.distance[~covered][:5])

        cameras = [p for p in placed if p.type is markers.ROADSIDE_CAMERA]
        self.assertEqual(len(cameras), len(boxes))
        for camera in cameras:
            base, view = (next(c for c in camera.components if isinstance(c, kind)) for kind in (Base, PreviewCamera))
            self.assertIn(view.camera_id, boxes)
            flat = (line.position - base.position)[:, [0, 2]]
            nearest = np.argmin(np.linalg.norm(flat, axis=1))
            self.assertLess(np.linalg.norm(flat[nearest]), min(wall[nearest] for wall in line.wall.values()))
            # Near enough to the whole stretch that it films for a car to fill a good part of its view.
            rear, axes, size = boxes[view.camera_id]
            local = (line.position - rear) @ axes.T
            filmed = (local[:, 2] >= 0) & (local[:, 2] <= size[2]) & (np.abs(local[:, 0]) <= size[0] / 2)
            farthest = np.linalg.norm(line.position[filmed] - base.position, axis=1).max()
            self.assertLess(farthest, 45.0, f"camera {view.camera_id}")

    def test_a_layout_that_cannot_be_built_names_its_field(self):
        eight = [Point(x, z, radius=30) for x, z in [(0, -200), (0, 200), (200, 200), (200, 0), (-200, 0), (-200, -200)]]
        for field, build in {
            "points[0].radius": lambda: stadium(radius=101),
            "points[1].width": lambda: Layout([Point(x, z, 50, width=5 if z > 0 else 14) for x, z in CORNERS]),
            "start": lambda: Layout(stadium().points, start=0.05),
            "points": lambda: Circuit(Layout(eight)),
        }.items():
            with self.subTest(field), self.assertRaises(FieldError) as raised:
                build()
            self.assertEqual(raised.exception.field, field)
