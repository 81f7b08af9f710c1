"""The menu tests' movies, with a probe in the multiplayer slot whose named clips report what they are told, a
currency bar with the team pop-ups, and the online tests' game data and texts; in real/, the same menus with the
multiplayer movie that the game builds."""

from pathlib import Path

from Tests.Game.Menus import fixtures as menu_fixtures
from Tests.Game.Online import fixtures as online_fixtures
from Tools.formats import game_data, string_packs
from Tools.formats import game_records as r
from Tools.menus import haxe
from Tools.recipes import menus, multiplayer_menus

# The places of the prize tables: texts 2 to 51 of pack 0, of which the online texts already give the first two.
TEXTS = {**online_fixtures.TEXTS, (0, 4): "3rd"}


# The price of a team, and the logos and colours of the team pop-ups, which a test loads once the social manager that
# keeps them exists. Only the second logo's picture is in the files.
TEAM_PRICE = r.MiscItem(id=62, key=7, cost=r.Cost(price1=300, price_type=r.PriceType.CASH, price_name="team"))
TEAM_RECORDS = [
    *(r.TeamLogo(value=value, icon_name=f"team_logo_{value}.png") for value in (5, 9, 12)),
    r.TeamLogoColors(colors=[(153, 102, 51, 200), (0, 0, 255, 0), (255, 0, 0, 0), (0, 255, 0, 0), (9, 9, 9, 9)]),
]


def write(out: Path) -> None:
    menu_fixtures.write(out)
    online_fixtures.write(out)
    (out / "data" / "UK.bar").write_bytes(string_packs.write(string_packs.arrange(TEXTS)))
    records = online_fixtures.profile.records() + online_fixtures.CHALLENGE_TRACKS + [TEAM_PRICE]
    (out / "data" / "gamedata.lvc").write_bytes(game_data.write(records))
    (out / "teams").mkdir()
    (out / "teams" / "gamedata.lvc").write_bytes(game_data.write(TEAM_RECORDS))
    (out / "team_logo_9.png").write_bytes(b"a logo")
    sources = [menus.KIT, menu_fixtures.SOURCES, Path(__file__).parent / "haxe"]
    (out / "MultiPlayer.swf").write_bytes(haxe.compile_movie("HubProbe", sources))
    (out / "FreemiumBar.swf").write_bytes(haxe.compile_movie("TeamBarProbe", sources))
    real = out / "real"
    real.mkdir()
    menu_fixtures.write(real)
    for name, contents in multiplayer_menus.make().items():
        (real / Path(name).name).write_bytes(contents)
