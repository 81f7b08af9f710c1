"""The scene-file writer's own rules. What it writes is checked by the engine's tests."""

import unittest

import numpy as np

from Tools.formats import bdae
from Tools.formats.bdae import image
from Tools.job import CONTENT

TRIANGLE = np.array([(0, 0, 0), (1, 0, 0), (0, 1, 0)], float)
EFFECT = bdae.Effect("Unlit", {"Default": bdae.shader_pass(CONTENT / "Shaders/Unlit", "TEXTURED")}, [bdae.Parameter("Texture")])
STONE, WOOD = (bdae.Material(name, EFFECT, {"Texture": f"{name}.tga"}) for name in ("stone", "wood"))


def triangle(material: bdae.Material | None, shift: float = 0, indices: tuple = (0, 1, 2)) -> bdae.Mesh:
    return bdae.Mesh("triangle", TRIANGLE + shift, [bdae.Group(indices, material)], uvs=TRIANGLE[:, :2] + shift)


class WriterTest(unittest.TestCase):
    def test_merging_keeps_each_triangle_with_its_material(self):
        mesh = bdae.merge("all", [triangle(STONE), triangle(WOOD, 10), triangle(STONE, 20, (2, 1, 0))])
        self.assertEqual([group.material for group in mesh.groups], [STONE, WOOD])
        np.testing.assert_array_equal(mesh.positions[mesh.groups[0].indices], [*TRIANGLE, *TRIANGLE[::-1] + 20])
        np.testing.assert_array_equal(mesh.uvs[0][mesh.groups[1].indices], TRIANGLE[:, :2] + 10)

    def test_normals_face_the_counter_clockwise_side(self):
        np.testing.assert_allclose(bdae.smooth_normals(TRIANGLE * 3, [0, 1, 2]), [(0, 0, 1)] * 3)

    def test_mistakes_are_named(self):
        unused = bdae.Effect("Odd", EFFECT.techniques, [bdae.Parameter("DiffuseColor")])
        cases = {
            "indices reach": [triangle(STONE, indices=(0, 1, 3))],
            "has no material": [triangle(None)],
            "cannot hold its position": [triangle(STONE, np.nan)],
            "two different geometries": [triangle(STONE), triangle(WOOD)],
            "sets .'Gloss'.": [triangle(bdae.Material("m", EFFECT, {"Gloss": 1}))],
            "wants the technique": [triangle(bdae.Material("m", EFFECT, technique="Night"))],
            "uses its parameter": [triangle(bdae.Material("m", unused))],
        }
        for message, meshes in cases.items():
            with self.subTest(message), self.assertRaisesRegex(ValueError, message):
                bdae.Scene([bdae.Node("node", meshes)]).pack()


class ParticleWriterTest(unittest.TestCase):
    def test_mistakes_are_named(self):
        cases = {
            "needs 1 sizes": bdae.ParticleSystem("e", shape=bdae.Shape.SPHERE),
            "needs 0 sizes": bdae.ParticleSystem("e", shape=bdae.Shape.POINT, shape_sizes=(1,)),
            "names none": bdae.ParticleSystem("e", renderer=bdae.Renderer.MESH),
        }
        for message, system in cases.items():
            with self.subTest(message), self.assertRaisesRegex(ValueError, message):
                bdae.Scene([bdae.Node("node", [bdae.ParticleSystemInstance(system, STONE)])]).pack()

    def test_force_kinds_are_numbered_as_the_loader_reads_them(self):
        kinds = {bdae.Deflector: 0, bdae.Gravity: 1, bdae.Vortex: 2, bdae.Wind: 3}
        sizes = {bdae.Deflector: 28, bdae.Gravity: 12, bdae.Vortex: 52, bdae.Wind: 24}
        for force, kind in kinds.items():
            with self.subTest(force.__name__):
                self.assertEqual(force.KIND, kind)
                data = image._Section(force("f").values()).data
                self.assertEqual(len(data), sizes[force])
