"""The two driver figures that sit in every car: a helmet on shoulders, which is all that the windows show."""

import numpy as np

from Tools.cars import effects
from Tools.cars.patches import Patch, mesh
from Tools.formats import bdae, texture

SUIT_TEXTURE = "driver_suit.tga"
FILES = ("data/Objects/driver_Drevan.bdae", "data/Objects/driver_caterham.bdae")

# Columns of the suit texture: the suit, the helmet, its visor. Alpha says how glossy each is.
_FINISHES = {"suit": (40, 44, 52, 40), "helmet": (226, 228, 232, 128), "visor": (12, 14, 18, 128), "glove": (20, 20, 22, 20)}
_HELMET_RADIUS = 0.13  # m


def _uv(finish: str) -> np.ndarray:
    return np.array([(list(_FINISHES).index(finish) + 0.5) / len(_FINISHES), 0.5])


# Seen only through the glass, the figure is never more than a few dozen pixels tall; more rows only cost vertices.
_SUIT_STEPS = 4  # The shoulders lie below the foot of the glass, behind the seat's back: only a steep view sees them.
_HELMET_STEPS = 6  # a helmet is some 25 pixels across at the nearest, where six rows are round to under half a pixel


def _ellipsoid(centre: tuple[float, float, float], radii: tuple[float, float, float], finish: str, steps: int) -> Patch:
    up, around = np.meshgrid(np.linspace(0, np.pi, steps + 1), np.linspace(0, 2 * np.pi, 2 * steps + 1), indexing="ij")
    sphere = np.stack([np.sin(up) * np.cos(around), np.cos(up), np.sin(up) * np.sin(around)], -1)
    return Patch.grid(np.array(centre) + sphere * radii, _uv(finish), sphere)


def _figure(helmet_colour: str) -> list[Patch]:
    """Seated at the origin of the seat, facing +z. The visor sits on the helmet's front."""
    return [
        _ellipsoid((0, 0.25, 0), (0.21, 0.16, 0.13), "suit", _SUIT_STEPS),
        _ellipsoid((0, 0.52, 0.0), (_HELMET_RADIUS,) * 3, helmet_colour, _HELMET_STEPS),
        _ellipsoid((0, 0.53, 0.055), (0.1, 0.045, 0.08), "visor", 5),
    ]


def files() -> dict[str, bytes]:
    samplers = {"DiffSampler": SUIT_TEXTURE, "DetailSampler": SUIT_TEXTURE}
    material = bdae.Material("driver_suit", bdae.External(effects.FILE, effects.BODY), samplers)
    scenes = {
        path: bdae.Scene([bdae.Node("driver", [mesh(f"driver{index}", _figure("helmet"), material)])]).pack()
        for index, path in enumerate(FILES)
    }
    texels = np.array([[finish for finish in _FINISHES.values()]] * 4, np.uint8)
    return scenes | {f"tex_pvx/car_tex.cvk/{SUIT_TEXTURE}": texture.encode(texels, colour=False)}
