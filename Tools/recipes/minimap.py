"""The race minimap: its effect, its round mask, the racers' markers, and a map of each circuit in Content/Tracks.

A circuit's map fills the row of the game's minimap table that its place in the sorted track list selects: the row
says where the map lies in the world, so the circuit is drawn into it at that scale and offset.
"""

import io
import math
from pathlib import Path

from PIL import Image, ImageDraw

from Tools.formats import bdae
from Tools.job import CONTENT, ContentError, Files, Job
from Tools.recipes import tracks
from Tools.tracks.circuit import Circuit

SHADERS = CONTENT / "Shaders"
ARCHIVE = "data/other.cvk"
MAP_SIZE = 512
MARKER_SIZE = 64
MASK_SIZE = 256

# By track index: the texture name, the world units per map, and the offsets of x and z (the game's table).
ROWS = [
    ("minimap_lagunaSeca.OGL88.tga", 1309.486, 513.268, -487.582),
    ("minimap_nurburg.OGL88.tga", 1646.241, 647.635, -812.301),
    ("minimap_coteDeazul.OGL88.tga", 1519.553, 847.815, -998.285),
    ("minimap_blackForest.OGL88.tga", 726.888, 356.830, -668.710),
    ("minimap_forestSwamp.OGL88.tga", 1561.848, -47.475, -899.197),
    ("minimap_night.OGL88.tga", 915.059, 701.255, -602.022),
    ("minimap_montreal.OGL88.tga", 1113.0, 510.573, -386.164),
    ("minimap_desert.OGL88.tga", 1160.541, 561.945, -431.296),
]

EFFECT = bdae.Effect(
    "Minimap-fx",
    {"Minimap": bdae.Pass(SHADERS / "Minimap.vert", SHADERS / "Minimap.frag", (), bdae.RenderState(blend="alpha", depth="none", cull=False))},
    [
        bdae.Parameter("mask-sampler", uniforms=("MaskSampler",)),
        bdae.Parameter("DifMatrix"),
        bdae.Parameter("diffuse-sampler", uniforms=("DiffuseSampler",)),
    ],
)

ROAD = (74, 78, 86, 255)
EDGE = (235, 235, 235, 255)
GROUND = (28, 52, 28, 150)
MARKER_COLOURS = [(255, 214, 40, 255), (230, 40, 30, 255), (40, 120, 240, 255)]


def _tga(picture: Image.Image) -> bytes:
    out = io.BytesIO()
    picture.save(out, format="TGA")
    return out.getvalue()


def _map(source: Path, row: tuple[str, float, float, float]) -> bytes:
    _, scale, x_offset, z_offset = row
    line = Circuit(tracks.load(source).layout).line
    points = [((x + x_offset) / scale * MAP_SIZE, (z - z_offset) / scale * MAP_SIZE) for x, _, z in line.position]
    if not all(0 <= u <= MAP_SIZE and 0 <= v <= MAP_SIZE for u, v in points):
        raise ContentError(source, "layout", "the circuit does not fit the minimap row of its track index")
    width = max(3, round(14.0 / scale * MAP_SIZE))
    picture = Image.new("RGBA", (MAP_SIZE, MAP_SIZE), GROUND)
    draw = ImageDraw.Draw(picture)
    closed = [*points, points[0]]
    draw.line(closed, fill=EDGE, width=width + 4, joint="curve")
    draw.line(closed, fill=ROAD, width=width, joint="curve")
    return _tga(picture)


def _disc(size: int, radius: float, colour: tuple[int, int, int, int]) -> bytes:
    """A soft-edged disc in the middle of a transparent square, whose border stays clear for clamped sampling."""
    picture = Image.new("RGBA", (size, size), (0, 0, 0, 0))
    centre = (size - 1) / 2
    pixels = picture.load()
    for y in range(size):
        for x in range(size):
            edge = radius - math.hypot(x - centre, y - centre)
            alpha = max(0.0, min(1.0, edge + 0.5))
            if alpha > 0:
                pixels[x, y] = (*colour[:3], round(colour[3] * alpha))
    return _tga(picture)


def make() -> Files:
    sources = sorted(tracks.FOLDER.glob("*.toml"))
    if len(sources) > len(ROWS):
        raise ContentError(tracks.FOLDER, "", f"{len(sources)} circuits, but maps for only {len(ROWS)}")
    files = {
        "Minimap.bdae": bdae.Scene(entries=[EFFECT]).pack(),
        **bdae.shader_files([EFFECT]),
        "minimapmask.tga": _disc(MASK_SIZE, MASK_SIZE / 2 - 3, (255, 255, 255, 255)),
        **{f"minimapcar{index}_hr.tga": _disc(MARKER_SIZE, MARKER_SIZE / 8, colour) for index, colour in enumerate(MARKER_COLOURS)},
        **{ROWS[index][0]: _map(source, ROWS[index]) for index, source in enumerate(sources)},
    }
    return {f"{ARCHIVE}/{name}": contents for name, contents in files.items()}


def jobs() -> list[Job]:
    return [Job("minimap", make, (), [SHADERS / "Minimap.vert", SHADERS / "Minimap.frag", tracks.FOLDER])]
