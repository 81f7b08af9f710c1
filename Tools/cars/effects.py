"""The effects that every car shares."""

from Tools.cars import shadow
from Tools.formats import bdae
from Tools.job import CONTENT

FILE = "CarEffects.bdae"
SHADERS = CONTENT / "Shaders"

# The game picks the techniques of an effect with a capital R in its name by number. Cars have no blended parts and look
# the same at every quality level, so all of them share one pass.
_NUMBERED_TECHNIQUES = 32

BODY = bdae.Effect(
    "RaceCarMaterial-fx",
    {f"Level{number}": bdae.shader_pass(SHADERS / "Car") for number in range(_NUMBERED_TECHNIQUES)},
    [
        bdae.Parameter("DiffSampler"),
        bdae.Parameter("DetailSampler"),
        bdae.Parameter("carSpecularColor", (1.0, 1.0, 1.0, 0.0)),
        bdae.Parameter("Glossiness", 1024.0),
        bdae.Parameter("skyReflColor", (0.0, 0.0, 0.0)),
        bdae.Parameter("ReflectionZoneFactor", (0.0, 0.65)),
        bdae.Parameter("LightingZoneFactor", (1.0, 1.0, 1.0)),
        # How wet the scene is, as the scene's environment gives it: 0 on a dry track.
        *(bdae.Parameter(f"weather{kind}Factor", 0.0) for kind in ("Diffuse", "Specular", "Reflection")),
    ],
)

_GLOW_PASS = bdae.Pass(SHADERS / "Unlit.vert", SHADERS / "CarGlow.frag", ["TEXTURED"], bdae.RenderState(blend="add", depth="test"))

GLOW = bdae.Effect(
    "car_glow-fx",
    {"Additive_nofog": _GLOW_PASS, "Additive_nofog_vanim": _GLOW_PASS},
    [bdae.Parameter("DetailSampler"), bdae.Parameter("LensFilter"), bdae.Parameter("GlowColor"), bdae.Parameter("AlphaMult", 1.0)],
)


# The rear-view mirror of the interior: the picture of the mirror pass, which the game binds when it loads the car.
MIRROR = bdae.Effect(
    "cockpit_mirror-fx",
    {"Default": bdae.shader_pass(SHADERS / "Unlit", "TEXTURED", depth="test", cull=False)},
    [bdae.Parameter("MirrorReflSampler", uniforms=["Texture"])],
)

SHADOW = shadow.EFFECT
ALL = [BODY, GLOW, SHADOW, MIRROR]


def files() -> dict[str, bytes]:
    """The effect file and its shaders, but for the one that comes with the engine."""
    shaders = bdae.shader_files(ALL)
    for unlit in (_GLOW_PASS.vertex.name, (SHADERS / "Unlit.frag").name):
        shaders.pop(unlit, None)
    return {FILE: bdae.Scene(entries=ALL).pack()} | shaders
