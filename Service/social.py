"""The social graph ("social"): connections, requests, account records, groups, events, walls, feeds, trophies.

The service, not the client, decides who may do what:
- A connection (friend or neighbor) is mutual. Adding one sends the target a "connection_approval" request, which
  makes the connection when the target accepts it; with "required_approval" "false", "no", "0" or "none" (and the
  "social_connection_override" scope) the connection is made at once.
- A group has an owner, who alone may edit, delete, hand it over (the free field "owner" of an edit names a member's
  credential) and remove other members. Anyone may join an "open" group; any other group is joined by accepting a
  "group_invitation". The owner invites; in an "open" or "member_approved" group every member may invite too. A
  group takes no more than its "member_limit" members. An owner who leaves hands the group to the longest member;
  the last member to leave ends it. A player is in one team (a group of the category "clan") at most: creating,
  joining or accepting another is refused while he is in one.
- Only members read and post on a group's wall; an account's wall takes posts from the account and its friends; an
  event's wall from anyone. A member sets its own member fields, the owner anyone's.
- Only its creator edits or deletes an event.
"""

import json
import time

from . import auth, teamboards, wire
from .replies import fail, json_reply, ok
from .router import Param, Route, Token

SERVICES = ("social",)
SCOPES = ("social", "social_connection_override", "social_group", "social_event", "social_trophies")
GAME = "2002"  # the game code that this service's requests and trophies carry
CONNECTION_TYPES = ("friend", "neighbor")
REQUEST_TYPES = ("connection_approval", "group_invitation")
MEMBERSHIPS = ("open", "owner_approved", "private", "member_approved")
OBJECT_TYPES = ("accounts", "groups", "events", "game_objects")
_DEFAULT_LIMIT = 20
_MAX_LIMIT = 200
_ONLINE = 300  # s since the last grant that count as online
WALL_POSTS = 50  # posts that one read of a wall or a feed answers at most
_SQL_VARIABLES = 500  # ids bound in one query, below SQLite's limit

SCHEMA = """
CREATE TABLE IF NOT EXISTS social_accounts (
    account INTEGER PRIMARY KEY, name TEXT, language TEXT, country TEXT, status_line TEXT);
CREATE TABLE IF NOT EXISTS connections (
    account INTEGER NOT NULL, other INTEGER NOT NULL, kind TEXT NOT NULL, created REAL NOT NULL,
    PRIMARY KEY (account, other, kind));
CREATE TABLE IF NOT EXISTS social_requests (
    id INTEGER PRIMARY KEY, kind TEXT NOT NULL, sender INTEGER NOT NULL, target INTEGER NOT NULL,
    connection_kind TEXT, group_id TEXT, status TEXT NOT NULL, created REAL NOT NULL);
CREATE TABLE IF NOT EXISTS social_groups (
    id TEXT PRIMARY KEY, name TEXT NOT NULL, category TEXT NOT NULL, description TEXT, member_limit INTEGER,
    membership TEXT NOT NULL, owner INTEGER NOT NULL, fields TEXT NOT NULL, created REAL NOT NULL);
CREATE TABLE IF NOT EXISTS group_members (
    group_id TEXT NOT NULL REFERENCES social_groups(id) ON DELETE CASCADE, account INTEGER NOT NULL,
    fields TEXT NOT NULL, joined REAL NOT NULL, PRIMARY KEY (group_id, account));
CREATE TABLE IF NOT EXISTS social_events (
    id INTEGER PRIMARY KEY, name TEXT NOT NULL, category TEXT NOT NULL, description TEXT NOT NULL,
    start_date TEXT NOT NULL, end_date TEXT NOT NULL, group_id TEXT, owner INTEGER NOT NULL, fields TEXT NOT NULL,
    tournament TEXT, created REAL NOT NULL);
CREATE TABLE IF NOT EXISTS event_awards (
    event INTEGER NOT NULL REFERENCES social_events(id) ON DELETE CASCADE, start_rank INTEGER NOT NULL,
    end_rank INTEGER NOT NULL, gifts TEXT NOT NULL, PRIMARY KEY (event, start_rank));
CREATE TABLE IF NOT EXISTS wall_posts (
    id INTEGER PRIMARY KEY, object_type TEXT NOT NULL, object_id TEXT NOT NULL, actor INTEGER NOT NULL,
    text TEXT NOT NULL, language TEXT NOT NULL, created REAL NOT NULL);
CREATE TABLE IF NOT EXISTS wall_votes (
    post INTEGER NOT NULL REFERENCES wall_posts(id) ON DELETE CASCADE, account INTEGER NOT NULL,
    activity TEXT NOT NULL, PRIMARY KEY (post, account));
CREATE TABLE IF NOT EXISTS trophies (
    account INTEGER NOT NULL, trophy TEXT NOT NULL, game TEXT NOT NULL, awarded REAL NOT NULL,
    PRIMARY KEY (account, trophy));
"""


def _stamp(seconds):
    return time.strftime("%Y-%m-%d %H:%M:%S", time.gmtime(seconds))


def _page(request, items):
    offset = request.get("offset") or 0
    limit = min(request.get("limit") or _DEFAULT_LIMIT, _MAX_LIMIT)
    return items[offset:offset + limit]


def _credential(db, account):
    return auth.primary_credential(db, account) or ""


def _account_of(db, credential):
    account = auth.account_of(db, credential)
    if account is None:
        fail(404, f"no account has the credential {credential}")
    return account


def _whose(db, request, credential):
    return request.account if credential == "me" else _account_of(db, credential)


def friends_of(db, account, kind="friend"):
    return [r["other"] for r in db.execute("SELECT other FROM connections WHERE account = ? AND kind = ?",
                                           (account, kind))]


def _connect(db, a, b, kind, now):
    db.execute("INSERT OR IGNORE INTO connections VALUES (?, ?, ?, ?)", (a, b, kind, now))
    db.execute("INSERT OR IGNORE INTO connections VALUES (?, ?, ?, ?)", (b, a, kind, now))


def _last_login(db, account):
    row = db.execute("SELECT MAX(issued) AS issued FROM tokens WHERE account = ? AND refresh = 0",
                     (account,)).fetchone()
    return row["issued"] or 0


def _account_record(db, account, now):
    info = db.execute("SELECT * FROM social_accounts WHERE account = ?", (account,)).fetchone()
    last = _last_login(db, account)
    return {"credential": _credential(db, account), "name": (info and info["name"]) or "",
            "language": (info and info["language"]) or "", "country": (info and info["country"]) or "",
            "status_line": (info and info["status_line"]) or "", "last_login": _stamp(last) if last else "",
            "online": now - last <= _ONLINE}


def _kind(request, table, name="kind"):
    value = request.args[name]
    if value not in table:
        fail(404, f"'{value}' is none of {', '.join(table)}")
    return value


# Connections

def add_connection(request):
    kind = _kind(request, CONNECTION_TYPES)
    direct = (request.get("required_approval") or "").lower() in ("false", "no", "0", "none")
    if direct and "social_connection_override" not in request.token["scopes"].split():
        fail(403, "a connection without approval needs the social_connection_override scope")
    if request.get("requester_credential") is not None:
        with request.state.transaction() as db:
            if auth.account_of(db, request.get("requester_credential")) != request.account:
                fail(403, "'requester_credential' is not a credential of this account")
    with request.state.transaction() as db:
        target = _account_of(db, request.get("target_credential"))
        if target == request.account:
            fail(400, "an account does not connect to itself")
        if direct:
            _connect(db, request.account, target, kind, request.now())
            return ok()
        if target in friends_of(db, request.account, kind):
            return ok()
        pending = db.execute("SELECT id FROM social_requests WHERE kind = 'connection_approval' AND status = 'pending' "
                             "AND connection_kind = ? AND ((sender = ? AND target = ?) OR (sender = ? AND target = ?))",
                             (kind, request.account, target, target, request.account)).fetchone()
        if pending is None:
            db.execute("INSERT INTO social_requests (kind, sender, target, connection_kind, status, created) "
                       "VALUES ('connection_approval', ?, ?, ?, 'pending', ?)",
                       (request.account, target, kind, request.now()))
    return ok()


def delete_connection(request):
    kind = _kind(request, CONNECTION_TYPES)
    with request.state.transaction() as db:
        other = _account_of(db, request.args["target"])
        if db.execute("DELETE FROM connections WHERE account = ? AND other = ? AND kind = ?",
                      (request.account, other, kind)).rowcount == 0:
            fail(404, "no such connection")
        db.execute("DELETE FROM connections WHERE account = ? AND other = ? AND kind = ?",
                   (other, request.account, kind))
    return ok()


def get_connection(request):
    kind = _kind(request, CONNECTION_TYPES)
    with request.state.transaction() as db:
        other = _account_of(db, request.args["target"])
        if other not in friends_of(db, request.account, kind):
            fail(404, "no such connection")
        return json_reply(_account_record(db, other, request.now()))


def list_connections(request):
    kind = _kind(request, CONNECTION_TYPES)
    if request.get("game") not in (None, GAME):
        return json_reply([])
    now, since = request.now(), request.get("seconds_since_last_login")
    with request.state.transaction() as db:
        records = [_account_record(db, other, now) for other in friends_of(db, request.account, kind)]
        logins = {r["credential"]: _last_login(db, _account_of(db, r["credential"])) for r in records}
    if since:
        records = [r for r in records if now - logins[r["credential"]] <= since]
    if request.get("online") == "1":
        records = [r for r in records if r["online"]]
    return json_reply(_page(request, records))


def import_connections(request):
    _kind(request, CONNECTION_TYPES)
    return _import(request)


def import_account(request):
    return _import(request)


def _import(request):
    """Links the outside network's credential to this account, its secret as its password, and answers the
    account; the service knows no outside network's friends, so no connection comes with it."""
    parsed = wire_credential(request.get("from_credential"))
    with request.state.transaction() as db:
        row = auth.find_credential(db, *parsed)
        if row is not None and row["account"] != request.account:
            fail(409, "another account has this credential")
        auth.add_credential_row(db, request.account, *parsed, request.get("secret"), request.now())
        return json_reply([_account_record(db, request.account, request.now())])


def wire_credential(text):
    parsed = wire.parse_credential(text or "")
    if parsed is None:
        fail(400, f"'{text}' is no 'type:user' credential")
    return parsed


# Requests

def _request_record(db, row):
    record = {"id": str(row["id"]), "type": row["kind"], "game": GAME, "status": row["status"],
              "sender": {"credential": _credential(db, row["sender"])},
              "target": {"credential": _credential(db, row["target"])}, "creation": _stamp(row["created"])}
    if row["connection_kind"]:
        record["connection_type"] = row["connection_kind"]
    if row["group_id"]:
        group = db.execute("SELECT * FROM social_groups WHERE id = ?", (row["group_id"],)).fetchone()
        record["group"] = _group(db, group) if group else {"id": row["group_id"]}
    return record


def list_requests(request, kind=None):
    status = request.get("status") or "pending"
    with request.state.transaction() as db:
        rows = db.execute("SELECT * FROM social_requests WHERE target = ? AND status = ? ORDER BY id",
                          (request.account, status)).fetchall()
        return json_reply(_page(request, [_request_record(db, r) for r in rows if kind in (None, r["kind"])]))


def list_typed_requests(request):
    return list_requests(request, _kind(request, REQUEST_TYPES))


def list_sent_requests(request):
    kind = request.get("request_type")
    if kind is not None and kind not in REQUEST_TYPES:
        fail(400, f"'request_type' is none of {', '.join(REQUEST_TYPES)}")
    with request.state.transaction() as db:
        rows = db.execute("SELECT * FROM social_requests WHERE sender = ? AND status = 'pending' ORDER BY id",
                          (request.account,)).fetchall()
        return json_reply(_page(request, [_request_record(db, r) for r in rows if kind in (None, r["kind"])]))


def _pending(db, request, role):
    row = db.execute(f"SELECT * FROM social_requests WHERE CAST(id AS TEXT) = ? AND {role} = ? AND "
                     "status = 'pending'", (request.args["request_id"], request.account)).fetchone()
    if row is None:
        fail(404, "no such pending request")
    return row


def cancel_request(request):
    with request.state.transaction() as db:
        row = _pending(db, request, "sender")
        db.execute("UPDATE social_requests SET status = 'cancelled' WHERE id = ?", (row["id"],))
    return ok()


def answer_request(request, status):
    with request.state.transaction() as db:
        row = _pending(db, request, "target")
        if status == "accepted":
            if row["kind"] == "connection_approval":
                _connect(db, row["sender"], row["target"], row["connection_kind"], request.now())
            else:
                group = db.execute("SELECT * FROM social_groups WHERE id = ?", (row["group_id"],)).fetchone()
                if group is None:
                    fail(404, "the group no longer exists")
                _add_member(db, group, request.account, request.now())
        db.execute("UPDATE social_requests SET status = ? WHERE id = ?", (status, row["id"]))
    return ok()


# The account record

def set_account_info(request):
    with request.state.transaction() as db:
        db.execute("INSERT OR IGNORE INTO social_accounts (account) VALUES (?)", (request.account,))
        for key, column in (("name", "name"), ("language", "language"), ("country", "country")):
            if request.get(key) is not None:
                db.execute(f"UPDATE social_accounts SET {column} = ? WHERE account = ?",
                           (request.get(key), request.account))
    return ok()


def get_account_info(request):
    with request.state.transaction() as db:
        account = _whose(db, request, request.args["credential"])
        return json_reply(_account_record(db, account, request.now()))


def set_status_line(request):
    with request.state.transaction() as db:
        db.execute("INSERT OR IGNORE INTO social_accounts (account) VALUES (?)", (request.account,))
        db.execute("UPDATE social_accounts SET status_line = ? WHERE account = ?",
                   (request.get("status_line"), request.account))
    return ok()


# Groups

def _group(db, row, with_members=True):
    group = {"id": row["id"], "name": row["name"], "category": row["category"],
             "description": row["description"] or "", "membership": row["membership"],
             "owner": {"credential": _credential(db, row["owner"])}, "creation": _stamp(row["created"])}
    if row["member_limit"]:
        group["member_limit"] = row["member_limit"]
    group.update(json.loads(row["fields"]))
    members = db.execute("SELECT * FROM group_members WHERE group_id = ? ORDER BY joined, account",
                         (row["id"],)).fetchall()
    group["member_count"] = len(members)
    if with_members:
        group["members"] = [_member(db, m, row) for m in members]
    return group


def _member(db, row, group):
    member = {"credential": _credential(db, row["account"]), "role": "owner" if row["account"] == group["owner"]
              else "member", "joined": _stamp(row["joined"])}
    member.update(json.loads(row["fields"]))
    return member


def _find_group(db, group_id):
    row = db.execute("SELECT * FROM social_groups WHERE id = ?", (group_id,)).fetchone()
    if row is None:
        fail(404, "no such group")
    return row


def _is_member(db, group_id, account):
    return db.execute("SELECT 1 FROM group_members WHERE group_id = ? AND account = ?",
                      (group_id, account)).fetchone() is not None


def _check_teamless(db, category, account):
    """Refuses a second team: a player belongs to one group of the team category at most."""
    if category != teamboards.CATEGORY:
        return
    if db.execute("SELECT 1 FROM group_members JOIN social_groups ON social_groups.id = group_members.group_id "
                  "WHERE group_members.account = ? AND social_groups.category = ?",
                  (account, category)).fetchone() is not None:
        fail(409, "the player is in a team already")


def _add_member(db, group, account, now):
    if _is_member(db, group["id"], account):
        return
    _check_teamless(db, group["category"], account)
    count = db.execute("SELECT COUNT(*) AS n FROM group_members WHERE group_id = ?", (group["id"],)).fetchone()["n"]
    if group["member_limit"] and count >= group["member_limit"]:
        fail(409, "the group is full")
    db.execute("INSERT INTO group_members VALUES (?, ?, '{}', ?)", (group["id"], account, now))
    teamboards.refresh(db, now)


def _free_fields(request, allow_owner=False):
    fields = {}
    for key, value in request.extras:
        if key == "owner" and allow_owner:
            continue
        if value is None:
            fail(400, f"free field '{key}' has no value")
        fields[key] = value
    return fields


def _membership(request):
    membership = request.get("membership")
    if membership is not None and membership not in MEMBERSHIPS:
        fail(400, f"'membership' is none of {', '.join(MEMBERSHIPS)}")
    return membership


def create_group(request):
    membership = _membership(request) or "open"
    fields = _free_fields(request)
    with request.state.transaction() as db:
        group_id = request.get("group_id")
        if group_id is None:
            group_id = str(db.execute("SELECT COUNT(*) + 1 AS n FROM social_groups").fetchone()["n"])
            while db.execute("SELECT 1 FROM social_groups WHERE id = ?", (group_id,)).fetchone():
                group_id = str(int(group_id) + 1)
        elif db.execute("SELECT 1 FROM social_groups WHERE id = ?", (group_id,)).fetchone():
            fail(409, "a group has this id already")
        _check_teamless(db, request.get("category"), request.account)
        db.execute("INSERT INTO social_groups VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
                   (group_id, request.get("name"), request.get("category"), request.get("description"),
                    request.get("member_limit"), membership, request.account, json.dumps(fields), request.now()))
        db.execute("INSERT INTO group_members VALUES (?, ?, '{}', ?)", (group_id, request.account, request.now()))
        teamboards.refresh(db, request.now())
        return json_reply(_group(db, _find_group(db, group_id)))


def update_group(request):
    membership = _membership(request)
    fields = _free_fields(request, allow_owner=True)
    new_owner = dict(request.extras).get("owner")
    with request.state.transaction() as db:
        group = _find_group(db, request.args["group_id"])
        if group["owner"] != request.account:
            fail(403, "only the group's owner edits it")
        owner = group["owner"]
        if new_owner:
            owner = _account_of(db, new_owner)
            if not _is_member(db, group["id"], owner):
                fail(409, "the group is handed over to a member only")
        limit = request.get("member_limit") or group["member_limit"]
        count = db.execute("SELECT COUNT(*) AS n FROM group_members WHERE group_id = ?", (group["id"],)).fetchone()["n"]
        if limit and limit < count:
            fail(409, "the group has more members than that limit")
        db.execute("UPDATE social_groups SET name = ?, category = ?, description = ?, member_limit = ?, "
                   "membership = ?, owner = ?, fields = ? WHERE id = ?",
                   (request.get("name") or group["name"], request.get("category") or group["category"],
                    request.get("description", group["description"]), limit, membership or group["membership"],
                    owner, json.dumps({**json.loads(group["fields"]), **fields}), group["id"]))
        teamboards.refresh(db, request.now())
        return json_reply(_group(db, _find_group(db, group["id"])))


def delete_group(request):
    with request.state.transaction() as db:
        group = _find_group(db, request.args["group_id"])
        if group["owner"] != request.account:
            fail(403, "only the group's owner deletes it")
        _end_group(db, group["id"])
    return ok()


def _end_group(db, group_id):
    db.execute("DELETE FROM social_groups WHERE id = ?", (group_id,))
    teamboards.refresh(db, 0)
    db.execute("DELETE FROM wall_posts WHERE object_type = 'groups' AND object_id = ?", (group_id,))
    db.execute("UPDATE social_requests SET status = 'cancelled' WHERE group_id = ? AND status = 'pending'", (group_id,))


def get_group(request):
    with request.state.transaction() as db:
        return json_reply(_group(db, _find_group(db, request.args["group_id"])))


def search_groups(request):
    words = [w.lower() for w in request.get("keywords").split() if w]
    with request.state.transaction() as db:
        rows = db.execute("SELECT * FROM social_groups ORDER BY created, id").fetchall()
        found = [r for r in rows if request.get("category") in (None, r["category"])
                 and any(w in f"{r['name']} {r['description'] or ''}".lower() for w in words)]
        return json_reply(_page(request, [_group(db, r, with_members=False) for r in found]))


def get_group_member(request):
    with request.state.transaction() as db:
        group = _find_group(db, request.args["group_id"])
        account = _whose(db, request, request.args["credential"])
        row = db.execute("SELECT * FROM group_members WHERE group_id = ? AND account = ?",
                         (group["id"], account)).fetchone()
        if row is None:
            fail(404, "not a member of this group")
        return json_reply(_member(db, row, group))


def add_group_member(request):
    credential = request.get("credential")
    with request.state.transaction() as db:
        group = _find_group(db, request.args["group_id"])
        if credential == "me":
            invitation = db.execute("SELECT id FROM social_requests WHERE kind = 'group_invitation' AND target = ? AND "
                                    "group_id = ? AND status = 'pending'", (request.account, group["id"])).fetchone()
            if group["membership"] != "open" and invitation is None:
                fail(403, "this group is joined by invitation only")
            _add_member(db, group, request.account, request.now())
            if invitation is not None:
                db.execute("UPDATE social_requests SET status = 'accepted' WHERE id = ?", (invitation["id"],))
            return ok()
        invitee = _account_of(db, credential)
        inviting = group["owner"] == request.account or (
            group["membership"] in ("open", "member_approved") and _is_member(db, group["id"], request.account))
        if not inviting:
            fail(403, "only the owner invites to this group")
        if _is_member(db, group["id"], invitee):
            return ok()
        if db.execute("SELECT 1 FROM social_requests WHERE kind = 'group_invitation' AND target = ? AND group_id = ? "
                      "AND status = 'pending'", (invitee, group["id"])).fetchone() is None:
            db.execute("INSERT INTO social_requests (kind, sender, target, group_id, status, created) "
                       "VALUES ('group_invitation', ?, ?, ?, 'pending', ?)",
                       (request.account, invitee, group["id"], request.now()))
    return ok()


def remove_group_member(request):
    with request.state.transaction() as db:
        group = _find_group(db, request.args["group_id"])
        account = _whose(db, request, request.args["credential"])
        if not _is_member(db, group["id"], account):
            fail(404, "not a member of this group")
        if account != request.account and group["owner"] != request.account:
            fail(403, "only the group's owner removes other members")
        db.execute("DELETE FROM group_members WHERE group_id = ? AND account = ?", (group["id"], account))
        if account == group["owner"]:
            heir = db.execute("SELECT account FROM group_members WHERE group_id = ? ORDER BY joined, account LIMIT 1",
                              (group["id"],)).fetchone()
            if heir is None:
                _end_group(db, group["id"])
            else:
                db.execute("UPDATE social_groups SET owner = ? WHERE id = ?", (heir["account"], group["id"]))
        teamboards.refresh(db, request.now())
    return ok()


def update_group_member(request):
    fields = _free_fields(request)
    with request.state.transaction() as db:
        group = _find_group(db, request.args["group_id"])
        account = _whose(db, request, request.args["credential"])
        row = db.execute("SELECT * FROM group_members WHERE group_id = ? AND account = ?",
                         (group["id"], account)).fetchone()
        if row is None:
            fail(404, "not a member of this group")
        if account != request.account and group["owner"] != request.account:
            fail(403, "a member sets its own fields; the owner anyone's")
        db.execute("UPDATE group_members SET fields = ? WHERE group_id = ? AND account = ?",
                   (json.dumps({**json.loads(row["fields"]), **fields}), group["id"], account))
    return ok()


def list_group_members(request):
    with request.state.transaction() as db:
        group = _find_group(db, request.args["group_id"])
        rows = db.execute("SELECT * FROM group_members WHERE group_id = ? ORDER BY joined, account",
                          (group["id"],)).fetchall()
        return json_reply(_page(request, [_member(db, r, group) for r in rows]))


# Events

def _date(request, name):
    value = request.get(name)
    try:
        time.strptime(value, "%Y-%m-%d %H:%M:%S")
    except ValueError:
        fail(400, f"'{name}' is not 'YYYY-MM-DD HH:MM:SS'")
    return value


def _event_status(row, now):
    today = _stamp(now)
    return "upcoming" if today < row["start_date"] else "ended" if today > row["end_date"] else "running"


def _event(db, row, now):
    event = {"id": str(row["id"]), "name": row["name"], "category": row["category"],
             "description": row["description"], "start_date": row["start_date"], "end_date": row["end_date"],
             "owner": {"credential": _credential(db, row["owner"])}, "status": _event_status(row, now),
             "awards": [{"start_rank": a["start_rank"], "end_rank": a["end_rank"], "gifts": a["gifts"]} for a in
                        db.execute("SELECT * FROM event_awards WHERE event = ? ORDER BY start_rank", (row["id"],))]}
    if row["group_id"]:
        event["group_id"] = row["group_id"]
    if row["tournament"]:
        event["tournament"] = json.loads(row["tournament"])
    event.update(json.loads(row["fields"]))
    return event


def _find_event(db, event_id, owner=None):
    row = db.execute("SELECT * FROM social_events WHERE CAST(id AS TEXT) = ?", (event_id,)).fetchone()
    if row is None:
        fail(404, "no such event")
    if owner is not None and row["owner"] != owner:
        fail(403, "only the event's creator changes it")
    return row


def _event_values(request):
    start, end = _date(request, "start_date"), _date(request, "end_date")
    if end < start:
        fail(400, "the event ends before it starts")
    return (request.get("name"), request.get("category"), request.get("description"), start, end,
            request.get("group_id"), json.dumps(_free_fields(request)))


def create_event(request):
    values = _event_values(request)
    with request.state.transaction() as db:
        if values[5] is not None:
            _find_group(db, values[5])
        event = db.execute("INSERT INTO social_events (name, category, description, start_date, end_date, group_id, "
                           "fields, owner, created) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
                           values + (request.account, request.now())).lastrowid
        return json_reply(_event(db, _find_event(db, str(event)), request.now()))


def update_event(request):
    values = _event_values(request)
    with request.state.transaction() as db:
        row = _find_event(db, request.args["event_id"], request.account)
        db.execute("UPDATE social_events SET name = ?, category = ?, description = ?, start_date = ?, end_date = ?, "
                   "group_id = ?, fields = ? WHERE id = ?", values + (row["id"],))
        return json_reply(_event(db, _find_event(db, str(row["id"])), request.now()))


def delete_event(request):
    with request.state.transaction() as db:
        row = _find_event(db, request.args["event_id"], request.account)
        db.execute("DELETE FROM social_events WHERE id = ?", (row["id"],))
        db.execute("DELETE FROM wall_posts WHERE object_type = 'events' AND object_id = ?", (str(row["id"]),))
    return ok()


def get_event(request):
    with request.state.transaction() as db:
        return json_reply(_event(db, _find_event(db, request.args["event_id"]), request.now()))


def search_events(request):
    words = [w.lower() for w in (request.get("keywords") or "").split() if w]
    now = request.now()
    with request.state.transaction() as db:
        rows = db.execute("SELECT * FROM social_events WHERE category = ? ORDER BY start_date, id",
                          (request.get("category"),)).fetchall()
        found = [r for r in rows if request.get("status") in (None, _event_status(r, now))
                 and (not words or any(w in f"{r['name']} {r['description']}".lower() for w in words))]
        return json_reply(_page(request, [_event(db, r, now) for r in found]))


def set_event_tournament(request):
    with request.state.transaction() as db:
        row = _find_event(db, request.args["event_id"], request.account)
        db.execute("UPDATE social_events SET tournament = ? WHERE id = ?",
                   (json.dumps({"type": request.get("type"), "leaderboard": request.get("leaderboard")}), row["id"]))
        return json_reply(_event(db, _find_event(db, str(row["id"])), request.now()))


def add_event_awards(request):
    start, end = request.get("start_rank"), request.get("end_rank")
    if not 1 <= start <= end:
        fail(400, "ranks run from 1, and the end rank is not before the start rank")
    with request.state.transaction() as db:
        row = _find_event(db, request.args["event_id"], request.account)
        db.execute("INSERT OR REPLACE INTO event_awards VALUES (?, ?, ?, ?)",
                   (row["id"], start, end, request.get("gifts")))
    return ok()


def delete_event_awards(request):
    if not request.args["start_rank"].isdigit():
        fail(404, "a start rank is a number")
    with request.state.transaction() as db:
        row = _find_event(db, request.args["event_id"], request.account)
        if db.execute("DELETE FROM event_awards WHERE event = ? AND start_rank = ?",
                      (row["id"], int(request.args["start_rank"]))).rowcount == 0:
            fail(404, "no awards from that rank")
    return ok()


# Walls, votes, feeds and trophies

def _wall_owner(db, request, for_posting):
    """Checks that the wall exists and that the caller may read it (or post on it); answers its object id."""
    kind, object_id = request.args["object_type"], request.args["object_id"]
    if kind not in OBJECT_TYPES:
        fail(404, f"'{kind}' is none of {', '.join(OBJECT_TYPES)}")
    if kind == "groups":
        _find_group(db, object_id)
        if not _is_member(db, object_id, request.account):
            fail(403, "only the group's members use its wall")
    elif kind == "events":
        _find_event(db, object_id)
    elif kind == "accounts":
        owner = _whose(db, request, object_id)
        if for_posting and owner != request.account and owner not in friends_of(db, request.account):
            fail(403, "only the account and its friends post on its wall")
        object_id = str(owner)
    return kind, object_id


def _votes(db, rows):
    """The votes on each of the posts, by activity: {post id: {activity: count}}."""
    votes = {row["id"]: {} for row in rows}
    ids = list(votes)
    for start in range(0, len(ids), _SQL_VARIABLES):
        chunk = ids[start:start + _SQL_VARIABLES]
        for vote in db.execute("SELECT post, activity, COUNT(*) AS n FROM wall_votes "
                               f"WHERE post IN ({','.join('?' * len(chunk))}) GROUP BY post, activity", chunk):
            votes[vote["post"]][vote["activity"]] = vote["n"]
    return votes


def _post(db, row, votes, credentials):
    actor = row["actor"]
    if actor not in credentials:
        credentials[actor] = _credential(db, actor)
    return {"id": str(row["id"]), "actor": {"credential": credentials[actor]}, "text": row["text"],
            "language": row["language"], "creation": _stamp(row["created"]), "votes": votes,
            "object_type": row["object_type"], "object_id": row["object_id"]}


def _sorted_posts(db, rows, request):
    """The first `WALL_POSTS` posts of the read's order: a wall or a feed keeps every post, but a read answers a page
    that a screen shows, so that a long-lived team's wall costs no more to read than a new one's."""
    sort = request.get("sort_type") or "newest"
    if sort not in ("newest", "oldest", "votes"):
        fail(400, "'sort_type' is newest, oldest or votes")
    rows = [r for r in rows if request.get("language") in (None, r["language"])]
    if sort == "newest":
        rows.reverse()
    votes = _votes(db, rows) if sort == "votes" else _votes(db, rows[:WALL_POSTS])
    if sort == "votes":
        rows.sort(key=lambda r: -sum(votes[r["id"]].values()))
    credentials = {}
    return [_post(db, r, votes[r["id"]], credentials) for r in rows[:WALL_POSTS]]


def post_on_wall(request):
    with request.state.transaction() as db:
        kind, object_id = _wall_owner(db, request, for_posting=True)
        db.execute("INSERT INTO wall_posts (object_type, object_id, actor, text, language, created) "
                   "VALUES (?, ?, ?, ?, ?, ?)", (kind, object_id, request.account, request.get("text"),
                                                  request.get("language"), request.now()))
    return ok()


def get_wall(request):
    with request.state.transaction() as db:
        kind, object_id = _wall_owner(db, request, for_posting=False)
        rows = db.execute("SELECT * FROM wall_posts WHERE object_type = ? AND object_id = ? ORDER BY created, id",
                          (kind, object_id)).fetchall()
        return json_reply(_sorted_posts(db, rows, request))


def vote_on_wall_post(request):
    activity = request.get("activity_type") or "like"
    with request.state.transaction() as db:
        kind, object_id = _wall_owner(db, request, for_posting=False)
        post = db.execute("SELECT id FROM wall_posts WHERE CAST(id AS TEXT) = ? AND object_type = ? AND object_id = ?",
                          (request.args["activity_id"], kind, object_id)).fetchone()
        if post is None:
            fail(404, "no such wall post")
        db.execute("INSERT OR REPLACE INTO wall_votes VALUES (?, ?, ?)", (post["id"], request.account, activity))
    return ok()


def get_feed(request):
    """The posts of the account and its connections (friends, or connection type 1: neighbors), on any wall that
    the caller may read."""
    index = request.get("connection_type") or 0
    if not 0 <= index < len(CONNECTION_TYPES):
        fail(400, "'connection_type' is 0 or 1")
    with request.state.transaction() as db:
        account = _whose(db, request, request.args["credential"])
        if account != request.account and account not in friends_of(db, request.account):
            fail(403, "a feed is read by its account and its friends")
        actors = [account] + friends_of(db, account, CONNECTION_TYPES[index])
        marks = ",".join("?" * len(actors))
        rows = db.execute(f"SELECT * FROM wall_posts WHERE actor IN ({marks}) ORDER BY created, id", actors).fetchall()
        readable = [r for r in rows if r["object_type"] != "groups" or _is_member(db, r["object_id"], request.account)]
        return json_reply(_sorted_posts(db, readable, request))


def award_trophy(request):
    with request.state.transaction() as db:
        db.execute("INSERT OR IGNORE INTO trophies VALUES (?, ?, ?, ?)",
                   (request.account, request.get("trophy_id"), GAME, request.now()))
    return ok()


def list_trophies(request):
    with request.state.transaction() as db:
        account = _whose(db, request, request.args["credential"])
        rows = db.execute("SELECT * FROM trophies WHERE account = ? AND game = ? ORDER BY awarded, trophy",
                          (account, request.get("game"))).fetchall()
    return json_reply([{"trophy_id": r["trophy"], "game": r["game"], "awarded": _stamp(r["awarded"])} for r in rows])


_S = "social"
_GROUP = (Param("name"), Param("category"), Param("description"), Param("member_limit", "uint"))
_EVENT = (Param("name", required=True), Param("category", required=True), Param("description", required=True),
          Param("start_date", required=True), Param("end_date", required=True), Param("group_id"))
_PAGE = (Param("offset", "uint"), Param("limit", "uint"))


def _bound(handler, *arguments):
    return lambda request: handler(request, *arguments)


ROUTES = (
    Route("POST", "/accounts/me/connections/{kind}", add_connection,
          (Token(), Param("target_credential", required=True), Param("requester_credential"),
           Param("required_approval")), scope=_S),
    Route("POST", "/accounts/me/connections/{kind}/{target}/delete", delete_connection, (Token(),), scope=_S),
    Route("GET", "/accounts/me/connections/{kind}/{target}", get_connection, (Token(),), scope=_S),
    Route("POST", "/accounts/me/connections/{kind}/import", import_connections,
          (Token(), Param("from_credential", required=True), Param("secret", required=True, secret=True)), scope=_S),
    Route("POST", "/accounts/me/import/{import_type}", import_account,
          (Token(), Param("from_credential", required=True), Param("secret", required=True, secret=True)), scope=_S),
    Route("GET", "/accounts/me/connections/{kind}", list_connections,
          (Token(),) + _PAGE + (Param("game"), Param("seconds_since_last_login", "uint"),
                                Param("online", "const", values=("1",))), scope=_S),
    Route("GET", "/accounts/me/requests", list_requests, (Token(),) + _PAGE + (Param("status"),), scope=_S),
    Route("GET", "/accounts/me/requests/{kind}", list_typed_requests, (Token(),) + _PAGE + (Param("status"),),
          scope=_S),
    Route("GET", "/accounts/me/requests/sent", list_sent_requests,
          (Token(),) + _PAGE + (Param("request_type"),), scope=_S),
    Route("POST", "/accounts/me/requests/sent/{request_id}/cancel", cancel_request, (Token(),), scope=()),
    Route("POST", "/accounts/me/requests/{request_id}/accept", _bound(answer_request, "accepted"), (Token(),),
          scope=_S),
    Route("POST", "/accounts/me/requests/{request_id}/reject", _bound(answer_request, "rejected"), (Token(),),
          scope=_S),
    Route("POST", "/accounts/me/requests/{request_id}/ignore", _bound(answer_request, "ignored"), (Token(),),
          scope=_S),
    Route("POST", "/accounts/me", set_account_info,
          (Token(), Param("name"), Param("language"), Param("country")), scope=_S),
    Route("GET", "/accounts/{credential}", get_account_info, (Token(),), scope=_S),
    Route("POST", "/accounts/me/status_line", set_status_line, (Token(), Param("status_line", required=True)),
          scope=_S),
    Route("POST", "/groups", create_group,
          (Token(), Param("name", required=True), Param("category", required=True)) + _GROUP[2:] +
          (Param("group_id"), Param("membership")), scope=("social_group", _S), extras=True),
    Route("POST", "/groups/{group_id}", update_group, (Token(),) + _GROUP + (Param("membership"),),
          scope=("social_group", _S), extras=True),
    Route("POST", "/groups/{group_id}/delete", delete_group, (Token(),), scope=_S),
    Route("GET", "/groups/{group_id}", get_group, (Token(),), scope=_S),
    Route("GET", "/groups", search_groups,
          (Token(), Param("category"), Param("keywords", required=True)) + _PAGE, scope=_S),
    Route("GET", "/groups/{group_id}/members/{credential}", get_group_member, (Token(),), scope=_S),
    Route("POST", "/groups/{group_id}/members", add_group_member, (Token(), Param("credential", required=True)),
          scope=_S),
    Route("POST", "/groups/{group_id}/members/{credential}/delete", remove_group_member, (Token(),), scope=_S),
    Route("POST", "/groups/{group_id}/members/{credential}", update_group_member, (Token(),), scope=_S,
          extras=True),
    Route("GET", "/groups/{group_id}/members", list_group_members, (Token(),) + _PAGE, scope=_S),
    Route("POST", "/events", create_event, (Token(),) + _EVENT, scope=("social_event", _S), extras=True),
    Route("POST", "/events/{event_id}", update_event, (Token(),) + _EVENT, scope=("social_event", _S), extras=True),
    Route("POST", "/events/{event_id}/delete", delete_event, (Token(),), scope=_S),
    Route("GET", "/events/{event_id}", get_event, (Token(),), scope=_S),
    Route("GET", "/events", search_events,
          (Token(), Param("category", required=True), Param("status"), Param("keywords")) + _PAGE, scope=_S),
    Route("POST", "/events/{event_id}/tournament", set_event_tournament,
          (Token(), Param("type", required=True), Param("leaderboard", required=True)), scope=_S),
    Route("POST", "/events/{event_id}/awards", add_event_awards,
          (Token(), Param("start_rank", "uint", required=True), Param("end_rank", "uint", required=True),
           Param("gifts", required=True)), scope=_S),
    Route("POST", "/events/{event_id}/awards/{start_rank}/delete", delete_event_awards, (Token(),), scope=()),
    Route("POST", "/{object_type}/{object_id}/wall", post_on_wall,
          (Token(), Param("text", required=True), Param("language", required=True)), scope=_S),
    Route("GET", "/{object_type}/{object_id}/wall", get_wall,
          (Token(), Param("sort_type"), Param("language")), scope=_S),
    Route("GET", "/accounts/{credential}/feed", get_feed,
          (Token(), Param("sort_type"), Param("language"), Param("connection_type", "int")), scope=_S),
    Route("POST", "/accounts/me/trophies", award_trophy, (Token(), Param("trophy_id", required=True)),
          scope=("social_trophies", _S)),
    Route("GET", "/accounts/{credential}/trophies", list_trophies, (Token(), Param("game", required=True)),
          scope=_S),
    Route("POST", "/{object_type}/{object_id}/wall/{activity_id}/vote", vote_on_wall_post,
          (Token(), Param("activity_type")), scope=_S),
)
