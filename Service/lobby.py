"""Lobby rooms and automatch ("matchmaker").

A room belongs to one client id and has attributes (texts). A filter text is "key=value" pairs joined by ",";
a room matches when each of its pairs equals the room's attribute. `FindRooms` narrows by each query key the same
way. `QuickJoin` joins the fullest open room that matches its "filters", or makes one whose attributes are the
filters and the pairs of its "create_command" ("max_players" sets the room's size, 8 by default). `Automatch`
puts the player into the named automatcher's waiting room for its filter and answers when "fill" players (2 by
default) are in it or "timeout" seconds (at most 30) have passed: "status" is then "matched" or "waiting". An
isolated room (the default) is found only by its automatcher; a matched room takes further players only with
"midgame_join" true. Each reply is an array of rooms: {"id", "name", "client_id", "attributes", "members" (their
first credentials), "capacity", "http_room", "automatcher", "status"}.
"""

import json
import threading
import time

from . import auth
from .replies import fail, json_reply
from .router import Param, Route, Token

SERVICES = ("matchmaker", "lobby")
SCOPES = ("lobby",)
_DEFAULT_CAPACITY = 8
_DEFAULT_FILL = 2
_MAX_WAIT = 30.0  # s
_POLL = 0.05  # s
_changed = threading.Condition()

SCHEMA = """
CREATE TABLE IF NOT EXISTS rooms (
    id INTEGER PRIMARY KEY, client_id TEXT NOT NULL, name TEXT, attributes TEXT NOT NULL, capacity INTEGER NOT NULL,
    http_room INTEGER NOT NULL, automatcher TEXT, filter TEXT, isolated INTEGER NOT NULL, midgame_join INTEGER NOT NULL,
    status TEXT NOT NULL, created REAL NOT NULL);
CREATE TABLE IF NOT EXISTS room_members (
    room INTEGER NOT NULL REFERENCES rooms(id) ON DELETE CASCADE, account INTEGER NOT NULL, user TEXT,
    joined REAL NOT NULL, PRIMARY KEY (room, account));
"""


def parse_filter(text, what):
    pairs = {}
    for piece in (p.strip() for p in (text or "").split(",")):
        if not piece:
            continue
        key, sep, value = piece.partition("=")
        if not sep or not key.strip():
            fail(400, f"'{what}' holds '{piece}', which is not key=value")
        pairs[key.strip()] = value.strip()
    return pairs


def _members(db, room):
    return db.execute("SELECT * FROM room_members WHERE room = ? ORDER BY joined, account", (room,)).fetchall()


def _room(db, row):
    return {"id": str(row["id"]), "name": row["name"] or "", "client_id": row["client_id"],
            "attributes": json.loads(row["attributes"]), "capacity": row["capacity"],
            "members": [auth.primary_credential(db, m["account"]) for m in _members(db, row["id"])],
            "http_room": bool(row["http_room"]), "automatcher": row["automatcher"] or "", "status": row["status"]}


def _matches(row, wanted):
    attributes = json.loads(row["attributes"])
    return all(attributes.get(k) == v for k, v in wanted.items())


def _join(db, request, room, user=None):
    db.execute("INSERT OR IGNORE INTO room_members VALUES (?, ?, ?, ?)", (room, request.account, user, request.now()))


def find_rooms(request):
    wanted = {}
    for key, value in request.extras:
        if value is None:
            fail(400, f"filter '{key}' has no value")
        wanted[key] = value
    with request.state.transaction() as db:
        rows = db.execute("SELECT * FROM rooms WHERE client_id = ? AND isolated = 0 ORDER BY id",
                          (request.args["client_id"],)).fetchall()
        return json_reply([_room(db, r) for r in rows if _matches(r, wanted)])


def quick_join(request):
    wanted = parse_filter(request.get("filters"), "filters")
    created = parse_filter(request.get("create_command"), "create_command")
    capacity = created.pop("max_players", str(_DEFAULT_CAPACITY))
    if not capacity.isdigit() or not 2 <= int(capacity) <= 64:
        fail(400, "'max_players' is a number from 2 to 64")
    with request.state.transaction() as db:
        rows = db.execute("SELECT * FROM rooms WHERE client_id = ? AND isolated = 0 AND status = 'open'",
                          (request.args["client_id"],)).fetchall()
        open_rooms = [(len(_members(db, r["id"])), r) for r in rows if _matches(r, wanted)]
        open_rooms = [(n, r) for n, r in open_rooms if n < r["capacity"]]
        if open_rooms:
            room = max(open_rooms, key=lambda item: (item[0], -item[1]["id"]))[1]["id"]
        else:
            room = db.execute(
                "INSERT INTO rooms (client_id, name, attributes, capacity, http_room, automatcher, filter, isolated, "
                "midgame_join, status, created) VALUES (?, ?, ?, ?, ?, NULL, NULL, 0, 1, 'open', ?)",
                (request.args["client_id"], request.get("name"), json.dumps({**created, **wanted}), int(capacity),
                 1 if request.get("http_room") else 0, request.now())).lastrowid
        _join(db, request, room)
        row = db.execute("SELECT * FROM rooms WHERE id = ?", (room,)).fetchone()
        reply = [_room(db, row)]
    with _changed:
        _changed.notify_all()
    return json_reply(reply)


def _flag(request, name, default):
    value = request.get(name)
    if value is None:
        return default
    if value not in ("true", "false"):
        fail(400, f"'{name}' is true or false")
    return value == "true"


def automatch(request):
    client_id, matcher = request.args["client_id"], request.args["automatcher"]
    filter_text = ",".join(f"{k}={v}" for k, v in sorted(parse_filter(request.get("filter"), "filter").items()))
    fill = request.get("fill") or _DEFAULT_FILL
    if not 2 <= fill <= 64:
        fail(400, "'fill' is 2 to 64 players")
    isolated, midgame = _flag(request, "isolated", True), _flag(request, "midgame_join", False)
    with request.state.transaction() as db:
        mine = db.execute("SELECT r.* FROM rooms r JOIN room_members m ON m.room = r.id WHERE m.account = ? AND "
                          "r.client_id = ? AND r.automatcher = ? AND r.filter = ? AND r.status = 'waiting'",
                          (request.account, client_id, matcher, filter_text)).fetchone()
        if mine is not None:
            room = mine["id"]
        else:
            rows = db.execute("SELECT * FROM rooms WHERE client_id = ? AND automatcher = ? AND filter = ? AND "
                              "(status = 'waiting' OR (status = 'matched' AND midgame_join = 1)) ORDER BY id",
                              (client_id, matcher, filter_text)).fetchall()
            room = next((r["id"] for r in rows if len(_members(db, r["id"])) < r["capacity"]), None)
            if room is None:
                room = db.execute(
                    "INSERT INTO rooms (client_id, name, attributes, capacity, http_room, automatcher, filter, "
                    "isolated, midgame_join, status, created) VALUES (?, ?, ?, ?, 0, ?, ?, ?, ?, 'waiting', ?)",
                    (client_id, matcher, json.dumps(parse_filter(filter_text, "filter")), fill, matcher,
                     filter_text, 1 if isolated else 0, 1 if midgame else 0, request.now())).lastrowid
            _join(db, request, room, request.get("user"))
            if len(_members(db, room)) >= fill:
                db.execute("UPDATE rooms SET status = 'matched' WHERE id = ?", (room,))
    with _changed:
        _changed.notify_all()
    deadline = time.monotonic() + min(float(request.get("timeout") or 0), _MAX_WAIT)
    while True:
        with request.state.transaction() as db:
            row = db.execute("SELECT * FROM rooms WHERE id = ?", (room,)).fetchone()
            if row["status"] == "matched" or time.monotonic() >= deadline:
                return json_reply([_room(db, row)])
        with _changed:
            _changed.wait(min(_POLL * 4, max(deadline - time.monotonic(), 0)))


ROUTES = (
    Route("GET", "/rooms/{client_id}", find_rooms, extras=True),
    Route("POST", "/rooms/{client_id}/quick_join", quick_join,
          (Token(), Param("filters"), Param("create_command"), Param("name"),
           Param("http_room", "const", values=("true",))), scope="lobby"),
    Route("POST", "/rooms/{client_id}/automatch/{automatcher}", automatch,
          (Token(), Param("timeout", "uint"), Param("filter"), Param("user"), Param("isolated"), Param("fill", "uint"),
           Param("midgame_join")),
          scope="lobby"),
)
