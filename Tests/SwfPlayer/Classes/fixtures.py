"""Movies that use the geometry, loading, sound, video and 3D classes, and what those load."""

import struct
from pathlib import Path

import numpy as np
from PIL import Image

from Tools.formats import bdae, swf
from Tools.formats.swf import Bits, do_action, place, u16
from Tools.formats.swf_actions import Operand, assign, call, function, new, record, run, var
from Tools.menus import haxe
from Tools.recipes.swfplayer_effects import player_files

VERTEX = """
attribute vec4 Position;
uniform mat4 WorldViewProjection;
void main() { gl_Position = WorldViewProjection * Position; }
"""

FRAGMENT = """
precision mediump float;
uniform vec4 Tint;
void main() { gl_FragColor = Tint * SHADE; }
"""

DEFINE_SOUND, START_SOUND, DEFINE_VIDEO, VIDEO_FRAME = 14, 15, 60, 61
ADPCM, UNCOMPRESSED = 1, 3


def write_scenes(out: Path) -> None:
    """A cube from -1 to 1 whose face towards +x is red, +y green and -z yellow, and two ways to move it."""
    (out / "Flat.vert").write_text(VERTEX)
    (out / "Flat.frag").write_text(FRAGMENT)
    techniques = {name: bdae.shader_pass(out / "Flat", f"SHADE {shade}") for name, shade in (("Day", 1.0), ("Night", 0.5))}
    effect = bdae.Effect("Flat", techniques, [bdae.Parameter("Tint", (1, 1, 1, 1))])
    faces = []
    for axis in range(3):
        for sign in 1, -1:
            u, v, normal = np.roll(np.identity(3), -1 - axis, 0)
            corners = [sign * (normal + a * u) + b * v for a, b in ((-1, -1), (1, -1), (1, 1), (-1, 1))]
            name = f"face{len(faces)}"
            paint = bdae.Material(name, effect, {"Tint": (*(normal if sign > 0 else 1 - normal), 1)})
            faces.append(bdae.Mesh(name, np.array(corners), [bdae.Group([0, 1, 2, 0, 2, 3], paint)]))
    (out / "cube.bdae").write_bytes(bdae.Scene([bdae.Node("body", faces)]).pack())
    for name, position in ("rise", (0, -2, 0)), ("slide", (2, 0, 0)):
        channel = bdae.Channel("body", bdae.Target.POSITION, [0, 1000], [position, position])
        (out / f"{name}.bdae").write_bytes(bdae.Scene([bdae.Node("body")], extensions=[bdae.Animation([channel])]).pack())


def define_sound(character: int, code: int, wide: bool, stereo: bool, count: int, data: bytes) -> bytes:
    header = Bits().add(4, code).add(2, 2).add(1, wide, stereo)
    return swf.tag(DEFINE_SOUND, u16(character), bytes(header), struct.pack("<I", count), data)


def sounds() -> bytes:
    stereo = Bits().add(2, 2).add(16, 100).add(6, 0).add(16, 32000).add(6, 63).add(4, 0b0111, 0b0111, 0b1000, 0b1001)
    two_blocks = Bits().add(2, 0).add(16, 5).add(6, 0).add(2, *[0] * 4095).add(16, -7).add(6, 0)
    return swf.movie(
        [
            [
                define_sound(1, ADPCM, True, True, 3, bytes(stereo)),
                define_sound(2, ADPCM, True, False, 4097, bytes(two_blocks)),
                define_sound(3, ADPCM, True, False, 2**32 - 1, bytes(Bits().add(2, 0).add(16, 9).add(6, 0))),
                define_sound(4, UNCOMPRESSED, True, False, 1, u16(1234)),
                define_sound(5, UNCOMPRESSED, False, False, 2, b"ab"),
                swf.tag(START_SOUND, u16(2), b"\x05", bytes(4), u16(3)),
                swf.tag(START_SOUND, u16(99), b"\0"),
            ],
            [swf.tag(START_SOUND, u16(1), b"\0")],
            [swf.tag(START_SOUND, u16(2), b"\x24", u16(3))],
        ]
    )


def note(value: Operand) -> bytes:
    return run("trace", value)


def as2() -> bytes:
    events = {
        name: function("", ["clip", "detail"], note(name), *([note(var("detail"))] if name == "onLoadError" else []))
        for name in ("onLoadStart", "onLoadError", "onLoadInit", "onLoadProgress", "onLoadComplete")
    }
    script = do_action(
        assign("matrix", new("flash.geom.Matrix", 2)),
        assign("point", call("matrix.transformPoint", new("flash.geom.Point", 3, 4))),
        note(var("point.x")),
        note(var("film._width")),
        run("film.ATTACHVIDEO"),
        assign("net", new("NetConnection")),
        note(call("net.connect", None)),
        note(call("net.connect", "server")),
        assign("line", new("LocalConnection")),
        assign("line.ring", function("", ["text"], note(var("text")))),
        run("line.connect", "a"),
        run("line.connect", "b"),
        run("line.send", "b", "ring", "wrong"),
        run("line.send", "a", "ring", "hello"),
        assign("listener", record(**events)),
        assign("loader", new("MovieClipLoader")),
        run("loader.addListener", var("listener")),
        run("loader.loadClip", "sounds.swf", "slot"),
    )
    video = [swf.tag(DEFINE_VIDEO, u16(2, 3, 64, 48), b"\0\2"), swf.tag(VIDEO_FRAME, u16(2, 5), b"data")]
    return swf.movie([[swf.define_sprite(1), *video, place(1, 1, name="slot"), place(2, 2, name="film"), script]])


def write(out: Path) -> None:
    write_scenes(out)
    Image.new("RGB", (32, 16), (0, 0, 255)).save(out / "blue.png")
    files = player_files() | {"sounds.swf": sounds(), "as2.swf": as2()}
    for root in "Probe", "Page", "Showroom":
        files[f"{root}.swf"] = haxe.compile_movie(root, [Path(__file__).parent / "haxe"], haxe.Stage(480, 320))
    for name, contents in files.items():
        (out / name).write_bytes(contents)
