"""The glow that a car's lamps cast on the road at night: one model for the headlights, one for the rear lights."""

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


def glow_model(name: str, texture_name: str, width: float, length: float) -> bytes:
    """A flat quad on the ground ahead of the node (+z), the lamp at its near edge."""
    half = width / 2
    positions = np.array([[-half, 0.02, 0.0], [half, 0.02, 0.0], [-half, 0.02, length], [half, 0.02, length]])
    uvs = np.array([[0.0, 0.0], [1.0, 0.0], [0.0, 1.0], [1.0, 1.0]])
    colours = np.ones((4, 4))
    triangles = np.array([[0, 2, 1, 1, 2, 3]])
    material = bdae.Material(name, GLOW_EFFECT, {"DiffuseMapSampler": texture_name}, "Default")
    mesh = bdae.Mesh(f"{name}-mesh", positions, [bdae.Group(triangles, material)], uvs=uvs, colors=colours)
    return bdae.Scene([bdae.Node(f"{name}_node", [mesh])]).pack()


def files() -> Files:
    return {
        FRONT_MODEL: glow_model("headlights_reflection", "headlight_glow.tga", 2.4, 7.0),
        BACK_MODEL: glow_model("headlights_reflection_back", "rearlight_glow.tga", 1.6, 2.5),
        f"{TEXTURES}/headlight_glow.tga": texture.encode(glow_picture((0.55, 0.52, 0.42)), mipmaps=False, colour=False),
        f"{TEXTURES}/rearlight_glow.tga": texture.encode(glow_picture((0.45, 0.04, 0.03)), mipmaps=False, colour=False),
    }  # the unlit shader ships with the render effects


def jobs() -> list[Job]:
    return [Job("road-effects", files, inputs=SHADERS)]
