"""The championships, their brackets and events, the daily races and the time-limited events, from
Content/GameData/championships.toml."""

from dataclasses import dataclass, field
from pathlib import Path

from Tools.formats import game_records as r
from Tools.formats import string_packs
from Tools.gamedata.tables import Table, load
from Tools.job import CONTENT

CHAMPIONSHIPS = CONTENT / "GameData" / "championships.toml"

FIRST_CHAMPIONSHIP_ID = 3001
FIRST_BRACKET_ID = 3101
FIRST_DAILY_RACE_ID = 3201
FIRST_TIME_LIMITED_ID = 3301
FIRST_EVENT_ID = 4001
DAILY_RACE_COUNT = 3  # One tab for each daily race type.

TYPES = {
    "qualification": r.RaceType.QUALIFICATION,
    "standard": r.RaceType.STANDARD,
    "knockout": r.RaceType.KNOCKOUT,
    "overtake": r.RaceType.OVERTAKE,
    "one_on_one": r.RaceType.ONE_ON_ONE,
    "king_of_the_hill": r.RaceType.KING_OF_THE_HILL,
}
TIMED_TYPES = {r.RaceType.QUALIFICATION, r.RaceType.OVERTAKE}  # Raced against the three times.
MAX_OPPONENTS = 5
# The career's names in string pack 10, by the kind of record, in the order of this file.
TEXT_PACK = 10
CHAMPIONSHIP_NAMES = range(0, 8)
BRACKET_NAMES = range(8, 32)
DAILY_RACE_NAMES = range(32, 36)
EVENT_NAMES = range(36, 92)
# The groups of the time-limited events, then their races.
TIME_LIMITED_GROUP_NAMES = range(92, 96)
TIME_LIMITED_EVENT_NAMES = range(96, 104)
# The share of the winner's prize that each finishing place is paid.
PLACE_SHARES = (1.0, 0.7, 0.5, 0.35, 0.25, 0.15)
# A time trial places the lap by the three times that it beats: a lap that beats none is placed 4th and wins nothing.
TIME_TRIAL_PLACES = 3
PRIZE_STEP = 50


@dataclass
class Career:
    championships: list[r.Championship]
    brackets: list[r.Bracket]
    events: list[r.RaceEvent]
    daily_races: list[r.DailyRace]
    texts: dict[int, tuple[str, str]]  # Entry of pack 10 to its name and English text.
    time_limited: list[r.TimeLimitedEvent] = field(default_factory=list)
    time_limited_events: list[r.RaceEvent] = field(default_factory=list)  # Their races, in no bracket.

    def records(self) -> list[object]:
        return [*self.events, *self.time_limited_events, *self.brackets, *self.championships, *self.daily_races,
                *self.time_limited]


def _title(table: Table, kind: str, slots: range, count: int, name: str, texts: dict[int, tuple[str, str]]) -> int:
    """Files the record's title in pack 10 and returns its running text index."""
    if count >= len(slots):
        raise table.fail("title", f"more than the {len(slots)} {kind} names that the texts have room for")
    title = table.get("title", str)
    if not title.strip() or "%" in title:
        raise table.fail("title", "a title without '%' is required")
    texts[slots[count]] = (f"{kind}_{name}", title)
    return string_packs.global_index(TEXT_PACK, slots[count])


def _prizes(first: int, places: int) -> list[int]:
    return [round(first * share / PRIZE_STEP) * PRIZE_STEP for share in PLACE_SHARES[:places]]


def _event(table: Table, event_id: int, position: int, cup: str, bracket: Table, bracket_id: int,
           tracks: dict[str, int], name_text_id: int) -> r.RaceEvent:
    track = table.get("track", str)
    if track not in tracks:
        raise table.fail("track", f"no circuit {track!r} in Content/Tracks")
    name = table.get("type", str)
    if name not in TYPES:
        raise table.fail("type", f"{name!r} is not one of {', '.join(TYPES)}")
    event_type = TYPES[name]
    opponents = table.number("opponents", 1, MAX_OPPONENTS, 1 if event_type == r.RaceType.ONE_ON_ONE else MAX_OPPONENTS)
    if event_type == r.RaceType.ONE_ON_ONE and opponents != 1:
        raise table.fail("opponents", "a one-on-one race has one opponent")
    times = [0.0, 0.0, 0.0]
    if event_type in TIMED_TYPES:
        times = table.numbers("times", 3, 1, float)
        if times != sorted(times):
            raise table.fail("times", "the three times must rise from gold to bronze")
    first_prize = bracket.number("first_prize", 1, 10_000_000)
    first_xp = bracket.number("first_xp", 1, 1_000_000)
    places = TIME_TRIAL_PLACES if event_type == r.RaceType.QUALIFICATION else opponents + 1
    return r.RaceEvent(
        cup_name=cup,
        position=position,
        id=event_id,
        bracket_id=bracket_id,
        name_text_id=name_text_id,
        race_name=f"{cup}_{position}",
        track_id=tracks[track],
        laps=table.number("laps", 1, 20),
        opponents=opponents,
        event_type=event_type,
        coin_rewards=_prizes(first_prize, places),
        xp_rewards=_prizes(first_xp, places),
        flag2=table.get("reversed", bool, False),
        target_time1=times[0],
        target_time2=times[1],
        target_time3=times[2],
        opponent_level=bracket.number("difficulty", 0.0, 20.0, kind=float),
        opponent_factor_first=0.95,
        opponent_factor_last=0.85,
        catch_up_scale=0.6,
        catch_up_limit=4.0,
        catch_up_position=2,
        ai_speed_factor=bracket.number("opponent_speed", 0.5, 1.5, 1.0, kind=float),
    )


def build(tracks: dict[str, int], cars: dict[int, int], source: Path = CHAMPIONSHIPS) -> Career:
    """The career's records; `tracks` maps circuit names to ids and `cars` car ids to tiers."""
    root = Table(source, load(source))
    career = Career([], [], [], [], {})
    stars = -1
    for order, cup in enumerate(root.tables("championship"), 1):
        name = cup.get("name", str)
        championship = r.Championship(
            id=FIRST_CHAMPIONSHIP_ID + order - 1,
            name=name,
            name_text_id=_title(cup, "championship", CHAMPIONSHIP_NAMES, order - 1, name, career.texts),
            order=order,
            bracket_unlock_min_price=cup.number("unlock_min_price", 0, 100_000),
            bracket_unlock_price=cup.number("unlock_price", 0, 100_000),
            car_id=cup.get("car", int, 0),
            cost=r.Cost(price_type=r.PriceType.CASH, price_name=f"championship_{name}"),
        )
        if championship.car_id and championship.car_id not in cars:
            raise cup.fail("car", f"no car {championship.car_id!r} in Content/Cars")
        position = 0
        for bracket in cup.tables("bracket"):
            bracket_id = FIRST_BRACKET_ID + len(career.brackets)
            required = bracket.number("stars", 0, 10_000)
            if required < stars:
                raise bracket.fail("stars", f"{required} is fewer than the bracket before needs")
            stars = required
            car_ids = bracket.get("cars", list, [])
            for car_id in car_ids:
                if car_id not in cars:
                    raise bracket.fail("cars", f"no car {car_id!r} in Content/Cars")
            tier = bracket.number("tier", 0, 7, 0)
            if not car_ids and tier not in cars.values():
                raise bracket.fail("tier", f"no car of tier {tier} in Content/Cars")
            bracket_name = bracket.get("name", str)
            name_text_id = _title(bracket, "bracket", BRACKET_NAMES, len(career.brackets), bracket_name, career.texts)
            career.brackets.append(r.Bracket(required_stars=required, id=bracket_id, name_text_id=name_text_id,
                                             car_ids=list(car_ids), tier=tier, logo=bracket_name))
            events = bracket.get("events", list)
            if not events:
                raise bracket.fail("events", "a bracket needs at least one event")
            for index, value in enumerate(events):
                position += 1
                event_id = FIRST_EVENT_ID + len(career.events)
                table = bracket.entry("events", index, value)
                title = _title(table, "event", EVENT_NAMES, len(career.events), f"{name}_{position}", career.texts)
                event = _event(table, event_id, position, name, bracket, bracket_id, tracks, title)
                career.events.append(event)
                championship.events.append(event_id)
        if not championship.events:
            raise cup.fail("bracket", "a championship needs at least one bracket")
        first = career.brackets[-len(cup.get("bracket", list))]
        championship.car_id = first.car_ids[0] if first.car_ids else 0
        career.championships.append(championship)

    dailies = root.tables("daily")
    if len(dailies) != DAILY_RACE_COUNT:
        raise root.fail("daily", f"{len(dailies)} daily races, not {DAILY_RACE_COUNT}")
    for number, daily in enumerate(dailies):
        title = _title(daily, "daily_race", DAILY_RACE_NAMES, number, str(number), career.texts)
        track = daily.get("track", str)
        if track not in tracks:
            raise daily.fail("track", f"no circuit {track!r} in Content/Tracks")
        kind = daily.get("type", str)
        if kind not in TYPES or TYPES[kind] in TIMED_TYPES:
            raise daily.fail("type", f"{kind!r} is not a race against opponents: one of "
                             + ", ".join(name for name, value in TYPES.items() if value not in TIMED_TYPES))
        opponents = 1 if TYPES[kind] == r.RaceType.ONE_ON_ONE else daily.number("opponents", 1, MAX_OPPONENTS,
                                                                                 MAX_OPPONENTS)
        # The four values that the game carries unread describe the race offered: circuit, type, laps, opponents.
        career.daily_races.append(r.DailyRace(id=FIRST_DAILY_RACE_ID + number, value1=title,
                                              name=daily.get("title", str), value2=tracks[track],
                                              value3=int(TYPES[kind]), value4=daily.number("laps", 1, 20),
                                              value5=opponents, value6=daily.number("entry", 0, 1_000_000)))
    events = root.get("time_limited", list, [])
    for number, value in enumerate(events):
        table = root.entry("time_limited", number, value)
        career.time_limited.append(_time_limited(table, FIRST_TIME_LIMITED_ID + number, tracks, cars, career))
    return career


def _time_limited(table: Table, event_id: int, tracks: dict[str, int], cars: dict[int, int],
                  career: Career) -> r.TimeLimitedEvent:
    """A time-limited event: its groups of races, which belong to no bracket and pay as the event's own table says,
    and its three prizes with the stars that earn them."""
    name = table.get("name", str)
    for key in ("car", "prize_car"):
        if table.get(key, int) not in cars:
            raise table.fail(key, f"no car {table.get(key, int)!r} in Content/Cars")
    groups = []
    for group in table.tables("group"):
        number = len(groups)
        earlier = sum(len(each.groups) for each in career.time_limited) + number
        title = _title(group, "time_limited_group", TIME_LIMITED_GROUP_NAMES, earlier, f"{name}_{number + 1}",
                       career.texts)
        races = group.get("events", list)
        if not races:
            raise group.fail("events", "a group needs at least one race")
        ids = []
        for index, value in enumerate(races):
            race = group.entry("events", index, value)
            position = len(career.time_limited_events) + 1
            race_id = FIRST_EVENT_ID + len(career.events) + len(career.time_limited_events)
            race_title = _title(race, "time_limited_event", TIME_LIMITED_EVENT_NAMES, len(career.time_limited_events),
                                f"{name}_{position}", career.texts)
            event = _event(race, race_id, position, name, table, -1, tracks, race_title)
            career.time_limited_events.append(event)
            ids.append(race_id)
        groups.append(r.EventGroup(title_text_id=title, bonus=group.number("bonus", 0, 1_000_000, 0), events=ids))
    if not groups:
        raise table.fail("group", "a time-limited event needs at least one group")
    most = 3 * sum(len(group.events) for group in groups)
    stars = {key: table.number(key, 1, most) for key in ("coin_stars", "cash_stars", "car_stars")}
    return r.TimeLimitedEvent(
        id=event_id,
        car_id=table.get("car", int),
        cash_prize_stars=stars["cash_stars"],
        cash_prize=table.number("cash_prize", 1, 1_000_000),
        coin_prize_stars=stars["coin_stars"],
        coin_prize=table.number("coin_prize", 1, 10_000_000),
        value2=stars["car_stars"],
        prize_car=table.get("prize_car", int),
        groups=groups,
        item_id=event_id,
    )
