"""The emitters of a circuit, all in sight of the starting grid: smoke that rises from the pit wall, a sprinkler's
spray over the grass across the track, and dust blown from the run-off further down the straight."""

from collections.abc import Iterator

import numpy as np

from Tools.formats import bdae
from Tools.particles import placed, sprites
from Tools.tracks.centre_line import LEFT, CentreLine
from Tools.tracks.scenery.quads import place
from Tools.tracks.track import Track

_SMOKE_DISTANCES = (25.0, 60.0)  # m after the start line
_SMOKE_INSIDE_WALL = 4.0  # m from the wall towards the road, on the run-off
_SPRAY_DISTANCE = 60.0
_SPRAY_INSIDE_WALL = 2.0
_DUST_DISTANCE = 110.0


def _beside(line: CentreLine, distance: float, side: int, inside: float) -> np.ndarray:
    """A point of the run-off, `inside` metres from the wall on that side."""
    return line.frame(distance, side * (line.at(line.wall[side], distance) - inside)).position


def nodes(key: str, line: CentreLine, track: Track) -> Iterator[bdae.Node]:
    materials = placed.materials(key)
    pits = next((building for building in track.buildings if building.kind == "pits"), None)
    smoke_side = pits.sign if pits else LEFT
    for number, distance in enumerate(_SMOKE_DISTANCES):
        position = _beside(line, distance, smoke_side, _SMOKE_INSIDE_WALL) + (0.0, 0.5, 0.0)
        yield placed.pit_smoke(f"smoke{number}_node", position, materials["puff"], 11 + number)

    frame = line.frame(_SPRAY_DISTANCE, -smoke_side * (line.at(line.wall[-smoke_side], _SPRAY_DISTANCE) - _SPRAY_INSIDE_WALL))
    towards_road = place(frame, (smoke_side, 0.0, 0.5)) - frame.position
    yield placed.spray("sprinkler_node", frame.position + (0.0, 0.3, 0.0), towards_road, materials["droplet"], 21)

    position = _beside(line, _DUST_DISTANCE, smoke_side, _SMOKE_INSIDE_WALL + 1.0) + (0.0, 0.2, 0.0)
    yield placed.dust("runoff_dust_node", position, materials["puff"], 31)


def pictures(seed: int) -> dict[str, np.ndarray]:
    return {"particle_puff": sprites.puff(np.random.default_rng(seed)), "particle_droplet": sprites.droplet()}
