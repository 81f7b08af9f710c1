"""The game's texts: `UK.bar` (English) and `ID.bar` (the name of every text) from Content/Texts.

Content/Texts holds one file per pack, `pack-NN.toml`, each listing every entry of its pack by index with its name
and its text. The computer drivers' names of pack 6 come from Content/GameData/career.toml, and the makes and models
of the cars and the names of the circuits in pack 7 from their own files in Content/Cars and Content/Tracks, in the
sorted order of the files; the game data names them by `car_make`, `car_model` and `track_name`. The career's names in
pack 10 (championships, brackets, events and daily races) are the titles of Content/GameData/championships.toml, and
the names of the mechanics and the crew in pack 8 and the achievements' titles and texts in pack 4 those of
Content/GameData/economy.toml.
"""

import re
import tomllib
from pathlib import Path

from Tools.formats import string_packs
from Tools.gamedata import career, economy
from Tools.job import CONTENT, ContentError, Files, Job

TEXTS = CONTENT / "Texts"
CAREER = CONTENT / "GameData" / "career.toml"
BOT_NAME_PACK = 6
BOT_NAMES = range(1, 61)
VEHICLE_PACK = 7
CAR_MAKES = range(0, 32)
CAR_MODELS = range(32, 64)
TRACK_NAMES = range(64, 80)
CARS = CONTENT / "Cars"
TRACKS = CONTENT / "Tracks"

_MODIFIERS = "0123456789$.+-#lh"
_CONVERSIONS = "cdfisu"


def conversions(text: str) -> str:
    """The conversion letters of a format, in order; ValueError for a '%' that starts none.

    A word between two '%' ("%error_code%") is a named field that the game replaces before showing the text.
    """
    letters, at = [], text.find("%")
    while at >= 0:
        named = re.match(r"%[a-z_]{2,}%", text[at:])
        if named:
            at = text.find("%", at + named.end())
            continue
        end = at + 1
        while end < len(text) and text[end] in _MODIFIERS:
            end += 1
        if end == len(text) or text[end] not in _CONVERSIONS:
            raise ValueError(f"'%' at {at} starts no conversion of {_CONVERSIONS}")
        letters.append(text[end])
        at = text.find("%", end + 1)
    return "".join(letters)


def _generated(pack: int) -> set[int]:
    if pack == BOT_NAME_PACK:
        return set(BOT_NAMES)
    if pack == VEHICLE_PACK:
        return {*CAR_MAKES, *CAR_MODELS, *TRACK_NAMES}
    if pack == career.TEXT_PACK:
        return {*career.CHAMPIONSHIP_NAMES, *career.BRACKET_NAMES, *career.DAILY_RACE_NAMES, *career.EVENT_NAMES,
                *career.TIME_LIMITED_GROUP_NAMES, *career.TIME_LIMITED_EVENT_NAMES}
    if pack == economy.TEXT_PACK:
        return {slot for slots in economy.NAME_SLOTS.values() for slot in slots}
    if pack == economy.ACHIEVEMENT_PACK:
        return {*economy.ACHIEVEMENT_TITLES, *economy.ACHIEVEMENT_TEXTS}
    return set()


def _career_texts() -> dict[int, tuple[str, str]]:
    """The titles of the career, checked as the game data checks them."""
    tracks = {source.stem: number for number, source in enumerate(sorted(TRACKS.glob("*.toml")), 1)}
    cars = {}
    for source in sorted(CARS.glob("*.toml")):
        with source.open("rb") as file:
            car = tomllib.load(file)
        cars[car.get("id")] = car.get("tier", 0)
    texts = career.build(tracks, cars).texts
    # The slots that no record fills stay named, as every entry of a pack is.
    return {entry: texts.get(entry, (f"unused_{career.TEXT_PACK}_{entry}", ""))
            for entry in _generated(career.TEXT_PACK)}


def _economy_texts() -> dict[int, tuple[str, str]]:
    """The names of the mechanics and the crew; the slots that no one fills stay named, as every entry of a pack is."""
    texts = economy.texts()
    return {entry: texts.get(entry, (f"unused_{economy.TEXT_PACK}_{entry}", ""))
            for entry in _generated(economy.TEXT_PACK)}


def _achievement_texts() -> dict[int, tuple[str, str]]:
    """The achievements' titles and texts; the slots that no achievement fills stay named."""
    texts = economy.achievement_texts()
    return {entry: texts.get(entry, (f"unused_{economy.ACHIEVEMENT_PACK}_{entry}", ""))
            for entry in _generated(economy.ACHIEVEMENT_PACK)}


def _numbered(folder: Path, slots: range, kind: str) -> list[Path]:
    sources = sorted(folder.glob("*.toml"))
    if len(sources) > len(slots):
        raise ContentError(folder, "", f"{len(sources)} {kind}, but the texts have room for {len(slots)}")
    return sources


def car_make(order: int) -> int:
    """The running text index of the make of the car whose file comes `order`th (from 1) in Content/Cars."""
    return string_packs.global_index(VEHICLE_PACK, CAR_MAKES[order - 1])


def car_model(order: int) -> int:
    return string_packs.global_index(VEHICLE_PACK, CAR_MODELS[order - 1])


def track_name(order: int) -> int:
    """The running text index of the name of the circuit whose file comes `order`th (from 1) in Content/Tracks."""
    return string_packs.global_index(VEHICLE_PACK, TRACK_NAMES[order - 1])


def _vehicle_texts() -> dict[int, tuple[str, str]]:
    entries = {}
    for slot, source in zip(CAR_MAKES, _numbered(CARS, CAR_MAKES, "cars")):
        with source.open("rb") as file:
            car = tomllib.load(file)
        for field, slots, label in (("make", CAR_MAKES, "car_make"), ("model", CAR_MODELS, "car_model")):
            text = car.get(field)
            if not isinstance(text, str) or not text.strip() or "%" in text:
                raise ContentError(source, field, "a name without '%' is required")
            entries[slots[slot - CAR_MAKES[0]]] = (f"{label}_{source.stem}", text)
    for slot, source in zip(TRACK_NAMES, _numbered(TRACKS, TRACK_NAMES, "circuits")):
        with source.open("rb") as file:
            name = tomllib.load(file).get("name")
        if not isinstance(name, str) or not name.strip() or "%" in name:
            raise ContentError(source, "name", "a name without '%' is required")
        entries[slot] = (f"track_name_{source.stem}", name)
    return entries


def pack_file(pack: int) -> Path:
    return TEXTS / f"pack-{pack:02}.toml"


def _bot_names() -> list[str]:
    with CAREER.open("rb") as file:
        names = tomllib.load(file)["bots"]["names"]
    if len(names) != len(BOT_NAMES):
        raise ContentError(CAREER, "bots.names", f"{len(names)} names, not {len(BOT_NAMES)}")
    return names


def load_pack(source: Path, pack: int) -> dict[int, tuple[str, str]]:
    """Entry index to (name, text), checked."""
    try:
        with source.open("rb") as file:
            content = tomllib.load(file)
    except FileNotFoundError:
        raise ContentError(source, "", "missing: every pack has its file") from None
    except tomllib.TOMLDecodeError as error:
        raise ContentError(source, "", str(error)) from None
    if content.get("pack") != pack:
        raise ContentError(source, "pack", f"{content.get('pack')!r}, not {pack}")
    count = string_packs.ENTRY_COUNTS[pack]
    if content.get("entries") != count:
        raise ContentError(source, "entries", f"{content.get('entries')!r}: pack {pack} has exactly {count} entries")
    expected = set(range(count)) - _generated(pack)
    entries = {}
    for key, entry in content.get("text", {}).items():
        field = f"text.{key}"
        if not key.isdigit() or int(key) not in expected:
            raise ContentError(source, field, f"no such entry: this file has {sorted(expected)[0]} to {count - 1}"
                               + (", without those made from other files" if _generated(pack) else ""))
        if not isinstance(entry, dict) or set(entry) - {"name", "text", "args"}:
            raise ContentError(source, field, "an entry is { name = ..., text = ... } with an optional args")
        name, text = entry.get("name"), entry.get("text")
        if not isinstance(name, str) or not name.strip() or name != name.strip():
            raise ContentError(source, f"{field}.name", "a name without surrounding blanks is required")
        if not isinstance(text, str) or "\0" in text:
            raise ContentError(source, f"{field}.text", "a text is required, without NUL")
        try:
            letters = conversions(text)
        except ValueError as error:
            raise ContentError(source, f"{field}.text", str(error)) from None
        args = entry.get("args")
        if args is None and letters:
            raise ContentError(source, f"{field}.args", f"the text is a format ({letters}): give its args")
        if args is not None and args != letters:
            raise ContentError(source, f"{field}.text", f"conversions {letters!r}, but args = {args!r}")
        entries[int(key)] = (name, text)
    missing = sorted(expected - set(entries))
    if missing:
        raise ContentError(source, f"text.{missing[0]}", f"missing ({len(missing)} entries in all)")
    return entries


def make() -> Files:
    texts, labels, seen = {}, {}, {}
    for pack in range(len(string_packs.ENTRY_COUNTS)):
        source = pack_file(pack)
        entries = load_pack(source, pack)
        if pack == VEHICLE_PACK:
            entries |= _vehicle_texts()
        if pack == career.TEXT_PACK:
            entries |= _career_texts()
        if pack == economy.TEXT_PACK:
            entries |= _economy_texts()
        if pack == economy.ACHIEVEMENT_PACK:
            entries |= _achievement_texts()
        for entry, (name, text) in sorted(entries.items()):
            if name in seen:
                raise ContentError(source, f"text.{entry}.name", f"{name!r} is also the name of {seen[name]}")
            seen[name] = f"pack {pack} entry {entry}"
            texts[pack, entry] = text
            labels[pack, entry] = name
    for entry, name in zip(BOT_NAMES, _bot_names()):
        texts[BOT_NAME_PACK, entry] = name
        labels[BOT_NAME_PACK, entry] = f"bot_name_{entry}"
    return {
        f"data/strings/{string_packs.LANGUAGE_FILES['english']}": string_packs.write(string_packs.arrange(texts)),
        f"data/strings/{string_packs.NAMES_FILE}": string_packs.write(string_packs.arrange(labels, string_packs.NO_NAME)),
    }


def jobs() -> list[Job]:
    return [Job("texts", make, (), [TEXTS, CAREER, career.CHAMPIONSHIPS, economy.ECONOMY, CARS, TRACKS])]
