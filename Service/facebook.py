"""A stand-in of the outside social network's Graph API under "/facebook" (`SPEEDHALL_FACEBOOK_URL`), so that the
game's social library is tested against a network of its own on loopback.

Users sign in through the log-in page (`/facebook/dialog/oauth`), which names them by the user name typed in: the
same name is always the same user, whose id is a text of 17 digits. A token is granted for the application id and
the permissions that the page asked for, and every request names it ("access_token"); an unknown or revoked token
is answered 400 with the network's error object, code 190, and a post without "publish_actions" 403, code 200.
Friendships are mutual; tests make users and friends with `add_user` and `befriend`. A friend "uses the
application" once he has signed in through its id. Everything that a request writes (posts, scores, achievements,
likes, actions, photos, requests) is kept in the state, so that a test reads it back.
"""

import hashlib
import html
import json
import re
import secrets
import time
from urllib.parse import quote, unquote_plus

from . import pictures
from .replies import Reply, bytes_reply, fail, json_reply, text_reply
from .router import Param, Route

PREFIX = "/facebook"
TOKEN_LIFETIME = 5183999           # s, as the log-in page's redirect says
APP_NAME = "Speedhall 2"
MAX_PAGE = 100                     # friends per page
_GENDERS = ("male", "female")
_FIELDS = ("id", "name", "gender", "picture", "updated_time")
_FQL_FIELDS = ("uid", "name", "sex", "profile_update_time", "pic")
_PICTURE_SIGNATURES = (("png", b"\x89PNG\r\n\x1a\n"), ("jpeg", b"\xff\xd8\xff"))  # the kinds of photo taken
_FQL = re.compile(r"SELECT\s+([a-z_,\s]+?)\s+FROM\s+user\s+WHERE\s+uid\s+IN\s+\(\s*SELECT\s+uid2\s+FROM\s+friend\s+"
                  r"WHERE\s+uid1\s*=\s*me\(\)(?:\s+AND\s+uid2\s+IN\s+\(([0-9,\s]*)\))?\s*\)\s*"
                  r"(?:AND\s+is_app_user\s*=\s*([01]))?\s*(?:LIMIT\s+(\d+)\s+OFFSET\s+(\d+))?\s*\Z")

SCHEMA = """
CREATE TABLE IF NOT EXISTS fb_users (
    id TEXT PRIMARY KEY, name TEXT NOT NULL, gender TEXT NOT NULL, updated REAL NOT NULL);
CREATE TABLE IF NOT EXISTS fb_tokens (
    digest TEXT PRIMARY KEY, user TEXT NOT NULL, app TEXT NOT NULL, scope TEXT NOT NULL, issued REAL NOT NULL,
    revoked INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS fb_friends (user TEXT NOT NULL, friend TEXT NOT NULL, PRIMARY KEY (user, friend));
CREATE TABLE IF NOT EXISTS fb_app_users (app TEXT NOT NULL, user TEXT NOT NULL, PRIMARY KEY (app, user));
CREATE TABLE IF NOT EXISTS fb_scores (
    app TEXT NOT NULL, user TEXT NOT NULL, score INTEGER NOT NULL, PRIMARY KEY (app, user));
CREATE TABLE IF NOT EXISTS fb_achievements (
    app TEXT NOT NULL, user TEXT NOT NULL, url TEXT NOT NULL, created REAL NOT NULL, PRIMARY KEY (app, user, url));
CREATE TABLE IF NOT EXISTS fb_writes (
    id INTEGER PRIMARY KEY, user TEXT NOT NULL, app TEXT NOT NULL, kind TEXT NOT NULL, target TEXT,
    content TEXT NOT NULL, created REAL NOT NULL);
"""


class _GraphError(Exception):
    def __init__(self, status, code, message):
        super().__init__(message)
        self.reply = json_reply({"error": {"message": message, "type": "OAuthException", "code": code}}, status)


def _graph(handler):
    """A Graph handler: its refusals are the network's error objects."""
    def answer(request):
        try:
            return handler(request)
        except _GraphError as error:
            return error.reply
    return answer


def user_id(name):
    """The id of the user of that name: 17 digits, the same for the same name."""
    return "1" + str(int(hashlib.sha256(name.encode()).hexdigest()[:15], 16)).zfill(16)[-16:]


def add_user(state, name, gender="male", now=0.0):
    """Makes (or finds) the user of that name; answers his id."""
    uid = user_id(name)
    with state.transaction() as db:
        db.execute("INSERT OR IGNORE INTO fb_users VALUES (?, ?, ?, ?)",
                   (uid, name, gender if gender in _GENDERS else "male", now))
    return uid


def befriend(state, uid, others):
    """Makes `uid` a friend of each of `others` (ids), both ways."""
    with state.transaction() as db:
        for other in others:
            if other != uid:
                db.executemany("INSERT OR IGNORE INTO fb_friends VALUES (?, ?)", ((uid, other), (other, uid)))


def uses_app(state, app, uid):
    """Counts `uid` as a user of the application `app`, as his sign-in through it would."""
    with state.transaction() as db:
        db.execute("INSERT OR IGNORE INTO fb_app_users VALUES (?, ?)", (app, uid))


def writes(state, kind):
    """What requests wrote of one kind ("post", "like", "action", "photo", "request"), oldest first."""
    with state.transaction() as db:
        rows = db.execute("SELECT * FROM fb_writes WHERE kind = ? ORDER BY id", (kind,)).fetchall()
    return [dict(json.loads(r["content"]), user=r["user"], target=r["target"]) for r in rows]


def _base(request):
    return f"https://{request.service.service_address}{PREFIX}"


def _digest(token):
    return hashlib.sha256(token.encode()).hexdigest()


def _live_token(db, token, now):
    """The row of a token that is neither revoked nor expired, or None."""
    row = db.execute("SELECT * FROM fb_tokens WHERE digest = ?", (_digest(token),)).fetchone()
    if row is None or row["revoked"] or row["issued"] + TOKEN_LIFETIME < now:
        return None
    return row


def token_user(db, token, now):
    """The user id whose live token this is, or None: what the accounts service asks the network of a "facebook"
    credential's password."""
    row = _live_token(db, token, now) if token else None
    return row["user"] if row else None


def _signed_in(request, needs=None):
    """(user id, application id, permissions) of the request's token."""
    token = request.get("access_token")
    if not token:
        raise _GraphError(400, 190, "An active access token must be used to query information about the user.")
    with request.state.transaction() as db:
        row = _live_token(db, token, request.now())
    if row is None:
        raise _GraphError(400, 190, "Error validating access token: the token is not valid.")
    scope = row["scope"].split(",") if row["scope"] else []
    if needs is not None and needs not in scope:
        raise _GraphError(403, 200, f"The user hasn't authorized the application to perform this action ({needs}).")
    return row["user"], row["app"], scope


def _user_row(db, uid):
    return db.execute("SELECT * FROM fb_users WHERE id = ?", (uid,)).fetchone()


def _picture_url(request, uid):
    return f"{_base(request)}/picture/{uid}.png"


def _fields(request, row, fields):
    shown = {}
    for field in fields:
        if field == "id":
            shown["id"] = row["id"]
        elif field == "name":
            shown["name"] = row["name"]
        elif field == "gender":
            shown["gender"] = row["gender"]
        elif field == "picture":
            shown["picture"] = {"data": {"url": _picture_url(request, row["id"]), "is_silhouette": False}}
        elif field == "updated_time":
            shown["updated_time"] = _stamp(row["updated"])
    return shown


def _stamp(seconds):
    return time.strftime("%Y-%m-%dT%H:%M:%S+0000", time.gmtime(seconds))


def _wanted_fields(request, default=("id", "name")):
    text = request.get("fields")
    if text is None:
        return default
    fields = [f.strip() for f in text.split(",") if f.strip()]
    unknown = [f for f in fields if f not in _FIELDS]
    if unknown or not fields:
        raise _GraphError(400, 100, f"Tried accessing nonexisting field ({', '.join(unknown) or 'none'}).")
    return fields


def _write(db, request, uid, app, kind, content, target=None):
    return db.execute("INSERT INTO fb_writes (user, app, kind, target, content, created) VALUES (?, ?, ?, ?, ?, ?)",
                      (uid, app, kind, target, json.dumps(content), request.now())).lastrowid


# The log-in page and the dialogs, shown in the game's web view. Their forms come back as a browser sends them: a
# blank as "+", which `_text` reads.

def _text(request, name):
    value = request.get(name)
    if value is None or request.method != "POST":
        return value
    return unquote_plus(value)


def _redirect_uri(request):
    app, uri = _text(request, "client_id") or _text(request, "app_id"), _text(request, "redirect_uri")
    if not app or not app.isdigit():
        fail(400, "the application id is digits")
    if uri != f"fb{app}://authorize":
        fail(400, "'redirect_uri' is not this application's")   # a token goes to the application only
    return app, uri


def _page(title, body):
    return Reply(200, ("<!DOCTYPE html><html><head><meta charset=\"utf-8\"><meta name=\"viewport\" "
                       f"content=\"width=device-width\"><title>{html.escape(title)}</title></head><body>{body}"
                       "</body></html>"), "text/html; charset=utf-8")


def _hidden(request, names):
    return "".join(f"<input type=\"hidden\" name=\"{n}\" value=\"{html.escape(request.get(n) or '', quote=True)}\">"
                   for n in names if request.get(n) is not None)


def _moved(location):
    return Reply(302, b"", "text/plain", headers={"Location": location})


def login_page(request):
    app, _ = _redirect_uri(request)
    body = (f"<h1>Log in to use {html.escape(APP_NAME)}</h1><form method=\"post\" action=\"{PREFIX}/dialog/oauth\">"
            + _hidden(request, ("client_id", "redirect_uri", "response_type", "scope")) +
            "<label>User name <input type=\"text\" name=\"user\" autofocus></label>"
            f"<p>{html.escape(APP_NAME)} ({html.escape(app)}) asks for: {html.escape(request.get('scope') or '')}</p>"
            "<button type=\"submit\" name=\"choice\" value=\"allow\">Allow</button>"
            "<button type=\"submit\" name=\"choice\" value=\"cancel\">Cancel</button></form>")
    return _page("Log in", body)


def login(request):
    app, uri = _redirect_uri(request)
    if request.get("choice") != "allow":
        return _moved(f"{uri}?error=access_denied&error_reason=user_denied")
    name = (_text(request, "user") or "").strip()
    if not name:
        fail(400, "the log-in needs a user name")
    uid = add_user(request.state, name, now=request.now())
    token = secrets.token_urlsafe(24)
    scope = ",".join(p.strip() for p in (_text(request, "scope") or "").split(",") if p.strip())
    with request.state.transaction() as db:
        db.execute("INSERT INTO fb_tokens VALUES (?, ?, ?, ?, ?, 0)", (_digest(token), uid, app, scope,
                                                                      request.now()))
        db.execute("INSERT OR IGNORE INTO fb_app_users VALUES (?, ?)", (app, uid))
    return _moved(f"{uri}#access_token={token}&expires_in={TOKEN_LIFETIME}")


_FEED_DIALOG = ("app_id", "redirect_uri", "link", "name", "caption", "description", "picture", "message")
_REQUEST_DIALOG = ("app_id", "redirect_uri", "message", "to", "title")


def dialog_page(request, kind):
    _redirect_uri(request)
    names = _FEED_DIALOG if kind == "feed" else _REQUEST_DIALOG
    shown = "".join(f"<p>{html.escape(n)}: {html.escape(request.get(n))}</p>" for n in names[2:] if request.get(n))
    verb = "Post" if kind == "feed" else "Send"
    body = (f"<form method=\"post\" action=\"{PREFIX}/dialog/{kind}\">{_hidden(request, names)}{shown}"
            f"<button type=\"submit\" name=\"choice\" value=\"send\">{verb}</button>"
            "<button type=\"submit\" name=\"choice\" value=\"cancel\">Cancel</button></form>")
    return _page(verb, body)


def dialog_answer(request, kind):
    app, uri = _redirect_uri(request)
    if request.get("choice") != "send":
        return _moved(uri)
    names = _FEED_DIALOG if kind == "feed" else _REQUEST_DIALOG
    content = {n: _text(request, n) for n in names[2:] if request.get(n) is not None}
    with request.state.transaction() as db:
        written = _write(db, request, "", app, "post" if kind == "feed" else "request", content)
    if kind == "feed":
        return _moved(f"{uri}?post_id={written}")
    to = [t for t in (_text(request, "to") or "").split(",") if t]
    recipients = "".join(f"&to%5B{i}%5D={quote(t, safe='')}" for i, t in enumerate(to))
    return _moved(f"{uri}?request={written}{recipients}")


# The Graph requests

@_graph
def me(request):
    uid, _, _ = _signed_in(request)
    fields = _wanted_fields(request)
    with request.state.transaction() as db:
        return json_reply(_fields(request, _user_row(db, uid), fields))


def picture(request):
    name = request.args["file"]
    if not name.endswith(".png") or not name[:-4].isdigit():
        fail(404, "no such picture")
    with request.state.transaction() as db:
        if _user_row(db, name[:-4]) is None:
            fail(404, "no such picture")
    return bytes_reply(pictures.solid_png(name[:-4]), content_type="image/png")


@_graph
def friends(request):
    uid, _, _ = _signed_in(request)
    limit = request.get("limit")
    limit = MAX_PAGE if limit is None or not 0 < limit <= MAX_PAGE else limit
    offset = max(request.get("offset") or 0, 0)
    with request.state.transaction() as db:
        rows = db.execute("SELECT fb_users.* FROM fb_friends JOIN fb_users ON fb_users.id = fb_friends.friend "
                          "WHERE fb_friends.user = ? ORDER BY fb_users.name, fb_users.id", (uid,)).fetchall()
    page = {"data": [{"id": r["id"], "name": r["name"]} for r in rows[offset:offset + limit]]}
    if offset + limit < len(rows):
        page["paging"] = {"next": f"{_base(request)}/me/friends?limit={limit}&offset={offset + limit}"
                                  f"&access_token={quote(request.get('access_token'), safe='')}"}
    return json_reply(page)


@_graph
def permissions(request):
    _, _, scope = _signed_in(request)
    return json_reply({"data": [{permission: 1 for permission in scope}]})


@_graph
def revoke(request):
    _signed_in(request)
    with request.state.transaction() as db:
        db.execute("UPDATE fb_tokens SET revoked = 1 WHERE digest = ?", (_digest(request.get("access_token")),))
    return text_reply("true")


_POST_FIELDS = ("message", "link", "name", "caption", "description", "picture")


@_graph
def post_feed(request):
    uid, app, _ = _signed_in(request, needs="publish_actions")
    if request.get("app_id") not in (None, app):
        raise _GraphError(400, 100, "'app_id' is not the token's application.")
    content = {n: request.get(n) for n in _POST_FIELDS if request.get(n) is not None}
    if request.get("actions") is not None:
        action = request.get("actions")
        if set(action) != {"name", "link"} or not all(isinstance(v, str) for v in action.values()):
            raise _GraphError(400, 100, "'actions' is one object of a name and a link.")
        content["actions"] = action
    if not any(content.get(n) for n in ("message", "link", "picture", "name")):
        raise _GraphError(400, 100, "A post needs a message or a link.")
    with request.state.transaction() as db:
        post = _write(db, request, uid, app, "post", content)
    return json_reply({"id": f"{uid}_{post}"})


@_graph
def read_feed(request):
    uid, _, _ = _signed_in(request)
    with request.state.transaction() as db:
        rows = db.execute("SELECT * FROM fb_writes WHERE user = ? AND kind = 'post' ORDER BY id DESC",
                          (uid,)).fetchall()
    shown = []
    for row in rows:
        content = json.loads(row["content"])
        shown.append({"id": f"{uid}_{row['id']}", **{k: content.get(k, "") for k in _POST_FIELDS[:5]}})
    return json_reply({"data": shown})


@_graph
def users(request):
    _signed_in(request)
    ids = [i for i in (request.get("ids") or "").split(",") if i]
    if not ids:
        raise _GraphError(400, 100, "'ids' names no object.")
    fields = _wanted_fields(request)
    with request.state.transaction() as db:
        rows = {i: _user_row(db, i) for i in ids}
    return json_reply({i: _fields(request, row, fields) for i, row in rows.items() if row is not None})


def _score_rows(db, request, app, user=None):
    query = "SELECT fb_scores.*, fb_users.name FROM fb_scores JOIN fb_users ON fb_users.id = fb_scores.user " \
            "WHERE app = ?" + (" AND user = ?" if user else "") + " ORDER BY score DESC, user"
    rows = db.execute(query, (app, user) if user else (app,)).fetchall()
    return json_reply({"data": [{"score": r["score"], "user": {"id": r["user"], "name": r["name"]},
                                 "application": {"id": app, "name": APP_NAME}} for r in rows]})


@_graph
def post_score(request):
    uid, app, _ = _signed_in(request, needs="publish_actions")
    with request.state.transaction() as db:
        db.execute("INSERT OR REPLACE INTO fb_scores VALUES (?, ?, ?)", (app, uid, request.get("score")))
    return text_reply("true")


@_graph
def delete_score(request):
    uid, app, _ = _signed_in(request, needs="publish_actions")
    with request.state.transaction() as db:
        db.execute("DELETE FROM fb_scores WHERE app = ? AND user = ?", (app, uid))
    return text_reply("true")


@_graph
def my_scores(request):
    uid, app, _ = _signed_in(request)
    with request.state.transaction() as db:
        return _score_rows(db, request, app, uid)


@_graph
def scores_of(request):
    _, app, _ = _signed_in(request)
    target = request.args["object"]
    with request.state.transaction() as db:
        if target == app:
            return _score_rows(db, request, app)
        if _user_row(db, target) is None:
            raise _GraphError(404, 803, "Some of the aliases you requested do not exist.")
        return _score_rows(db, request, app, target)


@_graph
def post_achievement(request):
    uid, app, _ = _signed_in(request, needs="publish_actions")
    with request.state.transaction() as db:
        db.execute("INSERT OR IGNORE INTO fb_achievements VALUES (?, ?, ?, ?)",
                   (app, uid, request.get("achievement"), request.now()))
    return text_reply("true")


@_graph
def delete_achievement(request):
    uid, app, _ = _signed_in(request, needs="publish_actions")
    with request.state.transaction() as db:
        db.execute("DELETE FROM fb_achievements WHERE app = ? AND user = ? AND url = ?",
                   (app, uid, request.get("achievement")))
    return text_reply("true")


@_graph
def achievements(request):
    uid, app, _ = _signed_in(request)
    with request.state.transaction() as db:
        name = _user_row(db, uid)["name"]
        rows = db.execute("SELECT * FROM fb_achievements WHERE app = ? AND user = ? ORDER BY created, url",
                          (app, uid)).fetchall()
    return json_reply({"data": [{
        "id": hashlib.sha256(f"{uid}\n{r['url']}".encode()).hexdigest()[:15],
        "from": {"id": uid, "name": name}, "publish_time": _stamp(r["created"]),
        "application": {"id": app, "name": APP_NAME},
        "achievement": {"id": hashlib.sha256(r["url"].encode()).hexdigest()[:15], "url": r["url"],
                        "type": "game.achievement", "title": r["url"].rstrip("/").rsplit("/", 1)[-1]},
        "likes": {"count": 0}, "comments": {"count": 0}} for r in rows]})


@_graph
def graph_object(request):
    _, app, _ = _signed_in(request)
    target = request.args["object"]
    if target == app:
        return json_reply({"id": app, "name": APP_NAME, "link": f"{_base(request)}/{app}"})
    with request.state.transaction() as db:
        row = _user_row(db, target)
    if row is None:
        raise _GraphError(404, 803, "Some of the aliases you requested do not exist.")
    return json_reply(_fields(request, row, _wanted_fields(request)))


@_graph
def like(request):
    uid, app, _ = _signed_in(request, needs="publish_actions")
    with request.state.transaction() as db:
        _write(db, request, uid, app, "like", {}, request.args["object"])
    return text_reply("true")


@_graph
def open_graph_action(request):
    uid, app, _ = _signed_in(request, needs="publish_actions")
    action = request.args["action"]
    namespace, sep, verb = action.partition(":")
    if not sep or not namespace or not verb:
        raise _GraphError(400, 2500, "Unknown path components: an action is 'namespace:action'.")
    objects = {k: v for k, v in request.extras}
    if len(objects) != 1 or None in objects.values():
        raise _GraphError(400, 100, "An action names one object.")
    with request.state.transaction() as db:
        written = _write(db, request, uid, app, "action", objects, action)
    return json_reply({"id": str(written)})


@_graph
def photo(request):
    uid, app, _ = _signed_in(request, needs="publish_actions")
    data = request.get("picture")
    kind = next((name for name, signature in _PICTURE_SIGNATURES if data.startswith(signature)), None)
    if kind is None:
        raise _GraphError(400, 324, "The picture is neither a PNG nor a JPEG image.")
    with request.state.transaction() as db:
        written = _write(db, request, uid, app, "photo", {"message": request.get("message") or "",
                                                          "bytes": len(data), "type": kind})
    return json_reply({"id": str(written)})


@_graph
def fql(request):
    uid, app, _ = _signed_in(request)
    match = _FQL.match(request.get("query"))
    if not match:
        raise _GraphError(400, 601, "Parser error: the query is none that this network answers.")
    fields = [f.strip() for f in match.group(1).split(",")]
    if not fields or any(f not in _FQL_FIELDS for f in fields):
        raise _GraphError(400, 602, "A selected field is not a field of user.")
    among = {i.strip() for i in match.group(2).split(",") if i.strip()} if match.group(2) is not None else None
    with request.state.transaction() as db:
        rows = db.execute("SELECT fb_users.*, EXISTS (SELECT 1 FROM fb_app_users WHERE app = ? AND "
                          "fb_app_users.user = fb_users.id) AS uses FROM fb_friends JOIN fb_users ON "
                          "fb_users.id = fb_friends.friend WHERE fb_friends.user = ? ORDER BY fb_users.name, "
                          "fb_users.id", (app, uid)).fetchall()
    rows = [r for r in rows if (among is None or r["id"] in among)
            and (match.group(3) is None or r["uses"] == int(match.group(3)))]
    if match.group(4) is not None:
        rows = rows[int(match.group(5)):int(match.group(5)) + int(match.group(4))]
    values = {"uid": lambda r: int(r["id"]), "name": lambda r: r["name"], "sex": lambda r: r["gender"],
              "profile_update_time": lambda r: int(r["updated"]), "pic": lambda r: _picture_url(request, r["id"])}
    return json_reply([{f: values[f](r) for f in fields} for r in rows])


_T = Param("access_token", secret=True)


def _bound(handler, *arguments):
    return lambda request: handler(request, *arguments)


def _routes():
    p = PREFIX
    feed = tuple(Param(n) for n in _FEED_DIALOG)
    requests = tuple(Param(n) for n in _REQUEST_DIALOG)
    posted_feed = tuple(Param(n, "raw") for n in _FEED_DIALOG)
    posted_requests = tuple(Param(n, "raw") for n in _REQUEST_DIALOG)
    choice = Param("choice", "const", values=("send", "cancel"))
    login_keys = (Param("client_id", required=True), Param("redirect_uri", required=True),
                  Param("response_type", "const", required=True, values=("token",)), Param("scope"))
    posted_login = (Param("client_id", "raw", required=True), Param("redirect_uri", "raw", required=True),
                    Param("response_type", "const", required=True, values=("token",)), Param("scope", "raw"))
    return (
        Route("GET", f"{p}/dialog/oauth", login_page, login_keys, any_order=True),
        Route("POST", f"{p}/dialog/oauth", login, posted_login + (
            Param("user", "raw"), Param("choice", "const", values=("allow", "cancel"))), any_order=True),
        Route("GET", f"{p}/dialog/feed", _bound(dialog_page, "feed"), feed, any_order=True),
        Route("POST", f"{p}/dialog/feed", _bound(dialog_answer, "feed"), posted_feed + (choice,), any_order=True),
        Route("GET", f"{p}/dialog/apprequests", _bound(dialog_page, "apprequests"), requests, any_order=True),
        Route("POST", f"{p}/dialog/apprequests", _bound(dialog_answer, "apprequests"), posted_requests + (choice,),
              any_order=True),
        Route("GET", f"{p}/me", me, (_T, Param("fields")), any_order=True),
        Route("GET", f"{p}/picture/{{file}}", picture),
        Route("GET", f"{p}/me/friends", friends, (_T, Param("limit", "int"), Param("offset", "int")),
              any_order=True),
        Route("GET", f"{p}/me/permissions", permissions, (_T,)),
        Route("DELETE", f"{p}/me/permissions", revoke, (_T,)),
        Route("POST", f"{p}/me/feed", post_feed, (_T, Param("app_id")) + tuple(Param(n, empty=True)
                                                                              for n in _POST_FIELDS)
              + (Param("actions", "object"),), any_order=True),
        Route("GET", f"{p}/me/feed", read_feed, (_T,)),
        Route("GET", f"{p}/", users, (_T, Param("ids", required=True), Param("fields")), any_order=True),
        Route("POST", f"{p}/me/scores", post_score, (_T, Param("score", "int", required=True)), any_order=True),
        Route("DELETE", f"{p}/me/scores", delete_score, (_T,)),
        Route("GET", f"{p}/me/scores", my_scores, (_T,)),
        Route("GET", f"{p}/{{object}}/scores", scores_of, (_T,)),
        Route("POST", f"{p}/me/achievements", post_achievement,
              (_T, Param("achievement", required=True)), any_order=True),
        Route("DELETE", f"{p}/me/achievements", delete_achievement,
              (_T, Param("achievement", required=True)), any_order=True),
        Route("GET", f"{p}/me/achievements", achievements, (_T,)),
        Route("GET", f"{p}/method/fql.query", fql,
              (_T, Param("query", required=True), Param("format", "const", values=("json",))), any_order=True),
        Route("POST", f"{p}/me/photos", photo, (_T, Param("message"), Param("picture", "bytes", required=True)),
              any_order=True, multipart=True),
        Route("POST", f"{p}/me/{{action}}", open_graph_action, (_T,), any_order=True, extras=True),
        Route("POST", f"{p}/{{object}}/likes", like, (_T,)),
        Route("GET", f"{p}/{{object}}", graph_object, (_T, Param("fields")), any_order=True),
    )


ROUTES = _routes()
