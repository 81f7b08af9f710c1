"""A circuit, some cars and scripted triggers for the tests of whole races."""

import dataclasses
import math
from pathlib import Path

from Tools import description
from Tools.cars.physics import CarPhysics
from Tools.formats import game_objects, nav_lines
from Tools.formats.game_objects import ObjectType, PlacedObject
from Tools.formats.game_records import Drivetrain
from Tools.formats.object_components import Base, BuiltinCollisionBox, Script
from Tools.tracks import markers
from Tools.tracks.circuit import Circuit
from Tools.tracks.layout import Layout

COUPE = CarPhysics(mass_kg=1400, power_hp=320, top_speed_kmh=260)
CARS = {
    "coupe": COUPE,
    "tuned": dataclasses.replace(COUPE, power_hp=440, top_speed_kmh=280),
    "hatch": CarPhysics(1200, 180, 215, Drivetrain.FRONT_WHEEL, grip=1.05, front_weight=0.6, length=4.0),
    "racer": CarPhysics(1150, 650, 320, grip=1.5, braking_g=1.5, downforce_kg=300, front_weight=0.45),
}
TRIGGER = ObjectType(1, "Trigger", [Base(), BuiltinCollisionBox(), Script()])


def ring(radius: float) -> list[nav_lines.Segment]:
    """Eight arcs round the origin, turning left from (radius, 0, 0)."""
    handle = 4 / 3 * math.tan(math.pi / 16)

    def point(eighth: int, along: float) -> tuple[float, float, float]:
        sine, cosine = math.sin(eighth * math.pi / 4), math.cos(eighth * math.pi / 4)
        return radius * (cosine - along * sine), 0.0, -radius * (sine + along * cosine)

    return [(point(i, 0), point(i, handle), point(i + 1, -handle), point(i + 1, 0)) for i in range(8)]


def triggers(circuit: Circuit, sources: dict[int, str]) -> list[PlacedObject]:
    """All on the same stretch, from 40 to 80 m after the start line."""
    box = markers.box_around(circuit.line, 40, 80)
    return [
        PlacedObject(TRIGGER, [Base(True, id, box.position, box.rotation), BuiltinCollisionBox(box.size), Script(text)])
        for id, text in sources.items()
    ]


def write(out: Path) -> None:
    circuit = Circuit(description.load(Path(__file__).with_name("circuit.toml"), Layout))
    slots = markers.grid_slots(circuit.line).values()
    scripts = {
        1: """function Obj1_OnInit() SfxTriggerBox_OnEnter("init", g_callerID) end
              function Obj1_OnEnter() SfxTriggerBox_OnEnter("crowd", g_callerID) end
              function Obj1_OnExit() SfxTriggerBox_OnExit("crowd", g_callerID) end""",
        2: "function Obj2_OnEnter( end",
        3: "function Obj3_OnEnter() NoSuchFunction() end",
        4: "",
    }
    files = {
        "circuit.cln": circuit.collision_file(),
        "circuitNav.NVL": circuit.navigation_file(),
        "circuit.lvc": game_objects.write_scene(markers.speed_zones(circuit.line, first_id=1)),
        "triggers.lvc": game_objects.write_scene(triggers(circuit, scripts)),
        "gol.bin": game_objects.write_types([markers.SPEED_ZONE, TRIGGER]),
        "grid.txt": "\n".join(" ".join(map(str, (*slot.position, slot.heading))) for slot in slots).encode(),
        "ringsNav.NVL": nav_lines.write([ring(radius) for radius in (100, 97, 103, 101)]),
    }
    for name, data in (files | {f"{name}.car": car.to_bytes() for name, car in CARS.items()}).items():
        (out / name).write_bytes(data)
