"""A file of Content/Tracks: a layout, its light and weather, and what stands beside it. Lengths are in metres."""

import math
from dataclasses import dataclass, field
from typing import Literal

import numpy as np

from Tools.description import require
from Tools.tracks.centre_line import LEFT, RIGHT
from Tools.tracks.layout import Layout

Colour = tuple[float, float, float]
"""Red, green and blue; 1 is full."""


@dataclass(frozen=True)
class Look:
    """The defaults are a clear afternoon."""

    sun_heading: float = 205.0  # Degrees; 0 is towards +z and 90 towards +x.
    sun_elevation: float = 38.0
    sun: Colour = (0.88, 0.79, 0.62)
    ambient: Colour = (0.52, 0.57, 0.68)
    zenith: Colour = (0.17, 0.38, 0.78)
    haze: Colour = (0.73, 0.82, 0.92)  # The horizon and the fog.
    fog: tuple[float, float] = (40.0, 3600.0)  # Where it starts, and where it hides all.
    cloud: Colour = (1.0, 0.99, 0.97)
    cloud_cover: float = 0.4
    grass: Colour = (0.33, 0.44, 0.17)
    night: bool = False  # Brings floodlights, lit windows and stars.
    wet: bool = False

    def __post_init__(self) -> None:
        require(10 <= self.sun_elevation <= 90, "sun_elevation", "must be from 10 to 90")
        require(0 <= self.cloud_cover <= 1, "cloud_cover", "must be from 0 to 1")
        require(self.fog[0] < self.fog[1], "fog", "must start before it ends")

    @property
    def to_sun(self) -> np.ndarray:
        heading, elevation = math.radians(self.sun_heading), math.radians(self.sun_elevation)
        return np.array([math.sin(heading) * math.cos(elevation), math.sin(elevation), math.cos(heading) * math.cos(elevation)])


@dataclass(frozen=True)
class Land:
    hills: float = 110.0  # The height of those around the circuit.
    trees: int = 3000
    conifers: float = 0.3  # Their share of the trees.
    towers: int = 0  # Blocks of flats and offices.

    def __post_init__(self) -> None:
        require(self.trees >= 0, "trees", "must not be negative")
        require(self.towers >= 0, "towers", "must not be negative")


@dataclass(frozen=True)
class Building:
    """It follows the barrier."""

    kind: Literal["stand", "pits"]
    side: Literal["left", "right"]
    start: float  # Along the lap; negative before the start line.
    length: float

    def __post_init__(self) -> None:
        require(self.length >= 20, "length", "must be at least 20")

    @property
    def sign(self) -> int:
        return LEFT if self.side == "left" else RIGHT


@dataclass(frozen=True)
class Tunnel:
    """It lies under a grassy mound."""

    start: float
    length: float

    def __post_init__(self) -> None:
        require(self.length >= 40, "length", "must be at least 40")


@dataclass(frozen=True)
class Track:
    name: str  # As written on the start gantry.
    layout: Layout
    seed: int = 1  # Of the hills, the woods and the clouds.
    look: Look = Look()
    land: Land = Land()
    buildings: list[Building] = field(default_factory=list)
    tunnels: list[Tunnel] = field(default_factory=list)
    bridges: list[float] = field(default_factory=list)  # Distances along the lap.
