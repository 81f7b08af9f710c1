"""Writer of `gamedata.lvc`, the file of the game's templates."""

from collections.abc import Sequence

from Tools.formats import game_records as records
from Tools.formats.binary_stream import BinaryStream, Strings

MAGIC = 0x4E56
VERSION = 3

RECORD_TYPES: dict[type, int] = {
    records.RaceEvent: 9,
    records.Championship: 10,
    records.Track: 22,
    records.Car: 9000,
    records.TeamLogoColors: 10002,
    records.Upgrade: 11000,
    records.Level: 11002,
    records.MiscItem: 11003,
    records.OpenGraphObject: 13000,
    records.CrewItem: 22000,
    records.Boost: 22001,
    records.Tier: 22002,
    records.GarageSlot: 22004,
    records.DailyRace: 22005,
    records.Mechanic: 22006,
    records.MenuScene: 140000,
    records.Achievement: 150001,
    records.Bracket: 150003,
    records.RaceTutorial: 150004,
    records.RaceReward: 150005,
    records.TimeLimitedEvent: 150006,
    records.Conversion: 160000,
    records.TeamLogo: 160001,
    records.HiddenItem: 160002,
}


def write(contents: Sequence[object], strings: Strings = Strings.NARROW_TABLE) -> bytes:
    """The file of these `game_records`. Levels and daily races count by their order here."""
    stream = BinaryStream(strings)
    stream.write_short(MAGIC)
    stream.write_short(VERSION)
    stream.write_int(len(contents))
    for record in contents:
        stream.write_int(RECORD_TYPES[type(record)])
        stream.write(record)
    return stream.finish()
