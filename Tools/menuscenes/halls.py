"""The two halls behind the menus: the garage, where the player's car drives in and stands on a turntable, and the
dealer's showroom, with a glass front onto the sky.

The game finds its places by node name: the cars' "Car_MainMenuStart_node", "Car_MainMenuStop_node",
"Car_MainMenuEnd_node" (the garage) and "Car_Store_node" (the dealer's turntable), the bracket line-up's
"Car2_MainMenuStop_node" to "Car4_MainMenuStop_node", and one camera holder for each menu camera. Both halls are
loaded at once and one is shown at a time, so the dealer stands far from the garage.
"""

import math
from dataclasses import dataclass, field

import numpy as np

from Tools.formats import bdae, collision, nav_lines
from Tools.menuscenes import textures
from Tools.menuscenes.geometry import Lamp, Lighting, Surface, band, box, disc, floor_triangles, mesh, patch, rectangle
from Tools.job import CONTENT
from Tools.particles import placed, sprites

GARAGE = "menu_garage"
DEALER = "menu_dealer"
DEALER_ORIGIN = np.array([400.0, 0.0, 0.0])  # Out of sight of the garage's cameras.
# Once the player touches the screen, the dealer's camera settles at this offset from the turntable, in world axes,
# whatever the hall looks like. The hall is therefore laid out in axes of its own and turned about its origin, so that
# from there the camera looks across the turntable to the glass front.
DEALER_CAMERA_OFFSET = np.array([-6.3136992, 0.7563777, -2.19909])
DEALER_TURN = math.radians(-150.0)  # about +y, from the hall's axes to the world's
CLOUDS_FILE = "menu_clouds.bdae"

_TURNTABLE_RADIUS = 3.1
_TURNTABLE_TOP = 0.004  # m above the floor: enough to keep the two apart in the depth buffer.
_CAR_LANE_END = 34.0  # m either side of the turntable where the garage's drive turns back.
_CAR_LOOP_DEPTH = 20.0
_BEZIER_ARC = 0.5522847  # Handle length of a quarter circle, as a share of its radius.

_TURN_TO_X = bdae.axis_angle((0, 1, 0), math.pi / 2)  # Cars face +z; this turns them to face +x.
_Z_DOWN = bdae.axis_angle((1, 0, 0), math.pi / 2)  # Turns a node's -z axis to point up.

_SHADER = CONTENT / "Shaders/Scenery"
SHADERS = [_SHADER.with_suffix(".vert"), _SHADER.with_suffix(".frag")]
HALL_EFFECT = bdae.Effect(
    "hall-fx",
    {
        "Solid": bdae.shader_pass(_SHADER),
        "Blended": bdae.shader_pass(_SHADER, blend="alpha", depth="test", cull=False),
        # The dealer's polished floor, which shows the second showroom car's mirror image that the game draws into
        # "CarMirrorRTT" before the hall.
        "Mirror": bdae.shader_pass(_SHADER, "MIRROR_FLOOR"),
    },
    [bdae.Parameter("DiffuseMapSampler")],
)


@dataclass
class Hall:
    """A hall's scene file, its textures and what its cars stand and drive on."""

    nodes: list[bdae.Node]
    textures: dict[str, np.ndarray]
    floor: list[Surface]
    effects: list[bdae.Effect] = field(default_factory=list)
    animation: bdae.Animation | None = None


def _materials(key: str, names: dict[str, str]) -> dict[str, bdae.Material]:
    """One for each texture; those named "glass" and "clouds" are blended."""
    materials = {}
    for name, technique in names.items():
        materials[name] = bdae.Material(f"{key}_{name}", HALL_EFFECT, {"DiffuseMapSampler": f"{key}_{name}.tga"},
                                        technique)
    return materials


def _camera(holder: str, position, target: str, fov_degrees: float) -> bdae.Node:
    """A holder that the camera presets look for, at the origin, with the camera itself inside. The game takes a scene
    camera's up from the -z axis of the node that holds it, so that node is turned to point its -z up."""
    camera = bdae.Camera(f"{holder}_lens", fovy=math.radians(fov_degrees), near=0.2, far=600.0, target=target)
    mount = bdae.Node(holder.removesuffix("_node"), [camera], position=tuple(position), rotation=_Z_DOWN)
    return bdae.Node(holder, children=[mount])


def _turned_about_y(vector, radians: float) -> np.ndarray:
    c, s = math.cos(radians), math.sin(radians)
    x, y, z = vector
    return np.array([c * x + s * z, y, -s * x + c * z])


def dealer_point(offset) -> np.ndarray:
    """A point of the dealer hall, given from its origin in the hall's own axes, in world coordinates."""
    return DEALER_ORIGIN + _turned_about_y(offset, DEALER_TURN)


def _dealer_turned(surface: Surface) -> Surface:
    """A surface of the dealer hall, built in the hall's axes, in world coordinates."""
    positions = np.array([dealer_point(p - DEALER_ORIGIN) for p in surface.positions])
    normals = np.array([_turned_about_y(n, DEALER_TURN) for n in surface.normals])
    return Surface(surface.material, positions, surface.uvs, normals, surface.triangles, surface.glow)


def _place(name: str, position, rotation=_TURN_TO_X) -> bdae.Node:
    return bdae.Node(name, position=tuple(float(value) for value in position), rotation=tuple(rotation))


# The garage


def garage() -> Hall:
    """A dark studio with a curved backdrop, lines of light, and a turntable; the car drives in through the left door
    and out through the right one."""
    rng = np.random.default_rng(2031)
    width, front, back, height = 18.0, 10.0, -12.0, 7.0
    door = 3.0  # half its width, along z
    door_top = 3.6
    lighting = Lighting(
        ambient=(0.2, 0.21, 0.25),
        sky=(0.08, 0.08, 0.1),
        lamps=[
            Lamp((0.0, 6.6, 0.0), (1.0, 0.96, 0.9), 3.2, 8.0, 0.8),
            Lamp((-4.5, 6.6, 2.5), (0.9, 0.93, 1.0), 0.9, 8.0, 0.6),
            Lamp((4.5, 6.6, 2.5), (0.9, 0.93, 1.0), 0.9, 8.0, 0.6),
            Lamp((-9.0, 6.4, -6.0), (0.55, 0.7, 1.0), 0.9, 9.0, 0.3),
            Lamp((9.0, 6.4, -6.0), (0.55, 0.7, 1.0), 0.9, 9.0, 0.3),
            Lamp((0.0, 5.0, -9.0), (0.35, 0.55, 1.0), 1.2, 8.0, 0.0),
            Lamp((-12.0, 6.4, 6.0), (1.0, 0.95, 0.88), 1.0, 9.0, 0.4),
            Lamp((12.0, 6.4, 6.0), (1.0, 0.95, 0.88), 1.0, 9.0, 0.4),
            Lamp((-26.0, 4.0, 0.0), (1.0, 0.9, 0.75), 0.8, 8.0, 0.5),
            Lamp((26.0, 4.0, 0.0), (1.0, 0.9, 0.75), 0.8, 8.0, 0.5),
        ],
        occluders=[((0.0, 0.0, 0.0), 2.4, 0.35)],
    )
    materials = _materials(GARAGE, {"floor": "Solid", "wall": "Solid", "trim": "Solid", "glow": "Solid", "accent": "Solid"})

    floor = [rectangle("floor", (-42.0, 0.0, 24.0), (84.0, 0.0, 0.0), (0.0, 0.0, -48.0), (84, 48), 4.0)]
    turntable = [
        disc("trim", (0.0, _TURNTABLE_TOP, 0.0), _TURNTABLE_RADIUS, 72, 6, 2.0),
        band("accent", (0.0, 0.0, 0.0), _TURNTABLE_RADIUS + 0.02, -0.02, _TURNTABLE_TOP + 0.01, 72, glow=(0.25, 0.75, 1.6)),
        disc("glow", (0.0, _TURNTABLE_TOP - 0.001, 0.0), _TURNTABLE_RADIUS + 0.12, 72, 1, 2.0, glow=(0.1, 0.35, 0.8)),
    ]
    # The backdrop curves up from the floor, so that it has no corner to catch the eye.
    cove = 2.5
    angles = np.linspace(0, math.pi / 2, 9)
    profile = [(back + cove - cove * math.sin(a), cove - cove * math.cos(a)) for a in angles] + [(back, height)]
    xs = np.linspace(-width, width, 37)
    points = np.array([[(x, y, z) for x in xs] for z, y in profile])
    backdrop = [patch("wall", points, 4.0)]
    walls = []
    for side in (-1, 1):
        x = side * width
        # Two panels beside the door and one above it; they face into the hall.
        for z0, z1 in ((door, front), (back, -door)):
            corner, u = ((x, 0.0, z1), (0.0, 0.0, z0 - z1)) if side < 0 else ((x, 0.0, z0), (0.0, 0.0, z1 - z0))
            walls.append(rectangle("wall", corner, u, (0.0, height, 0.0), (8, 4), 4.0))
        corner, u = ((x, door_top, door), (0.0, 0.0, -2 * door)) if side < 0 else ((x, door_top, -door), (0.0, 0.0, 2 * door))
        walls.append(rectangle("wall", corner, u, (0.0, height - door_top, 0.0), (3, 2), 4.0))
        # The door's frame glows, and so does its lane out.
        walls += box("glow", (x - 0.15, door_top, -door - 0.1), (x + 0.15, door_top + 0.12, door + 0.1), 1.0, glow=(1.4, 1.35, 1.3))
    walls.append(rectangle("wall", (width, 0.0, front), (-2 * width, 0.0, 0.0), (0.0, height, 0.0), (12, 4), 4.0))
    ceiling = [rectangle("trim", (-width, height, back), (2 * width, 0.0, 0.0), (0.0, 0.0, front - back), (12, 8), 4.0)]
    lights = []
    for z in (-6.0, -1.5, 3.0, 7.5):
        for x in (-12.0, -4.0, 4.0, 12.0):
            lights += box("glow", (x - 2.6, height - 0.08, z - 0.35), (x + 2.6, height, z + 0.35), 1.0, glow=(1.6, 1.58, 1.5), bottom=True)
    # Lines of light along the backdrop, and two pillars that frame the turntable.
    strips = []
    for y in (1.2 + cove, 2.2 + cove, 3.2 + cove):
        strips.append(rectangle("accent", (-width + 1, y, back + 0.03), (2 * width - 2, 0.0, 0.0), (0.0, 0.06, 0.0), (12, 1), 1.0,
                                glow=(0.3, 0.8, 1.7)))
    pillars = []
    for x in (-7.5, 7.5):
        pillars += box("trim", (x - 0.35, 0.0, -7.8), (x + 0.35, height, -7.1), 2.0)
        pillars += box("accent", (x - 0.05, 0.3, -7.1), (x + 0.05, height - 0.3, -7.05), 1.0, glow=(0.3, 0.8, 1.7))
    outside = [rectangle("trim", (x0, 0.0, z0), (0.0, 0.0, -2 * z0), (0.0, height, 0.0), (4, 3), 4.0)
               for x0, z0 in ((-40.0, 24.0),)] + [rectangle("trim", (40.0, 0.0, -24.0), (0.0, 0.0, 48.0), (0.0, height, 0.0), (4, 3), 4.0)]

    parts = {
        "garage_floor": floor,
        "garage_turntable": turntable,
        "garage_backdrop": backdrop,
        "garage_walls": walls + outside,
        "garage_ceiling": ceiling + lights,
        "garage_strips": strips + pillars,
    }
    nodes = [bdae.Node(name, [mesh(name, surfaces, materials, lighting)]) for name, surfaces in parts.items()]
    particle_materials = placed.materials(GARAGE)
    nodes += [
        _place("Car_MainMenuStart_node", (-26.0, 0.0, 0.0)),
        _place("Car_MainMenuStop_node", (0.0, 0.0, 0.0)),
        _place("Car_MainMenuEnd_node", (26.0, 0.0, 0.0)),
        _place("Car2_MainMenuStop_node", (-5.6, 0.0, -2.8)),
        _place("Car3_MainMenuStop_node", (5.6, 0.0, -2.8)),
        _place("Car4_MainMenuStop_node", (0.0, 0.0, -5.4)),
        bdae.Node("garage_target_node", position=(0.0, 0.55, 0.0)),
        bdae.Node("bracket_target_node", position=(0.0, 0.6, -2.6)),
        _camera("main_camera_node", _MAIN_CAMERA, "garage_target_node", 50.0),
        # Far enough that the car stands clear between the garage's two panels.
        _camera("carselection_camera_node", (-8.9, 1.6, 9.4), "garage_target_node", 48.0),
        _camera("bracket_camera_node", (0.0, 2.6, 9.0), "bracket_target_node", 55.0),
        bdae.Node("garage_sun", position=(-30.0, 80.0, 40.0)),
        placed.motes("garage_motes_node", (0.0, 1.6, 0.0), particle_materials["glow"], 41),
        placed.floor_smoke("garage_floor_smoke_node", (0.0, 0.15, 0.0), particle_materials["puff"], 42),
    ]
    pictures = {
        "floor": textures.polished_concrete(rng),
        "wall": textures.studio_paint(rng, (0.42, 0.45, 0.52)),
        "trim": textures.graphite(rng),
        "glow": textures.plain((1.0, 1.0, 1.0)),
        "accent": textures.plain((1.0, 1.0, 1.0)),
        "particle_puff": sprites.puff(np.random.default_rng(43)),
        "particle_droplet": sprites.droplet(),
    }
    ground = [rectangle("floor", (-42.0, 0.0, 24.0), (84.0, 0.0, 0.0), (0.0, 0.0, -48.0), (14, 8), 4.0)]
    return Hall(nodes, pictures, ground, animation=_bracket_flights())


_MAIN_CAMERA = (6.4, 1.75, 6.9)
# The main menu's clip, which the game loops: the camera holds its place, and the menu's orbit moves it.
_MAIN_CLIP = "main_anim"

# The bracket's line-up: the places of its four cars, in the order of their stop nodes.
_BRACKET_PLACES = np.array([(0.0, 0.0, 0.0), (-5.6, 0.0, -2.8), (5.6, 0.0, -2.8), (0.0, 0.0, -5.4)])
# Where the bracket camera stands to show one car, from the car's place, and what it looks at on the car.
_BRACKET_VIEW = np.array([3.4, 1.9, 4.6])
_BRACKET_LOOK = np.array([0.0, 0.5, 0.0])
# The flights that the game plays between two cars of the line-up, from the first to the second. Flights back are the
# same clips played backwards, so four cars need five of them.
_BRACKET_FLIGHTS = [(1, 0), (1, 2), (2, 3), (3, 0), (2, 0)]
_FLIGHT_MS = 1200
_FLIGHT_GAP_MS = 100
_FLIGHT_LIFT = 0.8  # m, at the middle of a flight


def _bracket_flights() -> bdae.Animation:
    """The clips "car<i>tocar<j>" of the bracket camera: the camera and the point it looks at fly from car i to car j,
    rising a little on the way. A clip held at its first frame shows car i."""
    times, eyes, looks, clips = [], [], [], []
    for number, (first, second) in enumerate(_BRACKET_FLIGHTS):
        start = number * (_FLIGHT_MS + _FLIGHT_GAP_MS)
        a, b = _BRACKET_PLACES[first], _BRACKET_PLACES[second]
        for fraction in (0.0, 0.5, 1.0):
            place = a + (b - a) * fraction
            lift = np.array([0.0, _FLIGHT_LIFT * (fraction == 0.5), 0.0])
            times.append(start + fraction * _FLIGHT_MS)
            eyes.append(tuple((place + _BRACKET_VIEW + lift).tolist()))
            looks.append(tuple((place + _BRACKET_LOOK).tolist()))
        clips.append(bdae.Clip(f"car{first}tocar{second}", start, start + _FLIGHT_MS))
    still = len(_BRACKET_FLIGHTS) * (_FLIGHT_MS + _FLIGHT_GAP_MS)
    clips.append(bdae.Clip(_MAIN_CLIP, still, still + _FLIGHT_MS))
    return bdae.Animation(
        [bdae.Channel("bracket_camera", bdae.Target.POSITION, times, eyes),
         bdae.Channel("bracket_target_node", bdae.Target.POSITION, times, looks),
         bdae.Channel("main_camera", bdae.Target.POSITION, [still, still + _FLIGHT_MS], [_MAIN_CAMERA] * 2)],
        clips=clips,
    )


def garage_lines() -> bytes:
    """The garage's drive: in from the left door past the turntable and out of the right one, then round behind the
    backdrop back to the start; the game needs it closed."""
    return nav_lines.write([_loop(0.0), _loop(1.2), _loop(-1.2), _loop(0.0)])


def _loop(offset: float) -> list[nav_lines.Segment]:
    """A long oval along x; `offset` moves it outwards, to the left of a car driving it."""
    end, depth = _CAR_LANE_END, _CAR_LOOP_DEPTH
    radius = depth / 2 + offset
    centre_z = -depth / 2
    near_z, far_z = centre_z + radius, centre_z - radius

    def straight(a, b):
        a, b = np.array(a, float), np.array(b, float)
        return tuple(tuple(point.tolist()) for point in (a, a + (b - a) / 3, a + 2 * (b - a) / 3, b))

    def quarter(centre_x, start_angle, turn):
        """A quarter circle about (centre_x, centre_z) from `start_angle`, turning by `turn` (plus or minus pi/2)."""
        def at(angle):
            return np.array([centre_x + radius * math.cos(angle), 0.0, centre_z + radius * math.sin(angle)])

        def tangent(angle):
            return np.array([-math.sin(angle), 0.0, math.cos(angle)]) * math.copysign(1, turn)

        a, b = start_angle, start_angle + turn
        handle = _BEZIER_ARC * radius
        return tuple(tuple(point.tolist()) for point in (at(a), at(a) + tangent(a) * handle, at(b) - tangent(b) * handle, at(b)))

    half = math.pi / 2
    return [
        straight((-end, 0.0, near_z), (0.0, 0.0, near_z)),
        straight((0.0, 0.0, near_z), (end, 0.0, near_z)),
        quarter(end, half, -half),
        quarter(end, 0.0, -half),
        straight((end, 0.0, far_z), (-end, 0.0, far_z)),
        quarter(-end, -half, -half),
        quarter(-end, -math.pi, -half),
    ]


# The dealer


def dealer() -> Hall:
    """A bright showroom with a glass front onto the sky; the dealer's car turns on the turntable in the middle, and
    two cars stand on plinths. The hall is built in its own axes and turned into the world's (`dealer_point`)."""
    rng = np.random.default_rng(4077)
    o = DEALER_ORIGIN
    width, front, back, height = 16.0, 11.0, -9.0, 8.0
    lighting = Lighting(
        ambient=(0.42, 0.43, 0.46),
        sky=(0.16, 0.18, 0.22),
        lamps=[
            Lamp(o + (0.0, 7.6, 0.0), (1.0, 0.98, 0.95), 1.6, 8.0, 0.8),
            Lamp(o + (-8.0, 7.6, -3.5), (1.0, 0.97, 0.92), 0.9, 8.0, 0.7),
            Lamp(o + (8.0, 7.6, -3.5), (1.0, 0.97, 0.92), 0.9, 8.0, 0.7),
            Lamp(o + (0.0, 4.0, back - 3.0), (0.75, 0.85, 1.0), 1.1, 12.0, 0.0),
        ],
        occluders=[(o + (0.0, 0.0, 0.0), 2.4, 0.3), (o + (-8.0, 0.3, -4.0), 2.2, 0.3), (o + (8.0, 0.3, -4.0), 2.2, 0.3)],
    )
    materials = _materials(DEALER, {"floor": "Mirror", "wall": "Solid", "trim": "Solid", "glow": "Solid", "sky": "Solid",
                                    "glass": "Blended"})
    materials["turntable"] = bdae.Material(f"{DEALER}_turntable", HALL_EFFECT, {"DiffuseMapSampler": f"{DEALER}_wall.tga"},
                                           "Mirror")
    floor = [rectangle("floor", o + (-26.0, 0.0, 16.0), (52.0, 0.0, 0.0), (0.0, 0.0, -32.0), (52, 32), 2.0)]
    turntable = [
        disc("turntable", o + (0.0, _TURNTABLE_TOP, 0.0), _TURNTABLE_RADIUS, 72, 6, 2.0),
        band("glow", o, _TURNTABLE_RADIUS + 0.02, -0.02, _TURNTABLE_TOP + 0.01, 72, glow=(1.5, 1.45, 1.35)),
    ]
    plinths = []
    for x in (-8.0, 8.0):
        plinths += box("wall", o + (x - 2.6, 0.0, -6.2), o + (x + 2.6, 0.3, -1.8), 2.0)
    # The glass front: a low wall, mullions, and the sky beyond.
    glass_front = [rectangle("trim", o + (-width, 0.0, back), (2 * width, 0.0, 0.0), (0.0, 0.6, 0.0), (8, 1), 2.0)]
    for x in np.linspace(-width, width, 9):
        glass_front += box("trim", o + (x - 0.12, 0.6, back - 0.12), o + (x + 0.12, height, back + 0.12), 1.0)
    glass_front.append(rectangle("glass", o + (-width, 0.6, back + 0.02), (2 * width, 0.0, 0.0), (0.0, height - 0.6, 0.0), (1, 1),
                                 2 * width))
    sky = [rectangle("sky", o + (-90.0, -12.0, -70.0), (180.0, 0.0, 0.0), (0.0, 70.0, 0.0), (1, 1), 180.0, glow=(1.0, 1.0, 1.0))]
    sky[0].uvs[:, 1] = 1.0 - sky[0].uvs[:, 1] * (180.0 / 70.0)
    walls = []
    for side in (-1, 1):
        corner, u = (o + (-width, 0.0, front), (0.0, 0.0, back - front)) if side < 0 else (o + (width, 0.0, back), (0.0, 0.0, front - back))
        walls.append(rectangle("wall", corner, u, (0.0, height, 0.0), (8, 4), 4.0))
    walls.append(rectangle("wall", o + (width, 0.0, front), (-2 * width, 0.0, 0.0), (0.0, height, 0.0), (12, 4), 4.0))
    ceiling = [rectangle("wall", o + (-width, height, back), (2 * width, 0.0, 0.0), (0.0, 0.0, front - back), (12, 8), 4.0)]
    for z in (-5.0, 0.0, 5.0):
        ceiling += box("glow", o + (-12.0, height - 0.1, z - 0.5), o + (12.0, height, z + 0.5), 1.0, glow=(1.7, 1.68, 1.62), bottom=True)

    parts = {
        "dealer_floor": floor,
        "dealer_turntable": turntable,
        "dealer_plinths": plinths,
        "dealer_walls": walls + ceiling,
        "dealer_front": glass_front,
        "dealer_sky": sky,
    }
    turn = bdae.axis_angle((0, 1, 0), DEALER_TURN)
    hall_place = tuple(dealer_point(-o).tolist())
    nodes = [bdae.Node(name, [mesh(name, surfaces, materials, lighting)], position=hall_place, rotation=turn)
             for name, surfaces in parts.items()]
    nodes += [
        _place("Car_Store_node", o, bdae.axis_angle((0, 1, 0), _STORE_HEADING)),
        bdae.Node("dealer_target_node", position=tuple(dealer_point(_DEALER_TARGET).tolist())),
        bdae.Node("lottery_target_node", position=tuple(dealer_point((0.0, 0.8, -2.0)).tolist())),
        _camera("showroom_camera_node", dealer_point(_SHOWROOM_CAMERA), "dealer_target_node", 48.0),
        _camera("timelimited_camera_node", dealer_point(_LOTTERY_CAMERA), "lottery_target_node", 55.0),
        bdae.Node("dealer_sun", position=tuple(dealer_point((40.0, 90.0, -60.0)).tolist())),
    ]
    pictures = {
        "floor": textures.showroom_tiles(rng),
        "wall": textures.studio_paint(rng, (0.86, 0.86, 0.88)),
        "trim": textures.graphite(rng),
        "glow": textures.plain((1.0, 1.0, 1.0)),
        "sky": textures.skyline(rng),
        "glass": textures.glass(),
    }
    ground = [rectangle("floor", o + (-26.0, 0.0, 16.0), (52.0, 0.0, 0.0), (0.0, 0.0, -32.0), (8, 6), 2.0)]
    floor = [_dealer_turned(surface) for surface in ground + plinths[:1] + plinths[5:6]]
    return Hall(nodes, pictures, floor, animation=_showroom_entrance())


# The places below are in the dealer hall's axes. The showroom camera stands further out on the line of the camera that
# a touch brings in, so that a touch only draws the view in rather than swinging it round the car; the car turns its
# nose 25 degrees to the camera's right, to show its front three-quarter.
_DEALER_TARGET = np.array([0.0, 0.6, 0.0])  # m, from the hall's origin: what the dealer's camera looks at
_SHOWROOM_CAMERA = _DEALER_TARGET + _turned_about_y(DEALER_CAMERA_OFFSET * 1.35, -DEALER_TURN)
_STORE_HEADING = math.atan2(DEALER_CAMERA_OFFSET[0], DEALER_CAMERA_OFFSET[2]) + math.radians(25.0)  # in world axes
_LOTTERY_CAMERA = np.array([-6.5, 2.3, 8.5])
# The clip that the dealer and the lottery play as they open, and that the dealer plays again while nobody touches the
# screen, behind a white flash as it ends: each camera glides in from further out and higher up to its place; the
# dealer's then drifts slowly round the turntable, so that the flashes come seldom.
_ENTRANCE_CLIP = "showroom_clip_1"
_ENTRANCE_MS = 1500
_ENTRANCE_START = np.array([2.5, 1.2, 3.0])  # m, from the camera's place
_DRIFT_MS = 10000
_DRIFT_KEYS = 8
_DRIFT_TURN = math.radians(-30.0)  # about the turntable's axis, over the whole drift


def _showroom_entrance() -> bdae.Animation:
    times = [0, _ENTRANCE_MS * 0.6, _ENTRANCE_MS]
    easing = (1.0, 0.15, 0.0)  # of the way still to go at each key
    entrance = {mount: [tuple(dealer_point(place + _ENTRANCE_START * left).tolist()) for left in easing]
                for mount, place in (("showroom_camera", _SHOWROOM_CAMERA), ("timelimited_camera", _LOTTERY_CAMERA))}
    drift_times = [_ENTRANCE_MS + _DRIFT_MS * (k + 1) / _DRIFT_KEYS for k in range(_DRIFT_KEYS)]
    offset = _SHOWROOM_CAMERA - _DEALER_TARGET
    drift = []
    for k in range(1, _DRIFT_KEYS + 1):
        angle = _DRIFT_TURN * k / _DRIFT_KEYS
        c, s = math.cos(angle), math.sin(angle)
        turned = np.array([c * offset[0] + s * offset[2], offset[1], -s * offset[0] + c * offset[2]])
        drift.append(tuple(dealer_point(_DEALER_TARGET + turned).tolist()))
    channels = [
        bdae.Channel("showroom_camera", bdae.Target.POSITION, times + drift_times, entrance["showroom_camera"] + drift),
        bdae.Channel("timelimited_camera", bdae.Target.POSITION, times + drift_times[-1:],
                     entrance["timelimited_camera"] + entrance["timelimited_camera"][-1:]),
    ]
    return bdae.Animation(channels, clips=[bdae.Clip(_ENTRANCE_CLIP, 0, _ENTRANCE_MS + _DRIFT_MS)])


def clouds() -> tuple[bytes, dict[str, np.ndarray]]:
    """A sheet of cloud that drifts across the dealer's sky: its file and its texture."""
    rng = np.random.default_rng(5150)
    material = bdae.Material("menu_clouds", HALL_EFFECT, {"DiffuseMapSampler": "menu_clouds.tga"}, "Blended")
    sheet = rectangle("clouds", (-70.0, 0.0, 0.0), (140.0, 0.0, 0.0), (0.0, 30.0, 0.0), (1, 1), 140.0, glow=(1.0, 1.0, 1.0))
    sheet.uvs[:, 1] = 1.0 - sheet.uvs[:, 1] * (140.0 / 30.0)
    lighting = Lighting(ambient=(1.0, 1.0, 1.0))
    node = bdae.Node("clouds", [mesh("clouds", [sheet], {"clouds": material}, lighting)])
    return bdae.Scene([node]).pack(), {"menu_clouds": textures.clouds(rng)}


def collision_file(halls: list[Hall]) -> bytes:
    """The floors of both halls, and the garage's backdrop as a wall that no drive reaches."""
    floor = [collision.Triangle(*corners) for hall in halls for corners in floor_triangles(hall.floor)]
    wall = collision.quad((-18.0, -1.0, -30.0), (18.0, -1.0, -30.0), (18.0, 7.0, -30.0), (-18.0, 7.0, -30.0))
    return collision.write(floor, wall)
