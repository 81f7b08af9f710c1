"""Track templates for the generated circuits, and tracks that lack one of the files that a race needs."""

from pathlib import Path

from Tools.cars.physics import CarPhysics
from Tools.formats import bdae, cvk, game_data, game_objects
from Tools.formats import game_records as records
from Tools.job import CONTENT
from Tools.recipes import tracks
from Tools.tracks.template import track_record

KNOCKOUT_COINS = 50  # For each opponent knocked out.
CIRCUITS = ["alderpark", "lumenquay", "ravenfell"]  # Of the generated data, ids 1 to 3 in this order.


def _scene(*names: str) -> bytes:
    return bdae.Scene([bdae.Node(name) for name in names]).pack()


def _grid() -> bytes:
    return _scene(*(f"CarDummy_{number:02d}" for number in range(1, 81)))


# Each lacks the file after the last that it has.
BROKEN = {
    "nomodel": {},
    "noextra": {"noextra.bdae": _scene("ground_node")},
    "nonav": {"nonav.bdae": _scene("ground_node"), "nonavExtra.bdae": _grid()},
}


# Menu scenes, each with one fault; a test keeps one of them as the first template.
BROKEN_MENUS = {
    "nomenu": {},
    "damagedmenu": {"damagedmenu.bdae": b"BRES and then nothing a scene file needs"},
    "noobjectsmenu": {"noobjectsmenu.bdae": _scene("floor_node")},
    "nolinesmenu": {"nolinesmenu.bdae": _scene("floor_node"), "nolinesmenu.lvc": game_objects.write_scene([])},
}


def animated_box() -> bytes:
    """A model whose node "box" slides along x: clip "idle" from 0 to 1000 ms, then "drive" from 1000 to 3000 ms."""
    slide = [bdae.Channel("box", bdae.Target.POSITION, [0, 1000, 3000], [(0, 0, 0), (1, 0, 0), (5, 0, 0)])]
    clips = [bdae.Clip("idle", 0, 1000), bdae.Clip("drive", 1000, 3000)]
    return bdae.Scene([bdae.Node("box")], extensions=[bdae.Animation(slide, clips)]).pack()


def write(out: Path) -> None:
    templates = [track_record(key, tracks.load(CONTENT / "Tracks" / f"{key}.toml"), number) for number, key in enumerate(CIRCUITS, 1)]
    templates += [records.Track(id=10 + number, key=key, far_distance=3000, depth_split_percent=10) for number, key in enumerate(BROKEN)]
    knockout = records.RaceReward(id=700, slot=7, coins=KNOCKOUT_COINS)
    menus = [records.MenuScene(id=20 + number, name=name, sort_key=number) for number, name in enumerate(BROKEN_MENUS)]
    (out / "gamedata.lvc").write_bytes(game_data.write([*templates, *menus, knockout]))
    for name, files in BROKEN_MENUS.items():
        if files:
            (out / "data/MenuScene").mkdir(parents=True, exist_ok=True)
            (out / f"data/MenuScene/{name}.cvk").write_bytes(cvk.pack(files))
    (out / "animated_box.bdae").write_bytes(animated_box())
    (out / "coupe.car").write_bytes(CarPhysics(mass_kg=1400, power_hp=320, top_speed_kmh=260).to_bytes())
    for key, files in BROKEN.items():
        if files:
            (out / "data/Track").mkdir(parents=True, exist_ok=True)
            (out / f"data/Track/{key}.cvk").write_bytes(cvk.pack(files))
