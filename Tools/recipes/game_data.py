"""The career's templates (`gamedata.lvc`) and the object types that circuits place (`gol.bin`).

Cars come from Content/Cars and circuits from Content/Tracks, in the sorted order of their files; the first race,
the levels from Content/GameData/career.toml.
"""

import dataclasses
import tomllib
from pathlib import Path

from Tools.formats import game_data, game_objects
from Tools.formats import game_records as r
from Tools.gamedata import career as championships, economy, menu_scenes
from Tools.job import CONTENT, ContentError, Files, Job
from Tools.menuscenes import objects as menu_objects
from Tools.recipes import team_logos, texts
from Tools.recipes import tracks as track_files
from Tools.tracks import markers
from Tools.tracks.template import track_record

CAREER = CONTENT / "GameData" / "career.toml"
TEAMS = CONTENT / "GameData" / "teams.toml"


def _colour(text: str, field: str, source: Path) -> tuple[int, int, int, int]:
    if len(text) != 7 or not text.startswith("#"):
        raise ContentError(source, field, f"{text!r} is not a colour #rrggbb")
    return int(text[1:3], 16), int(text[3:5], 16), int(text[5:7], 16), 255


# What every stage of the upgrades adds at most to each rating, in percent, as Content/GameData/economy.toml gives the
# fifth stages: the engine and the gearbox both speed up, the suspension adds grip and handling.
_UPGRADED = {"acceleration": 25, "top_speed": 10, "handling": 25, "brakes": 20}


def _teams() -> list:
    """The logos that a team chooses from, numbered from 1, with their pictures, and the colours of its badge."""
    with TEAMS.open("rb") as file:
        teams = tomllib.load(file)
    logos = [r.TeamLogo(value=number, icon_name=team_logos.icon_name(number))
             for number in range(1, teams["logos"] + 1)]
    colours = [_colour(text, f"colours[{index}]", TEAMS) for index, text in enumerate(teams["colours"])]
    return [*logos, r.TeamLogoColors(colors=colours)]


def _ratings(physics: dict) -> dict[str, int]:
    """The four figures that the garage and the dealer compare cars by, from 0 to 100, as bought and fully upgraded:
    power for its weight, top speed, grip, and grip against weight."""
    mass = float(physics.get("mass_kg", 1200))
    grip = float(physics.get("grip", 1.0))
    bought = {
        "acceleration": float(physics.get("power_hp", 100)) / mass * 145,
        "top_speed": float(physics.get("top_speed_kmh", 200)) / 4,
        "handling": grip * 55,
        "brakes": grip * 45 + (1800 - mass) / 40,
    }
    ratings = {}
    for name, value in bought.items():
        ratings[name] = max(1, min(100, round(value)))
        ratings[f"{name}_max"] = max(ratings[name], min(100, round(value * (100 + _UPGRADED[name]) / 100)))
    return ratings


def _cars() -> list[r.Car]:
    cars, sources, plates = [], {}, {}
    for order, source in enumerate(sorted((CONTENT / "Cars").glob("*.toml")), 1):
        with source.open("rb") as file:
            car = tomllib.load(file)
        if car.get("id") in sources:
            raise ContentError(source, "id", f"{car['id']} is also the id of {sources[car['id']].name}")
        sources[car.get("id")] = source
        plate = car.get("body", {}).get("plate")
        if plate in plates:
            raise ContentError(source, "body.plate", f"{plate!r} is also the number plate of {plates[plate].name}")
        plates[plate] = source
        physics = car.get("physics", {})
        power = int(physics.get("power_hp", 100))
        paints = [r.Paint(body=_colour(paint, "paints", source)) for paint in car.get("paints", [])]
        cars.append(
            r.Car(
                id=car["id"],
                sort_key=order,
                model_name=source.stem,
                brand_text_id=texts.car_make(order),
                model_text_id=texts.car_model(order),
                year=car.get("year", 0),
                tier=car.get("tier", 0),
                drivetrain={"front_wheel": r.Drivetrain.FRONT_WHEEL, "all_wheel": r.Drivetrain.ALL_WHEEL}.get(
                    physics.get("drivetrain", ""), r.Drivetrain.REAR_WHEEL
                ),
                hp=power,
                max_hp=power + power // 4,
                base_power=car.get("tier", 0) * 10 + 5,
                visual_top_speed=int(physics.get("top_speed_kmh", 0)),
                weight=int(physics.get("mass_kg", 0)),
                colors=paints,
                **_ratings(physics),
            )
        )
    return cars


def _tracks() -> list[r.Track]:
    sources = sorted((CONTENT / "Tracks").glob("*.toml"))
    records = [track_record(source.stem, track_files.load(source), number, number) for number, source in enumerate(sources, 1)]
    return [dataclasses.replace(record, name_text_id=texts.track_name(number)) for number, record in enumerate(records, 1)]


def make() -> Files:
    with CAREER.open("rb") as file:
        career = tomllib.load(file)
    tracks = _tracks()
    first = career["first_race"]
    track = next((each for each in tracks if each.key == first["track"]), None)
    if track is None:
        raise ContentError(CAREER, "first_race.track", f"no circuit {first['track']!r} in Content/Tracks")
    cars = _cars()
    economy.price_cars(cars)
    if not any(car.id == first["car"] for car in cars):
        raise ContentError(CAREER, "first_race.car", f"no car {first['car']} in Content/Cars")

    tutorial = r.RaceTutorial(
        id=-1,
        track_id=track.id,
        laps=first["laps"],
        opponents=first["opponents"],
        event_type=r.RaceType.STANDARD,
        coin_rewards=first["coins"],
        xp_rewards=first["xp"],
        opponent_level=first["opponent_level"],
        opponent_factor_first=first["opponent_pace_first"],
        opponent_factor_last=first["opponent_pace_last"],
        catch_up_scale=first["catch_up_scale"],
        catch_up_limit=first["catch_up_limit"],
        catch_up_position=first["catch_up_position"],
        ai_speed_factor=first["opponent_speed"],
        value=first["car"],  # The car that the player drives.
    )
    levels = [r.Level(id=number, level=number, xp=level["xp"], reward=level["reward"], minutes=10 * number)
              for number, level in enumerate(career["levels"], 1)]

    career_records = championships.build({each.key: each.id for each in tracks}, {car.id: car.tier for car in cars})

    return {
        "data/other.cvk/gamedata.lvc": game_data.write(
            [*tracks, *menu_scenes.records(), *cars, tutorial, *levels, *economy.build(), *career_records.records(),
             *_teams()]
        ),
        "data/objects.cvk/gol.bin": game_objects.write_types([markers.SPEED_ZONE, markers.CAMERA_ZONE, markers.ROADSIDE_CAMERA, *menu_objects.TYPES]),
    }


def jobs() -> list[Job]:
    return [Job("game-data", make, (), [CAREER, TEAMS, championships.CHAMPIONSHIPS, economy.ECONOMY,
                                        CONTENT / "Cars", CONTENT / "Tracks"])]
