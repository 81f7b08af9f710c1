"""Makes the two archives of each circuit in Content/Tracks. A circuit's key is the name of its file."""

from pathlib import Path

from Tools import description
from Tools.description import FieldError
import numpy as np

from Tools.formats import collision, game_objects, texture
from Tools.job import CONTENT, ContentError, Files, Job
from Tools.tracks import markers
from Tools.tracks.circuit import Circuit
from Tools.tracks.scenery import model, overlays, tunnels
from Tools.tracks.track import Track

_FIRST_CAMERA_ID = 1000  # after the speed zones' ids

FOLDER = CONTENT / "Tracks"


def load(source: Path) -> Track:
    return description.load(source, Track)


def make(source: Path) -> Files:
    key, track = source.stem, load(source)
    try:
        circuit = Circuit(track.layout)
    except FieldError as error:
        raise ContentError(source, f"layout.{error.field}", error.reason) from None
    scenery = model.build(key, track, circuit)
    roofs = tunnels.roofs(circuit.line, track.tunnels).tolist()
    sun_occluders = tuple(triangle for corners in roofs for triangle in collision.quad(*map(tuple, corners)))
    entries = scenery.scenes | {
        f"{key}.cln": circuit.collision_file(sun_occluders),
        f"{key}Nav.NVL": circuit.navigation_file(),
        f"{key}.lvc": game_objects.write_scene(
            markers.speed_zones(circuit.line, first_id=1) + markers.camera_zones(circuit.line, first_id=_FIRST_CAMERA_ID)
        ),
    }
    textures = scenery.textures | {f"{key}_paraboloidbase.tga": texture.encode(overlays.paraboloid_base(track.look))}
    archives = {f"data/Track/{key}.cvk": entries, f"tex_pvx/{key}_tex.cvk": textures}
    return {f"{archive}/{name}": contents for archive, files in archives.items() for name, contents in files.items()}


def make_shared() -> Files:
    """What every race draws, whichever the circuit: in the base archive of textures."""
    pictures = {
        "Car_Skidmark.tga": overlays.skid_mark(np.random.default_rng(11)),
        "common_optimal_line.tga": overlays.optimal_line(),
        "paraboloid_base.tga": overlays.paraboloid_base(),
    }
    return {f"tex_pvx/other_tex.cvk/{name}": texture.encode(picture) for name, picture in pictures.items()}


def jobs() -> list[Job]:
    circuits = [Job(f"track-{source.stem}", make, (source,), [source, *model.SHADERS]) for source in sorted(FOLDER.glob("*.toml"))]
    return [*circuits, Job("track-shared", make_shared)]
