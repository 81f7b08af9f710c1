"""Animated and deformed scenes, with the poses and vertices that NumPy expects of them."""

import math
from pathlib import Path

import numpy as np

from Tools.formats.bdae import *
from Tools.formats.bdae.image import Link, Record, Table, floats

VERTEX = """
attribute vec4 Position;
attribute vec3 Normal;
uniform mat4 WorldViewProjection;
uniform mat4 Scroll;
varying vec3 normal;
#ifdef BONES
attribute vec4 SkinIndices;
attribute vec4 SkinWeights;
uniform mat4 BoneMatrices[BONES];
uniform vec4 WeightMask;
#endif
void main()
{
    mat4 skin = mat4(1.0);
#ifdef BONES
    vec4 weights = SkinWeights * WeightMask;
    skin = BoneMatrices[int(SkinIndices.x)] * weights.x + BoneMatrices[int(SkinIndices.y)] * weights.y +
           BoneMatrices[int(SkinIndices.z)] * weights.z + BoneMatrices[int(SkinIndices.w)] * weights.w;
#endif
    normal = (Scroll * skin * vec4(Normal, 0.0)).xyz;
    gl_Position = WorldViewProjection * skin * Position;
}
"""
FRAGMENT = """
precision mediump float;
uniform vec4 Tint;
uniform vec3 Glow;
varying vec3 normal;
void main()
{
    gl_FragColor = Tint * vec4(normal * 0.5 + 0.5, 1.0) + vec4(Glow, 0.0);
}
"""
TIMES = [0, 300, 700, 1000, 1600, 2000]
SAMPLE_TIMES = [0, 16, 150, 300, 499, 500, 960, 1333, 1999, 2000]
EYE = Node("eye", [Camera("lens", math.pi / 2, 1.0)], position=(0, 0, 4))


def save(path: Path, rows: object) -> None:
    np.savetxt(path, np.ravel(rows))


def interpolate(time: float, times: list, rows: np.ndarray) -> np.ndarray:
    return np.array([np.interp(time, times, column) for column in np.reshape(rows, (len(times), -1)).T])


def slerp(time: float, times: list, rotations: np.ndarray) -> np.ndarray:
    key = min(np.searchsorted(times, time, "right"), len(times) - 1)
    a, b, t = rotations[key - 1], rotations[key], (time - times[key - 1]) / (times[key] - times[key - 1])
    angle = math.acos(a @ b)
    return (a * math.sin((1 - t) * angle) + b * math.sin(t * angle)) / math.sin(angle)


def transform(position=(0, 0, 0), rotation=(0, 0, 0, 1), scale=(1, 1, 1)) -> np.ndarray:
    x, y, z, w = rotation
    cross = np.array([[0, -z, y], [z, 0, -x], [-y, x, 0]])
    matrix = np.identity(4)
    matrix[:3, :3] = (np.identity(3) + 2 * w * cross + 2 * cross @ cross) * scale
    matrix[:3, 3] = position
    return matrix


def write_poses(out: Path) -> None:
    """The same motion in every form of storage, and the world matrix of the hand at SAMPLE_TIMES."""
    random = np.random.default_rng(7)
    positions, scales = random.uniform(-2, 2, (6, 3)), random.uniform(0.5, 1.5, (6, 3))
    rotations = np.array([axis_angle(random.uniform(-1, 1, 3), random.uniform(0.5, 1.5)) for _ in TIMES])
    heights, angles = random.uniform(-1, 1, 6), np.linspace(0, 9, 6)

    def pack(bits: int | None = None, hand_times: list = TIMES, **options: object) -> bytes:
        channels = [
            Channel("arm", Target.POSITION, TIMES, positions, bits=bits),
            Channel("arm", Target.ROTATION, TIMES, rotations, bits=bits),
            Channel("arm", Target.SCALE, TIMES, scales, bits=bits),
            Channel("hand", Target.POSITION_Y, hand_times, np.interp(hand_times, TIMES, heights), default=(1, 9, 2), bits=bits),
            Channel("hand", Target.ROTATION_ANGLE, TIMES, angles, default=(0, 0, 1), bits=bits),
        ]
        return Scene([Node("arm", children=[Node("hand")])], extensions=[Animation(channels, **options)]).pack()

    uneven = sorted([*TIMES, 100, 1200])
    variants = {
        "shared": pack(),
        "separate": pack(hand_times=uneven),
        "short": pack(16, encoding=TimeEncoding.FRAMES_16),
        "byte": pack(8, uneven, encoding=TimeEncoding.FRAMES_8),
        "streamed": pack(hand_times=uneven, segment_length=250, events=[(0, "start"), (500, "middle"), (500, "too"), (2000, "end")]),
    }
    for name, contents in variants.items():
        (out / f"pose-{name}.bdae").write_bytes(contents)

    def hand(time: float) -> np.ndarray:
        arm = transform(interpolate(time, TIMES, positions), slerp(time, TIMES, rotations), interpolate(time, TIMES, scales))
        return arm @ transform((1, np.interp(time, TIMES, heights), 2), axis_angle((0, 0, 1), np.interp(time, TIMES, angles)))

    save(out / "poses.txt", [[time, *hand(time).T.ravel()] for time in SAMPLE_TIMES])


def blend_spaces() -> dict[str, tuple[int, Record]]:
    """Over the dictionary entries 0 to 3. Each simplex has its first corner at the origin and the others on the axes."""

    def coordinates(count: int) -> np.ndarray:
        return floats(np.linalg.inv(np.hstack([np.ones((count, 1)), np.identity(count)[:, 1:]])))

    def shorts(*values: int) -> np.ndarray:
        return np.array(values, "<u2")

    def triangle(corners: list, minimum: float, extent: float, matrix: np.ndarray) -> Record:
        grid = floats([minimum] * 2, 0, 0, [extent] * 4)
        chart = Record(1, 1, grid, Table([(0, matrix)]), Table([(0, 1)]), 1, Link(shorts(0)))
        tables = [Table([floats(corners)]), Table([floats(np.identity(3))]), Table([(0, 1, 2)]), Table([(0, 1, 2)]), Table([(0, 0, 0, 1, 2)])]
        return Record(Link(floats(1, 0, 0, 0, 1, 0)), tables, Table([(0, 0, 1), (0, 1, 2), (0, 2, 0)]), Table([chart]))

    def tetrahedron(minimum: tuple) -> Record:
        tables = [Table([(0, 1, 2, 3)]), Table([floats(np.identity(4))]), Table([(0, 1, 2, 3)])]
        grid = (1, 1, 1, floats(minimum, [0] * 3, [2] * 6))
        return Record(axes, tables, grid, Table([(0, 0, coordinates(4))]), Table([(0, 1)]), Table([shorts(0)]))

    axes = Link(floats(1, 0, 0, 0, 0, 1))
    arcs = Table([(shorts(0, 1), 4.0), (shorts(2, 0), 4.0)])
    # The corners of the first octant, as its chart sees them.
    seen = [(1.5**0.5, 0.5**0.5), (-(1.5**0.5), 0.5**0.5), (0, -(2**0.5))]
    octant = floats(np.linalg.inv([[1, (u + 2) / 4, (v + 2) / 4] for u, v in seen]))
    return {
        "linear": (0, Record(Link(floats(1, 0, 0)), Table([(0, 0.0), (1, 10.0)]))),
        "angular": (1, Record(axes, Table([(0, 0.125), (1, 0.375), (2, 0.875)]), arcs, Table([shorts(0, 2)]), Table(shorts(0, 1)[:, None]))),
        "planar": (2, triangle([(0, 0, 0), (1, 0, 0), (0, 1, 0)], 0, 1, coordinates(3))),
        "directional": (3, triangle(np.identity(3), -2, 4, octant)),
        "volume": (4, tetrahedron((0, 0, 0))),
        "cylindrical": (5, tetrahedron((0, 3, 0))),
        "unknown": (6, Record(0)),
    }


def write_libraries(out: Path) -> None:
    """Two files that move the nodes a and b along straight lines, and a package over them."""
    nodes = [Node("a"), Node("b", position=(0, 0, 7))]
    walk = [
        Channel("a", Target.POSITION, [0, 2000], [(0, 0, 0), (20, 0, 0)]),
        Channel("b", Target.POSITION, [0, 2000], [(0, 0, 0), (0, 0, 20)]),
        Channel("only-here", Target.SCALE, [0], [(2, 2, 2)]),
    ]
    clips = [Clip("slow", 0, 1000), Clip("fast", 1000, 1600)]
    (out / "walk.bdae").write_bytes(Scene(nodes, extensions=[Animation(walk, clips, [(1000, "step")])]).pack())
    wave = [Channel("a", Target.POSITION_Y, [0, 1000], [0, 100], default=(0, 0, 0))]
    (out / "wave.bdae").write_bytes(Scene(nodes, extensions=[Animation(wave)]).pack())
    stride = [Channel(MOTION_NODE, Target.POSITION, [0, 1000], [(0, 0, 0), (10, 0, 0)])]
    (out / "stride.bdae").write_bytes(Scene(nodes, extensions=[Animation(stride)]).pack())

    base = Dictionary("base", {"a-slow": ("W", "slow"), "b-fast": ("W", "fast"), "c-wave": ("V", ""), "d-lost": ("X", "gone")})
    child = Dictionary("child", {"a-slow": ("V", ""), "new": ("W", "fast")}, parent="base")
    package = Package(AnimationSet("set", ["walk.bdae", "wave.bdae"]), {"W": "walk.bdae", "V": "wave.bdae"}, [base, child], blend_spaces())
    (out / "package.bdae").write_bytes(Scene(nodes, extensions=[package]).pack())


def write_deformed(out: Path) -> None:
    """A strip that morphs and bends: for each way of skinning it, and as a plain mesh in the pose of 500 ms."""
    (out / "Skin.vert").write_text(VERTEX)
    (out / "Skin.frag").write_text(FRAGMENT)
    parameters = [Parameter("Tint", (1, 1, 1, 1)), Parameter("Glow", (0, 0, 0)), Parameter("Scroll", np.identity(4))]

    def material(bones: int) -> Material:
        palette = [Parameter("BoneMatrices"), Parameter("WeightMask")] if bones else []
        shader = shader_pass(out / "Skin", *[f"BONES {bones}"] * bool(bones))
        return Material("paint", Effect(f"Bones{bones}", {"Default": shader}, parameters + palette))

    heights = np.repeat(np.linspace(0, 4, 9), 2)
    rest = np.column_stack([np.tile([-0.5, 0.5], 9), heights, np.zeros(18)])
    bulged = rest * np.column_stack([1 + np.sin(heights * math.pi / 4), np.ones(18), np.ones(18)])
    normals, bulged_normals = np.tile([0.6, 0, 0.8], (18, 1)), np.tile([0, 0.6, 0.8], (18, 1))
    quads = np.array([0, 1, 3, 0, 3, 2]) + 2 * np.arange(8)[:, None]
    lower = np.minimum(heights // 2, 1).astype(int)
    indices, weights = np.column_stack([lower, lower + 1]), np.column_stack([1 - (heights / 2 - lower), heights / 2 - lower])
    bind_shape = transform((0, -2, 0))
    bind_poses = [transform((0, y, 0)) for y in (-2, 0, 2)]
    bones = Node("j0", position=(0, -2, 0), children=[Node("j1", position=(0, 2, 0), children=[Node("j2", position=(0, 2, 0))])])
    bend = [Channel(joint, Target.ROTATION_ANGLE, [0, 1000], [0, angle], default=(0, 0, 1)) for joint, angle in (("j0", -0.6), ("j1", 1.8))]
    bulge = Channel("bulge", Target.MORPH_WEIGHT, [0, 1000], [0, 1])

    def strip(id: str, positions: np.ndarray, directions: np.ndarray, bones: int = 0, **options: object) -> Mesh:
        return Mesh(id, positions, [Group(half, material(bones)) for half in np.split(quads, 2)], directions, **options)

    def morph(bones: int = 0) -> Morph:
        return Morph("bulge", strip("strip", rest, normals, bones), [strip("bulged", bulged, bulged_normals, bones, quantize=True)])

    def skin(id: str, source: Mesh | Morph) -> Skin:
        return Skin(id, source, ["j0", "j1", "j2"], bind_poses, indices, weights, bind_shape)

    def write(name: str, shown: object, channels: list = (), position: tuple = (0, 0, 0)) -> None:
        scene = Scene([EYE, bones, Node("body", [shown], position=position)], extensions=[Animation(channels)] if channels else [])
        (out / f"{name}.bdae").write_bytes(scene.pack())

    first = transform((0, -2, 0), axis_angle((0, 0, 1), -0.3))
    second = first @ transform((0, 2, 0), axis_angle((0, 0, 1), 0.9))
    palette = np.array([first, second, second @ transform((0, 2, 0))]) @ np.linalg.inv(bind_poses) @ bind_shape
    matrices = np.einsum("vi,virc->vrc", weights, palette[indices])

    def posed(positions: np.ndarray, directions: np.ndarray) -> tuple[np.ndarray, np.ndarray]:
        turn = lambda vectors: np.einsum("vrc,vc->vr", matrices[:, :3, :3], vectors)
        return turn(positions) + matrices[:, :3, 3], turn(directions)

    halfway = (rest + bulged) / 2, (normals + bulged_normals) / 2
    save(out / "skinned.txt", np.hstack(posed(*halfway)))
    write("expected-skin", strip("strip", *posed(*halfway)))
    write("expected-morph", strip("strip", *halfway), position=(0, -2, 0))
    write("expected-rest", strip("strip", *halfway), position=(1, -2, 0))
    write("morph", morph(), [bulge], position=(0, -2, 0))
    for name, count in (("software", 0), ("hardware", 8), ("short-palette", 2)):
        write(f"skin-{name}", skin("skin", morph(count)), [*bend, bulge], position=(1, 0, 0))

    shifts = {"left": -2, "middle": 0, "right": 2}
    expected = [strip(name, *posed(rest + (shift, 0, 0), normals)) for name, shift in shifts.items()]
    write("expected-figure", merge("figure", expected[:2]))
    write("expected-changed-figure", merge("figure", expected[1:]))
    for name, count in (("software", 0), ("hardware", 6)):
        left, middle, right = (skin(f"{id}-skin", strip(id, rest + (shift, 0, 0), normals, count)) for id, shift in shifts.items())
        write(f"figure-{name}", ModularSkin([Category("side", [left, right], left), Category("core", [middle], middle)]), bend)

    properties = [
        Channel("lens", Target.CAMERA_FOVY, [0, 1000], [1, 2]),
        Channel("lens", Target.CAMERA_FAR, [0, 1000], [100, 300], step=True),
        Channel("sun", Target.LIGHT_COLOR, [0, 1000], [(0, 255, 0), (102, 255, 0)]),
        Channel("sun", Target.LIGHT_INTENSITY, [0, 1000], [1, 5]),
        Channel("j1", Target.VISIBILITY, [0, 400], [1, 0]),
        Channel("paint", Target.MATERIAL_PARAMETER, [0, 1000], np.array([(0, 0, 255), (102, 0, 255)], "u1"), parameter="Tint"),
        Channel("paint", Target.MATERIAL_PARAMETER, [0, 1000], [0, 1], default=(7, 8, 9), parameter="Glow", component=1),
        Channel("paint", Target.TEXTURE_ROTATION, [0, 1000], [0, 180], parameter="Scroll"),
        Channel("paint", Target.TEXTURE_OFFSET_U, [0, 100, 500], [0, 9, 0.5], parameter="Scroll"),
    ]
    nodes = [EYE, bones, Node("body", [strip("strip", rest, normals)]), Node("lamp", [Light("sun")])]
    (out / "properties.bdae").write_bytes(Scene(nodes, extensions=[Animation(properties, events=[(100, "blink")])]).pack())


def write(out: Path) -> None:
    write_poses(out)
    write_libraries(out)
    write_deformed(out)
