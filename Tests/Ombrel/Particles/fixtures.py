"""Scene files with emitters and forces, made by the writer, and a few damaged by hand."""

import math
import struct
from pathlib import Path

import numpy as np
from PIL import Image

from Tools.formats.bdae import *
from Tools.job import CONTENT

UNLIT = CONTENT / "Shaders/Unlit"


def camera() -> Node:
    """At z = 20, looking down -z with a 90 degree view: it sees from -20 to 20 at z = 0."""
    return Node("eye", [Camera("lens", math.pi / 2, 1.0, near=0.5, far=200.0)], position=(0, 0, 20))


def emitter(id: str, **options: object) -> ParticleSystem:
    defaults = dict(max_particles=30, rate=60.0, life=(0.5, 0.0, 0.0), size=(1, 1, 1), speed=(0, 0, 0, 1))
    return ParticleSystem(id, **(defaults | options))


def write(out: Path) -> None:
    Image.new("RGBA", (4, 4), (255, 255, 255, 255)).save(out / "white.png")
    effect = particle_effect(UNLIT)
    puff = Material("puff", effect, {"Texture": "white.png"})
    other = Material("other", particle_effect(UNLIT, "add"), {"Texture": "white.png"})
    corners = np.array([(-1, -1, 0), (1, -1, 0), (1, 1, 0), (-1, 1, 0)], float)
    ground = Mesh("ground-mesh", corners * 3, [Group([0, 1, 2, 0, 2, 3], puff)], [(0, 0, 1)] * 4, corners[:, :2] * 0.5 + 0.5)
    empty = Mesh("empty-mesh", corners, [Group([0, 1], puff)], [(0, 0, 1)] * 4, corners[:, :2])

    rising = emitter("rising", shape=Shape.SPHERE, shape_sizes=(0.5,), color=(255, 128, 0, 255))
    scenes = {
        "emitters": Scene([
            camera(),
            Node("smoke", [ParticleSystemInstance(rising, puff, forces=["smoke_forces"])], position=(4, 2, 0),
                 children=[Node("smoke_forces", [Gravity("lift", strength=0.002)])]),
            Node("ground", [ground], position=(0, -8, 0)),
            Node("dust", [ParticleSystemInstance(emitter("dust", shape=Shape.MESH, emitter_node="ground"), puff)]),
            Node("chips", [ParticleSystemInstance(emitter("chips", renderer=Renderer.MESH, particle_mesh=ground), puff)]),
            Node("trail", [ParticleSystemInstance(emitter("trail", renderer=Renderer.STRIP, speed=(4, 0, 0, 1)), puff)]),
            Node("walls", [Deflector("wall", friction=1.0, width=4, height=4), Vortex("swirl", orbit_speed=1.0),
                           Wind("breeze", strength=0.001)], position=(-6, 0, 0)),
        ]),
        "batch": Scene([camera()] + [
            Node(f"spark{i}", [ParticleSystemInstance(emitter(f"spark{i}", seed=i + 1), puff)],
                 position=(-12 + 6 * (i % 5), -9 + 6 * (i // 5), 0))
            for i in range(20)
        ]),
        # Ten far emitters of one material, then ten near ones of another: two runs when drawn far to near.
        "split": Scene([camera()] + [
            Node(f"spark{i}", [ParticleSystemInstance(emitter(f"spark{i}"), puff if i < 10 else other)],
                 position=(-12 + 6 * (i % 5), -6 + 6 * (i // 10), -10 if i < 10 else 5))
            for i in range(20)
        ]),
        "odd": Scene([
            camera(),
            Node("unbounded", [ParticleSystemInstance(emitter("unbounded", max_particles=0, rate=3000.0, life=(100, 0, 0)), puff)]),
            Node("bare", [ParticleSystemInstance(emitter("bare", shape=Shape.MESH, emitter_node="hollow"), puff)]),
            Node("hollow", [empty]),
            Node("flat", [ParticleSystemInstance(emitter("flat", renderer=Renderer.MESH, particle_mesh=ground, size=(0, 0, 0)), puff)]),
            Node("lost", [ParticleSystemInstance(emitter("lost"), puff, forces=["nowhere"])]),
        ]),
        # Every kind of field of the record, each with a value of its own.
        "fields": Scene([camera(), Node("full", [ParticleSystemInstance(ParticleSystem(
            "full", name="Full", max_particles=12, seed=77, shape=Shape.CONE, shape_sizes=(1.0, 2.0, 3.0),
            rate=5.0, rate_variation=(1.5, 0.25), life=(2.0, 0.5, 0.125), color=(10, 20, 30, 40),
            size=(1, 2, 3), size_scale=(4, 5, 6), speed=(7, 8, 9, 10), direction=(0, 0, 1), inherit_velocity=0.75,
            rotation_mode=2, rotation=(45, 0, 0), spin=(90, 10, 0, 0.5), pivot=(0.1, 0.2, 0.3), flip=(1, -1),
            random_motion=(1, 2, 3, 4, 5), tiles=(4, 2), tile_selection=-1, distances=(1, 2, 300, 400),
            custom_attribute=(0.5, 0.25, 0.125, 1), color_period=0.5, texture_period=0.25, sort=2, lod=(10, 20),
            local_space=True, orientation=3, orientation_local=True, orientation_axis=(1, 0, 0), orientation_up=(0, 0, 1),
        ), puff)])]),
        "bursts": Scene(
            [camera(), Node("burst", [ParticleSystemInstance(emitter("burst", discrete_rate=True, max_particles=200, life=(100, 0, 0)), puff)])],
            extensions=[Animation(
                [
                    Channel("burst", 0, [0, 400, 800], [3.0, 5.0, 7.0], record_id="burst_rate_value", step=True),
                    Channel("burst", 33, [0, 1000], [2.5, 2.5]),  # the rate variation, as an animation target
                ],
                clips=[Clip("loop", 0, 1000)],
            )],
        ),
        # Integer keys for a value found by its name and for one reached as an animation target.
        "quantised": Scene(
            [camera(), Node("coarse", [ParticleSystemInstance(emitter("coarse"), puff)])],
            extensions=[Animation(
                [
                    Channel("coarse", 0, [0, 1000], [(1, 2, 3), (3, 6, 9)], record_id="coarse_particle_size_scale", bits=16),
                    Channel("coarse", 33, [0, 1000], [2.0, 4.0], step=True, bits=8),
                ],
                clips=[Clip("loop", 0, 1000)],
            )],
        ),
    }  # fmt: skip
    for name, scene in scenes.items():
        (out / f"{name}.bdae").write_bytes(scene.pack())
    for name, contents in shader_files([effect]).items():
        (out / name).write_bytes(contents)

    # An emitter record whose shape kind is unknown: the writer refuses to make one.
    odd_shape = bytearray(scenes["emitters"].pack())
    (out / "unknown-shape.bdae").write_bytes(_with_shape(odd_shape, b"rising", 9))


def _with_shape(data: bytearray, name: bytes, shape: int) -> bytes:
    """The file with the shape kind of the emitter of that id changed; its record is found by the id's text."""
    header = struct.unpack_from("<4s4x9I", data)
    texts, records = header[6], header[7]
    text_at = data.index(name + b"\0", texts)
    for offset in range(records, len(data) - 400, 4):
        (link,) = struct.unpack_from("<I", data, offset)
        if link == text_at and struct.unpack_from("<I", data, offset + 48)[0] == 30:
            struct.pack_into("<I", data, offset + 56, shape)
            return bytes(data)
    raise ValueError("no emitter record found")
