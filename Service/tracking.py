"""The event-tracking service ("ets") and the device profile's reports and refresh.

The game locates "ets" and takes the located text as its URL as it stands: `https://<host:port>/ets`. It posts two
kinds of JSON, both as "application/json":

- a package (`POST /ets`): one compact JSON object and a line feed, at most 4,999 characters, with "anon_id",
  "events" (at most 99 event objects, each with an integer "type", or decimal text for the error that stands for a
  damaged record), "idfv" and "mac" (only when not empty), "pkg_id" ("<end offset> | <package number>"),
  "proto_ver", "ts", "udid" and "xjwid";
- the last-sent query (`POST /ets/get_last_sent_package_id.php`): `{"xjwid":N,"idfv":..,"mac":..,"proto_ver":"3",
  "udid":..}` in that order, "idfv" and "mac" only when not empty, without blanks or a line feed.

Replies are plain text whose leading number is the reply code. A package that the service keeps is answered "200";
one of another protocol version "412" (the game stops sending and recording and keeps its events). The query
answers "200|" and the "pkg_id" of the device's last kept package, or "200|0" when it has none; a device is its
"xjwid", "udid", "idfv" and "mac". Every kept package stays in the state with its events, duplicates included, so
that a test sees whether each event arrived exactly once.

An operator can script the replies to the next packages (`script_replies`, `--tracking-replies`): a reply code
("412", "703": the game resets its files) answered with HTTP 200, "http:<status>" (an HTTP error, empty body), or
any other text as a body of HTTP 200. A package answered by a scripted reply other than "200" is not kept.
`set_hold` (`--tracking-hold`) answers each kept package only some seconds after it is stored, so that a game
stopped while the service holds the reply has to learn from the last-sent query that the package arrived.

The device profile's reports are tracking events ("Device Specs" 119453, "Profile slider update" 119455), found with
`device_reports`. Its refresh reads the asset "GameOptions" (HEAD for the ETag, then GET), which until an operator
uploads one is the game's own options file.
"""

import json
import os
import re
import time

from .replies import fail, text_reply
from .router import Route

SERVICES = ("ets",)
SERVICE_PATHS = {"ets": "/ets"}
PROTOCOL_VERSION = "3"
MAX_EVENTS = 99
MAX_PACKAGE_TEXT = 4999
MAX_HOLD = 60
_HOLD_SETTING = "tracking_hold"
DEVICE_SPECS, PROFILE_SLIDER_UPDATE = 119453, 119455
_OPTIONS_FILE = os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, "Content", "GameOptions.json")
_PACKAGE_ID = re.compile(r"(0|[1-9][0-9]*) \| (-?[0-9]+)\Z")
_QUERY_ORDER = ("xjwid", "idfv", "mac", "proto_ver", "udid")
_PACKAGE_KEYS = {"anon_id": str, "events": list, "idfv": str, "mac": str, "pkg_id": str, "proto_ver": str,
                 "ts": int, "udid": str, "xjwid": int}
_OPTIONAL = ("idfv", "mac")

SCHEMA = """
CREATE TABLE IF NOT EXISTS tracking_packages (
    id INTEGER PRIMARY KEY, xjwid INTEGER NOT NULL, udid TEXT NOT NULL, idfv TEXT NOT NULL, mac TEXT NOT NULL,
    anon_id TEXT NOT NULL, pkg_id TEXT NOT NULL, ts INTEGER NOT NULL, received REAL NOT NULL, body TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS tracking_events (
    package INTEGER NOT NULL REFERENCES tracking_packages(id), position INTEGER NOT NULL, type INTEGER NOT NULL,
    event TEXT NOT NULL, PRIMARY KEY (package, position));
CREATE TABLE IF NOT EXISTS tracking_replies (id INTEGER PRIMARY KEY, status INTEGER NOT NULL, body TEXT NOT NULL);
"""


def _is(value, kind):
    if kind is int:
        return isinstance(value, int) and not isinstance(value, bool) and 0 <= value < 2**63
    return isinstance(value, kind)


def _is_decimal(value):
    """The error event that stands for a damaged record carries its type as decimal text (of 32 bits)."""
    return isinstance(value, str) and value.isascii() and value.isdigit() and int(value) < 2**31


def _device(document):
    return (document["xjwid"], document["udid"], document.get("idfv", ""), document.get("mac", ""))


def _check_identifiers(document, what):
    for key in _OPTIONAL:
        if key in document and document[key] == "":
            fail(400, f"{what}: '{key}' is sent empty; it is left out when empty")
    if document.get("proto_ver") is not None and not isinstance(document["proto_ver"], str):
        fail(400, f"{what}: 'proto_ver' is not a string")


def _parse_reply(text):
    """One scripted reply: (HTTP status, body)."""
    if text.startswith("http:"):
        status = text[len("http:"):]
        if not status.isdigit() or not 100 <= int(status) <= 599:
            raise ValueError(f"'{text}' names no HTTP status")
        return int(status), ""
    if not text:
        raise ValueError("a scripted reply is empty")
    return 200, text


def script_replies(state, replies):
    """Answers the next packages with `replies` in order ("412", "703", "http:500", "OK"), then as usual again."""
    parsed = [_parse_reply(r) for r in replies]
    with state.transaction() as db:
        db.executemany("INSERT INTO tracking_replies (status, body) VALUES (?, ?)", parsed)


def _next_scripted(db):
    row = db.execute("SELECT id, status, body FROM tracking_replies ORDER BY id LIMIT 1").fetchone()
    if row is None:
        return None
    db.execute("DELETE FROM tracking_replies WHERE id = ?", (row["id"],))
    return row["status"], row["body"]


def receive_package(request):
    text = request.body.decode("utf-8")
    document = request.document
    if len(text) > MAX_PACKAGE_TEXT:
        fail(400, f"the package is {len(text)} characters; at most {MAX_PACKAGE_TEXT} are allowed")
    if not text.endswith("\n") or text.endswith("\n\n"):
        fail(400, "the package text does not end with one line feed")
    for key in document:
        if key not in _PACKAGE_KEYS:
            fail(400, f"'{key}' is not a member of a package")
    for key, kind in _PACKAGE_KEYS.items():
        if key not in document:
            if key not in _OPTIONAL:
                fail(400, f"the package has no '{key}'")
        elif not _is(document[key], kind):
            fail(400, f"the package's '{key}' is not a {'non-negative integer' if kind is int else kind.__name__}")
    _check_identifiers(document, "the package")
    if list(document) != sorted(document):
        fail(400, "the package's members are not in ascending order")
    if not _PACKAGE_ID.match(document["pkg_id"]):
        fail(400, "the package's 'pkg_id' is not '<end offset> | <package number>'")
    events = document["events"]
    if len(events) > MAX_EVENTS:
        fail(400, f"the package holds {len(events)} events; at most {MAX_EVENTS} are allowed")
    for index, event in enumerate(events):
        if not isinstance(event, dict) or not (_is(event.get("type"), int) or _is_decimal(event.get("type"))):
            fail(400, f"event {index} of the package is not an object with an integer 'type'")
    with request.state.transaction() as db:
        scripted = _next_scripted(db)
        if scripted is not None and scripted != (200, "200"):
            status, body = scripted
            return text_reply(body, status)
        if document["proto_ver"] != PROTOCOL_VERSION:
            return text_reply("412")
        xjwid, udid, idfv, mac = _device(document)
        cursor = db.execute(
            "INSERT INTO tracking_packages (xjwid, udid, idfv, mac, anon_id, pkg_id, ts, received, body) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
            (xjwid, udid, idfv, mac, document["anon_id"], document["pkg_id"], document["ts"], request.now(), text))
        db.executemany("INSERT INTO tracking_events VALUES (?, ?, ?, ?)",
                       [(cursor.lastrowid, i, int(e["type"]), json.dumps(e, separators=(",", ":"), ensure_ascii=False))
                        for i, e in enumerate(events)])
    hold = float(request.state.setting(_HOLD_SETTING, "0"))
    if hold > 0:  # kept and committed, then answered late: a game stopped meanwhile never hears of it
        time.sleep(hold)
    return text_reply("200")


def set_hold(state, seconds):
    """Holds each kept package's reply for `seconds` (0 to 60) after it is stored."""
    if not 0 <= seconds <= MAX_HOLD:
        raise ValueError(f"a hold is 0 to {MAX_HOLD} seconds")
    state.set_setting(_HOLD_SETTING, seconds)


def last_sent(request):
    text = request.body.decode("utf-8")
    document = request.document
    if text != json.dumps(document, separators=(",", ":"), ensure_ascii=False) and \
            text != json.dumps(document, separators=(",", ":")):
        fail(400, "the query is not compact JSON without a line feed")
    keys = list(document)
    if [k for k in _QUERY_ORDER if k in document] != keys:
        fail(400, "the query's members are not xjwid, idfv, mac, proto_ver and udid in that order")
    for key in ("xjwid", "proto_ver", "udid"):
        if key not in document:
            fail(400, f"the query has no '{key}'")
    if not isinstance(document["xjwid"], int) or isinstance(document["xjwid"], bool):
        fail(400, "the query's 'xjwid' is not an integer")  # a signed decimal in the query
    for key in ("idfv", "mac", "proto_ver", "udid"):
        if key in document and not isinstance(document[key], str):
            fail(400, f"the query's '{key}' is not a string")
    _check_identifiers(document, "the query")
    with request.state.transaction() as db:
        row = db.execute("SELECT pkg_id FROM tracking_packages WHERE xjwid = ? AND udid = ? AND idfv = ? AND mac = ?"
                         " ORDER BY id DESC LIMIT 1", _device(document)).fetchone()
    return text_reply("200|" + (row["pkg_id"] if row else "0"))


def packages(state):
    """Every kept package, oldest first: {"pkg_id", "anon_id", "udid", "events": [event objects]}."""
    with state.transaction() as db:
        rows = db.execute("SELECT * FROM tracking_packages ORDER BY id").fetchall()
        found = []
        for row in rows:
            events = [json.loads(e["event"]) for e in db.execute(
                "SELECT event FROM tracking_events WHERE package = ? ORDER BY position", (row["id"],))]
            found.append({"pkg_id": row["pkg_id"], "anon_id": row["anon_id"], "udid": row["udid"],
                          "xjwid": row["xjwid"], "events": events})
    return found


def events(state, event_type=None):
    """Every kept event in the order received, or those of one type."""
    return [e for p in packages(state) for e in p["events"] if event_type is None or e["type"] == event_type]


def device_reports(state):
    """The device profile's reports: the "Device Specs" and "Profile slider update" events."""
    return [e for e in events(state) if e["type"] in (DEVICE_SPECS, PROFILE_SLIDER_UPDATE)]


def game_options(service):
    """The game's own options file, served as the asset "GameOptions" until an operator uploads another."""
    try:
        with open(_OPTIONS_FILE, "rb") as source:
            return source.read()
    except OSError:
        return None


ASSETS = {"GameOptions": game_options}

ROUTES = (
    Route("POST", "/ets", receive_package, json_body=True),
    Route("POST", "/ets/get_last_sent_package_id.php", last_sent, json_body=True),
)
