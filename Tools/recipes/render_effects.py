"""The effects, models and textures of the game's rendering layer: the post effects, the lens flare, the rainbow and
the paraboloid reflection's material."""

import numpy as np

from Tools.formats import bdae, texture
from Tools.formats.bdae import Effect, Parameter
from Tools.job import CONTENT, Files, Job

MATERIALS = "data/materials.cvk"
RAINBOW = "data/Objects/rainbow.bdae"  # loose: the lens node opens it by this path
TEXTURES = "tex_pvx/objects_tex.cvk"

POST_SHADER = CONTENT / "Shaders/PostEffect"
FLARE_SHADER = CONTENT / "Shaders/LensFlare"
UNLIT_SHADER = CONTENT / "Shaders/Unlit"
SHADERS = [shader.with_suffix(stage) for shader in (POST_SHADER, FLARE_SHADER, UNLIT_SHADER) for stage in (".vert", ".frag")]

_QUAD = {"blend": "none", "depth": "none", "cull": False}
_ADDED = {"blend": "add", "depth": "none", "cull": False}

# The chain finds them by these names, and the passes their parameters.
_POST_EFFECTS = {
    "Null": ("COPY", []),
    "DepthOfField": ("DEPTH_OF_FIELD", ["texture1", "pixelSize", "focusPoint", "blurRadius"]),
    "BlurHorizontal": ("BLUR", ["blurSize", "incrementalGaussian"]),
    "BlurVertical": ("BLUR", ["blurSize", "incrementalGaussian"]),
    "DepthOfFieldMultipass": ("DEPTH_OF_FIELD_MULTIPASS", ["texture1", "texture3", "texture4", "focusPoint"]),
    "MotionBlur": ("MOTION_BLUR", ["texture1", "ViewProjInv", "PrevViewProj", "velocity_scale"]),
    "SpecularGlow": ("SPECULAR_GLOW", ["texture1", "blurOffset", "additiveMult"]),
    "ColorGrading": ("COLOR_GRADING", []),
}
_BLUR_DIRECTIONS = {"BlurHorizontal": "vec2(1.0, 0.0)", "BlurVertical": "vec2(0.0, 1.0)"}


def post_effects() -> list[Effect]:
    effects = []
    for name, (define, parameters) in _POST_EFFECTS.items():
        defines = [define] + ([f"BLUR_DIRECTION {_BLUR_DIRECTIONS[name]}"] if name in _BLUR_DIRECTIONS else [])
        technique = {"Default": bdae.shader_pass(POST_SHADER, *defines, **_QUAD)}
        effects.append(Effect(name, technique, [Parameter(each) for each in ["texture0", *parameters]]))
    return effects


# The flare sampler first: the lens node sets the flare texture on the first sampler of the effect.
FLARE_EFFECT = Effect(
    "sph2_standard-fx",
    {"Additive_nofog_dirt": bdae.shader_pass(FLARE_SHADER, "LENS_DIRT", **_ADDED)},
    [Parameter("DiffuseMapSampler"), Parameter("LensDirtMapSampler")],
)
RAINBOW_EFFECT = Effect(
    "rainbow-fx",
    {"Additive_nofog_nodepth": bdae.shader_pass(FLARE_SHADER, "ON_FAR", **_ADDED)},
    [Parameter("DiffuseMapSampler")],
)
# What the paraboloid reflection draws the scenery with: its colours alone.
PARABOLOID_EFFECT = Effect(
    "paraboloid-fx",
    {"Default": bdae.shader_pass(UNLIT_SHADER, "TEXTURED")},
    [Parameter("DiffuseMapSampler", uniforms=["Texture"])],
)

# Corners in the flare texture, in its texture coordinates: u from, u to, v from, v to.
_FLARE_GLOW = (0.2695, 0.7734, 0.456, 0.7314)
_FLARE_STREAK = (0.0883, 0.8613, 0.0008, 0.041)
_FLARE_GHOSTS = [(0.0, 0.11, 0.0, 0.06), (0.0183, 0.1035, 0.083, 0.1901)]
_FLARE_SIZE = 512


def flare_picture() -> np.ndarray:
    """White light on black, which the shader adds to the picture: a round glow, a thin streak, two ghosts."""
    picture = np.zeros((_FLARE_SIZE, _FLARE_SIZE), np.float32)
    v, u = (np.indices(picture.shape, np.float32) + 0.5) / _FLARE_SIZE

    def region(corners: tuple[float, float, float, float]) -> tuple[np.ndarray, np.ndarray, np.ndarray]:
        u0, u1, v0, v1 = corners
        inside = (u >= u0) & (u <= u1) & (v >= v0) & (v <= v1)
        return inside, (u - (u0 + u1) / 2) / ((u1 - u0) / 2), (v - (v0 + v1) / 2) / ((v1 - v0) / 2)

    # The game stretches the glow over half the view and the streak across all of it, so both are mostly faint:
    # a small bright core, and light that thins out long before the edges.
    inside, x, y = region(_FLARE_GLOW)
    r = np.hypot(x, y)
    picture[inside] += (np.exp(-((r / 0.16) ** 2)) + 0.3 * np.clip(1 - r, 0, 1) ** 3)[inside]
    inside, x, y = region(_FLARE_STREAK)
    picture[inside] += (np.clip(1 - np.abs(x), 0, 1) ** 3 * np.clip(1 - np.abs(y), 0, 1))[inside]
    # Ghosts are the lens's faint reflections: soft discs with a slightly brighter rim.
    for corners in _FLARE_GHOSTS:
        inside, x, y = region(corners)
        r = np.hypot(x, y)
        disc = np.clip((1 - r) / 0.3, 0, 1)
        rim = np.exp(-(((r - 0.8) / 0.12) ** 2))
        picture[inside] += (0.12 * disc + 0.18 * rim)[inside]
    return np.clip(picture, 0, 1)


def lens_dirt(rng: np.random.Generator) -> np.ndarray:
    """Soft smudges, brighter than the clean glass."""
    size = 256
    picture = np.zeros((size, size), np.float32)
    v, u = np.indices(picture.shape, np.float32)
    for _ in range(60):
        cx, cy, radius = rng.uniform(0, size), rng.uniform(0, size), rng.uniform(4, 24)
        picture += 0.35 * np.exp(-((u - cx) ** 2 + (v - cy) ** 2) / radius**2)
    return np.clip(picture, 0, 1)


def rainbow_band() -> np.ndarray:
    """Across the arc from the inside out: violet to red, faint at both edges."""
    width = 64
    t = (np.arange(width) + 0.5) / width
    hue = (1 - t) * 0.8
    colour = np.stack([np.clip(np.abs(hue * 6 - 3) - 1, 0, 1), np.clip(2 - np.abs(hue * 6 - 2), 0, 1),
                       np.clip(2 - np.abs(hue * 6 - 4), 0, 1)], axis=-1)
    alpha = 0.35 * np.sin(np.pi * t) ** 2
    band = np.concatenate([colour, alpha[:, None]], axis=-1)
    return np.broadcast_to(band, (4, width, 4)).astype(np.float32)


def rainbow_model() -> bytes:
    """A half ring of radius 1 in the node's x-y plane, standing on the x axis."""
    steps = 48
    angles = np.linspace(0, np.pi, steps + 1)
    inner, outer = 0.9, 1.0
    ring = np.stack([np.cos(angles), np.sin(angles), np.zeros_like(angles)], axis=-1)
    positions = np.concatenate([ring * inner, ring * outer])
    uvs = np.concatenate([np.column_stack([np.zeros(steps + 1), angles / np.pi]), np.column_stack([np.ones(steps + 1), angles / np.pi])])
    colours = np.ones((len(positions), 4))
    index = np.arange(steps)
    triangles = np.stack([index, index + steps + 1, index + steps + 2, index, index + steps + 2, index + 1], axis=-1)
    material = bdae.Material("rainbow", RAINBOW_EFFECT, {"DiffuseMapSampler": "rainbow_arc.tga"}, "Additive_nofog_nodepth")
    mesh = bdae.Mesh("rainbow-mesh", positions, [bdae.Group(triangles, material)], uvs=uvs, colors=colours)
    return bdae.Scene([bdae.Node("rainbow_node", [mesh])]).pack()


def files() -> Files:
    effects = post_effects()
    materials = {
        "PostEffect.bdae": bdae.Scene(entries=effects).pack(),
        "StandardMaterial.bdae": bdae.Scene(entries=[FLARE_EFFECT]).pack(),
        "ParaboloidMaterial.bdae": bdae.Scene(entries=[PARABOLOID_EFFECT]).pack(),
    } | bdae.shader_files([*effects, FLARE_EFFECT, RAINBOW_EFFECT, PARABOLOID_EFFECT])
    rng = np.random.default_rng(1611)
    textures = {
        "rainbow_01.tga": texture.encode(flare_picture(), mipmaps=False),
        "lens_dirt.tga": texture.encode(lens_dirt(rng), mipmaps=False),
        "rainbow_arc.tga": texture.encode(rainbow_band(), mipmaps=False, colour=False),
    }
    return (
        {f"{MATERIALS}/{name}": contents for name, contents in materials.items()}
        | {RAINBOW: rainbow_model()}
        | {f"{TEXTURES}/{name}": contents for name, contents in textures.items()}
    )


def jobs() -> list[Job]:
    return [Job("render-effects", files, inputs=SHADERS)]
