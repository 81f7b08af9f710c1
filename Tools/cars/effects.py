"""The effects that every car shares."""

from Tools.cars import shadow
from Tools.formats import bdae
from Tools.job import CONTENT

FILE = "CarEffects.bdae"
SHADERS = CONTENT / "Shaders"

# The game picks the techniques of an effect with a capital R in its name by number, one opaque and one blended for
# each of its quality levels; cars look the same at every level. The blended ones are the windows': their glass shows
# the cabin, and they are drawn after all that is opaque. Of the numbers that two levels use both ways, 8 is blended
# (as level 3 has it; level 4 is never chosen) and 9 opaque (as the dealer's level 18 has it; level 13 is never
# chosen); 13 and 29, the only technique of levels 6 and 16, are opaque, since at those levels only bodies change.
_BLENDED_TECHNIQUES = {1, 4, 6, 8, 10, 15, 19, 23, 26, 31}
_NUMBERED_TECHNIQUES = 32
GLASS_TECHNIQUE = "Level26"  # the race cars' blended one, which the windows start with
_OPAQUE_PASS = bdae.shader_pass(SHADERS / "Car")
# The mesh of the glass lists the insides of the windows before their outsides, so that the far side's glass, seen
# from within, is drawn before the near side's.
_GLASS_PASS = bdae.shader_pass(SHADERS / "Car", "GLASS", blend="premultiplied")
# The single windows, which the game shows instead of the whole glass once one of them cracks, are the same glass with
# its cracks; the whole glass, on every car that is not damaged, does not work them out.
_CRACKING_GLASS_PASS = bdae.shader_pass(SHADERS / "Car", "GLASS", "CRACKS", blend="premultiplied")


def _techniques(glass: bdae.Pass) -> dict[str, bdae.Pass]:
    return {f"Level{number}": glass if number in _BLENDED_TECHNIQUES else _OPAQUE_PASS for number in range(_NUMBERED_TECHNIQUES)}


_PARAMETERS = [
    bdae.Parameter("DiffSampler"),
    bdae.Parameter("DetailSampler"),
    bdae.Parameter("carSpecularColor", (1.0, 1.0, 1.0, 0.0)),
    bdae.Parameter("Glossiness", 1024.0),
    bdae.Parameter("skyReflColor", (0.0, 0.0, 0.0)),
    bdae.Parameter("ReflectionZoneFactor", (0.0, 0.65)),
    bdae.Parameter("LightingZoneFactor", (1.0, 1.0, 1.0)),
    # How wet the scene is, as the scene's environment gives it: 0 on a dry track.
    *(bdae.Parameter(f"weather{kind}Factor", 0.0) for kind in ("Diffuse", "Specular", "Reflection")),
]
BODY = bdae.Effect("RaceCarMaterial-fx", _techniques(_GLASS_PASS), _PARAMETERS)
# Which of its four steps of cracks a single window shows, as the game's window damage sets it.
WINDOW = bdae.Effect("RaceCarWindow-fx", _techniques(_CRACKING_GLASS_PASS), [*_PARAMETERS, bdae.Parameter("WindowUVoffset", (0.0, 0.0))])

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

# The dashboard's dials and needles, lit from within.
INSTRUMENTS = bdae.Effect(
    "cockpit_instruments-fx",
    {"Default": bdae.shader_pass(SHADERS / "Unlit", "TEXTURED", depth="write", cull=False)},
    [bdae.Parameter("InstrumentSampler", uniforms=["Texture"])],
)
# A digit display of the dashboard, which the game steps along the instruments' strip of digits.
DISPLAY = bdae.Effect(
    "cockpit_display-fx",
    {"Default": bdae.Pass(SHADERS / "CockpitDisplay.vert", SHADERS / "Unlit.frag", ["TEXTURED"],
                          bdae.RenderState(depth="write", cull=False))},
    [bdae.Parameter("InstrumentSampler", uniforms=["Texture"]), bdae.Parameter("custom_U_step", 0.0)],
)

SHADOW = shadow.EFFECT
ALL = [BODY, WINDOW, GLOW, SHADOW, MIRROR, INSTRUMENTS, DISPLAY]


def files() -> dict[str, bytes]:
    """The effect file and its shaders, but for the one that comes with the engine."""
    shaders = bdae.shader_files(ALL)
    for unlit in (_GLOW_PASS.vertex.name, (SHADERS / "Unlit.frag").name):
        shaders.pop(unlit, None)
    return {FILE: bdae.Scene(entries=ALL).pack()} | shaders
