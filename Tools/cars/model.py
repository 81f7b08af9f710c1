"""A car's scene files and textures, with the node names that the game looks for."""

import numpy as np

from Tools.cars import bodywork, cockpit, effects, interior, shadow, wheels
from Tools.cars.bodywork import Detail
from Tools.cars.car import Car, rgb
from Tools.cars.patches import Patch, both_sides, mesh
from Tools.cars.skin import Skin
from Tools.cars.surfaces import Cabin, Hull
from Tools.formats import bdae, texture

_HI_RES = Detail(
    end_steps=10,
    arch_steps=9,
    door_steps=4,
    hull_rows=(0, 0.05, 0.12, 0.2, 0.29, 0.39, 0.45, 0.5, 0.56, 0.61, 0.65, 0.7, 0.76, 0.88, 1.02, 1.16, 1.3),
    cabin_steps=5,
    cabin_rows=(0, 0.2, 0.37, 0.43, 0.45, 0.48, 0.55, 0.7, 0.85, 1),
    wheel_segments=16,
    fitting_steps=6,
    dash_steps=6,
)
_FULL_RES = Detail(
    end_steps=6,
    arch_steps=6,
    door_steps=2,
    hull_rows=(0, 0.12, 0.27, 0.45, 0.56, 0.65, 0.76, 1.02, 1.3),
    cabin_steps=4,
    cabin_rows=(0, 0.38, 0.45, 0.54, 0.76, 1),
    wheel_segments=12,
    fitting_steps=4,
    dash_steps=4,
    seat_steps=4,
)
_MID_RES = Detail(
    end_steps=5,
    arch_steps=4,
    door_steps=2,
    hull_rows=(0, 0.2, 0.47, 0.65, 0.76, 1.3),
    cabin_steps=2,
    cabin_rows=(0, 0.4, 0.52, 1),
    wheel_segments=10,
)
_LOW_RES = Detail(
    end_steps=3,
    arch_steps=3,
    door_steps=1,
    hull_rows=(0, 0.47, 0.65, 0.76, 1.3),
    cabin_steps=2,
    cabin_rows=(0, 0.45, 1),
    wheel_segments=6,
    spoiler_steps=2,
)
_BOX_RES = Detail(
    end_steps=2,
    arch_steps=2,
    door_steps=1,
    hull_rows=(0, 0.47, 0.76, 1.3),
    cabin_steps=1,
    cabin_rows=(0, 0.45, 1),
    wheel_segments=5,
    spoiler_steps=1,
)

# Name, whether it is at the tail, what picks its lenses from the detail texture, and its colour.
_GLOWS = (
    ("GlowHeadlight", False, (0, 0, 1.2), (1.0, 0.97, 0.85)),
    ("GlowBacklight", True, (2.2, -2.2, 0), (1.0, 0.16, 0.08)),
    ("GlowNightlight", True, (1.2, -1.2, 0), (0.6, 0.03, 0.02)),
)


_SINGLE_WINDOWS = ("front", "rear", "left", "right")


# The game's hood view looks from its row's offset from the hood node, (0, 0.35, -0.1) in the car's frame, then one
# metre further out along the line from the car's origin. The node is placed so that the eye ends where these say.
_HOOD_VIEW_OFFSET = np.array([0.0, 0.35, -0.1])
_HOOD_VIEW_PUSH = 1.0
_HOOD_EYE_PLACE = 0.9  # of the way from the nose to the windscreen
_HOOD_EYE_ABOVE_SKIN = 0.25


class Model:
    def __init__(self, name: str, car: Car):
        self._name, self._car = name, car
        self._hull = Hull(car)
        self._cabin = Cabin(self._hull)
        self._skin = Skin(self._cabin)
        self._detail_texture = f"{name}_detail.tga"
        samplers = {"DiffSampler": self._paint_texture(0), "DetailSampler": self._detail_texture}
        self._material = bdae.Material(f"{name}_body", bdae.External(effects.FILE, effects.BODY), samplers)
        self._glass = self._glass_material("glass", effects.BODY, samplers)
        # Each window that cracks on its own needs a material of its own, which holds its crack.
        self._single_glass = {piece: self._glass_material(f"glass_{piece}", effects.WINDOW, samplers) for piece in _SINGLE_WINDOWS}

    def _glass_material(self, kind: str, effect: bdae.Effect, samplers: dict[str, str]) -> bdae.Material:
        return bdae.Material(f"{self._name}_{kind}", bdae.External(effects.FILE, effect), samplers, effects.GLASS_TECHNIQUE)

    def scene_files(self) -> dict[str, bytes]:
        scenes = {
            "": self._glows() + self._dummies(),
            "_hires": self._level("HiRes", "hires", _HI_RES, inside=True),
            "_fullres": [
                *self._level("FullRes", "fullres", _FULL_RES, inside=True),
                *self._level("MidRes", "MidRes", _MID_RES, inside=False),
                self._distant_level("LowRes", _LOW_RES),
                self._distant_level("BoxRes", _BOX_RES),
            ],
        }
        files = {f"{self._name}{suffix}.bdae": bdae.Scene(nodes).pack() for suffix, nodes in scenes.items()}
        size = self._car.physics
        seat = self._seat()
        mirror = bdae.Material(f"{self._name}_mirror", bdae.External(effects.FILE, effects.MIRROR),
                               {"MirrorReflSampler": self._detail_texture})
        files[f"{self._name}_camview.bdae"] = cockpit.scene(self._name, seat, size.width, self._skin, self._material, mirror)
        return files | {f"{self._name}_shadow.bdae": shadow.scene(self._name, size.length, size.width,
                                                                  bdae.External(effects.FILE, effects.SHADOW))}

    def textures(self) -> dict[str, bytes]:
        paints = {self._paint_texture(i): np.full((4, 4, 3), rgb(paint), np.uint8) for i, paint in enumerate(self._car.paints)}
        pictures = paints | {self._detail_texture: self._skin.texels()}
        return {name: texture.encode(texels, colour=False) for name, texels in pictures.items()}

    def _paint_texture(self, index: int) -> str:
        return f"{self._name}_body_color_{index}.tga"

    def _left_wheel_centres(self) -> dict[str, np.ndarray]:
        x = self._car.physics.width / 2 - wheels.TYRE_WIDTH / 2 - 0.005
        return {axle: np.array([x, self._car.physics.wheel_radius, z]) for axle, z in zip("FB", self._hull.axles)}

    def _body(self, name: str, half: list[Patch]) -> bdae.Node:
        return bdae.Node(name, [mesh(name, both_sides(half), self._material)])

    def _level(self, name: str, suffix: str, detail: Detail, inside: bool) -> list[bdae.Node]:
        """The tyres belong to the rim nodes, because the game hides the wheel nodes of a car that is not near. With
        `inside` the glass is clear and shows the interior; otherwise it is as dark as it looks from afar."""
        nodes = [self._body(name, bodywork.half_body(self._cabin, self._skin, detail, glass=False, opening=inside))]
        windows = bodywork.half_windows(self._cabin, self._skin, detail)
        if inside:
            glass = both_sides([interior.lining(patch) for patch in windows]) + both_sides(windows)
            nodes.append(bdae.Node(f"windows_{suffix}", [mesh(f"windows_{suffix}", glass, self._glass)]))
            nodes += self._single_windows(suffix, detail)
            inside_half = interior.half_interior(self._cabin, self._skin, self._seat(), detail.dash_steps, detail.seat_steps)
            nodes.append(self._body("Interior", inside_half))
            nodes.append(bdae.Node(f"Hood_{suffix}", position=self._hood()))
        else:
            nodes.append(self._body(f"windows_{suffix}", windows))
        parts = {"Rim": wheels.wheel(self._car, self._skin, detail.wheel_segments), "Wheel": wheels.calliper(self._car, self._skin)}
        for part, left in parts.items():
            for side, sign, patches in (("L", 1, left), ("R", -1, [patch.mirrored() for patch in left])):
                shape = mesh(f"{part}_{side}_{suffix}", patches, self._material)
                for axle, centre in self._left_wheel_centres().items():
                    nodes.append(bdae.Node(f"{part}_{axle}{side}_{suffix}", [shape], position=centre * (sign, 1, 1)))
        return nodes

    def _single_windows(self, suffix: str, detail: Detail) -> list[bdae.Node]:
        """What the game shows instead of the windows once one of them cracks: the same glass in four parts."""
        pieces = bodywork.single_windows(self._cabin, self._skin, detail)
        halves = {
            "front": [pieces["front"], pieces["front"].mirrored()],
            "rear": [pieces["rear"], pieces["rear"].mirrored()],
            "left": [pieces["side"]],
            "right": [pieces["side"].mirrored()],
        }
        nodes = []
        for piece, patches in halves.items():
            glass = [interior.lining(patch) for patch in patches] + patches
            name = f"window_{piece}_{suffix}"
            nodes.append(bdae.Node(name, [mesh(name, glass, self._single_glass[piece])]))
        return nodes

    def _distant_level(self, name: str, detail: Detail) -> bdae.Node:
        wheel = wheels.plain_wheel(self._car, self._skin, detail.wheel_segments)
        fixed = [patch.moved(centre) for centre in self._left_wheel_centres().values() for patch in wheel]
        return self._body(name, bodywork.half_body(self._cabin, self._skin, detail) + fixed)

    def _glows(self) -> list[bdae.Node]:
        nodes = []
        for name, at_tail, lens, colour in _GLOWS:
            values = {"DetailSampler": self._detail_texture, "LensFilter": lens, "GlowColor": colour}
            material = bdae.Material(f"{self._name}_{name}", bdae.External(effects.FILE, effects.GLOW), values)
            cover = bodywork.lamp_cover(self._hull, self._skin, at_tail)
            nodes += [bdae.Node(name + side, [mesh(name + side, [patch], material)]) for side, patch in zip("LR", both_sides([cover]))]
        return nodes

    def _hood(self) -> tuple[float, float, float]:
        """Where the hood view's eye comes to lie just above the bonnet, near the windscreen, looking over it. The
        bonnet is part of the body, so the node holds no mesh of its own."""
        z = float(self._hull.z_at(_HOOD_EYE_PLACE * self._hull.body.cabin[0]))
        eye = np.array([0.0, float(self._hull.top(0.0, z)) + _HOOD_EYE_ABOVE_SKIN, z])
        reach = float(np.linalg.norm(eye))
        return tuple(float(c) for c in eye * (reach - _HOOD_VIEW_PUSH) / reach - _HOOD_VIEW_OFFSET)

    def _seat(self) -> tuple[float, float, float]:
        return next(node.position for node in self._dummies() if node.id == "dummy_driver_seat")

    def _dummies(self) -> list[bdae.Node]:
        hull = self._hull
        on_the_left = {
            "dummy_Headlight{}_1": hull.point(0.76, 0.56),
            "dummy_Backlight{}_1": hull.point(hull.girth - 0.66, 0.51),
            "dummy_ParticleFire{}_1": bodywork.exhaust_position(hull),
        } | {f"dummy_ParticleWheel{axle}{{}}": centre * (1, 0, 1) for axle, centre in self._left_wheel_centres().items()}
        places = {name.format(side): place * (sign, 1, 1) for name, place in on_the_left.items() for side, sign in (("L", 1), ("R", -1))}
        places["dummy_driver_seat"] = (0.36, hull.body.clearance + 0.12, float(hull.z_at(hull.body.cabin[1])) - 0.35)
        places["dummy_particle_height"] = places["dummy_jump_damage"] = (0, hull.body.clearance, 0)
        return [bdae.Node(name, position=place) for name, place in places.items()]
