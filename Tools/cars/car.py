"""The description of a car: one file in Content/Cars."""

import re
from dataclasses import dataclass
from typing import Literal

from Tools.cars.physics import CarPhysics
from Tools.description import require

HIGHEST_TIER = 7
ARCH_GAP = 0.035  # m between a tyre and its arch
_LEAST_WING = 0.06  # m of bodywork above an arch
_LEAST_OVERHANG = 0.55  # m
PLATE_GLYPHS = "AHMTUVWXY08"  # those that the skin draws: each reads the same in a mirror

Profile = list[tuple[float, float]]
"""Metres at places along the car, which run from 0 at the nose to 1 at the tail. The corners are rounded off."""


def rgb(colour: str) -> tuple[int, int, int]:
    """The channels of "#rrggbb"."""
    return tuple(bytes.fromhex(colour[1:]))


def _require_colour(colour: str | None, field: str) -> None:
    require(colour is None or bool(re.fullmatch("#[0-9a-fA-F]{6}", colour)), field, 'expected a colour such as "#c81018"')


def _require_places(places: list[float], field: str) -> None:
    rising = all(a < b for a, b in zip(places, places[1:]))
    require(len(places) > 1 and rising and 0 <= places[0] and places[-1] <= 1, field, "needs places that rise from 0 to 1")


@dataclass(frozen=True)
class Body:
    """The `[body]` table. Length, width, height, wheelbase and wheel size are those of `[physics]`."""

    shoulder: Profile
    """The height of the wings and of the line below the windows."""
    crown: Profile
    """How far the middle of the bonnet and boot lies above the shoulder."""
    cabin: tuple[float, float, float, float]
    """The places of the windscreen's foot and top, and of the rear window's top and foot."""
    side_glass_end: float
    plate: str
    """The left half of the number plate, read from its edge: "TA8" is TA 88 AT. Each car has its own."""
    front_overhang: float = 0.9
    clearance: float = 0.13
    squareness: tuple[float, float] = (3.0, 4.0)
    """Of the nose and the tail from above: 2 is an ellipse."""
    cabin_taper: float = 0.12
    """How much narrower each side of the cabin is at its rear."""
    flare: float = 0.025
    doors: Literal[2, 4] = 2
    headlights: Literal["swept", "blade", "round", "quad"] = "swept"
    grille: Literal["mouth", "intakes", "wide", "shield"] = "mouth"
    tail_lights: Literal["bar", "round", "wrap"] = "wrap"
    spoiler: Literal["none", "lip", "roof", "wing"] = "none"
    side_intake: bool = False
    bonnet_vents: bool = False
    black_roof: bool = False
    stripes: str | None = None
    spokes: int = 5
    twin_spokes: bool = False
    rim_colour: str = "#d0d3d8"
    calliper_colour: str = "#d01810"

    def __post_init__(self):
        for field in ("shoulder", "crown"):
            _require_places([place for place, _ in getattr(self, field)], field)
        _require_places(list(self.cabin), "cabin")
        require(self.cabin[1] < self.side_glass_end <= self.cabin[3], "side_glass_end", "must lie behind the windscreen, within the cabin")
        require(min(self.squareness) >= 2, "squareness", "must be 2 or more")
        require(3 <= self.spokes <= 20, "spokes", "must lie between 3 and 20")
        require(len(self.plate) == 3 and all(glyph in PLATE_GLYPHS for glyph in self.plate), "plate",
                f"needs three of {PLATE_GLYPHS}, which read the same in a mirror")
        for field in ("stripes", "rim_colour", "calliper_colour"):
            _require_colour(getattr(self, field), field)


@dataclass(frozen=True)
class Car:
    id: int
    make: str
    model: str
    year: int
    tier: int
    paints: list[str]
    body: Body
    physics: CarPhysics

    def __post_init__(self):
        # Tier 0 is no tier: the car filters read it as "every tier", so a car of it would have no tier of its own.
        require(1 <= self.tier <= HIGHEST_TIER, "tier", f"must lie between 1 and {HIGHEST_TIER}")
        require(bool(self.paints), "paints", "needs at least one")
        for index, paint in enumerate(self.paints):
            _require_colour(paint, f"paints[{index}]")

        size, highest = self.physics, max(height for _, height in self.body.shoulder)
        overhangs = self.body.front_overhang, size.length - size.wheelbase - self.body.front_overhang
        require(min(overhangs) >= _LEAST_OVERHANG, "body.front_overhang", f"must leave {_LEAST_OVERHANG} m beyond each axle")
        require(highest >= 2 * size.wheel_radius + ARCH_GAP + _LEAST_WING, "body.shoulder", "is too low for the wheels")
        require(highest < size.height, "body.shoulder", "must stay below the roof")
