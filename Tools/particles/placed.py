"""Emitters of the circuits and of the garage hall.

A particle system stands at its node; the nodes of its forces are children of that node, so that they move with it.
Sizes are metres, times seconds, colours RGBA bytes.
"""

import math
from collections.abc import Sequence

from Tools.formats import bdae
from Tools.job import CONTENT

EFFECT = bdae.particle_effect(CONTENT / "Shaders/Unlit")
ADDITIVE = bdae.particle_effect(CONTENT / "Shaders/Unlit", "add")

_UP = bdae.axis_angle((1, 0, 0), -math.pi / 2)  # turns a force's Z axis to point up
_UNLIMITED = 1.8446744e19  # the far fade and clip that mean none


def _near_fade(clip: float, fade: float) -> tuple[float, float, float, float]:
    """Particles that the camera passes through would cover the screen many times over: nearer than `clip` they are
    not drawn, and they fade in up to `fade`."""
    return (clip, fade, _UNLIMITED, _UNLIMITED)


def materials(key: str) -> dict[str, bdae.Material]:
    """By sprite; the scene's textures `key`_particle_puff and `key`_particle_droplet hold the pictures."""
    return {
        "puff": bdae.Material(f"{key}_particle_puff", EFFECT, {"Texture": f"{key}_particle_puff.tga"}),
        "droplet": bdae.Material(f"{key}_particle_droplet", EFFECT, {"Texture": f"{key}_particle_droplet.tga"}),
        "glow": bdae.Material(f"{key}_particle_glow", ADDITIVE, {"Texture": f"{key}_particle_droplet.tga"}),
    }


def _forces(name: str, forces: Sequence[object], rotation=_UP) -> bdae.Node:
    return bdae.Node(name, list(forces), rotation=rotation)


def pit_smoke(name: str, position, material: bdae.Material, seed: int) -> bdae.Node:
    """A column of pale smoke that rises and drifts with the wind."""
    smoke = bdae.ParticleSystem(
        name, max_particles=40, seed=seed, shape=bdae.Shape.SPHERE, shape_sizes=(1.2,),
        rate=9.0, life=(4.0, 1.2, 0.0), color=(236, 236, 240, 200), color_variation=(0, 0, 0.08, 0.15),
        size=(4.0, 4.0, 4.0), size_variation=(1.2, 1.2, 1.2), uniform_size_variation=True,
        speed=(2.2, 0.6, 0.0, 1.0), direction=(0, 1, 0), direction_variation=(0.3, 0.1, 0.3),
        spin=(25.0, 40.0, 0.0, 1.0), random_motion=(0.4, 0.2, 1.0, 0.8, 0.6), distances=_near_fade(4.0, 12.0),
    )
    air = f"{name}_air"
    drift = _forces(air, [bdae.Wind(f"{name}_drift", strength=0.0009)], rotation=(0, 0, 0, 1))
    return bdae.Node(name, [bdae.ParticleSystemInstance(smoke, material, forces=[air])], position=tuple(position),
                     children=[drift])


def dust(name: str, position, material: bdae.Material, seed: int) -> bdae.Node:
    """Dust kicked up from a run-off: it flies out, falls back and settles on the ground."""
    cloud = bdae.ParticleSystem(
        name, max_particles=40, seed=seed, shape=bdae.Shape.BOX, shape_sizes=(8.0, 8.0, 0.4),
        rate=12.0, life=(2.2, 0.8, 0.0), color=(188, 160, 118, 140), color_variation=(6, 0.05, 0.08, 0.2),
        size=(1.8, 1.8, 1.8), size_variation=(0.7, 0.7, 0.7), uniform_size_variation=True,
        speed=(3.0, 1.2, 0.0, 1.0), direction=(0, 1, 0), direction_variation=(0.8, 0.2, 0.8),
        spin=(0.0, 60.0, 0.0, 1.0), distances=_near_fade(2.0, 6.0),
    )
    ground = f"{name}_ground"
    forces = _forces(ground, [bdae.Gravity(f"{name}_fall", strength=-0.0025),
                              bdae.Deflector(f"{name}_floor", bounce=0.15, friction=0.7, width=20.0, height=20.0)])
    forces.position = (0.0, -0.3, 0.0)  # the floor lies under the lowest births
    return bdae.Node(name, [bdae.ParticleSystemInstance(cloud, material, forces=[ground])], position=tuple(position),
                     children=[forces])


def spray(name: str, position, aim, material: bdae.Material, seed: int) -> bdae.Node:
    """A sprinkler's jet of water that arcs over the grass and falls back in drops."""
    jet = bdae.ParticleSystem(
        name, max_particles=120, seed=seed, shape=bdae.Shape.POINT,
        rate=90.0, life=(1.3, 0.3, 0.0), color=(214, 232, 255, 235), color_variation=(0, 0.1, 0.1, 0.15),
        size=(0.9, 0.9, 0.9), size_variation=(0.3, 0.3, 0.3), uniform_size_variation=True,
        speed=(11.0, 1.5, 0.0, 1.0), direction=(float(aim[0]), 1.4, float(aim[2])),
        direction_variation=(0.12, 0.12, 0.12), distances=_near_fade(5.0, 12.0),
    )
    air = f"{name}_air"
    forces = _forces(air, [bdae.Gravity(f"{name}_weight", strength=-0.0098)])
    return bdae.Node(name, [bdae.ParticleSystemInstance(jet, material, forces=[air])], position=tuple(position),
                     children=[forces])


def motes(name: str, position, material: bdae.Material, seed: int) -> bdae.Node:
    """Specks of dust that float in the light of a hall."""
    specks = bdae.ParticleSystem(
        name, max_particles=70, seed=seed, shape=bdae.Shape.BOX, shape_sizes=(9.0, 12.0, 2.6),
        rate=10.0, life=(7.0, 2.0, 0.0), color=(255, 236, 196, 190), color_variation=(0, 0, 0.1, 0.3),
        size=(0.09, 0.09, 0.09), size_variation=(0.04, 0.04, 0.04), uniform_size_variation=True,
        speed=(0.05, 0.03, 0.0, 1.0), direction=(0, 0, 0), random_motion=(0.12, 0.05, 1.0, 1.2, 1.0),
    )
    return bdae.Node(name, [bdae.ParticleSystemInstance(specks, material)], position=tuple(position))


def floor_smoke(name: str, position, material: bdae.Material, seed: int) -> bdae.Node:
    """Low smoke that spreads from round a turntable and lifts as it thins."""
    smoke = bdae.ParticleSystem(
        name, max_particles=24, seed=seed, shape=bdae.Shape.CYLINDER, shape_sizes=(3.6, 0.2),
        rate=4.0, life=(6.0, 1.5, 0.0), color=(220, 222, 230, 70), color_variation=(0, 0, 0.05, 0.1),
        size=(3.0, 3.0, 3.0), size_variation=(0.8, 0.8, 0.8), uniform_size_variation=True,
        speed=(0.25, 0.1, 0.0, 1.0), direction=(0, 0.3, 0), direction_variation=(1.0, 0.1, 1.0),
        spin=(0.0, 12.0, 0.0, 1.0),
    )
    air = f"{name}_air"
    forces = _forces(air, [bdae.Wind(f"{name}_lift", strength=0.00012)])
    return bdae.Node(name, [bdae.ParticleSystemInstance(smoke, material, forces=[air])], position=tuple(position),
                     children=[forces])
