"""Cars of each drivetrain, and grounds to drive them on."""

import math
from pathlib import Path

from Tools.cars.physics import CarPhysics
from Tools.formats import collision
from Tools.formats.binary_stream import Strings
from Tools.formats.collision import Surface, quad
from Tools.formats.game_records import Drivetrain

CARS = {
    "hatch": CarPhysics(1200, 185, 215, Drivetrain.FRONT_WHEEL, gears=5, grip=1.05, front_weight=0.6, length=4.0),
    "coupe": CarPhysics(1400, 280, 250),
    "saloon": CarPhysics(1700, 360, 270, Drivetrain.ALL_WHEEL, front_weight=0.55, length=4.8, wheelbase=2.8),
    "racer": CarPhysics(1150, 680, 330, redline_rpm=8500, gears=7, grip=1.5, front_weight=0.44, downforce_kg=300),
}


def _ground(x0: float, x1: float, half_length: float, **properties) -> list[collision.Triangle]:
    return quad((x0, 0, -half_length), (x0, 0, half_length), (x1, 0, half_length), (x1, 0, -half_length), **properties)


def _ring(radius: float, sides: int) -> list[collision.Triangle]:
    """A wall that faces the origin."""
    angles = [math.tau * (i + 0.5) / sides for i in range(sides + 1)]
    posts = [(radius * math.cos(angle), radius * math.sin(angle)) for angle in angles]
    panels = (quad((x0, -1, z0), (x1, -1, z1), (x1, 3, z1), (x0, 3, z0)) for (x0, z0), (x1, z1) in zip(posts, posts[1:]))
    return [triangle for panel in panels for triangle in panel]


def _hills() -> list[collision.Triangle]:
    def point(x: int, z: int):
        return (x, 3 * math.sin(x / 9) * math.cos(z / 13), z)

    floor = quad((-5, 9, -5), (-5, 9, 5), (5, 9, 5), (5, 9, -5), surface=Surface.WOOD, color=(128, 255, 0, 0))
    for x in range(-40, 40, 5):
        for z in range(-40, 40, 5):
            corners = point(x, z), point(x, z + 5), point(x + 5, z + 5), point(x + 5, z)
            floor += quad(*corners, surface=Surface.GRASS if x < 0 else Surface.ASPHALT)
    return floor


def write(out: Path) -> None:
    canopy = quad((-2, 20, -2), (-2, 20, 2), (2, 20, 2), (2, 20, -2))
    slope = quad((-50, -5, -50), (-50, 5, 50), (50, 5, 50), (50, -5, -50))
    files = {f"{name}.car": car.to_bytes() for name, car in CARS.items()} | {
        "plain.cln": collision.write(_ground(-4000, 4000, 9000) + _ground(4000, 9000, 9000, surface=Surface.GRASS), []),
        "slope.cln": collision.write(slope, []),
        "square.cln": collision.write(_ground(-300, 300, 300), _ring(100 * math.sqrt(2), 4)),
        "ring.cln": collision.write(_ground(-300, 300, 300), _ring(60, 90)),
        "hills.cln": collision.write(_hills(), _ring(35, 40), canopy, Strings.NARROW_TABLE),
    }
    for name, data in files.items():
        (out / name).write_bytes(data)
