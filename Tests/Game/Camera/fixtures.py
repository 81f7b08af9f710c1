"""The circuit of the race tests, and a car to follow round it."""

from pathlib import Path

import math

from Tools import description
from Tools.formats.bdae import Animation, Camera, Channel, Clip, Node, Scene, Target
from Tools.cars.physics import CarPhysics
from Tools.formats import game_objects
from Tools.formats.game_objects import ObjectType, PlacedObject
from Tools.formats.object_components import Base, BuiltinCollisionBox
from Tools.tracks import markers
from Tools.tracks.circuit import Circuit
from Tools.tracks.layout import Layout

COUPE = CarPhysics(mass_kg=1400, power_hp=320, top_speed_kmh=260)
ZONE = ObjectType(1, "Trigger", [Base(), BuiltinCollisionBox()])


def showroom() -> bytes:
    """A menu scene: a camera below "showroom_camera_node" that slides along x in clip "open", with event commands."""
    lens = Node("lens_node", [Camera("lens", math.radians(50), 1.0)], position=(0, 2, 6))
    slide = [Channel("showroom_camera_node", Target.POSITION, [0, 1000], [(0, 0, 0), (10, 0, 0)])]
    clips = [Clip("close", 500, 1000), Clip("open", 0, 500)]
    events = [(250, "set_shake(0.75,1200)"), (750, "set_fov_override(70,1)")]
    nodes = [Node("showroom_camera_node", children=[lens]), Node("car_spot", position=(0, 0, 0))]
    return Scene(nodes, extensions=[Animation(slide, clips, events)]).pack()


def zone_box(circuit: Circuit, id: int, start: float, end: float) -> PlacedObject:
    """A trigger box over the track from `start` to `end` metres after the start line."""
    box = markers.box_around(circuit.line, start, end)
    return PlacedObject(ZONE, [Base(True, id, box.position, box.rotation), BuiltinCollisionBox(box.size)])


def write(out: Path) -> None:
    layout = Path(__file__).parent.parent / "Race" / "circuit.toml"
    circuit = Circuit(description.load(layout, Layout))
    slots = markers.grid_slots(circuit.line).values()
    files = {
        "circuit.cln": circuit.collision_file(),
        "circuitNav.NVL": circuit.navigation_file(),
        "circuit.lvc": game_objects.write_scene(markers.speed_zones(circuit.line, first_id=1)),
        "gol.bin": game_objects.write_types([markers.SPEED_ZONE, ZONE]),
        "zones.lvc": game_objects.write_scene([zone_box(circuit, 1, 40, 80)]),
        "grid.txt": "\n".join(" ".join(map(str, (*slot.position, slot.heading))) for slot in slots).encode(),
        "coupe.car": COUPE.to_bytes(),
        "showroom.bdae": showroom(),
    }
    for name, data in files.items():
        (out / name).write_bytes(data)
