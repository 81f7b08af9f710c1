"""A bundled car, the effects it shares, and two cars whose files are missing or damaged."""

from pathlib import Path

from Tools.formats import game_data
from Tools.formats import game_records as r
from Tools.job import CONTENT
from Tools.recipes import cars

MODEL = "pellin_zest"
PAINTS = [(200, 20, 24, 255), (240, 240, 240, 255), (20, 60, 200, 255)]


def write(out: Path) -> None:
    files = cars.make_car(CONTENT / "Cars" / f"{MODEL}.toml") | cars.make_effects()
    for name, contents in files.items():
        # Archive entries are served from the folder itself; other files keep their path.
        path = out / name.split(".cvk/")[-1]
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_bytes(contents)
    (out / "broken.bdae").write_bytes(files[f"data/car_meshes.cvk/{MODEL}.bdae"][:200])
    (out / "broken_fullres.bdae").write_bytes(b"not a scene")
    (out / "broken.car").write_bytes(files[f"data/cars.cvk/{MODEL}.car"])
    (out / "absent.car").write_bytes(files[f"data/cars.cvk/{MODEL}.car"])

    def car(id: int, model: str) -> r.Car:
        return r.Car(id=id, sort_key=id, tier=2, model_name=model, base_power=150, hp=150, max_hp=250, year=2013,
                     colors=[r.Paint(body=paint) for paint in PAINTS])

    (out / "gamedata.lvc").write_bytes(game_data.write([car(1101, MODEL), car(1102, "absent"), car(1103, "broken")]))
