"""The circuit of the race tests, and a car to follow round it."""

from pathlib import Path

from Tools import description
from Tools.cars.physics import CarPhysics
from Tools.formats import game_objects
from Tools.tracks import markers
from Tools.tracks.circuit import Circuit
from Tools.tracks.layout import Layout

COUPE = CarPhysics(mass_kg=1400, power_hp=320, top_speed_kmh=260)


def write(out: Path) -> None:
    layout = Path(__file__).parent.parent / "Race" / "circuit.toml"
    circuit = Circuit(description.load(layout, Layout))
    slots = markers.grid_slots(circuit.line).values()
    files = {
        "circuit.cln": circuit.collision_file(),
        "circuitNav.NVL": circuit.navigation_file(),
        "circuit.lvc": game_objects.write_scene(markers.speed_zones(circuit.line, first_id=1)),
        "gol.bin": game_objects.write_types([markers.SPEED_ZONE]),
        "grid.txt": "\n".join(" ".join(map(str, (*slot.position, slot.heading))) for slot in slots).encode(),
        "coupe.car": COUPE.to_bytes(),
    }
    for name, data in files.items():
        (out / name).write_bytes(data)
