"""Puts a circuit's scenery together as scene files and textures.

The game sorts the model's nodes by their names: "_road", "_low", "_sun", "_lensflare", "forwardsign", "reversesign".
"""

from collections.abc import Iterable, Iterator
from dataclasses import dataclass

import numpy as np

from Tools.formats import bdae, texture
from Tools.job import CONTENT
from Tools.tracks import markers
from Tools.tracks.circuit import Circuit
from Tools.particles import placed
from Tools.tracks.scenery import emitters, ground, sky, structures, textures, tunnels
from Tools.tracks.scenery.lighting import Lighting
from Tools.tracks.scenery.quads import Finish, Quads
from Tools.tracks.scenery.surroundings import Surroundings
from Tools.tracks.scenery.terrain import Terrain
from Tools.tracks.track import Track

_SCENERY_SHADER = CONTENT / "Shaders/Scenery"
_SKY_SHADER = CONTENT / "Shaders/Sky"
SHADERS = [shader.with_suffix(stage) for shader in (_SCENERY_SHADER, _SKY_SHADER) for stage in (".vert", ".frag")]

_SKY_TECHNIQUES = 15  # The game draws reflections with the last, by its number.
_TILE = 32.0  # m. The scene culls the scenery square by square, and sends each square that it keeps whole.
_BLENDED_TILE = 192.0  # m. Blended scenery is drawn among the transparent lists, a draw for each square.
_SUN_DISTANCE = 80000.0
_TRIANGLES = [0, 1, 3, 1, 2, 3]
_ROAD = (Finish.ASPHALT, Finish.PAINT)
_TEXTURES = {Finish.PAINT: "built", Finish.TURF: "grass"}  # The others have one of their own name.
_TECHNIQUES = {Finish.TURF: "Solid", Finish.BUILT: "Solid", Finish.FOLIAGE: "CutOut", Finish.FENCE: "Blended"}
# Finishes with nodes of their own, by name and layer: the game draws a higher layer first among the opaque
# scenery. The buildings come first and hide the land behind them; the land and the buildings then hide trees,
# whose leaves the depth test throws away before they are shaded.
_LAYERS = {Finish.BUILT: ("built", 1), Finish.FOLIAGE: ("trees", -1)}

_GROUND_EFFECT = bdae.Effect(
    "ground-fx",
    {"Default": bdae.shader_pass(_SCENERY_SHADER, "LIGHT_MAP")},
    [bdae.Parameter(name) for name in ("DiffuseMapSampler", "LightMapSampler", "LightMapArea", "Darkest", "Brightest")],
)
_SCENERY_EFFECT = bdae.Effect(
    "scenery-fx",
    {
        "Solid": bdae.shader_pass(_SCENERY_SHADER, cull=False),
        "CutOut": bdae.shader_pass(_SCENERY_SHADER, "CUT_OUT", cull=False),
        "Blended": bdae.shader_pass(_SCENERY_SHADER, blend="alpha", depth="test", cull=False),
    },
    [bdae.Parameter("DiffuseMapSampler")],
)
_SKY_EFFECT = bdae.Effect(
    "sky-fx",
    {f"Sky{number}": bdae.shader_pass(_SKY_SHADER, depth="test", cull=False) for number in range(_SKY_TECHNIQUES)},
    [bdae.Parameter("DiffuseMapSampler"), bdae.Parameter("weatherFactor", 0.0)],
)

Faces = dict[Finish, np.ndarray]
"""Of shape (count, 4, 8): position, texture coordinates and colour of each corner."""


@dataclass(frozen=True)
class Scenery:
    """Files by name."""

    scenes: dict[str, bytes]  # With their shaders.
    textures: dict[str, bytes]


def build(key: str, track: Track, circuit: Circuit) -> Scenery:
    line, look = circuit.line, track.look
    # Separate streams, so that more trees do not move the hills or the clouds.
    land_rng, scatter_rng, paint_rng, sky_rng = map(np.random.default_rng, np.random.SeedSequence(abs(track.seed)).spawn(4))
    terrain = Terrain(line, track.land, land_rng)
    lighting = Lighting(line, terrain, look)
    surroundings = Surroundings(line, terrain, track, scatter_rng)
    painted = {
        "asphalt": textures.asphalt(paint_rng, look),
        "grass": textures.grass(paint_rng, look),
        "gravel": textures.gravel(paint_rng),
        "built": textures.atlas(paint_rng, track),
        "foliage": textures.trees(paint_rng, look),
    }
    trees = surroundings.trees(painted["foliage"])
    built = [*structures.quads(line, track), *tunnels.quads(line, track.tunnels), *surroundings.towers()]
    casters = np.concatenate([each.corners for each in built if each.finish is not Finish.FENCE])

    materials = {finish: _material(key, finish, lighting) for finish in Finish}
    faces = _bake([*ground.quads(circuit), terrain.quads(look.to_sun), *built, trees.cards], lighting)
    pieces = dict(_tiles(faces, terrain)) | {
        "land_low": _bake([terrain.quads(look.to_sun, coarse=True)], lighting),
        "forwardsign": _bake(structures.braking_boards(line, 1), lighting),
        "reversesign": _bake(structures.braking_boards(line, -1), lighting),
    }
    nodes = [bdae.Node(f"{name}_node", [_instance(name, piece, materials)] if piece else []) for name, piece in pieces.items()]
    nodes += [bdae.Node(f"sky_{name}_node", position=tuple(_SUN_DISTANCE * look.to_sun)) for name in ("sun", "lensflare")]
    nodes += emitters.nodes(key, line, track)

    sky_material = bdae.Material(f"{key}_sky", _SKY_EFFECT, {"DiffuseMapSampler": f"{key}_sky.tga"})
    scenes = {
        f"{key}.bdae": bdae.Scene(nodes).pack(),
        f"{key}Extra.bdae": bdae.Scene(list(_grid_nodes(circuit))).pack(),
        f"{key}_skybox.bdae": bdae.Scene([bdae.Node("sky_node", [sky.dome(sky_material)])]).pack(),
    }
    pictures = painted | {
        "fence": textures.fence(),
        "light": lighting.ground_map(casters, tunnels.roofs(line, track.tunnels), trees, scatter_rng),
        "sky": sky.panorama(sky_rng, look),
    } | emitters.pictures(abs(track.seed))
    return Scenery(
        scenes | bdae.shader_files([_SCENERY_EFFECT, _SKY_EFFECT, placed.EFFECT, placed.ADDITIVE]),
        # The sky is never shrunk enough to need mip levels (the game loads it without them).
        {f"{key}_{name}.tga": texture.encode(picture, mipmaps=name != "sky") for name, picture in pictures.items()},
    )


def _grid_nodes(circuit: Circuit) -> Iterator[bdae.Node]:
    for name, slot in markers.grid_slots(circuit.line).items():
        yield bdae.Node(name, position=tuple(slot.position), rotation=(0, np.sin(slot.heading / 2), 0, np.cos(slot.heading / 2)))


def _material(key: str, finish: Finish, lighting: Lighting) -> bdae.Material:
    name = finish.name.lower()
    values = {"DiffuseMapSampler": f"{key}_{_TEXTURES.get(finish, name)}.tga"}
    if finish.is_ground:
        values |= {"LightMapSampler": f"{key}_light.tga", "LightMapArea": lighting.map_area}
        values |= dict(zip(("Darkest", "Brightest"), lighting.map_colours))
        return bdae.Material(f"{key}_{name}", _GROUND_EFFECT, values)
    return bdae.Material(f"{key}_{name}", _SCENERY_EFFECT, values, _TECHNIQUES[finish])


def _bake(lists: Iterable[Quads], lighting: Lighting) -> Faces:
    baked: dict[Finish, list[np.ndarray]] = {}
    for quads in lists:
        uvs = np.broadcast_to(quads.uvs, (len(quads.corners), 4, 2))
        baked.setdefault(quads.finish, []).append(np.concatenate([quads.corners, uvs, lighting.vertex_colours(quads)], axis=-1))
    return {finish: np.concatenate(parts) for finish, parts in baked.items() if any(map(len, parts))}


def _tiles(faces: Faces, terrain: Terrain) -> Iterator[tuple[str, Faces]]:
    """Squares that can be culled, with the road apart from the rest. Those at the rim reach out to the hills. The
    squares of a finish come in the order of their first quad, so that the trees, which are listed nearest the road
    first, are drawn about so, and hide those behind them from the depth test."""
    tiles: dict[str, Faces] = {}
    for finish, quads in faces.items():
        blended = _TECHNIQUES.get(finish) == "Blended"
        side = _BLENDED_TILE if blended else _TILE
        middles = np.clip(quads[:, :, 0:3:2].mean(axis=1), terrain.low - 1, terrain.high + side)
        cells = ((middles - terrain.low) // side).astype(int) + 1
        squares, first = np.unique(cells, axis=0, return_index=True)
        for x, z in squares[np.argsort(first)]:
            part = "road" if finish in _ROAD else _LAYERS[finish][0] if finish in _LAYERS else "scenery"
            part = "blended" if blended else part
            name = f"tile{x}x{z}_{part}"
            tiles.setdefault(name, {})[finish] = quads[(cells == (x, z)).all(axis=1)]
    yield from tiles.items()


def _instance(name: str, faces: Faces, materials: dict[Finish, bdae.Material]) -> bdae.MeshInstance:
    layers = dict(_LAYERS.values())
    return bdae.MeshInstance(_mesh(name, faces, materials), layer=layers.get(name.rsplit("_", 1)[-1], 0))


def _mesh(name: str, faces: Faces, materials: dict[Finish, bdae.Material]) -> bdae.Mesh:
    blocks, groups = [], []
    for finish, quads in faces.items():
        vertices, indices = np.unique(quads.reshape(-1, quads.shape[-1]).round(4), axis=0, return_inverse=True)
        groups.append(bdae.Group(indices.reshape(-1, 4)[:, _TRIANGLES] + sum(map(len, blocks)), materials[finish]))
        blocks.append(vertices)
    positions, uvs, colours = np.split(np.concatenate(blocks), [3, 5], axis=1)
    return bdae.Mesh(f"{name}-mesh", positions, groups, uvs=uvs, colors=colours)
