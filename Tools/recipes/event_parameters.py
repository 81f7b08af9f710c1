"""Writes "eventParameters.json", the tracking events the game sends and the parameters each one carries.

The one file is both the game's list of parameter names and the tracking library's event table: every event lists its
parameters in ascending byte order of their names, the order in which the library stores their values.
"""

import json
from pathlib import Path

from Tools.job import CONTENT, ContentError, Files, Job

SOURCE = CONTENT / "Tracking" / "Events.json"
OUTPUT = "eventParameters.json"

LEVEL_PARAMETER = "xp_level"  # added to every game event by the tracking manager
MAX_VALUES = 35  # the tracking manager sends no event with more values
TYPES = {"int", "uint", "string", "string|int", "uint|int"}
RESERVED = {"connectivity", "count", "count_sb", "gt", "sts", "ses_id", "ses_t", "ver"}
REQUIRED_IDS = {
    35076, 51811, 51812, 51814, 51816, 51817, 51820, 51827, 51830, 51833, 51835, 51848, 51858, 51902, 51903, 51904,
    51906, 51907, 51908, 51911, 51913, 106282, 111734, 112434, 119215, 119374, 122085,
}


def _definition(source: Path, event_id: str, event: dict) -> dict:
    name = event.get("name")
    params = event.get("params")
    if not isinstance(name, str) or not name:
        raise ContentError(source, event_id, "has no name")
    if not isinstance(params, dict):
        raise ContentError(source, event_id, "has no parameters")
    if LEVEL_PARAMETER in params:
        raise ContentError(source, f"{event_id}.{LEVEL_PARAMETER}", "is added to every event; leave it out")
    for parameter, kind in params.items():
        if parameter in RESERVED:
            raise ContentError(source, f"{event_id}.{parameter}", "is a name the tracking library reserves")
        if kind not in TYPES:
            raise ContentError(source, f"{event_id}.{parameter}", f"has type {kind!r}, not one of {sorted(TYPES)}")
    names = sorted({**params, LEVEL_PARAMETER: "uint"}.items(), key=lambda item: item[0].encode())
    if len(names) > MAX_VALUES:
        raise ContentError(source, event_id, f"has {len(names)} parameters; at most {MAX_VALUES} are sent")
    return {"name": name, "params": [{"p": parameter, "type": kind} for parameter, kind in names]}


def make(source: Path) -> Files:
    try:
        document = json.loads(source.read_text())
    except json.JSONDecodeError as error:
        raise ContentError(source, "", str(error)) from None
    events = document.get("events", {})
    for event_id in events:
        if not event_id.isdigit() or str(int(event_id)) != event_id:
            raise ContentError(source, event_id, "is not a decimal event id")
    missing = REQUIRED_IDS - {int(event_id) for event_id in events}
    if missing:
        raise ContentError(source, "events", f"lacks {sorted(missing)}")
    table = {event_id: _definition(source, event_id, event) for event_id, event in events.items()}
    text = json.dumps({"events": dict(sorted(table.items(), key=lambda item: int(item[0])))}, separators=(",", ":"))
    return {OUTPUT: (text + "\n").encode()}


def jobs() -> list[Job]:
    return [Job("event-parameters", make, (SOURCE,), [SOURCE])]
