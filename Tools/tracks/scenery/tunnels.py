"""Tunnels: a lit vault from barrier to barrier, the mound over it and a portal at either end."""

from collections.abc import Iterator

import numpy as np

from Tools.tracks.centre_line import LEFT, SIDES, CentreLine
from Tools.tracks.scenery.quads import Finish, Quads, Stretch, rectangle_uvs
from Tools.tracks.scenery.terrain import GRASS_REPEAT
from Tools.tracks.scenery.textures import Band
from Tools.tracks.track import Tunnel

MOUND_REACH = 22.0
"""Behind the barrier."""

# Half of the cross-section, from the foot to the crown: share of the way to the barrier, metres beyond that, height.
_VAULT = [(1, 0.5, -2), (1, 0.5, 3.2), (0.9, 0, 5.6), (0.6, 0, 7.2), (0.55, 0, 7.35), (0, 0, 7.9)]
_MOUND = [(1, MOUND_REACH, -2), (1, 10, 5), (1, 2, 9), (0.6, 0, 10.4), (0.55, 0, 10.5), (0, 0, 11)]
_VAULT_LIGHT = [0.7, 0.6, 0.45, 0.3, 0.3]
_LAMP_PANEL = 3
_LAMP_COLOUR = np.array([1.0, 0.86, 0.62])
_LAMP_REPEAT = 16.0
_PORTAL_REPEAT = 14.0


def covered(line: CentreLine, tunnels: list[Tunnel]) -> np.ndarray:
    """Which samples lie under a roof."""
    inside = np.zeros(len(line), dtype=bool)
    for tunnel in tunnels:
        inside |= line.between(tunnel.start, tunnel.start + tunnel.length)
    return inside


def roofs(line: CentreLine, tunnels: list[Tunnel]) -> np.ndarray:
    """The corners of a flat lid over each vault."""
    stretch = Stretch(line, LEFT, covered(line, tunnels))
    return stretch.between(*(Stretch(line, side).edge(line.wall[side] + 1, _VAULT[-1][2]) for side in SIDES))


def quads(line: CentreLine, tunnels: list[Tunnel]) -> Iterator[Quads]:
    for side in SIDES:
        stretch = Stretch(line, side, covered(line, tunnels))
        vault, mound = ([stretch.edge(share * line.wall[side] + beyond, y) for share, beyond, y in shape] for shape in (_VAULT, _MOUND))
        for index, light in enumerate(_VAULT_LIGHT):
            lining, turf = stretch.between(*vault[index : index + 2]), stretch.between(mound[index + 1], mound[index])
            band, light = (Band.LAMPS, 1.3) if index == _LAMP_PANEL else (Band.CONCRETE, light)
            yield Quads(Finish.BUILT, lining, stretch.uvs(_LAMP_REPEAT, *band.rows), light * _LAMP_COLOUR, glows=True)
            yield Quads(Finish.TURF, turf, turf[..., ::2] / GRASS_REPEAT)
        yield from _portals(stretch, np.array(vault), np.array(mound))


def _portals(stretch: Stretch, vault: np.ndarray, mound: np.ndarray) -> Iterator[Quads]:
    line = stretch.line
    samples, uses = np.unique(stretch.ends % len(line), return_counts=True)
    for sample in samples[uses == 1]:
        inner, outer = vault[:, sample], mound[:, sample]
        corners = np.stack([inner[:-1], inner[1:], outer[1:], outer[:-1]], axis=1)
        uvs = np.repeat(rectangle_uvs(0.0, 0.0, *Band.CONCRETE.rows)[None], len(corners), axis=0)
        uvs[..., 0] = (corners - line.position[sample]) @ line.level_left[sample] / _PORTAL_REPEAT
        is_entry = (stretch.ends.min(axis=1) == sample).any()
        order = slice(None, None, 1 if is_entry == (stretch.side != LEFT) else -1)
        yield Quads(Finish.BUILT, corners[:, order], uvs[:, order], 0.85)
