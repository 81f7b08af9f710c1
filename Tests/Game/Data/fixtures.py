"""Game data, objects, splines and archives for the tests of Source/Data."""

import dataclasses
import enum
import struct
import typing
import zipfile
from pathlib import Path

from Tools.formats import car_data, cvk, game_data, game_objects, sound_splines
from Tools.formats import game_records as r
from Tools.formats import object_components as c
from Tools.formats.binary_stream import BinaryStream, Color, Strings, field_types

OBJECT_COMPONENTS = [
    kind
    for kind in vars(c).values()
    if dataclasses.is_dataclass(kind)
    and kind not in (c.FilterNode, c.AnimationFilter, c.CameraZoneData, c.SpeedZoneFilter, c.BoxFace, c.CoverPoint)
]


def sample(kind: typing.Any, path: str) -> typing.Any:
    """A value that follows from the field's name, so that RecordFieldsTests.cpp can tell where it belongs."""
    seed = game_objects.type_hash(path) % 1000003
    origin, parameters = typing.get_origin(kind), typing.get_args(kind)
    if kind == Color:
        return tuple((seed + i) % 256 for i in range(4))
    if origin is list:
        return [sample(parameters[0], f"{path}{i}") for i in range(2)]
    if origin is tuple:
        return tuple(sample(element, f"{path}{i}") for i, element in enumerate(parameters))
    if dataclasses.is_dataclass(kind):
        # The game's templates inherit these two parts.
        names = {name: "" if name in ("cost", "open_graph") else name.replace("_", "") for name in field_types(kind)}
        return kind(**{name: sample(part, path + names[name]) for name, part in field_types(kind).items()})
    if issubclass(kind, enum.Enum):
        return seed % 2
    if path.endswith("tier"):
        return seed % 8
    return {bool: seed % 2 == 1, int: seed - 500000, float: seed / 4, str: path + "é"}[kind]


def every_record(salt: str, strings: Strings) -> dict[str, bytes]:
    components = BinaryStream(strings)
    for kind in OBJECT_COMPONENTS:
        components.write_int(game_objects.type_hash(kind.__name__))
        components.write(sample(kind, salt))
    components.write_int(0)
    return {
        "gamedata.lvc": game_data.write([sample(kind, salt) for kind in game_data.RECORD_TYPES], strings),
        sample(r.Car, salt).model_name + ".car": b"",
        "components.bin": components.finish(),
    }


def career() -> dict[str, bytes]:
    def event(id: int, position: int, bracket: int, **rest) -> r.RaceEvent:
        return r.RaceEvent(id=id, position=position, bracket_id=bracket, coin_rewards=[100, 50], xp_rewards=[30], **rest)

    def car(id: int, sort_key: int, tier: int, **rest) -> r.Car:
        defaults = dict(model_name="coupe", colors=[r.Paint()] * 3, base_power=150, hp=150, max_hp=250, year=2013)
        return r.Car(id=id, sort_key=sort_key, tier=tier, **(defaults | rest))

    def upgrade(id: int, part: r.UpgradeType, **rest) -> r.Upgrade:
        return r.Upgrade(id=id, upgrade_type=part, cost=percent(10), **rest)

    def percent(value: float) -> r.Cost:
        return r.Cost(price_float=value, price_type=r.PriceType.PERCENT)

    records = [
        event(11, 1, 5, track_id=12009),
        event(12, 2, 5, event_type=r.RaceType.KNOCKOUT, track_id=7714),
        event(13, 3, 7),
        event(14, 9, 7),
        event(21, 1, -1),
        event(22, 2, 8),
        r.Championship(id=2, order=2, events=[21, 22], bracket_unlock_price=7, bracket_unlock_min_price=10),
        r.Championship(id=1, order=9),
        r.Championship(id=1, order=1, events=[13, 12, 11, 14], bracket_unlock_price=5, bracket_unlock_min_price=6),
        r.Championship(id=2, order=2, events=[21, 22], bracket_unlock_price=7, bracket_unlock_min_price=10),
        r.Bracket(id=5, required_stars=0, car_ids=[101]),
        r.Bracket(id=7, required_stars=4, tier=3),
        r.Bracket(id=8, required_stars=9, car_ids=[102]),
        r.RaceTutorial(coin_rewards=[9, 8], xp_rewards=[7]),
        *(r.Level(id=i, level=i, xp=xp, reward=i * 5, minutes=i * 10) for i, xp in enumerate((0, 100, 300), 1)),
        r.Tier(id=3, upgrade_price_factor=1.0),
        car(103, 3, 3, brand_id=4, cost=r.Cost(price0=9000, price_name="coupe")),
        car(101, 1, 1, year=1999, cost=r.Cost(price0=5, price1=40, price_type=r.PriceType.PERCENT)),
        car(102, 2, 2, drivetrain=r.Drivetrain.FRONT_WHEEL),
        car(104, 4, 1, model_name="nowhere"),
        car(105, 5, 8),
        car(106, 6, 1, colors=[]),
        car(107, 7, 0, model_name="MenuCarTemplate_a"),
        upgrade(201, r.UpgradeType.ENGINE, stage=1, value1=4, value2=1, power_percent=60),
        upgrade(202, r.UpgradeType.BRAKES, stage=2, value3=6, value2=2),
        upgrade(203, r.UpgradeType.RACE_MOD, tier=3, value4=3, value8=5),
        r.CrewItem(id=301, boost_id=302),
        r.Boost(id=302, coin_bonus_percent=25.0, xp_bonus_percent=10.0),
        r.MiscItem(id=401, key=2, cost=percent(49.9)),
        r.MiscItem(id=402, key=7, cost=r.Cost(price1=12, price_type=r.PriceType.CASH)),
        r.HiddenItem(id=501, key=1, min_price=10, max_price=50, cost=percent(3)),
        r.HiddenItem(id=502, key=2, min_price=10, max_price=50, cost=percent(80)),
        r.Track(id=1, key="old", sort_key=1),
        r.Track(id=2, key="harbour", sort_key=5, logo="anchor", value23=1),
        r.Track(id=1, key="hills", sort_key=3, music="theme"),
        r.MenuScene(id=8, name="dealer", sort_key=2),
        r.MenuScene(id=9, name="garage", sort_key=1),
    ]
    entries = [car_data.value_entry([15, 25]), car_data.value_entry([7])]
    return {"gamedata.lvc": game_data.write(records), "coupe.car": car_data.write(entries)}


def objects() -> dict[str, bytes]:
    place = game_objects.PlacedObject
    zone = game_objects.ObjectType(
        game_objects.SPEED_ZONE_TYPE,
        "zone",
        [c.BuiltinCover([c.CoverPoint()]), c.Base(), c.BuiltinBox((2, 4, 6)), c.SpeedZoneInfo()],
        shared=(c.BuiltinBox,),
    )
    scripted = game_objects.ObjectType(1, "scripted", [c.Base(), c.Script("default")])
    editor = game_objects.ObjectType(2, "editor", [c.Base(), c.EditorObject()])
    unplaced = game_objects.ObjectType(3, "unplaced", [c.ParamFloat(1.0)])
    unknown = game_objects.ObjectType(99, "unknown", [c.Base()])
    mixed = [
        place(editor, [c.Base(id=1)]),
        place(unplaced),
        place(zone, [c.Base(id=4, position=(1, 2, 3), scale=(0.5, 0.5, 2)), c.SpeedZoneInfo(float2=30)]),
        place(scripted, [c.Base(id=3), c.Script("a")]),
        place(scripted, [c.Base(id=3), c.Script("duplicate")]),
        place(scripted, [c.Base(id=2, enabled=False), c.Script("b")]),
        place(unknown),
        place(scripted, [c.Base(id=5)]),
    ]

    def line(start: float, z: float) -> sound_splines.Segment:
        """From x = start to start + 12, so that it is sampled every 3."""
        return tuple((start + 4 * i, 1, z) for i in range(4))

    return {
        "gol.bin": game_objects.write_types([zone, scripted, editor, unplaced]),
        "mixed.lvc": game_objects.write_scene(mixed, Strings.INLINE),
        "many.lvc": game_objects.write_scene([place(zone, [c.Base(id=i)]) for i in range(25)]),
        "Sfx.SSPL": sound_splines.write([[line(0, 5), line(12, 5)], [line(19, -5)]]),
    }


def archives(folder: Path) -> dict[str, bytes]:
    entries = {"Car.PNG": b"paint", "empty.txt": b"", "Scene.bdae": b"scene " * 500}
    nested = {f"Textures/{name}": data for name, data in entries.items()}
    folder.mkdir()
    with zipfile.ZipFile(folder / "plain.zip", "w") as plain:
        plain.writestr(zipfile.ZipInfo("a.txt"), "a")
    return {
        "pak.cvk": cvk.pack(entries),
        "deflated.cvk": cvk.pack_scrambled(nested),
        "stored.cvk": cvk.pack_scrambled(nested, deflate=False, descriptor=True),
        "other.cvk": cvk.pack({"car.png": b"other"}),
        "short.cvk": b"short",
        "empty-pak.cvk": cvk.pack({}),
        "empty-zip.cvk": cvk.pack_scrambled({}),
        "huge.cvk": struct.pack(">4I", 0, 0x7FFFFFFF, 0x80000000, 0x7FFFFFFF),
    }


def write(out: Path) -> None:
    folders = {
        "inline": every_record("inline", Strings.INLINE),
        "narrow": every_record("narrow", Strings.NARROW_TABLE),
        "wide": every_record("wide", Strings.WIDE_TABLE),
        "career": career(),
        "objects": objects(),
        "archives": archives(out / "archives"),
    }
    for folder, files in folders.items():
        (out / folder).mkdir(exist_ok=True)
        for name, data in files.items():
            (out / folder / name).write_bytes(data)
