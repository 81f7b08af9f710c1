"""Makes the two archives of each circuit in Content/Tracks. A circuit's key is the name of its file."""

from pathlib import Path

from Tools import description
from Tools.description import FieldError
from Tools.formats import collision, game_objects
from Tools.job import CONTENT, ContentError, Files, Job
from Tools.tracks import markers
from Tools.tracks.circuit import Circuit
from Tools.tracks.scenery import model, tunnels
from Tools.tracks.track import Track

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
        f"{key}.lvc": game_objects.write_scene(markers.speed_zones(circuit.line, first_id=1)),
    }
    archives = {f"data/Track/{key}.cvk": entries, f"tex_pvx/{key}_tex.cvk": scenery.textures}
    return {f"{archive}/{name}": contents for archive, files in archives.items() for name, contents in files.items()}


def jobs() -> list[Job]:
    return [Job(f"track-{source.stem}", make, (source,), [source, *model.SHADERS]) for source in sorted(FOLDER.glob("*.toml"))]
