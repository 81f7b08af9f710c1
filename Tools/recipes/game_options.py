"""Ships the device profiles, after checking them for the mistakes that the game would pass over in silence."""

import json
import re
from collections.abc import Iterator
from pathlib import Path

from Tools.job import CONTENT, ContentError, Files, Job

SOURCE = CONTENT / "GameOptions.json"
_STRING_OR_COMMENT = re.compile(r'("(?:\\.|[^"\\])*")|//[^\n]*')


def _pairs(groups: dict) -> Iterator[list]:
    for group in groups.values():
        yield from _pairs(group) if isinstance(group, dict) else group


def make(source: Path) -> Files:
    try:
        document = json.loads(_STRING_OR_COMMENT.sub(lambda match: match[1] or "", source.read_text()))
    except json.JSONDecodeError as error:
        raise ContentError(source, "", str(error)) from None

    owners: dict[str, str] = {}
    for type_name, profile_type in document["profiles"].items():
        defaults = dict(_pairs(profile_type.get("defaults", {})))
        for option in defaults:
            if owners.setdefault(option, type_name) != type_name:
                raise ContentError(source, f"{type_name}.{option}", f"already belongs to {owners[option]}")
        for profile, overrides in profile_type.get("overrides", {}).items():
            for option, value in overrides.items():
                if type(value) is not type(defaults.get(option)):
                    raise ContentError(source, f"{type_name}.{profile}.{option}", "has no default of that type")
    return {"data/options/GameOptions.json": json.dumps(document).encode()}


def jobs() -> list[Job]:
    return [Job("game-options", make, (SOURCE,), [SOURCE])]
