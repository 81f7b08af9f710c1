"""What is placed along a circuit for the race's sake: the grid slots, the opponents' speed zones, and the roadside
cameras that film the race's replays and result screens."""

import math
from dataclasses import dataclass

import numpy as np

from Tools.formats import game_objects
from Tools.formats.binary_stream import Vector
from Tools.formats.game_objects import ObjectType, PlacedObject
from Tools.formats.object_components import Base, BuiltinBox, BuiltinCollisionBox, PreviewCamera, SpeedZoneInfo
from Tools.tracks.centre_line import SIDES, CentreLine, Frame

GRID_SLOT_COUNT = 80
SPEED_ZONE = ObjectType(game_objects.SPEED_ZONE_TYPE, "SpeedZone", [Base(), BuiltinBox(), SpeedZoneInfo()])
"""The type that `gol.bin` must hold for `speed_zones`."""
CAMERA_ZONE = ObjectType(game_objects.CAMERA_ZONE_TYPE, "CameraZone", [Base(), BuiltinCollisionBox()])
ROADSIDE_CAMERA = ObjectType(game_objects.ROADSIDE_CAMERA_TYPE, "RoadsideCamera", [Base(), PreviewCamera()])
"""The types that `gol.bin` must hold for `camera_zones`."""

_POLE_DISTANCE = 8.0
_SLOT_SPACING = 5.0
_COLUMN_SHARE = 0.42  # Of the way from the middle of the road to its edge.
_BRAKING_SEGMENTS = 2
_ZONE_LEAD = 15.0  # m of road before and after an arc that count as its corner.
_ZONE_HEADROOM = 3.0
_CAMERA_STRETCH = 60.0  # m of road that one camera films, about: beyond 40 m a car is a speck
_CAMERA_AHEAD = 0.55  # of its stretch: the car comes towards the camera, then passes it
_CAMERA_OFF_KERB = 2.5  # m, in the run-off
_CAMERA_HEIGHT = 2.2  # m above the ground
_CAMERA_FOV = 32.0  # degrees
_FIXED, _TV = 0, 1
_TV_EVERY = 3  # one stretch in this many takes one of the television views instead


@dataclass(frozen=True)
class Box:
    """As triggers and zones take it: it reaches forwards from the middle of its rear face."""

    position: Vector
    size: Vector
    rotation: Vector  # Degrees.


def grid_slots(line: CentreLine) -> dict[str, Frame]:
    """By node name, all facing forwards, in two staggered columns.

    They are numbered along the lap: 01 is the first past the start line, and 80 the last before it.
    """
    slots = {}
    for number in range(1, GRID_SLOT_COUNT + 1):
        if number <= GRID_SLOT_COUNT // 2:
            distance = _POLE_DISTANCE + _SLOT_SPACING * (number - 1)
        else:
            distance = -_POLE_DISTANCE - _SLOT_SPACING * (GRID_SLOT_COUNT - number)
        offset = SIDES[number % 2] * _COLUMN_SHARE * line.at(line.road_edge, distance)
        slots[f"CarDummy_{number:02}"] = line.frame(distance, offset)
    return slots


def box_around(line: CentreLine, start: float, end: float) -> Box:
    """An upright box that holds the road and its kerbs from one distance to the other."""
    chord = line.at(line.position, end) - line.at(line.position, start)
    heading = math.atan2(chord[0], chord[2])
    sine, cosine = math.sin(heading), math.cos(heading)
    axes = np.array([[cosine, 0, -sine], [0, 1, 0], [sine, 0, cosine]])
    edges = np.concatenate([line.ground(side * line.kerb_edge)[line.between(start, end)] for side in SIDES])
    local = edges @ axes.T
    low, high = local.min(axis=0) - (0, _ZONE_HEADROOM, 0), local.max(axis=0) + (0, _ZONE_HEADROOM, 0)
    rear = np.array([(low[0] + high[0]) / 2, (low[1] + high[1]) / 2, low[2]]) @ axes
    return Box(tuple(rear.tolist()), tuple((high - low).tolist()), (0.0, math.degrees(heading), 0.0))


def speed_zones(line: CentreLine, first_id: int) -> list[PlacedObject]:
    """One for each corner, in both directions: opponents lift off ahead of a corner only inside a zone."""
    zones = []
    for number, corner in enumerate(line.corners):
        box = box_around(line, corner.entry - _ZONE_LEAD, corner.exit + _ZONE_LEAD)
        components = [
            Base(id=first_id + number, position=box.position, rotation=box.rotation),
            BuiltinBox(size=box.size),
            SpeedZoneInfo(float1=corner.pace, value1=_BRAKING_SEGMENTS, flag2=True),
        ]
        zones.append(PlacedObject(SPEED_ZONE, components))
    return zones


def camera_zones(line: CentreLine, first_id: int) -> list[PlacedObject]:
    """The lap in stretches, each a trigger box with a camera that films a car in it: most stand beside the road,
    on alternate sides, and keep the car in view; some hand the car to the television views."""
    objects = []
    count = max(int(line.length // _CAMERA_STRETCH), 1)
    for number in range(count):
        start, end = number * line.length / count, (number + 1) * line.length / count
        box = box_around(line, start, end)
        zone_id = first_id + 2 * number
        place = start + _CAMERA_AHEAD * (end - start)
        offset = SIDES[number % 2] * (line.at(line.kerb_edge, place) + _CAMERA_OFF_KERB)
        position = line.frame(place, offset).position + (0, _CAMERA_HEIGHT, 0)
        kind = _TV if number % _TV_EVERY == _TV_EVERY - 1 else _FIXED
        objects += [
            PlacedObject(CAMERA_ZONE, [Base(id=zone_id, position=box.position, rotation=box.rotation), BuiltinCollisionBox(size=box.size)]),
            PlacedObject(ROADSIDE_CAMERA, [Base(id=zone_id + 1, position=tuple(position.tolist())),
                                           PreviewCamera(camera_id=zone_id, value1=kind, flag1=True, flag2=True, float_=_CAMERA_FOV)]),
        ]
    return objects
