"""What is scattered over the land: trees and tower blocks."""

from collections.abc import Iterator
from dataclasses import dataclass

import numpy as np
from PIL import Image

from Tools.formats import texture
from Tools.tracks.centre_line import CentreLine, Frame
from Tools.tracks.scenery import outlines, tunnels
from Tools.tracks.scenery.quads import UP, Finish, Quads, box
from Tools.tracks.scenery.structures import BUILDING_DEPTH
from Tools.tracks.scenery.terrain import Terrain
from Tools.tracks.scenery.textures import FIRST_CONIFER, TREE_KINDS, Band
from Tools.tracks.track import Track

_CANDIDATES = 6  # Places tried for each thing wanted.
_CROSSED_WITHIN = 90.0  # A tree that is further from the road is one card that faces it.
_FOUR_STOREYS = 13.0
_CARD_ROWS = (0.995, 0.01)  # The texture's v at a tree card's foot and at its top.
_CARD_SHADING = (0.75, 1.2)  # The light at the foot and at the top.
_BELOW_GROUND = 0.4  # How far a card reaches under its foot, so that no slope shows a gap beneath it.


@dataclass(frozen=True)
class Trees:
    """One row for each."""

    foot: np.ndarray
    height: np.ndarray
    width: np.ndarray
    cards: Quads


class Surroundings:
    def __init__(self, line: CentreLine, terrain: Terrain, track: Track, rng: np.random.Generator):
        self._line, self._terrain, self._track, self._rng = line, terrain, track, rng

    def trees(self, foliage: Image.Image) -> Trees:
        """Cards of the kinds that `foliage` holds side by side, each cut to the outline of its leaves."""
        rng, land = self._rng, self._track.land
        foot, along = self._sites(land.trees, 6.0, 110.0, wooded=True)
        count, clearance = len(foot), self._terrain.clearance(foot[:, 0], foot[:, 2])
        is_conifer = rng.random(count) < land.conifers ** np.exp(self._terrain.patches(foot[:, 2], foot[:, 0], 800))
        kind = np.where(is_conifer, rng.integers(FIRST_CONIFER, TREE_KINDS, count), rng.integers(0, FIRST_CONIFER, count))
        height = rng.uniform(9, 17, count) * np.where(is_conifer, 1.25, 1) * (1 + np.minimum(clearance, 400) / 900)
        width = height * np.where(is_conifer, 0.5, 0.85) * rng.uniform(0.85, 1.15, count)
        tint = rng.uniform(0.8, 1.2, (count, 1)) * rng.uniform(0.9, 1.1, (count, 3))

        crossed = clearance < _CROSSED_WITHIN
        heading = np.arctan2(along[:, 0], along[:, 2]) + crossed * rng.uniform(0.5, 1.1, count)
        tree = np.concatenate([np.arange(count), np.flatnonzero(crossed)])
        heading = np.concatenate([heading, heading[crossed] + np.pi / 2])
        # Seen from the road, nearer trees hide those behind them; cards drawn in that order let the depth test skip
        # the hidden leaves, which are most of the wood.
        nearest_first = np.argsort(clearance[tree], kind="stable")
        tree, heading = tree[nearest_first], heading[nearest_first]
        across = np.column_stack([np.sin(heading), np.zeros_like(heading), np.cos(heading)]) * width[tree, None]
        foot_left = foot[tree] - _BELOW_GROUND * UP - across / 2
        upward = np.outer(height[tree] + _BELOW_GROUND, UP)

        # A card is the quads of its kind's outline, with x across it and y up it from 0 to 1.
        shapes = _card_outlines(foliage)
        card, xy = [], []
        for index, each in enumerate(kind[tree]):
            for quad in outlines.fan(len(shapes[each])):
                card.append(index)
                xy.append(shapes[each][list(quad)])
        card, x, y = np.array(card), np.array(xy)[..., :1], np.array(xy)[..., 1:]
        corners = foot_left[card, None] + x * across[card, None] + y * upward[card, None]
        u = (kind[tree][card, None, None] + x) / TREE_KINDS
        uvs = np.concatenate([u, _CARD_ROWS[0] + y * (_CARD_ROWS[1] - _CARD_ROWS[0])], axis=-1)
        shading = _CARD_SHADING[0] + y * (_CARD_SHADING[1] - _CARD_SHADING[0])
        return Trees(foot, height, width, Quads(Finish.FOLIAGE, corners, uvs, tint[tree][card, None] * shading))

    def towers(self) -> Iterator[Quads]:
        rng = self._rng
        for foot, along in zip(*self._sites(self._track.land.towers, 34.0, 120.0, wooded=False)):
            frame, (x, z) = Frame(foot - UP, np.arctan2(along[0], along[2])), rng.uniform(9, 17, 2)
            tint, repeat = rng.uniform(0.6, 1.0) * rng.uniform(0.85, 1.1, 3), rng.uniform(70, 110)
            for level in range(1 + min(int(rng.exponential(2.2)), 7)):
                low, high = (-x, level * _FOUR_STOREYS, -z), (x, (level + 1) * _FOUR_STOREYS, z)
                for face in box(frame, low, high, Band.FLATS, repeat, tint=tint, glows=self._track.look.night):
                    face.uvs = face.uvs + (rng.integers(32) / 32, 0)  # So that other windows are lit.
                    yield face

    def _sites(self, count: int, nearest: float, spread: float, wooded: bool) -> tuple[np.ndarray, np.ndarray]:
        """Up to `count` free places on the land, most of them near the road, and the road's direction beside each."""
        line, terrain, rng = self._line, self._terrain, self._rng
        tried = _CANDIDATES * count
        sample = rng.integers(len(line), size=tried)
        offset = rng.choice([-1, 1], tried) * (line.kerb_edge[sample] + nearest + rng.exponential(spread, tried))
        places = line.position[sample] + line.level_left[sample] * offset[:, None] + rng.uniform(-3, 3, (tried, 3))
        x, z = places[:, 0], places[:, 2]
        places[:, 1] = terrain.height(x, z)

        free = terrain.clearance(x, z) > nearest
        if wooded:
            free &= terrain.woodland(x, z) > np.where(rng.random(tried) < 0.12, -np.inf, -0.1)
        for building in self._track.buildings:
            middle = line.ground(building.sign * (line.wall[building.sign] + BUILDING_DEPTH / 2))
            for point in middle[line.between(building.start, building.start + building.length)][::3]:
                free &= np.hypot(x - point[0], z - point[2]) > BUILDING_DEPTH / 2 + nearest
        covered = tunnels.covered(line, self._track.tunnels)
        for point, wall in zip(line.position[covered][::3], np.maximum(*line.wall.values())[covered][::3]):
            free &= np.hypot(x - point[0], z - point[2]) > wall + tunnels.MOUND_REACH
        return places[free][:count], line.forward[sample[free][:count]]


def _card_outlines(foliage: Image.Image) -> list[np.ndarray]:
    """The outline of each kind of tree on its card."""
    alpha = [level[..., 3] for level in texture.mip_levels(foliage)]
    height, width = alpha[0].shape
    kind_width = width / TREE_KINDS
    top, bottom = (height * v for v in sorted(_CARD_ROWS))
    return [outlines.outline(alpha, (kind * kind_width, top, (kind + 1) * kind_width, bottom)) for kind in range(TREE_KINDS)]
