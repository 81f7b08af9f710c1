"""A bundled car, the effects it shares, the particle library, and two cars whose files are missing or damaged."""

from pathlib import Path

from Tools.cars import effects
from Tools.formats import bdae, game_data
from Tools.formats import game_records as r
from Tools.job import CONTENT
from Tools.recipes import cars, particles, weather_effects

MODEL = "pellin_zest"
PAINTS = [(200, 20, 24, 255), (240, 240, 240, 255), (20, 60, 200, 255)]


def _box(name: str, centre: tuple[float, float, float], size: float = 0.3, effect_file: str = effects.FILE) -> bdae.Mesh:
    """A small square facing up, with vertex colours whose third byte the damage paints."""
    x, y, z = centre
    corners = [(x - size, y, z - size), (x + size, y, z - size), (x + size, y, z + size), (x - size, y, z + size)]
    material = bdae.Material(f"{name}-material", bdae.External(effect_file, effects.BODY))
    return bdae.Mesh(f"{name}-mesh", corners, [bdae.Group([0, 2, 1, 0, 3, 2], material)], normals=[(0, 1, 0)] * 4,
                     uvs=[(0, 0)] * 4, colors=[(255, 0, 0, 255)] * 4)


def _kit() -> dict[str, bytes]:
    """A car of loose parts: a body, a hood in a group with a pivot, bumpers and four single windows."""
    parts = [bdae.Node("FullRes", [_box("FullRes", (0, 0.5, 0), 1.0)])]
    hood = bdae.Node("Hood_fullres", children=[bdae.Node("hood_shape", [_box("hood", (0, 0, 0))]),
                                                bdae.Node("hood_PIVOT", position=(0, 0.1, 0))], position=(0, 0.8, 1.2))
    parts.append(hood)
    for name, place in {"FrontBumper_fullres": (0, 0.3, 2.0), "RearBumper_fullres": (0, 0.3, -2.0),
                        "window_front_fullres": (0, 1.0, 0.6), "window_rear_fullres": (0, 1.0, -0.6),
                        "window_left_fullres": (0.7, 1.0, 0), "window_right_fullres": (-0.7, 1.0, 0)}.items():
        parts.append(bdae.Node(name, [_box(name, (0, 0, 0))], position=place))
    base = [bdae.Node("dummy_driver_seat", position=(0.35, 0.3, 0))]
    return {"kit.bdae": bdae.Scene(base).pack(), "kit_fullres.bdae": bdae.Scene(parts).pack()}


def _bodies_without_effects() -> dict[str, bytes]:
    """Two cars whose body's effect file is missing or damaged."""
    files = {}
    for model in ("noeffect", "badeffect"):
        body = bdae.Node("FullRes", [_box("FullRes", (0, 0.5, 0), 1.0, f"{model}_effects.bdae")])
        files[f"{model}.bdae"] = bdae.Scene([bdae.Node("dummy_driver_seat", position=(0.35, 0.3, 0))]).pack()
        files[f"{model}_fullres.bdae"] = bdae.Scene([body]).pack()
    files["badeffect_effects.bdae"] = b"BRES not an effect library"
    return files


def write(out: Path) -> None:
    files = (cars.make_car(CONTENT / "Cars" / f"{MODEL}.toml") | cars.make_effects() | particles.make(particles.SOURCE)
             | weather_effects.files())
    for name, contents in files.items():
        # Archive entries are served from the folder itself; other files keep their path.
        path = out / name.split(".cvk/")[-1]
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_bytes(contents)
    (out / "broken.bdae").write_bytes(files[f"data/car_meshes.cvk/{MODEL}.bdae"][:200])
    (out / "broken_fullres.bdae").write_bytes(b"not a scene")
    (out / "broken.car").write_bytes(files[f"data/cars.cvk/{MODEL}.car"])
    (out / "absent.car").write_bytes(files[f"data/cars.cvk/{MODEL}.car"])
    (out / "kit.car").write_bytes(files[f"data/cars.cvk/{MODEL}.car"])
    for name, contents in (_kit() | _bodies_without_effects()).items():
        (out / name).write_bytes(contents)
    for model in ("noeffect", "badeffect"):
        (out / f"{model}.car").write_bytes(files[f"data/cars.cvk/{MODEL}.car"])

    def car(id: int, model: str, **rest) -> r.Car:
        return r.Car(id=id, sort_key=id, model_name=model, base_power=150, hp=150, max_hp=250, year=2013,
                     colors=[r.Paint(body=paint) for paint in PAINTS], **({"tier": 2} | rest))

    records = [car(1101, MODEL), car(1102, "absent"), car(1103, "broken"),
               car(1104, MODEL, value1=11, tier=3), car(1105, MODEL, value1=99),
               car(1106, "kit"), car(1107, "noeffect"), car(1108, "badeffect")]
    (out / "gamedata.lvc").write_bytes(game_data.write(records))
