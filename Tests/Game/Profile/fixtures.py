"""A small economy, its texts, and a save file that the game did not write."""

from pathlib import Path

from Tools.formats import game_data, save_file, string_packs
from Tools.formats import game_records as r

TEXTS = {
    (0, 1): "Acme",
    (0, 2): "Dart",
    (0, 3): "Overtake",
    (3, 67): "Brakes",
    (3, 88): "Stage",
    (3, 107): "Your %s for the %s is fitted",
    (3, 108): "%s is ready",
    (3, 109): "Come back",
    (3, 113): "An event has started",
    (3, 296): "%s is ready for your %s",
    (3, 0xAF): "You got %d %s",
    (3, 0x186): "You won $award_name",
}


def car(id: int, coins: int = 0, cash: int = 0) -> r.Car:
    cost = r.Cost(coins, cash, price_type=r.PriceType.CASH if cash else r.PriceType.COINS, price_name=f"car{id}")
    return r.Car(id=id, brand_text_id=1, model_text_id=2, model_name="car", tier=3, colors=[r.Paint()], cost=cost)


def records() -> list:
    percent = r.Cost(price_float=12.0, price_type=r.PriceType.PERCENT, price_name="brakes1")
    return [
        *(car(id, coins) for id, coins in [(1, 10000), (2, 10050), (3, 10250), (4, 10667), (42, 4000)]),
        car(5, cash=500),
        r.Tier(id=3, upgrade_price_factor=1.0, upgrade_time_factor=2.0, price_factor2=2.0),
        r.Upgrade(id=50, upgrade_type=r.UpgradeType.BRAKES, stage=1, base_time=400, cost=percent),
        r.Conversion(kind=1, a=10, b=100, c=500),
        r.Conversion(kind=2, a=2, b=100, c=200),
        r.MiscItem(id=60, key=2, cost=r.Cost(3)),
        r.HiddenItem(id=61, key=5, max_price=200, cost=r.Cost(50)),
        *(r.Level(id=i, level=i + 1, xp=xp) for i, xp in enumerate([0, 100, 300, 600])),
        *(r.RaceEvent(id=100 + i, position=i + 1) for i in range(7)),
        r.Championship(id=70, order=1, events=list(range(100, 107))),
        r.Track(id=9, value23=1, achievement_suffix="_ravenfell"),
        r.Mechanic(id=80, float1=0.25),
        r.Mechanic(id=81, float1=0.5),
        r.CrewItem(id=200, value2=2, boost_id=210, string1="tuner"),
        r.CrewItem(id=201, value2=1, boost_id=213, group_type=2),
        r.CrewItem(id=202, value2=3, boost_id=214, group_type=1),
        r.Boost(id=210, next_boost_id=211, top_speed_bonus=1),
        r.Boost(id=211, next_boost_id=212, top_speed_bonus=2, value1=5),
        r.Boost(id=212, top_speed_bonus=3, value1=3, grid_bonus=2.5),
        r.Boost(id=213, grid_bonus=2.5),
        r.Boost(id=214, next_boost_id=214, coin_bonus_percent=10),
        *(r.Achievement(id=id, cash_reward=10, label=f"sh2_ach{id}") for id in range(31)),
        *(r.RaceReward(slot=slot, text_id=3, coins=10**slot, xp=slot + 1) for slot in range(7)),
        *(
            r.TimeLimitedEvent(id=id, car_id=42, car_discount=25, groups=[r.EventGroup(events=e) for e in ([100], [], [101])])
            for id in range(1, 9)
        ),
    ]


def write(out: Path) -> None:
    files = {
        "gamedata.lvc": game_data.write(records()),
        "car.car": b"",
        "UK.bar": string_packs.write(string_packs.arrange(TEXTS)),
        "ID.bar": string_packs.write(string_packs.arrange({}, string_packs.NO_NAME)),
    }
    (out / "data").mkdir()
    for name, content in files.items():
        (out / "data" / name).write_bytes(content)

    document = {
        "ts": 1234,
        "header": {"CtrlSteer": 3, "raceTuts": [True] * 8, "DAESP": 300},
        "career": {"Cash": 250, "Coins": 7, "Lvl": 2, "XP": "many", "DailyRaces": [{"DRlaps": 4}, 5]},
        "cars": [{"i": 1, "Clr": 1}, {"i": 1, "Clr": 2, "St": True, "GrD": [0]}, {"i": 999, "St": True}],
        "achievs": [0, 2] + [0] * 38,
        "name": "Zoë",
        "timers": 5,
        "challenges": {"ChallData": [{"id": "kept"}]},
    }
    events = [save_file.EventRecord(101, best_medal=3, best_stars=6, gold_count=2, unlocked=True), save_file.EventRecord(999)]
    (out / "foreign.sav").write_bytes(save_file.write(save_file.Save(document, events, version=101)))
