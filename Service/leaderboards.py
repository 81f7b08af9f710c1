"""Leaderboards ("leaderboard"): named boards of scores, read in ascending or descending order.

An entry is a player's own ("me", shown with the account's first credential) or an arbitrary named entry posted
with the "leaderboard_override" scope. A post replaces the entry's score as "replace_score_if" says: "better" (the
default: higher on a descending board, lower on an ascending one), "higher", "lower" or "always". An entry can
expire: "expiration_date" ("YYYY-MM-DD HH:MM:SS", UTC) or "expiration_duration" (seconds from the post).
Every read answers {"data": [rows]}; a row holds "credential", "display_name", "score", "rank" (1 for the first
place of the board), "index" (its place in the reply, from 0) and the entry's further "_" fields.
"""

import calendar
import json
import time

from . import auth
from .replies import fail, json_reply, ok
from .router import Param, Route, Token

SERVICES = ("leaderboard",)
SCOPES = ("leaderboard_ro", "leaderboard", "leaderboard_override", "leaderboard_clear", "social")
_DEFAULT_LIMIT = 20
_MAX_LIMIT = 500
_REPLACE = ("better", "higher", "lower", "always")
# Boards whose entries are not players' own: a function of (db, account) names the entry that stands for the
# player ("me"), or None.
_ENTRY_OF_PLAYER = {}
# Boards that a service keeps itself (names, or prefixes ending in "_"): a player's own post to them is refused.
_KEPT = set()

SCHEMA = """
CREATE TABLE IF NOT EXISTS leaderboard_entries (
    board TEXT NOT NULL, entry TEXT NOT NULL, account INTEGER, credential TEXT NOT NULL, display_name TEXT,
    score INTEGER NOT NULL, fields TEXT NOT NULL, posted REAL NOT NULL, expires REAL,
    PRIMARY KEY (board, entry));
"""


def _ordered(db, board, ascending, now):
    db.execute("DELETE FROM leaderboard_entries WHERE expires IS NOT NULL AND expires < ?", (now,))
    order = "ASC" if ascending else "DESC"
    return db.execute(f"SELECT * FROM leaderboard_entries WHERE board = ? ORDER BY score {order}, posted ASC, "
                      "entry ASC", (board,)).fetchall()


def _rows(db, entries, start, count):
    rows = []
    for index, entry in enumerate(entries[start:start + count]):
        own = entry["entry"] == _own_entry(entry["account"])
        credential = (auth.primary_credential(db, entry["account"]) if own else None) or entry["credential"]
        row = {"credential": credential, "display_name": entry["display_name"] or "",
               "score": entry["score"], "rank": start + index + 1, "index": index}
        row.update(json.loads(entry["fields"]))
        rows.append(row)
    return {"data": rows}


def _limit(request):
    limit = request.get("limit") or 0
    return min(limit, _MAX_LIMIT) if limit > 0 else _DEFAULT_LIMIT


def _own_entry(account):
    """The entry name of an account's own entry, which stays when its credentials change."""
    return f"#{account}"


def keep_board(name):
    """Reserves a board (or, for a name ending in "_", every board that begins so) to the service that writes it."""
    _KEPT.add(name)


def _kept(board):
    return board in _KEPT or any(k.endswith("_") and board.startswith(k) and board != k for k in _KEPT)


def stand_for_players(board, function):
    """On `board`, "me" is the entry that `function(db, account)` names (a team's, say), when he has none of his own."""
    _ENTRY_OF_PLAYER[board] = function


def own_entry(db, board, account):
    """An account's own entry on a board, or None."""
    return db.execute("SELECT * FROM leaderboard_entries WHERE board = ? AND entry = ?",
                      (board, _own_entry(account))).fetchone()


def put_own_entry(db, board, account, credential, display_name, score, now, fields=None, expires=None):
    """Sets an account's own entry on a board, keeping the further fields that `fields` does not give; for
    services that keep the score."""
    old = own_entry(db, board, account)
    kept = json.loads(old["fields"]) if old else {}
    db.execute("INSERT OR REPLACE INTO leaderboard_entries VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
               (board, _own_entry(account), account, credential,
                display_name if display_name is not None else (old["display_name"] if old else None), int(score),
                json.dumps({**kept, **(fields or {})}), now, expires))


def put_entry(db, board, entry, credential, display_name, score, fields, now):
    """Sets a named entry that a service keeps (a team's, say); `fields` are its further fields."""
    db.execute("INSERT INTO leaderboard_entries VALUES (?, ?, NULL, ?, ?, ?, ?, ?, NULL) "
               "ON CONFLICT (board, entry) DO UPDATE SET credential = excluded.credential, "
               "display_name = excluded.display_name, score = excluded.score, fields = excluded.fields",
               (board, entry, credential, display_name, int(score), json.dumps(fields), now))


def keep_entries(db, board, entries):
    """Removes a board's named entries that `entries` does not list (own entries stay)."""
    for row in db.execute("SELECT entry FROM leaderboard_entries WHERE board = ? AND account IS NULL",
                          (board,)).fetchall():
        if row["entry"] not in entries:
            db.execute("DELETE FROM leaderboard_entries WHERE board = ? AND entry = ?", (board, row["entry"]))


def top(request, ascending):
    with request.state.transaction() as db:
        entries = _ordered(db, request.args["name"], ascending, request.now())
        return json_reply(_rows(db, entries, max(request.get("offset") or 0, 0), _limit(request)))


def around(request, ascending):
    with request.state.transaction() as db:
        entries = _ordered(db, request.args["name"], ascending, request.now())
        wanted = request.args["entry"]
        if wanted == "me":
            wanted = _own_entry(request.account)
            standing = _ENTRY_OF_PLAYER.get(request.args["name"])
            if standing is not None and own_entry(db, request.args["name"], request.account) is None:
                wanted = standing(db, request.account) or wanted
        place = next((i for i, e in enumerate(entries) if e["entry"] == wanted), None)
        if place is None:
            fail(404, "the entry is not on this board")
        limit = _limit(request)
        start = max(0, min(place - limit // 2, len(entries) - limit))
        return json_reply(_rows(db, entries, start, limit))


def friends(request, ascending):
    from . import social
    with request.state.transaction() as db:
        members = set(social.friends_of(db, request.account)) | {request.account}
        entries = [e for e in _ordered(db, request.args["name"], ascending, request.now()) if e["account"] in members]
        return json_reply(_rows(db, entries, max(request.get("offset") or 0, 0), _limit(request)))


def _expiry(request):
    date, duration = request.get("expiration_date"), request.get("expiration_duration")
    if date is not None:
        try:
            return calendar.timegm(time.strptime(date, "%Y-%m-%d %H:%M:%S"))
        except ValueError:
            fail(400, "'expiration_date' is not 'YYYY-MM-DD HH:MM:SS'")
    if duration is not None:
        if not duration.isdigit():
            fail(400, "'expiration_duration' is not a number of seconds")
        return request.now() + int(duration)
    return None


def _post(request, ascending, entry, account, credential):
    score = request.get("score")
    if score is None:
        fail(400, "'score' is missing")
    rule = request.get("replace_score_if") or "better"
    if rule not in _REPLACE:
        fail(400, f"'replace_score_if' is none of {', '.join(_REPLACE)}")
    for key, value in request.extras:
        if not key.startswith("_") or value is None:
            fail(400, f"'{key}': a further field is named '_...' and has a value")
    expires = _expiry(request)
    with request.state.transaction() as db:
        old = db.execute("SELECT * FROM leaderboard_entries WHERE board = ? AND entry = ?",
                         (request.args["name"], entry)).fetchone()
        if old is not None and (old["expires"] is None or old["expires"] >= request.now()):
            higher = score > old["score"]
            better = {"always": True, "higher": higher, "lower": score < old["score"],
                      "better": score < old["score"] if ascending else higher}[rule]
            if not better:
                return ok()
        db.execute("INSERT OR REPLACE INTO leaderboard_entries VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
                   (request.args["name"], entry, account, credential, request.get("display_name"), score,
                    json.dumps(dict(request.extras)), request.now(), expires))
    return ok()


def post_entry(request, ascending):
    if _kept(request.args["name"]):
        fail(403, "the service keeps this board itself")
    with request.state.transaction() as db:
        credential = auth.primary_credential(db, request.account)
    return _post(request, ascending, _own_entry(request.account), request.account, credential)


def post_arbitrary(request, ascending):
    credential = request.get("credential")
    with request.state.transaction() as db:
        account = auth.account_of(db, credential)
    if request.args["entry"].startswith("#"):
        fail(400, "an entry name does not begin with '#'")
    return _post(request, ascending, request.args["entry"], account, credential)


def clear(request):
    with request.state.transaction() as db:
        db.execute("DELETE FROM leaderboard_entries WHERE board = ?", (request.args["name"],))
    return ok()


_READ = ("leaderboard_ro", "leaderboard")
_POST = (Param("score", "int"), Param("display_name"), Param("replace_score_if"), Param("expiration_date"),
         Param("expiration_duration"))


def _routes():
    routes = [Route("POST", "/leaderboards/desc/{name}/clear", clear, (Token(),), scope="leaderboard_clear")]
    for order in ("asc", "desc"):
        ascending = order == "asc"
        prefix = f"/leaderboards/{order}/{{name}}"

        def bound(handler, ascending=ascending):
            return lambda request: handler(request, ascending)

        routes += [
            Route("GET", prefix, bound(top), (Token(), Param("offset", "int"), Param("limit", "int")), scope=_READ),
            Route("GET", prefix + "/{entry}", bound(around), (Token(), Param("limit", "int")), scope=_READ),
            Route("GET", prefix + "/me/friends", bound(friends),
                  (Token(), Param("offset", "int"), Param("limit", "int")), scope=_READ),
            Route("POST", prefix + "/{entry}", bound(post_arbitrary),
                  (Token(), Param("credential", required=True)) + _POST, scope="leaderboard_override", extras=True),
            Route("POST", prefix + "/me", bound(post_entry), (Token(),) + _POST, scope="leaderboard", extras=True),
        ]
    return tuple(routes)


ROUTES = _routes()
