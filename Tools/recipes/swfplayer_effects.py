"""The effects that the SWF player draws with. It finds them, their techniques and their parameters by these names."""

from Tools.formats.bdae import BlendFactor, Effect, Parameter, Pass, RenderState, Scene, shader_files
from Tools.job import CONTENT, Files, Job

ARCHIVE = "data/swfplayer.cvk"
VERTEX_SHADER = CONTENT / "Shaders/SwfPlayer.vert"
PAINT_SHADER = CONTENT / "Shaders/SwfPlayer.frag"
FILTER_SHADER = CONTENT / "Shaders/SwfPlayerFilter.frag"
SHADERS = [VERTEX_SHADER, PAINT_SHADER, FILTER_SHADER]

Blend = str | tuple[BlendFactor, BlendFactor]

# The player switches blending on for every colour that it draws, so even a plain copy needs factors.
REPLACE = (BlendFactor.ONE, BlendFactor.ZERO)

# For each blend mode, its factors for a premultiplied colour, and its defines.
BLEND_MODES: dict[str, tuple[Blend, tuple[str, ...]]] = {
    "default": ("premultiplied", ()),
    "multiply": ((BlendFactor.DST_COLOR, BlendFactor.ONE_MINUS_SRC_ALPHA), ()),
    "screen": ("screen", ()),
    "overlay": ((BlendFactor.DST_COLOR, BlendFactor.SRC_COLOR), ("OVERLAY",)),
}

PAINT_PARAMETERS = [Parameter("Texture"), Parameter("DiffuseColor"), Parameter("additive-color", uniforms=["AddedColor"])]
VIDEO_PARAMETERS = {"texture-cb": "CbPlane", "texture-cr": "CrPlane"}
FILTER_PARAMETERS = {
    "blur-size": "BlurStep",
    "color-matrix": "ChannelMix",
    "color-matrix2": "ChannelOffsets",
    "texture-map": "Map",
    "component": "MapChannels",
    "scale": "Displacement",
    "map-point": "MapOrigin",
    "map-scale": "MapZoom",
    "uv-matrix": "MaskTransform",
}


def _paint(mode: str, *defines: str) -> Pass:
    blend, mode_defines = BLEND_MODES[mode]
    return Pass(VERTEX_SHADER, PAINT_SHADER, mode_defines + defines, RenderState(blend, "none", cull=False))


def _filter(*defines: str, blend: Blend = REPLACE) -> Pass:
    return Pass(VERTEX_SHADER, FILTER_SHADER, defines, RenderState(blend, "none", cull=False))


def _parameters(uniforms: dict[str, str]) -> list[Parameter]:
    return [Parameter(name, uniforms=[uniform]) for name, uniform in uniforms.items()]


def player_files() -> Files:
    """What the player must find on its search path, by name."""
    shapes = (
        {mode: _paint(mode) for mode in BLEND_MODES}
        | {f"{mode}-split": _paint(mode, "SPLIT_ALPHA") for mode in BLEND_MODES}
        | {f"{mode}-solid": _paint(mode, "SOLID") for mode in BLEND_MODES}
    )
    video = {mode: _paint(mode, "VIDEO") for mode in BLEND_MODES}
    post = {
        "default_premultiply": _paint("default"),
        "default_premultiply-split": _paint("default", "SPLIT_ALPHA"),
        "default_premultiply-solid": _paint("default", "SOLID"),
        "demultiply": _filter(blend="premultiplied"),
        "blurh": _filter("BLUR_DIRECTION vec2(1.0, 0.0)"),
        "blurv": _filter("BLUR_DIRECTION vec2(0.0, 1.0)"),
        "color": _filter("COLOR_MATRIX"),
        "displacement": _filter("DISPLACEMENT"),
        "alphamask": _paint("default", "ALPHA_MASK"),
        "demultiplypost": _filter("STRAIGHT_ALPHA"),
    }
    effects = [
        Effect("swfplayer-fx", shapes, PAINT_PARAMETERS),
        Effect("swfplayer-video-fx", video, [Parameter("Texture"), *_parameters(VIDEO_PARAMETERS)]),
        Effect("swfplayer-post-fx", post, PAINT_PARAMETERS + _parameters(FILTER_PARAMETERS)),
    ]
    return {"swfplayer_effects.bdae": Scene(entries=effects).pack()} | shader_files(effects)


def make() -> Files:
    return {f"{ARCHIVE}/{name}": contents for name, contents in player_files().items()}


def jobs() -> list[Job]:
    return [Job("swfplayer-effects", make, (), SHADERS)]
