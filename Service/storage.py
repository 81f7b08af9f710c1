"""Data items, profiles and profile matchers ("storage").

A data item belongs to one account and has a visibility: "private" (its owner only), "public" (anyone reads) or
"public_write" (anyone reads and writes). A profile is one JSON object per account; its fields are private unless
the owner's visibility document (`{"*": "public"}`, or per field) makes them public. Other accounts see only the
public fields, and each profile that they read carries its owner's "credential".
"""

import hashlib
import json
import re

from . import auth
from .replies import Reply, bytes_reply, fail, json_reply, ok
from .router import Param, Route, Token

SERVICES = ("storage",)
SCOPES = ("storage", "storage_restricted", "storage_admin")
VISIBILITIES = ("private", "public", "public_write")
# Items that only their owner ever reads, whatever visibility a write asks for: the game's online save holds the
# player's whole progress.
PRIVATE_ITEMS = frozenset(("save_data",))
_DEFAULT_MATCHES = 20
# What other services keep in a player's profile: functions of (db, account) giving fields that every reader sees
# and that the player's own writes never change, and matchers that a service answers itself (name to a function of
# (request, db) giving the matched accounts in order).
_RECORDS = []
_BUILT_IN_MATCHERS = {}
_WRITE_WATCHERS = []   # functions of (db, account, document, now), told of each write of a profile
_CONDITION = re.compile(r"\s*([A-Za-z0-9_.]+)\s*(==|!=|>=|<=|>|<)\s*(\S(?:.*\S)?)\s*\Z")

SCHEMA = """
CREATE TABLE IF NOT EXISTS data_items (
    account INTEGER NOT NULL, key TEXT NOT NULL, data BLOB NOT NULL, visibility TEXT NOT NULL, etag TEXT NOT NULL,
    updated REAL NOT NULL, PRIMARY KEY (account, key));
CREATE TABLE IF NOT EXISTS profiles (
    account INTEGER PRIMARY KEY, document TEXT NOT NULL, visibility TEXT NOT NULL, updated REAL NOT NULL);
CREATE TABLE IF NOT EXISTS matchers (name TEXT PRIMARY KEY, condition TEXT NOT NULL, owner INTEGER NOT NULL);
"""


def _etag(data):
    return '"' + hashlib.sha256(data).hexdigest()[:20] + '"'


def _tags(header):
    return [t.strip() for t in header.split(",") if t.strip()]


def keep_record(function):
    """Adds a service's record to every profile: `function(db, account)` gives its fields, or {}."""
    _RECORDS.append(function)


def watch_writes(function):
    """Tells `function(db, account, document, now)` of every write of a profile, with the whole new document."""
    _WRITE_WATCHERS.append(function)


def answer_matcher(name, function):
    """Makes `name` a matcher that needs no making: `function(request, db)` gives the matched accounts in order."""
    _BUILT_IN_MATCHERS[name] = function


def _record(db, account):
    fields = {}
    for function in _RECORDS:
        fields.update(function(db, account))
    return fields


def _with_record(db, account, shown, include_fields):
    """`shown` with the services' record laid over it; a record's object field adds to the player's own."""
    wanted = {f for f in include_fields.split(",") if f} if include_fields else None
    for key, value in _record(db, account).items():
        if wanted is not None and key not in wanted:
            continue
        if isinstance(value, dict) and isinstance(shown.get(key), dict):
            value = {**shown[key], **value}
        shown[key] = value
    return shown


# Data items

def put_item(db, account, key, data, visibility, now):
    """Stores an item for a service that writes in a player's name (a recorded run, say)."""
    db.execute("INSERT OR REPLACE INTO data_items VALUES (?, ?, ?, ?, ?, ?)",
               (account, key, data, visibility, _etag(data), now))


def set_data(request):
    owner = auth.resolve(request, request.args["cred"])
    key, data = request.args["key"], request.get("data", b"")
    with request.state.transaction() as db:
        row = db.execute("SELECT * FROM data_items WHERE account = ? AND key = ?", (owner, key)).fetchone()
        if owner != request.account and (row is None or row["visibility"] != "public_write"):
            fail(403, "only its owner may write this item")
        if "If-Match" in request.headers:
            tags = _tags(request.headers["If-Match"])
            if row is None or not ("*" in tags or row["etag"] in tags):
                fail(412, "the item's ETag differs")
        visibility = request.get("visibility") or (row["visibility"] if row else "private")
        if owner != request.account:
            visibility = row["visibility"]  # only the owner chooses who sees it
        if key in PRIVATE_ITEMS:
            visibility = "private"
        etag = _etag(data)
        db.execute("INSERT OR REPLACE INTO data_items VALUES (?, ?, ?, ?, ?, ?)",
                   (owner, key, data, visibility, etag, request.now()))
    return Reply(200, b"{}", headers={"ETag": etag})


def get_data(request):
    owner = auth.resolve(request, request.args["cred"])
    with request.state.transaction() as db:
        row = db.execute("SELECT * FROM data_items WHERE account = ? AND key = ?",
                         (owner, request.args["key"])).fetchone()
    if row is None:
        fail(404, "no such item")
    if owner != request.account and row["visibility"] == "private":
        fail(403, "the item is private")
    if row["etag"] in _tags(request.headers.get("If-None-Match", "")):
        return Reply(304, b"", headers={"ETag": row["etag"]})
    return bytes_reply(bytes(row["data"]), headers={"ETag": row["etag"]})


def delete_data(request):
    with request.state.transaction() as db:
        db.execute("DELETE FROM data_items WHERE account = ? AND key = ?", (request.account, request.args["key"]))
    return ok()


# Profiles

def _load_profile(db, account):
    row = db.execute("SELECT * FROM profiles WHERE account = ?", (account,)).fetchone()
    if row is None:
        return None, {}
    return json.loads(row["document"]), json.loads(row["visibility"])


def _field_visibility(visibility, field):
    return visibility.get(field, visibility.get("*", "private"))


def _visible(document, visibility, own, include_fields):
    """The fields that the reader may see, narrowed to `include_fields` (comma-joined) when given."""
    shown = {k: v for k, v in document.items() if own or _field_visibility(visibility, k) != "private"}
    if include_fields:
        wanted = {f for f in include_fields.split(",") if f}
        shown = {k: v for k, v in shown.items() if k in wanted}
    return shown


def set_profile(request, selector=None):
    owner = auth.resolve(request, request.args["cred"])
    value, operation = request.get("object"), request.get("operation", "set")
    if operation not in ("set", "merge"):
        fail(400, "'operation' is neither set nor merge")
    if selector is None and not isinstance(value, dict):
        fail(400, "a whole profile is a JSON object")
    with request.state.transaction() as db:
        document, visibility = _load_profile(db, owner)
        if owner != request.account:
            fields = [selector] if selector else list((value or {}).keys())
            if document is None or any(_field_visibility(visibility, f) != "public_write" for f in fields):
                fail(403, "only its owner may write this profile")
        document = document or {}
        if selector:
            if value is None:
                fail(400, "'object' is missing")
            if operation == "merge" and isinstance(document.get(selector), dict) and isinstance(value, dict):
                document[selector] = {**document[selector], **value}
            else:
                document[selector] = value
        elif value is not None:
            document = {**document, **value} if operation == "merge" else value
        if request.get("visibility") and owner == request.account:
            visibility[selector or "*"] = request.get("visibility")
        db.execute("INSERT OR REPLACE INTO profiles VALUES (?, ?, ?, ?)",
                   (owner, json.dumps(document), json.dumps(visibility), request.now()))
        for watcher in _WRITE_WATCHERS:
            watcher(db, owner, document, request.now())
    return ok()


def set_profile_field(request):
    return set_profile(request, request.args["selector"])


def get_profile(request, selector=None):
    owner = auth.resolve(request, request.args["cred"])
    with request.state.transaction() as db:
        document, visibility = _load_profile(db, owner)
        credential = auth.primary_credential(db, owner)
    if document is None or (selector and selector not in document):
        fail(404, "no such profile")
    own = owner == request.account
    if selector:
        if not own and _field_visibility(visibility, selector) == "private":
            fail(403, "this field is private")
        return json_reply({selector: document[selector]})
    with request.state.transaction() as db:
        shown = _with_record(db, owner, _visible(document, visibility, own, request.get("include_fields")),
                             request.get("include_fields"))
    if not own:
        shown["credential"] = credential
    return json_reply(shown)


def get_profile_field(request):
    return get_profile(request, request.args["selector"])


def delete_profile(request):
    with request.state.transaction() as db:
        db.execute("DELETE FROM profiles WHERE account = ?", (request.account,))
    return ok()


def set_profile_visibility(request):
    visibility = request.get("visibility")
    if any(not isinstance(v, str) or v not in VISIBILITIES for v in visibility.values()):
        fail(400, "a visibility is private, public or public_write")
    with request.state.transaction() as db:
        document, _ = _load_profile(db, request.account)
        db.execute("INSERT OR REPLACE INTO profiles VALUES (?, ?, ?, ?)",
                   (request.account, json.dumps(document or {}), json.dumps(visibility), request.now()))
    return ok()


def get_profile_visibility(request):
    with request.state.transaction() as db:
        _, visibility = _load_profile(db, request.account)
    return json_reply(visibility)


def get_profiles(request):
    shown = []
    with request.state.transaction() as db:
        for credential in (c for c in (request.get("credentials") or "").split(",") if c):
            account = auth.account_of(db, credential)
            document, visibility = _load_profile(db, account) if account else (None, {})
            if document is None:
                continue
            profile = _visible(document, visibility, account == request.account, request.get("include_fields"))
            profile = _with_record(db, account, profile, request.get("include_fields"))
            profile["credential"] = credential
            shown.append(profile)
    return json_reply(shown)


# Matchers: a condition is one or more "field op value" joined by " and "; op is ==, !=, >, <, >= or <=.

def _parse_condition(text):
    terms = []
    for part in text.split(" and "):
        match = _CONDITION.match(part)
        if not match:
            fail(400, f"'{part}' is not 'field op value'")
        field, op, value = match.groups()
        try:
            value = json.loads(value)
        except ValueError:
            pass  # a bare word is a text
        terms.append((field, op, value))
    return terms


def _holds(document, terms):
    for field, op, wanted in terms:
        if field not in document:
            return False
        have = document[field]
        try:
            holds = {"==": have == wanted, "!=": have != wanted}.get(op)
            if holds is None:
                holds = {">": have > wanted, "<": have < wanted, ">=": have >= wanted, "<=": have <= wanted}[op]
        except TypeError:
            holds = False
        if not holds:
            return False
    return True


def create_matcher(request):
    _parse_condition(request.get("condition"))
    with request.state.transaction() as db:
        db.execute("INSERT OR REPLACE INTO matchers VALUES (?, ?, ?)",
                   (request.args["name"], request.get("condition"), request.account))
    return ok()


def delete_matcher(request):
    with request.state.transaction() as db:
        if db.execute("DELETE FROM matchers WHERE name = ?", (request.args["name"],)).rowcount == 0:
            fail(404, "no such matcher")
    return ok()


def list_matchers(request):
    with request.state.transaction() as db:
        rows = db.execute("SELECT name, condition FROM matchers ORDER BY name").fetchall()
    return json_reply([{"name": r["name"], "condition": r["condition"]} for r in rows])


def get_matches(request):
    """Other accounts' profiles that meet the matcher's condition, seen as their public fields, newest first.

    Each further key narrows the match: `field=value` asks that the public field equal the text, a bare `field`
    that it exist."""
    built_in = _BUILT_IN_MATCHERS.get(request.args["name"])
    if built_in is not None:
        with request.state.transaction() as db:
            found = []
            for account in built_in(request, db)[:request.get("limit") or _DEFAULT_MATCHES]:
                document, visibility = _load_profile(db, account)
                profile = _visible(document or {}, visibility, False, request.get("include_fields"))
                profile = _with_record(db, account, profile, request.get("include_fields"))
                profile["credential"] = auth.primary_credential(db, account)
                found.append(profile)
        return json_reply(found)
    with request.state.transaction() as db:
        matcher = db.execute("SELECT condition FROM matchers WHERE name = ?", (request.args["name"],)).fetchone()
        if matcher is None:
            fail(404, "no such matcher")
        terms = _parse_condition(matcher["condition"])
        limit = request.get("limit") or _DEFAULT_MATCHES
        found = []
        for row in db.execute("SELECT * FROM profiles WHERE account != ? ORDER BY updated DESC", (request.account,)):
            public = _with_record(db, row["account"], _visible(json.loads(row["document"]),
                                                               json.loads(row["visibility"]), False, None), None)
            if not _holds(public, terms):
                continue
            if any(k not in public or (v is not None and str(public[k]) != v) for k, v in request.extras):
                continue
            profile = _visible(public, {}, True, request.get("include_fields"))
            profile["credential"] = auth.primary_credential(db, row["account"])
            found.append(profile)
            if len(found) == limit:
                break
    return json_reply(found)


_VISIBILITY = Param("visibility", "const", values=VISIBILITIES)

ROUTES = (
    Route("POST", "/data/{cred}/{key}", set_data, (Token(), Param("data", "bytes"), _VISIBILITY), scope="storage"),
    Route("GET", "/data/{cred}/{key}", get_data, (Token(),), scope="storage"),
    Route("POST", "/data/me/{key}/delete", delete_data, (Token(),), scope="storage"),
    Route("POST", "/profiles/{cred}/myprofile", set_profile,
          (Token(), _VISIBILITY, Param("object", "object"), Param("operation")), scope="storage"),
    Route("POST", "/profiles/{cred}/myprofile/{selector}", set_profile_field,
          (Token(), _VISIBILITY, Param("object", "json"), Param("operation")), scope="storage"),
    Route("GET", "/profiles/{cred}/myprofile", get_profile, (Token(), Param("include_fields")), scope="storage"),
    Route("GET", "/profiles/{cred}/myprofile/{selector}", get_profile_field,
          (Token(), Param("include_fields")), scope="storage"),
    Route("POST", "/profiles/me/myprofile/delete", delete_profile, (Token(),), scope="storage"),
    Route("POST", "/profiles/me/myprofile/visibility", set_profile_visibility,
          (Token(), Param("visibility", "object", required=True)), scope="storage"),
    Route("GET", "/profiles/me/myprofile/visibility", get_profile_visibility, (Token(),), scope="storage"),
    Route("GET", "/profiles", get_profiles, (Token(), Param("credentials"), Param("include_fields")),
          scope="storage"),
    Route("POST", "/profiles/matchers/{name}", create_matcher, (Token(), Param("condition", required=True)),
          scope="storage_admin"),
    Route("GET", "/profiles/matchers/{name}/matches", get_matches,
          (Token(), Param("limit", "uint"), Param("include_fields")), scope="storage", extras=True),
    Route("POST", "/profiles/matcher/{name}/delete", delete_matcher, (Token(),), scope="storage_admin"),
    Route("GET", "/profiles/matchers", list_matchers, (Token(),), scope="storage_admin"),
)
