"""A stand-in of the outside social network VK under "/vk" (`SPEEDHALL_VK_API_URL`, `SPEEDHALL_VK_OAUTH_URL`), so that
the game's social library is tested against a network of its own on loopback.

Users sign in through the log-in page (`/vk/oauth/authorize`), which names them by the user name typed in: the same
name is always the same user, whose "uid" is a number. Every API request is a GET whose values are percent-encoded;
a reply is `{"response": ...}`, and a refusal VK's error object with HTTP 200: error code 5 for a missing, unknown or
expired token, 214 for a wall that the user may not post on, 100 for a photo that was not uploaded. Friendships are
mutual; tests make users and friends with `add_user` and `befriend`. A friend "uses the application" once he has
signed in through its id. Wall posts and photos are kept in the state, so that a test reads them back.
"""

import hashlib
import html
import json
import secrets
from urllib.parse import quote, unquote_plus

from . import pictures
from .replies import Reply, bytes_reply, fail, json_reply, text_reply
from .router import Param, Route

PREFIX = "/vk"
TOKEN_LIFETIME = 86400   # s, as the log-in page's redirect says
UPLOAD_SERVER = 5        # the "server" of every upload
_SEXES = (0, 1, 2)       # not given, female, male
_FIELDS = ("uid", "first_name", "last_name", "sex", "country", "photo", "photo_medium", "photo_big")
_PHOTO_SIZES = {"photo": 50, "photo_medium": 100, "photo_big": 200}

SCHEMA = """
CREATE TABLE IF NOT EXISTS vk_users (
    uid INTEGER PRIMARY KEY, first_name TEXT NOT NULL, last_name TEXT NOT NULL, sex INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS vk_tokens (
    digest TEXT PRIMARY KEY, uid INTEGER NOT NULL, app TEXT NOT NULL, scope TEXT NOT NULL, issued REAL NOT NULL);
CREATE TABLE IF NOT EXISTS vk_friends (uid INTEGER NOT NULL, friend INTEGER NOT NULL, PRIMARY KEY (uid, friend));
CREATE TABLE IF NOT EXISTS vk_app_users (app TEXT NOT NULL, uid INTEGER NOT NULL, PRIMARY KEY (app, uid));
CREATE TABLE IF NOT EXISTS vk_posts (
    id INTEGER PRIMARY KEY, author INTEGER NOT NULL, owner INTEGER NOT NULL, message TEXT NOT NULL,
    attachments TEXT NOT NULL, created REAL NOT NULL);
CREATE TABLE IF NOT EXISTS vk_uploads (
    id INTEGER PRIMARY KEY, bytes INTEGER NOT NULL, hash TEXT NOT NULL, saved_by INTEGER, created REAL NOT NULL);
"""


class _VkError(Exception):
    def __init__(self, code, message):
        super().__init__(message)
        self.reply = json_reply({"error": {"error_code": code, "error_msg": message}})


def _api(handler):
    """An API handler: its refusals are the network's error objects, answered with HTTP 200 as the network does."""
    def answer(request):
        try:
            return handler(request)
        except _VkError as error:
            return error.reply
    return answer


def user_id(name):
    """The uid of the user of that name: a number of nine or ten digits, the same for the same name."""
    return 100000000 + int(hashlib.sha256(name.encode()).hexdigest()[:12], 16) % 1900000000


def add_user(state, name, sex=2):
    """Makes (or finds) the user of that name (his first name the first word, his last name the rest)."""
    first, _, last = name.strip().partition(" ")
    uid = user_id(name)
    with state.transaction() as db:
        db.execute("INSERT OR IGNORE INTO vk_users VALUES (?, ?, ?, ?)", (uid, first, last.strip(),
                                                                          sex if sex in _SEXES else 0))
    return uid


def befriend(state, uid, others):
    """Makes `uid` a friend of each of `others`, both ways."""
    with state.transaction() as db:
        for other in others:
            if other != uid:
                db.executemany("INSERT OR IGNORE INTO vk_friends VALUES (?, ?)", ((uid, other), (other, uid)))


def uses_app(state, app, uid):
    """Counts `uid` as a user of the application `app`, as his sign-in through it would."""
    with state.transaction() as db:
        db.execute("INSERT OR IGNORE INTO vk_app_users VALUES (?, ?)", (app, uid))


def posts(state):
    """Every wall post, oldest first: (author, owner, message, attachments)."""
    with state.transaction() as db:
        rows = db.execute("SELECT * FROM vk_posts ORDER BY id").fetchall()
    return [(r["author"], r["owner"], r["message"], r["attachments"]) for r in rows]


def _base(request):
    return f"https://{request.service.service_address}{PREFIX}"


def _digest(token):
    return hashlib.sha256(token.encode()).hexdigest()


def _signed_in(request):
    """(uid, application id) of the request's token."""
    token = request.get("access_token")
    with request.state.transaction() as db:
        row = db.execute("SELECT * FROM vk_tokens WHERE digest = ?", (_digest(token or ""),)).fetchone()
    if row is None or row["issued"] + TOKEN_LIFETIME < request.now():
        raise _VkError(5, "User authorization failed")
    return row["uid"], row["app"]


def _friends_of(db, uid):
    return [r["friend"] for r in db.execute("SELECT friend FROM vk_friends WHERE uid = ? ORDER BY friend", (uid,))]


def _profile(request, row, fields):
    shown = {"uid": row["uid"]}
    for field in fields:
        if field in ("first_name", "last_name", "sex"):
            shown[field] = row[field]
        elif field == "country":
            shown["country"] = 0    # not given
        elif field in _PHOTO_SIZES:
            shown[field] = f"{_base(request)}/photo/{row['uid']}_{_PHOTO_SIZES[field]}.png"
    return shown


def _fields(request):
    fields = [f for f in (request.get("fields") or "").split(",") if f]
    unknown = [f for f in fields if f not in _FIELDS]
    if unknown:
        raise _VkError(100, f"One of the parameters specified was missing or invalid: fields {','.join(unknown)}")
    return fields


# The log-in page, shown in the game's web view. Its form comes back as a browser sends it: a blank as "+".

def _text(request, name):
    value = request.get(name)
    return unquote_plus(value) if value is not None and request.method == "POST" else value


def _redirect_uri(request):
    app, uri = _text(request, "client_id"), _text(request, "redirect_uri")
    if not app or not app.isdigit():
        fail(400, "the application id is digits")
    if uri != f"{_base(request)}/blank.html":
        fail(400, "'redirect_uri' is not the network's blank page")   # the token goes to the page the game watches
    return app, uri


_LOGIN_KEYS = ("client_id", "scope", "redirect_uri", "display", "response_type")


def login_page(request):
    app, _ = _redirect_uri(request)
    hidden = "".join(f"<input type=\"hidden\" name=\"{n}\" value=\"{html.escape(request.get(n) or '', quote=True)}\">"
                     for n in _LOGIN_KEYS)
    body = (f"<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>VK</title></head><body>"
            f"<h1>Application {html.escape(app)} asks for: {html.escape(request.get('scope') or '')}</h1>"
            f"<form method=\"post\" action=\"{PREFIX}/oauth/authorize\">{hidden}"
            "<label>User name <input type=\"text\" name=\"user\" autofocus></label>"
            "<button type=\"submit\" name=\"choice\" value=\"allow\">Allow</button>"
            "<button type=\"submit\" name=\"choice\" value=\"cancel\">Cancel</button></form></body></html>")
    return Reply(200, body, "text/html; charset=utf-8")


def login(request):
    app, uri = _redirect_uri(request)
    if request.get("choice") != "allow":
        return Reply(302, b"", "text/plain", headers={
            "Location": f"{uri}?error=access_denied&error_description={quote('User denied your request')}"})
    name = (_text(request, "user") or "").strip()
    if not name:
        fail(400, "the log-in needs a user name")
    uid = add_user(request.state, name)
    token = secrets.token_hex(24)
    with request.state.transaction() as db:
        db.execute("INSERT INTO vk_tokens VALUES (?, ?, ?, ?, ?)",
                   (_digest(token), uid, app, _text(request, "scope") or "", request.now()))
        db.execute("INSERT OR IGNORE INTO vk_app_users VALUES (?, ?)", (app, uid))
    return Reply(302, b"", "text/plain", headers={
        "Location": f"{uri}#access_token={token}&expires_in={TOKEN_LIFETIME}&user_id={uid}"})


def blank(request):
    return Reply(200, "<!DOCTYPE html><html><body></body></html>", "text/html; charset=utf-8")


def logout(request):
    return text_reply("OK")


def photo(request):
    name = request.args["file"]
    uid, _, size = name.removesuffix(".png").partition("_")
    if not name.endswith(".png") or not uid.isdigit() or int(size or 0) not in _PHOTO_SIZES.values():
        fail(404, "no such photo")
    with request.state.transaction() as db:
        if db.execute("SELECT 1 FROM vk_users WHERE uid = ?", (int(uid),)).fetchone() is None:
            fail(404, "no such photo")
    return bytes_reply(pictures.solid_png(uid, int(size)), content_type="image/png")


# The API

@_api
def get_profiles(request):
    uids = [int(u) for u in request.get("uids").split(",") if u.strip().isdigit()]
    fields = _fields(request)
    with request.state.transaction() as db:
        rows = [db.execute("SELECT * FROM vk_users WHERE uid = ?", (u,)).fetchone() for u in uids]
    return json_reply({"response": [_profile(request, r, fields) for r in rows if r is not None]})


@_api
def get_friends(request):
    uid, _ = _signed_in(request)
    if request.get("uid") is not None and request.get("uid") != str(uid):
        raise _VkError(15, "Access denied: only the user's own friends are listed")
    fields = _fields(request)
    offset, count = max(request.get("offset") or 0, 0), request.get("count")
    with request.state.transaction() as db:
        friends = _friends_of(db, uid)
        friends = friends[offset:offset + count] if count is not None and count >= 0 else friends[offset:]
        if not fields:
            return json_reply({"response": friends})
        rows = [db.execute("SELECT * FROM vk_users WHERE uid = ?", (f,)).fetchone() for f in friends]
    return json_reply({"response": [_profile(request, r, fields) for r in rows]})


@_api
def get_app_users(request):
    uid, app = _signed_in(request)
    with request.state.transaction() as db:
        users = {r["uid"] for r in db.execute("SELECT uid FROM vk_app_users WHERE app = ?", (app,))}
        return json_reply({"response": [f for f in _friends_of(db, uid) if f in users]})


@_api
def wall_post(request):
    uid, _ = _signed_in(request)
    owner = request.get("owner_id")
    with request.state.transaction() as db:
        if owner != uid and owner not in _friends_of(db, uid):
            raise _VkError(214, "Access to adding post denied")
        attachments = request.get("attachments") or ""
        for attachment in (a for a in attachments.split(",") if a):
            if not _saved_photo(db, attachment, uid):
                raise _VkError(100, "One of the parameters specified was missing or invalid: attachments")
        post = db.execute("INSERT INTO vk_posts (author, owner, message, attachments, created) VALUES (?, ?, ?, ?, ?)",
                          (uid, owner, request.get("message"), attachments, request.now())).lastrowid
    return json_reply({"response": {"post_id": post}})


def _saved_photo(db, attachment, uid):
    """Whether an attachment names a photo that `uid` saved ("photo<owner>_<n>")."""
    owner, _, number = attachment.removeprefix("photo").partition("_")
    if not attachment.startswith("photo") or not owner.isdigit() or not number.isdigit():
        return False
    row = db.execute("SELECT saved_by FROM vk_uploads WHERE id = ?", (int(number),)).fetchone()
    return row is not None and row["saved_by"] == int(owner) == uid


@_api
def upload_server(request):
    _signed_in(request)
    return json_reply({"response": {"upload_url": f"{_base(request)}/upload"}})


def upload(request):
    """A wall photo's bytes: answers what saveWallPhoto then names."""
    data = request.get("photo")
    if not (data.startswith(b"\x89PNG\r\n\x1a\n") or data.startswith(b"\xff\xd8")):
        return json_reply({"photo": ""})       # as the network answers a file that is no picture
    with request.state.transaction() as db:
        digest = secrets.token_hex(16)   # what proves, at the save, that this upload's answer was read
        upload = db.execute("INSERT INTO vk_uploads (bytes, hash, created) VALUES (?, ?, ?)",
                            (len(data), digest, request.now())).lastrowid
    return json_reply({"server": UPLOAD_SERVER, "photo": json.dumps([{"photo": str(upload)}]), "hash": digest})


@_api
def save_wall_photo(request):
    uid, _ = _signed_in(request)
    try:
        upload = int(json.loads(request.get("photo"))[0]["photo"])
    except (ValueError, TypeError, KeyError, IndexError):
        raise _VkError(100, "One of the parameters specified was missing or invalid: photo") from None
    if request.get("server") != UPLOAD_SERVER or request.get("uid") != uid:
        raise _VkError(100, "One of the parameters specified was missing or invalid: server or uid")
    with request.state.transaction() as db:
        row = db.execute("SELECT * FROM vk_uploads WHERE id = ?", (upload,)).fetchone()
        if row is None or row["hash"] != request.get("hash") or row["saved_by"] not in (None, uid):
            raise _VkError(100, "One of the parameters specified was missing or invalid: hash")
        db.execute("UPDATE vk_uploads SET saved_by = ? WHERE id = ?", (uid, upload))
    return json_reply({"response": [{"id": f"photo{uid}_{upload}"}]})


_T = Param("access_token", secret=True)


def _routes():
    p = PREFIX
    login_keys = (Param("client_id", required=True), Param("scope"), Param("redirect_uri", required=True),
                  Param("display"), Param("response_type", "const", required=True, values=("token",)))
    posted = (Param("client_id", "raw", required=True), Param("scope", "raw"),
              Param("redirect_uri", "raw", required=True), Param("display", "raw"),
              Param("response_type", "const", required=True, values=("token",)), Param("user", "raw"),
              Param("choice", "const", values=("allow", "cancel")))
    return (
        Route("GET", f"{p}/oauth/authorize", login_page, login_keys, any_order=True),
        Route("POST", f"{p}/oauth/authorize", login, posted, any_order=True),
        Route("GET", f"{p}/oauth/logout", logout, (Param("client_id"),)),
        Route("GET", f"{p}/blank.html", blank, extras=True),
        Route("GET", f"{p}/photo/{{file}}", photo),
        Route("GET", f"{p}/method/getProfiles", get_profiles,
              (Param("uids", required=True), Param("fields"), Param("name_case")), any_order=True),
        Route("GET", f"{p}/method/friends.get", get_friends,
              (Param("uid"), Param("fields"), Param("name_case"), Param("count", "int"), Param("offset", "int"),
               Param("lid"), Param("order"), _T), any_order=True),
        Route("GET", f"{p}/method/friends.getAppUsers", get_app_users, (_T,)),
        Route("GET", f"{p}/method/wall.post", wall_post,
              (Param("owner_id", "int", required=True), _T, Param("attachments"), Param("message", required=True)),
              any_order=True),
        Route("GET", f"{p}/method/photos.getWallUploadServer", upload_server, (_T,)),
        Route("POST", f"{p}/upload", upload, (Param("photo", "bytes", required=True),), multipart="open"),
        Route("GET", f"{p}/method/photos.saveWallPhoto", save_wall_photo,
              (Param("server", "int", required=True), Param("photo", required=True), Param("hash", required=True),
               Param("uid", "int", required=True), _T), any_order=True),
    )


ROUTES = _routes()
