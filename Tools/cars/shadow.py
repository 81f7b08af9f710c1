"""The shadow that each car casts on the road: a plane under it, shaded from an atlas of footprints."""

import numpy as np

from Tools.formats import bdae, texture
from Tools.job import CONTENT

ATLAS = "car_shadow_atlas.tga"
COMMON = "common_shadow.bdae"  # for a car without a shadow of its own
_SHADERS = CONTENT / "Shaders"
_TILE = 64  # texels
_MARGIN = 0.35  # m of soft edge around the car's outline


def _pass(*defines: str) -> bdae.Pass:
    return bdae.Pass(_SHADERS / "Unlit.vert", _SHADERS / "CarShadow.frag", ["TEXTURED", *defines],
                     bdae.RenderState(blend="alpha", depth="test", cull=False))


EFFECT = bdae.Effect(
    "car_shadow-fx",
    {"UVanim": _pass("ANIMATED"), "Default": _pass()},
    [
        bdae.Parameter("ShadowSampler", ATLAS),
        bdae.Parameter("shadowDiffuseFactor", (0.0, 0.0, 0.0)),
        bdae.Parameter("ShadowUVcurr", (0.0, 0.0)),
        bdae.Parameter("ShadowUVnext", (0.0, 0.0)),
        bdae.Parameter("BRANCH", (1.0, 1.0)),
        bdae.Parameter("ShadowUVfactor", 0.0),
        bdae.Parameter("ShadowUVslot1", 0),
        bdae.Parameter("ShadowUVslot2", 0),
        bdae.Parameter("channelFilter1", (0.0, 0.0, 0.0, 0.0)),
        bdae.Parameter("channelFilter2", (0.0, 0.0, 0.0, 0.0)),
    ],
)


def atlas() -> bytes:
    """The footprint is the same from every side, since the light stands high: a rounded, blurred rectangle."""
    u = (np.arange(_TILE) + 0.5) / _TILE * 2 - 1
    x, y = np.meshgrid(u, u)
    distance = np.maximum(np.hypot(np.maximum(abs(x) - 0.45, 0), np.maximum(abs(y) - 0.62, 0)) - 0.2, 0)
    blob = np.clip(1 - distance / 0.3, 0, 1) ** 1.5
    tile = np.repeat((blob * 255).astype(np.uint8)[..., None], 4, -1)
    return texture.encode(np.tile(tile, (4, 4, 1)), colour=False)


def scene(name: str, length: float, width: float, effect: bdae.External) -> bytes:
    """Two planes of the car's size and a margin: the animated one, and the plain one of distant cars."""
    half_x, half_z = width / 2 + _MARGIN, length / 2 + _MARGIN
    corners = [(-half_x, 0.02, -half_z), (half_x, 0.02, -half_z), (half_x, 0.02, half_z), (-half_x, 0.02, half_z)]
    uvs = [(1, 1), (0, 1), (0, 0), (1, 0)]
    material = bdae.Material(f"{name}_shadow", effect, {"ShadowSampler": ATLAS})
    planes = []
    for plane in ("shadow_plane", "simple_shadow_plane"):
        shape = bdae.Mesh(f"{name}_{plane}-mesh", corners, [bdae.Group([0, 2, 1, 0, 3, 2], material)],
                          normals=[(0, 1, 0)] * 4, uvs=uvs)
        planes.append(bdae.Node(plane, [shape]))
    return bdae.Scene(planes).pack()
