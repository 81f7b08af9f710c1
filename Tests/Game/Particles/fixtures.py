"""Effect libraries: one of plain effects, one in every version, and the game's own."""

from dataclasses import replace
from pathlib import Path

from PIL import Image

from Tools.formats import bdae, particles
from Tools.formats.binary_stream import Strings
from Tools.formats.particles import Atlas, Attractor, Effect, Emitter, Gravity, Kind, Orbit, Shape, Sound, Spin, Version, Zone
from Tools.recipes import particles as recipe

STEADY = Emitter("steady", rate=(10, 10), life=(1000, 1000), parameters={"Texture": "quarters.tga"})
SINGLE = replace(STEADY, duration=(0, 0))

VARIANTS = {
    "steady": STEADY,
    "single": SINGLE,
    "flood": replace(STEADY, rate=(200, 200), size=(0.1, 0.1)),
    "pulsing": replace(STEADY, life=(9000, 9000), start_delay=250, duration=(0, 0), restart_delay=(200, 200)),
    "thrown": replace(STEADY, velocity=(0.002, 0.004, 0), affectors=[Gravity((0, -0.008, 0))]),
    "attracted": replace(SINGLE, affectors=[Attractor((3, 4, 0), 2, axes=(True, False, True), window=(0, 0.5))]),
    "orbiting": replace(SINGLE, zone=Zone(centre=(1, 0, 0)), affectors=[Orbit((-1, 0, 0), (0, 0, 90000), (0, 0, 90000))]),
    "fading": replace(SINGLE, colour_curve=[(0, 9, 9, 9, 9), (0.5, 9, 9, 9, 9), (1, 55, 255, 255, 55)],
                      size_curve=[(0, 9, 9), (0, 9, 9), (1, 5, 1)]),
    "box": replace(STEADY, zone=Zone(Shape.BOX, (1, 1, 1), size=(2, 0, 4))),
    "shell": replace(STEADY, zone=Zone(Shape.SPHERE, radii=(2, 2))),
    "cylinder": replace(STEADY, zone=Zone(Shape.CYLINDER, radii=(1, 3), height=2)),
    "sprite": replace(SINGLE, size=(4, 4)),
    "atlas": replace(SINGLE, size=(4, 4), atlas=Atlas(2, 2, 999)),
    "streak": replace(SINGLE, size=(4, 4), velocity=(0.0001, 0, 0), follow_motion=True),
    "turned": replace(SINGLE, size=(4, 4), kind=Kind.ORIENTED_QUAD, orientation=(0, 0, 90)),
    "following": replace(SINGLE, world_space=False),
    "trailing": replace(SINGLE, world_space=False, follow_curve=[(0, 0)]),
    "meshes": replace(STEADY, kind=Kind.MESH, tag="chip.bdae", attached_scene="chip.bdae"),
    "too many layers": replace(STEADY, layers=[(0, 1, 1, 0, 0, 0)] * 17),
    "unknown zone": replace(STEADY, zone=Zone(5)),
}

EVERYTHING = replace(
    STEADY, material="unlit textured blend NO depth", technique="SplitAlpha", technique_index=1,
    parameters={"Gloss": 0.5, "Count": 3, "Texture": "quarters.tga"}, zone=Zone(Shape.RING, radii=(1, 2)),
    spread=(1, 2, 3), colours=((1, 2, 3, 4), (5, 6, 7, 8)), atlas=Atlas(4, 2, 799), layers=[(0, 1, 1, 0, 0, 0)] * 3,
    rendering_layer=7, tag="tag", sounds=[Sound("hiss", (1, 2, 3), True)], velocity_curve=[(0, 1, 2, 3)],
    affectors=[Attractor((1, 2, 3), 4), Gravity((0, -1, 0)), Orbit((0, 0, 0), (1, 1, 1), (2, 2, 2)), Spin((10, 20), (25, 75))],
)


def write(out: Path) -> None:
    quarters = Image.new("RGBA", (2, 2))
    quarters.putdata([(255, 0, 0), (0, 255, 0), (0, 0, 255), (255, 255, 0)])
    quarters.resize((64, 64), Image.NEAREST).save(out / "quarters.tga")
    (out / "chip.bdae").write_bytes(bdae.Scene([bdae.Node("Chip")]).pack())

    (out / "plain.bin").write_bytes(particles.pack([Effect(name, [emitter]) for name, emitter in VARIANTS.items()]))
    for version in range(Version.OLDEST - 1, Version.NEWEST + 2):
        strings = list(Strings)[version % len(Strings)]
        (out / f"{version}.bin").write_bytes(particles.pack([Effect("pair", [EVERYTHING] * 2)], version, strings))
    for name, contents in recipe.make(recipe.SOURCE).items():
        (out / name).parent.mkdir(parents=True, exist_ok=True)
        (out / name).write_bytes(contents)
