"""The small economy of the profile tests, whose saves the online save carries, the online texts, and the tracks
that challenges are raced on."""

from pathlib import Path

from Tests.Game.Profile import fixtures as profile
from Tools.formats import game_data, string_packs
from Tools.formats import game_records as r

TEXTS = {
    **profile.TEXTS,
    (0, 82): "Retry",
    (3, 103): "Saved %year%-%month%-%day% %time%: %star_amount% %stars_icon% %cash_amount% %coin_amount% %cars_amount%",
    (3, 104): "Online",
    (3, 105): "Device",
    (6, 170): "Connection error %error_code%",
    (2, 7): "cash",
    (3, 76): "coins",
    (3, 8): "XP",
    (3, 176): "Your account was reset",
}

# Challenges draw among every track but the last; track 9 of the profile fixtures comes first.
CHALLENGE_TRACKS = [r.Track(id=id, value23=1, default_opponents=7) for id in (21, 22)]


# The posts' objects and texts: a car, a cup and a team logo with OpenGraph objects, the VK markers on the car's.
SOCIAL_TEXTS = {
    **TEXTS,
    (0, 5): "2nd",
    (0, 93): "$name won $coin_amount coins as $position, $name!",
    (0, 94): "$name earned $coin_amount coins for $ach_name",
    (0, 97): "Race result",
    (4, 55): "Come and race with me",
    (3, 97): "Sharing failed",
    (3, 220): "Play",
    (3, 221): "Speedhall 2",
    (3, 222): "Cannot share now",
}


def social_records() -> list:
    graph = r.OpenGraph
    records = [record for record in profile.records() if not isinstance(record, (r.Car, r.Championship, r.RaceReward))
               and not (isinstance(record, r.Achievement) and record.id == 5)]
    return records + [
        r.OpenGraphObject(id=7, object_name="car_object", mode="use_vk"),
        r.OpenGraphObject(id=8, object_name="cup_object"),
        r.OpenGraphObject(id=160007, object_name="bracket_object"),
        r.OpenGraphObject(id=9, object_name="team_object"),
        r.Car(id=42, model_name="car", tier=3, colors=[r.Paint()], open_graph=graph(object_id=7, title="Dart")),
        r.Championship(id=70, order=1, is_cup=1, events=[100], open_graph=graph(object_id=8)),
        r.TeamLogo(open_graph=graph(object_id=9), value=3, icon_name="wolf"),
        r.Achievement(id=5, shop_object_id=55, label="sh2_ach5", open_graph=graph(object_id=8, title="Five")),
        *(r.RaceReward(slot=slot, text_id=3, coins=10**slot, open_graph=graph(url_path=f"reward{slot}.png")) for slot in range(7)),
    ]


def write(out: Path) -> None:
    profile.write(out)
    (out / "data" / "gamedata.lvc").write_bytes(game_data.write(profile.records() + CHALLENGE_TRACKS))
    (out / "data" / "UK.bar").write_bytes(string_packs.write(string_packs.arrange(TEXTS)))
    social = out / "social"
    social.mkdir()
    (social / "gamedata.lvc").write_bytes(game_data.write(social_records()))
    (social / "car.car").write_bytes(b"")
    (social / "UK.bar").write_bytes(string_packs.write(string_packs.arrange(SOCIAL_TEXTS)))
    (social / "ID.bar").write_bytes((out / "data" / "ID.bar").read_bytes())
