"""A left wheel about its own centre, with its outer face towards +x."""

import numpy as np
from numpy.typing import ArrayLike

from Tools.cars import skin as finishes
from Tools.cars.car import Car
from Tools.cars.patches import Patch
from Tools.cars.skin import Skin

TYRE_WIDTH = 0.26
_FACE = TYRE_WIDTH / 2
_RIM = 0.76  # of the tyre's radius
_SEGMENTS_FOR_FINE_SPOKES = 12
_SEGMENTS_FOR_ROUND_SHOULDERS = 16  # a tyre's rounded shoulder is a pixel or two across unless the wheel is near
_LEAST_HUB_SEGMENTS = 8  # The hub is a quarter of the rim across, so half of the rim's segments round it as well.


def _around_axle(x: ArrayLike, radius: ArrayLike, angle: ArrayLike) -> np.ndarray:
    return np.stack(np.broadcast_arrays(x, radius * np.cos(angle), radius * np.sin(angle)), -1)


def lathe(profile: ArrayLike, segments: int, uv: np.ndarray, light: ArrayLike = 1.0) -> Patch:
    """Turns (x, radius) pairs about the x axis. A profile that runs outwards along x or in towards the axis faces out."""
    x, radius = np.transpose(profile)
    angles = np.linspace(0, 2 * np.pi, segments + 1)[:, None]
    normals = _around_axle(-np.gradient(radius), np.gradient(x), angles)
    return Patch.grid(_around_axle(x, radius, angles), uv, normals / np.linalg.norm(normals, axis=-1, keepdims=True), light)


def _spokes(car: Car, skin: Skin, fine: bool) -> list[Patch]:
    body, rim = car.body, _RIM * car.physics.wheel_radius
    twins = body.twin_spokes and fine
    half_width = 0.009 if twins else min(0.11 / body.spokes, 0.024)
    radius = np.array([0.035, 0.6 * rim, rim - 0.005])[:, None]
    depth = _FACE - np.array([0.03, 0.002, 0.006])[:, None]
    across, sunk, light = ((-1.5, -0.8, 0.8, 1.5), (0.028, 0, 0, 0.028), (0.45, 1, 1, 0.45)) if fine else ((-1, 1), (0, 0), 1.0)
    spokes = []
    for angle in np.linspace(0, 2 * np.pi, body.spokes, endpoint=False):
        for splay in (-1, 1) if twins else (0,):
            sideways = half_width * np.array(across) + splay * (0.008 + 0.6 * radius / body.spokes)
            points = _around_axle(depth - sunk, np.hypot(radius, sideways), angle + np.arctan2(sideways, radius))
            spokes.append(Patch.grid(points, skin.finish_uv(skin.rim), light=light))
    return spokes


def wheel(car: Car, skin: Skin, segments: int) -> list[Patch]:
    """All that spins: the tyre, the rim and the brake disc."""
    tyre = car.physics.wheel_radius
    rim, fine = _RIM * tyre, segments >= _SEGMENTS_FOR_FINE_SPOKES
    wall = [(_FACE - 0.01, tyre)]
    if segments >= _SEGMENTS_FOR_ROUND_SHOULDERS:
        wall = [(_FACE - 0.03, tyre), (_FACE, tyre - 0.022), (_FACE + 0.006, rim + 0.03)]
    rings = [
        ([(-_FACE, 0), (-_FACE, tyre)], finishes.BLACK),
        ([(-_FACE, tyre), *wall, (_FACE - 0.004, rim)], finishes.RUBBER),
        ([(_FACE + 0.002, rim + 0.004), (_FACE - 0.008, rim - 0.016)], skin.rim),
        ([(_FACE - 0.008, rim - 0.016), (_FACE - 0.075, rim - 0.03), (_FACE - 0.075, 0)], finishes.BLACK),
    ]
    hub = []
    if fine:
        rings += [([(_FACE - 0.065, 0.74 * rim), (_FACE - 0.065, 0.3 * rim)], finishes.STEEL)]
        hub = [
            ([(_FACE - 0.04, 0.066), (_FACE - 0.016, 0.05), (_FACE - 0.016, 0.028)], skin.rim),
            ([(_FACE - 0.016, 0.028), (_FACE - 0.012, 0)], finishes.GLOSS_BLACK),
        ]
    turned = [lathe(profile, segments, skin.finish_uv(finish)) for profile, finish in rings]
    hub_segments = max(_LEAST_HUB_SEGMENTS, segments // 2)
    turned += [lathe(profile, hub_segments, skin.finish_uv(finish)) for profile, finish in hub]
    return turned + _spokes(car, skin, fine)


def plain_wheel(car: Car, skin: Skin, segments: int) -> list[Patch]:
    """For a distant car, whose wheels are part of its body."""
    tyre = car.physics.wheel_radius
    return [
        lathe([(-_FACE, tyre), (_FACE, tyre), (_FACE, _RIM * tyre)], segments, skin.finish_uv(finishes.RUBBER)),
        lathe([(_FACE, _RIM * tyre), (_FACE, 0)], segments, skin.finish_uv(skin.rim), 0.65),
    ]


def calliper(car: Car, skin: Skin) -> list[Patch]:
    """What steers but does not spin."""
    radius = _RIM * car.physics.wheel_radius * np.array([0.52, 0.58, 0.78, 0.83])[:, None]
    depth = _FACE - np.array([0.062, 0.045, 0.045, 0.062])[:, None]
    return [Patch.grid(_around_axle(depth, radius, np.radians(np.linspace(-110, -45, 4))), skin.finish_uv(skin.calliper))]
