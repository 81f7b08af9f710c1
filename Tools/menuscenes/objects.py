"""The game objects that the menu halls place: the dealer's drifting clouds and its parked cars."""

from Tools.formats.game_objects import ObjectType, PlacedObject
from Tools.formats.object_components import Base, CarMesh, FunctionalAnimation, Mesh

CLOUDS_TYPE = 150100
PARKED_CAR_TYPE = 150101

_BACK_AND_FORTH = 2
_SMOOTH = 7  # The animator's curve 8, slow at both ends: the data holds one less.

CLOUDS = ObjectType(CLOUDS_TYPE, "MenuClouds", [Base(), Mesh(), FunctionalAnimation()])
PARKED_CAR = ObjectType(PARKED_CAR_TYPE, "ParkedCar", [Base(), CarMesh()])
TYPES = [CLOUDS, PARKED_CAR]
"""What `gol.bin` must hold for the menu halls' objects."""


def drifting_clouds(object_id: int, file_name: str, start, end, seconds: float,
                    heading_degrees: float = 0.0) -> PlacedObject:
    return PlacedObject(CLOUDS, [
        Base(id=object_id, position=tuple(start), rotation=(0.0, heading_degrees, 0.0)),
        Mesh(file_name=file_name),
        FunctionalAnimation(from_=tuple(start), to=tuple(end), animation_type=_BACK_AND_FORTH, interpolation=_SMOOTH,
                            duration=seconds),
    ])


def parked_car(object_id: int, model: str, position, heading_degrees: float, colour: int) -> PlacedObject:
    return PlacedObject(PARKED_CAR, [
        Base(id=object_id, position=tuple(position), rotation=(0.0, heading_degrees, 0.0)),
        CarMesh(car_name=f"{model}_hires.bdae", value=colour),
    ])
