"""Prices, tiers, upgrades, mechanics, crew, items and achievements, from Content/GameData/economy.toml."""

from pathlib import Path

from Tools.formats import game_records as r
from Tools.formats import string_packs
from Tools.gamedata.tables import Table, load
from Tools.job import CONTENT

ECONOMY = CONTENT / "GameData" / "economy.toml"

# Every priced record shares one range of ids; the cars hold 1000 to 1999.
FIRST_UPGRADE_ID = 2001
FIRST_RACE_MOD_ID = 2101
FIRST_GARAGE_SLOT_ID = 2201
FIRST_MECHANIC_ID = 5001
FIRST_CREW_ID = 6001
FIRST_BOOST_ID = 6101
FIRST_ITEM_ID = 7001
FIRST_HIDDEN_ITEM_ID = 7101
FIRST_RACE_REWARD_ID = 7201
RACE_REWARD_SLOTS = 8
# The curves of the price list, by their name in the table: coins priced in cash, and seconds of waiting.
CONVERSIONS = {"coins": 1, "seconds": 2}
STAGES = 5
MAX_ACHIEVEMENTS = 31
# The names that the menus show, in string pack 8 in the order of the file: the mechanics' at 0-7, the crew's at 8-15.
TEXT_PACK = 8
NAME_SLOTS = {"mechanic": range(0, 8), "crew": range(8, 16)}
# The achievements' titles and texts, in string pack 4 in the order of the file.
ACHIEVEMENT_PACK = 4
# Around the pack's fixed entries: the buttons at 22 and 23, the friends' invitation at 55 and the social log-in's
# progress at 80.
ACHIEVEMENT_TITLES = range(24, 24 + MAX_ACHIEVEMENTS)
ACHIEVEMENT_TEXTS = (*range(56, 80), *range(81, 81 + MAX_ACHIEVEMENTS - 24))

PARTS = {
    "engine": r.UpgradeType.ENGINE,
    "brakes": r.UpgradeType.BRAKES,
    "suspension": r.UpgradeType.SUSPENSION,
    "gearbox": r.UpgradeType.GEARBOX,
}
# Bonus names in the tables, and the upgrade fields they fill.
UPGRADE_BONUSES = {
    "acceleration": "value1",
    "top_speed": "value2",
    "braking": "value3",
    "grip": "value4",
    "inertia": "value5",
    "handling": "value6",
}
BOOST_BONUSES = {
    "top_speed": "top_speed_bonus",
    "acceleration": "acceleration_bonus",
    "braking": "braking_bonus",
    "grip": "bonus4",
    "coins": "coin_bonus_percent",
    "xp": "xp_bonus_percent",
    "grid": "grid_bonus",
}
# The crew's groups: offered in every race, only in the races of a series, only in races that start from a grid.
CREW_GROUPS = (0, 1, 2)
CURRENCIES = {"coins": r.PriceType.COINS, "cash": r.PriceType.CASH}


def _cost(table: Table, price_name: str) -> r.Cost:
    price = table.number("price", 0, 100_000_000)
    currency = table.get("currency", str, "coins")
    if currency not in CURRENCIES:
        raise table.fail("currency", f"{currency!r} is not coins or cash")
    kind = CURRENCIES[currency]
    return r.Cost(price0=price if kind == r.PriceType.COINS else 0, price1=price if kind == r.PriceType.CASH else 0,
                  price_type=kind, price_name=price_name)


def _key(table: Table, key: str) -> int:
    if not key.isdigit():
        raise table.fail(key, "is not a number")
    return int(key)


def price_cars(cars: list[r.Car], source: Path = ECONOMY) -> None:
    """Sets each car's dealer price and its name in the price list."""
    prices = Table(source, load(source)).table("car_prices")
    for car in cars:
        key = str(car.id)
        if key not in prices.values:
            raise prices.fail(key, f"car {car.id} ({car.model_name}) has no price")
        car.cost = r.Cost(price0=prices.number(key, 1, 100_000_000), price_name=f"car_{car.model_name}")
    unknown = set(prices.values) - {str(car.id) for car in cars}
    if unknown:
        raise prices.fail(min(unknown), "no such car in Content/Cars")


def _upgrades(root: Table, tiers: list[int]) -> list[object]:
    table = root.table("upgrades")
    prices = table.numbers("price", STAGES, 0)
    minutes = table.numbers("minutes", STAGES, 0)
    power = table.numbers("power", STAGES, 0)
    records: list[object] = []
    for part, kind in PARTS.items():
        bonuses = table.table(part)
        for name in bonuses.values:
            if name not in UPGRADE_BONUSES:
                raise bonuses.fail(name, f"not one of {', '.join(UPGRADE_BONUSES)}")
        values = {UPGRADE_BONUSES[name]: bonuses.numbers(name, STAGES, 0) for name in bonuses.values}
        for stage in range(1, STAGES + 1):
            upgrade_id = FIRST_UPGRADE_ID + int(kind) * 10 + stage - 1
            records.append(r.Upgrade(
                id=upgrade_id, upgrade_type=kind, stage=stage, base_time=60 * minutes[stage - 1],
                power_percent=power[stage - 1], **{name: each[stage - 1] for name, each in values.items()},
                cost=r.Cost(price_float=float(prices[stage - 1]), price_type=r.PriceType.PERCENT,
                            price_name=f"upgrade_{part}_{stage}"),
            ))
    mod = root.table("race_mod")
    bonus = mod.number("bonus", 0, 100)
    for tier in tiers:
        records.append(r.Upgrade(
            id=FIRST_RACE_MOD_ID + tier, upgrade_type=r.UpgradeType.RACE_MOD, tier=tier, stage=1,
            base_time=60 * mod.number("minutes", 0, 100_000), power_percent=100,
            **{name: bonus for name in UPGRADE_BONUSES.values()},
            cost=r.Cost(price_float=float(mod.number("price", 0, 1000)), price_type=r.PriceType.PERCENT,
                        price_name=f"race_mod_{tier}"),
        ))
    return records


def _group(table: Table) -> int:
    group = table.get("group", int, 0)
    if group not in CREW_GROUPS:
        raise table.fail("group", f"{group} is not one of {', '.join(map(str, CREW_GROUPS))}")
    return group


def _names(root: Table) -> dict[str, list[tuple[int, str]]]:
    """The pack 8 entry and the name of every mechanic and crew member, by kind, checked."""
    names = {}
    for kind, slots in NAME_SLOTS.items():
        tables = root.tables(kind)
        if len(tables) > len(slots):
            raise root.fail(kind, f"{len(tables)} of them, more than the {len(slots)} names that the texts have room for")
        names[kind] = []
        for slot, table in zip(slots, tables):
            name = table.get("name", str)
            if not name.strip() or "%" in name:
                raise table.fail("name", "a name without '%' is required")
            names[kind].append((slot, name))
    return names


def _achievements(root: Table) -> list[tuple[str, str, str, int]]:
    """The label, title, text and cash of every achievement, checked."""
    tables = root.tables("achievement")
    if len(tables) > MAX_ACHIEVEMENTS:
        raise root.fail("achievement", f"{len(tables)} achievements, more than {MAX_ACHIEVEMENTS}")
    achievements, labels = [], set()
    for table in tables:
        label = table.get("label", str)
        if not label.isidentifier() or label in labels:
            raise table.fail("label", f"{label!r}: a label is a word of letters, digits and '_', given once")
        labels.add(label)
        words = []
        for field in ("title", "text"):
            words.append(table.get(field, str))
            if not words[-1].strip() or "%" in words[-1]:
                raise table.fail(field, f"a {field} without '%' is required")
        achievements.append((label, *words, table.number("cash", 0, 100_000)))
    return achievements


def achievement_texts(source: Path = ECONOMY) -> dict[int, tuple[str, str]]:
    """Entry of pack 4 to the name and the English text of an achievement's title or text."""
    texts = {}
    for number, (label, title, text, _) in enumerate(_achievements(Table(source, load(source)))):
        texts[ACHIEVEMENT_TITLES[number]] = (f"achievement_{label}_title", title)
        texts[ACHIEVEMENT_TEXTS[number]] = (f"achievement_{label}_text", text)
    return texts


def texts(source: Path = ECONOMY) -> dict[int, tuple[str, str]]:
    """Entry of pack 8 to the name and the English text of a mechanic or crew member."""
    names = _names(Table(source, load(source)))
    return {slot: (f"{kind}_{number + 1}", name)
            for kind, entries in names.items() for number, (slot, name) in enumerate(entries)}


def build(source: Path = ECONOMY) -> list[object]:
    """Every record of the economy but the cars, which `price_cars` prices."""
    root = Table(source, load(source))
    tiers = []
    for table in root.tables("tier"):
        tiers.append(r.Tier(
            id=table.number("id", 0, 7), upgrade_price_factor=table.number("upgrade_price", 0.0, 100.0, kind=float),
            upgrade_time_factor=table.number("job_time", 0.0, 100.0, kind=float),
            price_factor2=table.number("challenge_price", 0.0, 100.0, kind=float),
            repair_value=table.number("repair", 0, 1_000_000), stats_factor=table.number("stats", 0.0, 100.0, kind=float),
        ))
    tier_ids = [tier.id for tier in tiers]
    if len(set(tier_ids)) != len(tier_ids):
        raise root.fail("tier", "a tier is listed twice")
    records: list[object] = [*tiers, *_upgrades(root, tier_ids)]

    for number, slot in enumerate(root.tables("garage_slot")):
        records.append(r.GarageSlot(id=FIRST_GARAGE_SLOT_ID + number,
                                    cost=_cost(slot, f"garage_slot_{number + 1}")))

    names = _names(root)
    for number, table in enumerate(root.tables("mechanic")):
        cost = _cost(table, f"mechanic_{number + 1}")
        records.append(r.Mechanic(
            id=FIRST_MECHANIC_ID + number, skill=table.number("skill", 0, 10),
            name_text_id=string_packs.global_index(TEXT_PACK, names["mechanic"][number][0]),
            float1=table.number("time_saved", 0.0, 0.95, kind=float),
            string1=cost.price_name, value2=cost.price0 or cost.price1, value3=cost.price_type,
        ))

    boost_id = FIRST_BOOST_ID
    for number, table in enumerate(root.tables("crew")):
        boosts = table.tables("boosts")
        if not boosts:
            raise table.fail("boosts", "a crew member needs at least one boost")
        records.append(r.CrewItem(
            id=FIRST_CREW_ID + number, value2=number + 1, value3=1, crew_type=table.number("kind", 0, 100),
            boost_id=boost_id, background=table.get("name", str), group_type=_group(table),
            string1=f"crew_{number + 1}",
            title_text_id=string_packs.global_index(TEXT_PACK, names["crew"][number][0]),
        ))
        for level, boost in enumerate(boosts):
            for name in boost.values:
                if name != "price" and name not in BOOST_BONUSES:
                    raise boost.fail(name, f"not price or one of {', '.join(BOOST_BONUSES)}")
            bonuses = {BOOST_BONUSES[name]: boost.number(name, 0.0, 100.0, kind=float)
                       for name in boost.values if name != "price"}
            last = level == len(boosts) - 1
            records.append(r.Boost(
                id=boost_id, strength=level + 1, percent=round(max(bonuses.values(), default=0.0)),
                next_boost_id=-1 if last else boost_id + 1,
                cost=_cost(boost, f"crew_{number + 1}_boost_{level + 1}"), **bonuses,
            ))
            boost_id += 1

    conversions = root.table("conversion")
    for name, kind in CONVERSIONS.items():
        curve = conversions.table(name)
        records.append(r.Conversion(kind=kind, a=curve.number("one", 0.001, 1000.0, kind=float),
                                    b=curve.number("at", 2.0, 10_000_000.0, kind=float),
                                    c=curve.number("costs", 0.001, 1_000_000.0, kind=float)))

    items = root.table("items")
    for key in sorted(items.values, key=lambda each: _key(items, each)):
        records.append(r.MiscItem(id=FIRST_ITEM_ID + _key(items, key), key=int(key),
                                  cost=r.Cost(price0=items.number(key, 0, 100_000_000), price_name=f"item_{key}")))

    hidden = root.table("hidden")
    for key in sorted(hidden.values, key=lambda each: _key(hidden, each)):
        item = hidden.table(key)
        low, high = item.number("min", 0, 1_000_000), item.number("max", 0, 1_000_000)
        value = item.number("value", low, high)
        records.append(r.HiddenItem(id=FIRST_HIDDEN_ITEM_ID + _key(hidden, key), key=int(key), min_price=low,
                                    max_price=high, cost=r.Cost(price0=value, price_name=f"hidden_{key}")))

    rewards = root.table("race_rewards")
    slots = sorted(rewards.values, key=lambda each: _key(rewards, each))
    if [int(slot) for slot in slots] != list(range(RACE_REWARD_SLOTS)):
        raise rewards.fail(",".join(slots), f"the slots must be 0 to {RACE_REWARD_SLOTS - 1}, each once")
    for slot in slots:
        reward = rewards.table(slot)
        records.append(r.RaceReward(id=FIRST_RACE_REWARD_ID + int(slot), slot=int(slot),
                                    text_id=reward.number("text", 0, 100_000, 0),
                                    coins=reward.number("coins", 0, 1_000_000), xp=reward.number("xp", 0, 1_000_000)))

    for number, (label, _, _, cash) in enumerate(_achievements(root)):
        records.append(r.Achievement(
            id=number, icon_label=f"achievement_{label}", label=label, cash_reward=cash,
            title_text_id=string_packs.global_index(ACHIEVEMENT_PACK, ACHIEVEMENT_TITLES[number]),
            text_text_id=string_packs.global_index(ACHIEVEMENT_PACK, ACHIEVEMENT_TEXTS[number]),
        ))
    return records
