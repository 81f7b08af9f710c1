"""Scene files: some assembled by hand from the format's tables, the others by the writer."""

import io
import math
import struct
import zipfile
from pathlib import Path

import numpy as np
from PIL import Image

from Tools.formats.bdae import *
from Tools.formats.bdae.image import Record

VERTEX = """
attribute vec4 Position;
attribute vec3 Normal;
attribute vec2 TexCoord0;
uniform mat4 WorldViewProjection;
uniform mat3 WorldIT;
uniform vec4 TexCoord0_scaleoffset;
uniform vec3 Light0Direction;
uniform vec3 Light0DiffuseColor;
varying vec2 uv;
varying vec3 light;
void main()
{
    uv = TexCoord0 * TexCoord0_scaleoffset.xy + TexCoord0_scaleoffset.zw;
#ifdef LIT
    light = Light0DiffuseColor * max(dot(normalize(WorldIT * Normal), Light0Direction), 0.25);
#else
    light = vec3(1.0);
#endif
    gl_Position = WorldViewProjection * Position;
}
"""
FRAGMENT = """
precision mediump float;
uniform sampler2D Texture;
uniform vec4 Tint;
uniform float global_Glow;
uniform mat4 Warp;
uniform float Weights[3];
varying vec2 uv;
varying vec3 light;
void main()
{
    gl_FragColor = Tint * vec4(light, 1.0) + global_Glow;
#ifdef TEXTURED
    gl_FragColor *= texture2D(Texture, uv);
#endif
#ifdef EXTRAS
    gl_FragColor *= Warp * vec4(Weights[0], Weights[1], Weights[2], 1.0);
#endif
}
"""


def handmade(version: bytes = b"0,0,0,884", depends_on: bytes = b"", base: int = 0) -> bytes:
    """One triangle called "tri". With a dependency, that name lies in the shared file, as its first text."""
    texts_start = 44 + 4 * 4
    texts = struct.pack("<i4si12s", 3, b"tri", len(version), version)
    root = texts_start + len(texts)
    geometry, block_record = root + 0xD4, root + 0xE4
    dependency = block_record + 20
    block = dependency + 4 + 16
    vertices, indices = block + 4 + 192, block + 4 + 192 + 36

    data = bytearray(0xD4)
    struct.pack_into("<I", data, 0, base + texts_start + 12)
    struct.pack_into("<Ii", data, 0x84, 1, geometry - (root + 0x88))
    data += struct.pack("<I8xi", (0x80000000 if depends_on else base) + texts_start + 4, 4)
    data += struct.pack("<4xhxxII4x", 1, block, 192)
    data += struct.pack("<i16s", len(depends_on), depends_on)

    trailer = struct.pack("<i", 4 + 12)  # one relocation entry
    trailer += struct.pack("<12xi4xi4xi4xi4xi", 176 - 12, 180 - 20, 184 - 28, 188 - 36, 0)
    trailer += struct.pack("<8xII4x4xIi6f", vertices, 36, 1, 104 - 76, 0, 0, 0, 2, 3, 0)
    trailer += struct.pack("<I8x20bIII8xII4x8x", 0, 0, *[-1] * 19, 0, 2, 3, indices, 8)
    trailer += struct.pack("<4I", 12, 0, 6, 3) + struct.pack("<9f4H", 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 1, 2, 0)

    size = block + len(trailer)
    header = struct.pack("<4s4x9I", b"BRES", 44, size, 4, base, base + 44, base + texts_start, base + root, dependency, len(trailer))
    return header + struct.pack("<4I", *(base + field for field in (0x18, 0x20, root, geometry))) + texts + data + trailer


def zipped(**entries: bytes) -> bytes:
    buffer = io.BytesIO()
    with zipfile.ZipFile(buffer, "w") as archive:
        for name, contents in entries.items():
            archive.writestr(f"little_endian_{name}.bdae", contents)
    return buffer.getvalue()


def quad(id: str, material: Material | External, half: float = 1.0, **options: object) -> Mesh:
    corners = np.array([(-1, -1, 0), (1, -1, 0), (1, 1, 0), (-1, 1, 0)])
    uvs = corners[:, :2] * (0.5, -0.5) + 0.5
    return Mesh(id, corners * half, [Group([0, 1, 2, 0, 2, 3], material)], [(0, 0, 1)] * 4, uvs, **options)


def cube(id: str, sides: Material, top: Material) -> Mesh:
    faces = []
    for axis, degrees in [((0, 1, 0), angle) for angle in (0, 90, 180, 270)] + [((1, 0, 0), 90), ((1, 0, 0), -90)]:
        turn = rotation_matrix(axis, math.radians(degrees))
        face = quad(id, top if degrees == -90 else sides)
        face.positions, face.normals = (face.positions + (0, 0, 1)) @ turn.T, np.dot(face.normals, turn.T)
        faces.append(face)
    return merge(id, faces)


def rotation_matrix(axis: np.ndarray, angle: float) -> np.ndarray:
    cross = np.cross(np.eye(3), np.divide(axis, np.linalg.norm(axis)))
    return np.eye(3) + math.sin(angle) * cross + (1 - math.cos(angle)) * cross @ cross


def random_hierarchy(out: Path) -> None:
    random = np.random.default_rng(5)
    nodes, worlds = [Node("n0", children=[])], [np.eye(4)]
    for index in range(1, 40):
        parent, axis, angle = random.integers(index), random.normal(size=3), random.uniform(-3, 3)
        position, scale = random.uniform(-2, 2, 3), random.uniform(0.7, 1.3, 3)
        local = np.eye(4)
        local[:3, :3], local[:3, 3] = rotation_matrix(axis, angle) * scale, position
        nodes.append(Node(f"n{index}", [], [], position, axis_angle(axis, angle), scale))
        nodes[parent].children.append(nodes[-1])
        worlds.append(worlds[parent] @ local)
    (out / "hierarchy.bdae").write_bytes(Scene(nodes[:1]).pack())
    (out / "hierarchy.matrices").write_bytes(np.array([world.T for world in worlds], "<f4").tobytes())


def write(out: Path) -> None:
    (out / "Test.vert").write_text(VERTEX)
    (out / "Test.frag").write_text(FRAGMENT)
    (out / "parts").mkdir()
    texels = np.array([[(255, 0, 0), (0, 255, 0)], [(0, 0, 255), (255, 255, 255)]], "u1")
    Image.fromarray(texels.repeat(16, 0).repeat(16, 1)).save(out / "parts/corners.png")
    random_hierarchy(out)

    shader = out / "Test"
    tint = Parameter("Tint", (1, 1, 1, 1))
    plain = Effect("Plain", {"Flat": shader_pass(shader), "Textured": shader_pass(shader, "TEXTURED")}, [tint, Parameter("Texture")])
    sun = Parameter("Sun", type="light", uniforms=["Light0Direction", "Light0DiffuseColor"])
    lit = Effect("Lit", {"Default": shader_pass(shader, "LIT", "TEXTURED")}, [tint, Parameter("Texture", "corners.png"), sun])
    state = dict(blend="add", depth="test", cull_face=Face.FRONT, polygon_offset=(2, 3), stencil=Stencil(Compare.EQUAL, 7), line_width=2)
    extras = [tint, Parameter("Warp", (0, 0, 90, 1, 1), "matrixTexture"), Parameter("Weights", (1, 2, 3))]
    values = Effect("Values", {"A": shader_pass(shader, "EXTRAS"), "B": [shader_pass(shader), shader_pass(shader, **state)]}, extras)
    mapped = Effect(
        "Mapped",
        {"Rich": shader_pass(shader, "LIT"), "Cheap": shader_pass(shader, blend="alpha")},
        [tint],
        {"HighEnd": {"Main": "Rich"}, "LowEnd": {"Main": "Cheap"}},
    )
    red, green, blue = (Material(name, plain, {"Tint": (*rgb, 1)}) for name, rgb in zip(("red", "green", "blue"), np.eye(3)))
    corners = Material("corners", plain, {"Texture": "corners.png"}, "Textured")
    settings = {"Tint": Value("color", (255, 0, 51, 255)), "Weights": Value("int", (4, 5)), "Warp": Value("float", 1)}
    odd = Material("odd", values, settings, "B", technique_map_slot=3)
    curve = LodCurve("ranges", (10, 20))
    levels = [quad("fine", red), quad("middle", green), quad("coarse", blue)]

    def camera(**options: object) -> Node:
        return Node("eye", [Camera("lens", math.pi / 2, 1.0, **options)], position=(0, 0, 4))

    def lod_level(index: int, *children: LodTree, **curve_place: str) -> LodTree:
        return LodTree(Node(f"level{index}", [levels[index]]), children, **curve_place)

    lamp = Light("lamp", LightKind.SPOT, (255, 128, 0), 2.0, (1, 2, 3), (10, 20), 4, layer=5)
    sunlit = {"Sun": "#sun"}
    box = cube("box", Material("sides", lit, sunlit), Material("top", lit, sunlit | {"Tint": (1, 1, 0, 1)}))
    # The flag's top edge follows a bone that has moved right by 1; the panel morphs to twice its size.
    bones = Node("foot", position=(-0.3, 0, 0), children=[Node("tip", position=(1, 0, 0))])
    joints, weights = np.array([[0], [0], [1], [1]]), np.ones((4, 1))
    flag = Skin("flag", quad("cloth", Material("cloth", lit, sunlit), 0.5), ["foot", "tip"], [np.eye(4)] * 2, joints, weights)
    panel = Morph("panel", quad("small", blue, 0.3), [quad("large", blue, 0.6)])
    growth = Animation([Channel("panel", Target.MORPH_WEIGHT, [0, 1, 1e6], [0, 1, 1])])
    tree = lod_level(2, lod_level(1, lod_level(0)), curve_file="library.bdae", curve="ranges")
    scenes = {
        "parts/library": Scene([Node("wheel", [quad("rim", corners)], position=(1, 0, 0))], entries=[values, mapped, odd, curve, green]),
        "parts/showcase": Scene(
            [
                camera(),
                Node("sun", [Light("sun", color=(255, 128, 255))], rotation=axis_angle((0, 1, 0), math.pi / 3)),
                Node("left", children=[Node("poster", [quad("poster", corners, quantize=True)], position=(0, 1, 0), scale=(0.5,) * 3)],
                     position=(-2, 0, 0), scale=(2, 2, 2)),
                Node("wall", [quad("wall", Material("wall", lit, sunlit))], position=(2, 2, 0)),
                Node("crate", [box], position=(-1, -1.7, 0), rotation=axis_angle((1, 1, 0), 0.7), scale=(0.7,) * 3),
                bones,
                Node("flag", [flag]),
                Node("panel", [panel], position=(-3.2, -1, 0)),
                Node("hidden", [quad("cover", red, 9)], position=(0, 0, 1), visible=False),
                Node("post", children=[Node("sign", [levels[1]], billboard=Billboard(front=(0, 0, 1)))],
                     position=(2, -2, 0), rotation=axis_angle((0, 1, 0), 2.5), scale=(0.5,) * 3),
            ],
            extensions=[growth]
        ),
        "parts/kinds": Scene(
            [
                camera(half_height=3, target="lamp-node"),
                Node("lamp-node", [lamp, Light("sky", LightKind.AMBIENT, (0, 0, 255))], name="Lamp", scope_id="joint", extra=Record(77)),
                Node("car", [MeshInstance(levels[0], layer=2)], position=(0, 5, 0)),
                Node("trigger", [Command("go", levels[1], "start", "now")]),
                Node("loop", [NodeInstance("loop")]),
                Node("meshes", [LodMeshes(curve, levels)]),
                Node("tree", [tree]),
                Node("flare", [ScreenSprite("glare", blue, 0.01, 0.01)]),
                Node("pole", children=[Node("flag", [levels[0]], billboard=Billboard(about_up_only=True))]),
                Node("guest", [MeshInstance(External("library.bdae", "rim"), [External("library.bdae", "corners")])]),
                Node("pair", [quad("pair", Material("own", External("library.bdae", "Plain"), {"Texture": "corners.png"}))]),
            ],
            up_axis="z",
        ),
        "parts/lod-meshes": Scene([camera(), Node("meshes", [LodMeshes(curve, levels)], scale=(4, 4, 4))]),
        "parts/lod-tree": Scene([camera(), Node("tree", [tree], scale=(4, 4, 4))]),
        "parts/sprite": Scene([camera(near=1), Node("wall", [quad("wall", red, 9)]), Node("flare", [ScreenSprite("glare", blue, 0.1, 0.1)], position=(0, 0, -9))]),
        "parts/host": Scene(
            [Node("axle", [NodeInstance("wheel", "library.bdae")]), Node("hook"), Node("lost", [MeshInstance(External("none.bdae", "x"), [])])],
            external_scenes=["trailer.bdae", "host.bdae", "missing.bdae", "library.bdae"],
        ),
        "parts/trailer": Scene([Node("bar"), Node("load")], node_bindings={"bar": "hook", "load": "nowhere"}),
    }  # fmt: skip
    files = {name: scene.pack() for name, scene in scenes.items()} | {
        "handmade": handmade(),
        "old": handmade(b"0,0,0,1"),
        "shared": handmade(base=0x80000000).replace(b"tri", b"far"),
        "dependant": handmade(depends_on=b"shared.bdae"),
        "narcissus": handmade(depends_on=b"narcissus.bdae"),
        "zipped": zipped(quantized=handmade().replace(b"tri", b"min"), not_quantized=handmade()),
        "zipped-quantized": pack_variants(quantized=handmade()),
        "zipped-empty": zipped(other=handmade()),
    }
    for name, contents in files.items():
        (out / f"{name}.bdae").write_bytes(contents)
