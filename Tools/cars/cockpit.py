"""The player's view from inside the car: a dashboard, a steering wheel with the driver's hands, and the camera."""

import math
from dataclasses import replace

import numpy as np

from Tools.cars import effects, instruments
from Tools.cars import skin as finishes
from Tools.cars.interior import TUB_LIGHT
from Tools.cars.patches import Patch, mesh
from Tools.cars.skin import Skin
from Tools.formats import bdae

_EYE_ABOVE_SEAT = 0.78
_WHEEL_RADIUS = 0.19
_WHEEL_GRIP = 0.025
_WHEEL_AHEAD = 0.5  # of the eye
_WHEEL_BELOW = 0.3
_DASH_AHEAD = 0.75
_PANEL_ABOVE_WHEEL = 0.0  # the instruments' middle, above the wheel's centre
_HAND_LIGHT = 0.8  # the share of the sky that the hands see, as the seats do
_MIRROR_SIZE = (0.28, 0.08)
_MIRROR_ABOVE_EYE = 0.1
_MIRROR_AHEAD = 0.6  # of the seat
_MIRROR_TOWARDS_DRIVER = 0.1  # from the middle of the car


def _two_sided(patch: Patch) -> list[Patch]:
    return [patch, replace(patch, normals=-patch.normals, triangles=patch.triangles[:, ::-1])]


def _ring(inner: float, outer: float, uv: np.ndarray, steps: int = 28) -> Patch:
    angles = np.linspace(0, 2 * math.pi, steps + 1)
    rows = [[(r * math.cos(a), r * math.sin(a), 0) for a in angles] for r in (inner, outer)]
    return Patch.grid(rows, uv, light=TUB_LIGHT)


def _bar(start: tuple[float, float], end: tuple[float, float], width: float, uv: np.ndarray) -> Patch:
    (x0, y0), (x1, y1) = start, end
    length = math.hypot(x1 - x0, y1 - y0)
    nx, ny = -(y1 - y0) / length * width / 2, (x1 - x0) / length * width / 2
    rows = [[(x0 - nx, y0 - ny, 0), (x1 - nx, y1 - ny, 0)], [(x0 + nx, y0 + ny, 0), (x1 + nx, y1 + ny, 0)]]
    return Patch.grid(rows, uv, light=TUB_LIGHT)


def _box(low: tuple[float, float, float], high: tuple[float, float, float], uv: np.ndarray, light: float,
         top_uv: np.ndarray | None = None) -> list[Patch]:
    """The top and the face towards the driver; the top takes `top_uv` where it is given."""
    (x0, y0, z0), (x1, y1, z1) = low, high
    top = [[(x0, y1, z0), (x0, y1, z1)], [(x1, y1, z0), (x1, y1, z1)]]
    back = [[(x0, y0, z0), (x0, y1, z0)], [(x1, y0, z0), (x1, y1, z0)]]
    faces = ((top, uv if top_uv is None else top_uv), (back, uv))
    return [patch for rows, face_uv in faces for patch in _two_sided(Patch.grid(rows, face_uv, light=light))]


def _mirror(name: str, centre: tuple[float, float, float], material: bdae.Material) -> bdae.Mesh:
    """A glass facing the driver that shows the view behind flipped from side to side, as a mirror does."""
    x, y, z = centre
    w, h = _MIRROR_SIZE[0] / 2, _MIRROR_SIZE[1] / 2
    # x is to the driver's left: the left edge takes the right of the picture looking back.
    positions = [(x + w, y + h, z), (x - w, y + h, z), (x + w, y - h, z), (x - w, y - h, z)]
    uvs = [(1, 0), (0, 0), (1, 1), (0, 1)]
    return bdae.Mesh(f"{name}_mirror-mesh", positions, [bdae.Group([0, 2, 1, 1, 2, 3], material)],
                     normals=[(0, 0, -1)] * 4, uvs=uvs, colors=[(1.0, 1.0, 1.0, 1.0)] * 4)


def scene(name: str, seat: tuple[float, float, float], width: float, skin: Skin, material: bdae.Material,
          mirror: bdae.Material) -> bytes:
    """Lengths in metres in the car's frame: x to the left, y up, z ahead. The wheel turns about its node's z axis.
    The dashboard has the cabin's finish and light, as the one that the glass shows from outside."""
    x, y, z = seat
    eye = (x, y + _EYE_ABOVE_SEAT, z)
    centre = (x, eye[1] - _WHEEL_BELOW, z + _WHEEL_AHEAD)
    rubber = skin.finish_uv(finishes.RUBBER)
    wheel = [*_two_sided(_ring(_WHEEL_RADIUS - _WHEEL_GRIP, _WHEEL_RADIUS, rubber)),
             *_two_sided(_bar((-_WHEEL_RADIUS, 0), (_WHEEL_RADIUS, 0), 0.035, rubber)),
             *_two_sided(_bar((0, 0), (0, -_WHEEL_RADIUS), 0.035, rubber))]
    half = width / 2 - 0.08
    dash = _box((-half, centre[1] - 0.12, z + _DASH_AHEAD), (half, centre[1] + 0.16, z + _DASH_AHEAD + 0.35),
                skin.finish_uv(finishes.CABIN), TUB_LIGHT, skin.finish_uv(finishes.UPHOLSTERY))
    gloves = skin.finish_uv(finishes.TRIM)
    hands = {side: [patch.moved((sign * _WHEEL_RADIUS, 0.02, -0.02)) for patch in
                    _box((-0.045, -0.05, -0.03), (0.045, 0.05, 0.03), gloves, _HAND_LIGHT)]
             for side, sign in (("left", 1), ("right", -1))}
    # The instruments stand on the dashboard's face, where the driver sees them through the top of the wheel.
    panel = (x, centre[1] + _PANEL_ABOVE_WHEEL, z + _DASH_AHEAD - instruments.LAYER)
    lit = bdae.Material(f"{name}_instruments", bdae.External(effects.FILE, effects.INSTRUMENTS),
                        {"InstrumentSampler": instruments.ATLAS})
    displays = {row: bdae.Material(f"{name}_{row}", bdae.External(effects.FILE, effects.DISPLAY),
                                   {"InstrumentSampler": instruments.ATLAS}) for row in instruments.DISPLAYS}
    nodes = [
        bdae.Node("CW_interior", [mesh(f"{name}_dash", dash, material)]),
        *instruments.nodes(name, panel, lit, displays),
        bdae.Node("Steering_wheel", [mesh(f"{name}_steering_wheel", wheel, material)], position=centre),
        *(bdae.Node(f"{side}_hand_dummy", children=[bdae.Node(f"{side}_hand", [mesh(f"{name}_{side}_hand", patches, material)])],
                    position=centre) for side, patches in hands.items()),
        bdae.Node("Mirror_mid", [_mirror(name, (np.sign(x) * _MIRROR_TOWARDS_DRIVER, eye[1] + _MIRROR_ABOVE_EYE,
                                                z + _MIRROR_AHEAD), mirror)]),
        bdae.Node("interior_cam", [bdae.Camera(f"{name}_interior_cam", fovy=math.radians(58))], position=eye),
        bdae.Node("interior_cam_Target", position=(x, eye[1] - 0.12, z + 5)),
    ]
    return bdae.Scene(nodes).pack()
