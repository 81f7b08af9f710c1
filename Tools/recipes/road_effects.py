"""The glow that a car's lamps cast on the road at night, one model for the headlights and one for the rear lights;
and the glyph strip of the distance counter on the opponent's name plate."""

import numpy as np

from Tools.formats import bdae, texture
from Tools.formats.bdae import Effect, Parameter
from Tools.job import CONTENT, Files, Job

FRONT_MODEL = "data/Objects/headlights_reflection.bdae"  # loose: the car opens them by these paths
BACK_MODEL = "data/Objects/headlights_reflection_back.bdae"
TEXTURES = "tex_pvx/objects_tex.cvk"

UNLIT_SHADER = CONTENT / "Shaders/Unlit"
SHADERS = [UNLIT_SHADER.with_suffix(stage) for stage in (".vert", ".frag")]

# Added to the road under it, tested against the depth but never hiding what is drawn later.
GLOW_EFFECT = Effect(
    "lamp_glow-fx",
    {"Default": bdae.shader_pass(UNLIT_SHADER, "TEXTURED", blend="add", depth="test", cull=False)},
    [Parameter("DiffuseMapSampler", uniforms=["Texture"])],
)

_SIZE = 64


def glow_picture(colour: tuple[float, float, float]) -> np.ndarray:
    """A soft oval of light, brightest near the lamp (v = 0) and fading down the road."""
    v, u = (np.indices((_SIZE, _SIZE), np.float32) + 0.5) / _SIZE
    across = 1 - np.clip(np.abs(u - 0.5) * 2, 0, 1) ** 2
    along = np.clip(1 - v, 0, 1) ** 1.5 * np.clip(v * 8, 0, 1)
    strength = (across * along)[..., None]
    picture = np.concatenate([strength * np.array(colour, np.float32), np.ones_like(strength)], axis=-1)
    return picture.astype(np.float32)


# The game hangs a glow 1 m below its lamp. The cars' headlights stand 0.53 to 0.76 m above the ground and their rear
# lights 0.77 to 0.86 m, so each quad is raised to lie on the road under the lowest lamp: below the road, the road would
# hide it.
HEADLIGHT_RISE = 1.0 - 0.53
REARLIGHT_RISE = 1.0 - 0.77


def glow_model(name: str, texture_name: str, width: float, length: float, rise: float) -> bytes:
    """A flat quad `rise` above the node, ahead of it (+z), the lamp at its near edge."""
    half = width / 2
    y = rise + 0.02
    positions = np.array([[-half, y, 0.0], [half, y, 0.0], [-half, y, length], [half, y, length]])
    uvs = np.array([[0.0, 0.0], [1.0, 0.0], [0.0, 1.0], [1.0, 1.0]])
    colours = np.ones((4, 4))
    triangles = np.array([[0, 2, 1, 1, 2, 3]])
    material = bdae.Material(name, GLOW_EFFECT, {"DiffuseMapSampler": texture_name}, "Default")
    mesh = bdae.Mesh(f"{name}-mesh", positions, [bdae.Group(triangles, material)], uvs=uvs, colors=colours)
    return bdae.Scene([bdae.Node(f"{name}_node", [mesh])]).pack()


# Segments of a digit cell, as (x0, y0, x1, y1) in a 16 x 32 cell: top, upper left, upper right, middle, lower left,
# lower right, bottom.
_SEGMENTS = [(3, 2, 13, 5), (1, 4, 4, 15), (12, 4, 15, 15), (3, 14, 13, 17), (1, 16, 4, 28), (12, 16, 15, 28),
             (3, 26, 13, 29)]
_DIGITS = ["1110111", "0010010", "1011101", "1011011", "0111010", "1101011", "1101111", "1010010", "1111111", "1111011"]
_METRES = [(1, 18, 3, 29), (1, 18, 15, 20), (7, 18, 9, 29), (13, 18, 15, 29)]  # a small "m"
_FEET = [(1, 12, 3, 29), (1, 12, 7, 14), (1, 19, 6, 21), (10, 12, 12, 29), (8, 16, 15, 18)]  # "ft"


def counter_glyphs() -> np.ndarray:
    """Fourteen red glyphs side by side: the digits, the minus sign, the metre sign, the foot sign and a blank."""
    cells = [[_SEGMENTS[i] for i, on in enumerate(code) if on == "1"] for code in _DIGITS]
    cells += [[_SEGMENTS[3]], _METRES, _FEET, []]
    strip = np.zeros((32, 16 * len(cells), 4), np.float32)
    for index, rectangles in enumerate(cells):
        for x0, y0, x1, y1 in rectangles:
            strip[y0:y1, 16 * index + x0:16 * index + x1] = (1.0, 0.12, 0.08, 1.0)
    return strip


def files() -> Files:
    return {
        FRONT_MODEL: glow_model("headlights_reflection", "headlight_glow.tga", 2.4, 7.0, HEADLIGHT_RISE),
        BACK_MODEL: glow_model("headlights_reflection_back", "rearlight_glow.tga", 1.6, 2.5, REARLIGHT_RISE),
        f"{TEXTURES}/headlight_glow.tga": texture.encode(glow_picture((0.55, 0.52, 0.42)), mipmaps=False, colour=False),
        f"{TEXTURES}/counter_red.NOPVR.tga": texture.encode(counter_glyphs(), mipmaps=False, colour=False),
        f"{TEXTURES}/rearlight_glow.tga": texture.encode(glow_picture((0.45, 0.04, 0.03)), mipmaps=False, colour=False),
    }  # the unlit shader ships with the render effects


def jobs() -> list[Job]:
    return [Job("road-effects", files, inputs=SHADERS)]
