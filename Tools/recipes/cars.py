"""The models, textures and driving data of the cars in Content/Cars, and the effects that they share."""

from pathlib import Path

from Tools import description
from Tools.cars import driver, effects, instruments, shadow
from Tools.cars.car import Car
from Tools.cars.model import Model
from Tools.formats import bdae
from Tools.job import CONTENT, Files, Job


def descriptions() -> list[Path]:
    """A file's stem is its car's model name."""
    return sorted((CONTENT / "Cars").glob("*.toml"))


def _packed(archive: str, files: Files) -> dict[str, bytes]:
    return {f"{archive}/{name}": contents for name, contents in files.items()}


def make_car(path: Path) -> Files:
    car = description.load(path, Car)
    model = Model(path.stem, car)
    return (
        _packed("data/cars.cvk", {f"{path.stem}.car": car.physics.to_bytes()})
        | _packed("data/car_meshes.cvk", model.scene_files())
        | _packed("tex_pvx/car_tex.cvk", model.textures())
    )


def make_effects() -> Files:
    """With the driver figures, which every car seats."""
    textures = _packed("tex_pvx/car_tex.cvk", {shadow.ATLAS: shadow.atlas(), instruments.ATLAS: instruments.atlas()})
    common = shadow.scene("common", 4.4, 1.85, bdae.External(effects.FILE, effects.SHADOW))
    textures |= _packed("data/car_meshes.cvk", {shadow.COMMON: common})
    return _packed("data/materials.cvk", effects.files()) | driver.files() | textures


def jobs() -> list[Job]:
    shaders = sorted({path for effect in effects.ALL for each in effect.passes() for path in (each.vertex, each.fragment)})
    cars = [Job(f"car-{path.stem}", make_car, (path,), [path, *shaders]) for path in descriptions()]
    return [Job("car-effects", make_effects, inputs=shaders), *cars]
