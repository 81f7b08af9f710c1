"""Accounts, credentials, the device's anonymous account, tokens with scopes and expiry ("auth").

An account has one or more credentials "type:user", each with its own password. The device's anonymous
credential ("anonymous:<id>") makes its account at its first password grant; every other credential must first be
made with CreateAccount or linked with AddCredential. A "facebook" credential is proven by any live token of its
user from the social network's stand-in. Passwords are kept as salted PBKDF2 hashes and tokens as SHA-256 digests,
so the state file holds neither in the clear.
"""

import base64
import hashlib
import hmac
import secrets

from . import facebook, wire
from .replies import bytes_reply, fail, json_reply, ok, text_reply
from .router import Param, Route, Secret, Token

SERVICES = ("auth",)
SCOPES = ("auth", "auth_credential", "approval_mail", "approval_grant")
# Scopes that change what other players see (uploads, boards, matchers, connections made without approval); they are
# granted to the credentials that the `admins` setting names, or to everyone when it is "*".
ADMIN_SCOPES = frozenset(("storage_admin", "leaderboard_override", "leaderboard_clear", "asset_upload",
                          "social_connection_override", "message_admin"))

NETWORK_CREDENTIAL = "facebook"  # the credential kind whose password is a token of the network's stand-in
_PBKDF2_ROUNDS = 20000
_REFRESH_LIFETIME = 30 * 24 * 3600  # s

SCHEMA = """
CREATE TABLE IF NOT EXISTS accounts (
    id INTEGER PRIMARY KEY, created REAL NOT NULL, contact_address TEXT, language TEXT);
CREATE TABLE IF NOT EXISTS credentials (
    kind TEXT NOT NULL, user TEXT NOT NULL, account INTEGER NOT NULL REFERENCES accounts(id),
    salt BLOB NOT NULL, hash BLOB NOT NULL, created REAL NOT NULL, PRIMARY KEY (kind, user));
CREATE TABLE IF NOT EXISTS tokens (
    digest TEXT PRIMARY KEY, account INTEGER NOT NULL, credential TEXT NOT NULL, scopes TEXT NOT NULL,
    issued REAL NOT NULL, expires REAL NOT NULL, refresh INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS devices (
    account INTEGER PRIMARY KEY, model TEXT, carrier TEXT, country TEXT, language TEXT, device_id TEXT,
    updated REAL NOT NULL);
CREATE TABLE IF NOT EXISTS permissions (
    grantor INTEGER NOT NULL, grantee TEXT NOT NULL, scope TEXT NOT NULL, PRIMARY KEY (grantor, grantee, scope));
CREATE TABLE IF NOT EXISTS approvals (
    account INTEGER NOT NULL, kind TEXT NOT NULL, status TEXT NOT NULL, recipient TEXT, updated REAL NOT NULL,
    PRIMARY KEY (account, kind));
CREATE TABLE IF NOT EXISTS aliases (alias TEXT PRIMARY KEY, account INTEGER NOT NULL UNIQUE);
CREATE TABLE IF NOT EXISTS password_resets (kind TEXT NOT NULL, user TEXT NOT NULL, requested REAL NOT NULL);
"""


def known_scopes():
    from . import modules
    return frozenset(s for m in modules.ALL for s in getattr(m, "SCOPES", ()))


def _digest(secret_text):
    return hashlib.sha256(secret_text.encode("utf-8")).hexdigest()


def _hash_password(password, salt):
    return hashlib.pbkdf2_hmac("sha256", password.encode("utf-8"), salt, _PBKDF2_ROUNDS)


def credential_text(kind, user):
    return f"{kind}:{user}"


# Accounts and credentials, used by every module that names an account by a credential.

def find_credential(db, kind, user):
    return db.execute("SELECT * FROM credentials WHERE kind = ? AND user = ?", (kind, user)).fetchone()


def account_of(db, credential):
    """The account id of a "type:user" text, or None."""
    parsed = wire.parse_credential(credential)
    if parsed is None:
        return None
    row = find_credential(db, *parsed)
    return row["account"] if row else None


def primary_credential(db, account):
    """The account's first credential, as other players see it."""
    row = db.execute("SELECT kind, user FROM credentials WHERE account = ? ORDER BY created, rowid LIMIT 1",
                     (account,)).fetchone()
    return credential_text(row["kind"], row["user"]) if row else None


def credentials_of(db, account):
    rows = db.execute("SELECT kind, user FROM credentials WHERE account = ? ORDER BY created, rowid", (account,))
    return [credential_text(r["kind"], r["user"]) for r in rows]


def resolve(request, credential):
    """The account that a credential text names: "me" is the token's own account; 404 when there is none."""
    if credential == "me":
        return request.account
    with request.state.transaction() as db:
        account = account_of(db, credential)
    if account is None:
        fail(404, f"no account has the credential {credential}")
    return account


def _new_account(db, now, contact_address=None, language=None):
    return db.execute("INSERT INTO accounts (created, contact_address, language) VALUES (?, ?, ?)",
                      (now, contact_address, language)).lastrowid


def add_credential_row(db, account, kind, user, password, now):
    salt = secrets.token_bytes(16)
    db.execute("INSERT OR REPLACE INTO credentials (kind, user, account, salt, hash, created) VALUES (?,?,?,?,?,?)",
               (kind, user, account, salt, _hash_password(password, salt), now))


def _password_matches(db, request, row, password):
    """A credential of a social network is proven by a live token of that network's user, as the network would tell
    a real accounts service; any other credential by the password it was made with."""
    if password is None:
        return False
    if row["kind"] == NETWORK_CREDENTIAL:
        return facebook.token_user(db, password, request.now()) == row["user"]
    return hmac.compare_digest(_hash_password(password, row["salt"]), row["hash"])


# Tokens

def check_token(request, scopes):
    """Fills the request's account from its token: 401 without a valid token, 403 when it lacks the scope."""
    token = request.get("access_token")
    if not token:
        fail(401, "no access token")
    with request.state.transaction() as db:
        row = db.execute("SELECT * FROM tokens WHERE digest = ? AND refresh = 0", (_digest(token),)).fetchone()
    if row is None:
        fail(401, "the access token is unknown")
    if row["expires"] < request.now():
        fail(401, "the access token has expired")
    granted = row["scopes"].split()
    if scopes and not any(s in granted for s in scopes):
        fail(403, f"the token lacks the scope {' or '.join(scopes)}")
    request.account = row["account"]
    request.token = row


def _issue(db, request, account, credential, scopes, refresh=True):
    """A new access token (and, for a password grant, a refresh token) and the grant's reply."""
    now = request.now()
    token = secrets.token_urlsafe(32)
    lifetime = request.service.settings.token_lifetime
    scope_text = " ".join(scopes)
    db.execute("INSERT INTO tokens VALUES (?,?,?,?,?,?,0)",
               (_digest(token), account, credential, scope_text, now, now + lifetime))
    db.execute("DELETE FROM tokens WHERE expires < ?", (now,))
    approvals = {r["kind"]: r["status"] for r in
                 db.execute("SELECT kind, status FROM approvals WHERE account = ?", (account,))}
    body = {"access_token": token, "token_type": "bearer", "expires_in": int(lifetime), "scope": scope_text,
            "approvals": approvals}
    if refresh:
        body["refresh_token"] = secrets.token_urlsafe(32)
        db.execute("INSERT INTO tokens VALUES (?,?,?,?,?,?,1)",
                   (_digest(body["refresh_token"]), account, credential, scope_text, now, now + _REFRESH_LIFETIME))
    return token, body


def _requested_scopes(request):
    """The scope text's names, once each, in the order sent; 400 for a name that no service grants."""
    names = []
    for name in (request.get("scope") or "").split(" "):
        if name and name not in names:
            names.append(name)
    unknown = [n for n in names if n not in known_scopes()]
    if unknown:
        fail(400, f"no service grants the scope {unknown[0]}")
    return names


def authorize(request):
    grant = request.get("grant_type")
    scopes = _requested_scopes(request)
    if grant == "refresh_token":
        return text_reply(_refresh_grant(request, scopes)["access_token"])  # the client takes the body as the token
    body = _password_grant(request, scopes)
    if request.get("access_token_only") == "1":
        return text_reply(body["access_token"])
    return json_reply(body)


def _password_grant(request, scopes):
    if request.get("refresh_token") is not None:
        fail(400, "a password grant carries no refresh token")
    username, password = request.get("username"), request.get("password")
    if username is None or password is None:
        fail(400, "a password grant needs 'username' and 'password'")
    parsed = wire.parse_credential(username)
    if parsed is None:
        fail(400, "'username' is no 'type:user' credential")
    _check_admin(request, username, scopes)
    now = request.now()
    with request.state.transaction() as db:
        row = find_credential(db, *parsed)
        if row is None:
            if parsed[0] != "anonymous":
                fail(401, f"no account has the credential {username}")
            account = _new_account(db, now)
            add_credential_row(db, account, parsed[0], parsed[1], password, now)
        elif not _password_matches(db, request, row, password):
            fail(401, "the password is wrong")
        else:
            account = row["account"]
        if request.get("device_id"):
            db.execute("INSERT INTO devices (account, device_id, updated) VALUES (?, ?, ?) ON CONFLICT(account) "
                       "DO UPDATE SET device_id = excluded.device_id, updated = excluded.updated",
                       (account, request.get("device_id"), now))
        credential = username
        if request.get("for_username"):
            account, credential = _on_behalf(db, request, username, scopes)
        elif request.get("for_credential_type"):
            fail(400, "'for_credential_type' without 'for_username'")
        _, body = _issue(db, request, account, credential, scopes)
    return body


def _check_admin(request, credential, scopes):
    admins = request.service.settings.admins
    if admins != "*" and ADMIN_SCOPES.intersection(scopes) and credential not in admins.split(","):
        fail(403, "these scopes are granted to the service's administrators only")


def _on_behalf(db, request, grantee, scopes):
    """A token for another account, which that account allowed with GrantPermission for every asked scope."""
    kind = request.get("for_credential_type") or "anonymous"
    if kind not in wire.CREDENTIAL_TYPES:
        fail(400, f"'for_credential_type' {kind} is no credential type")
    target = find_credential(db, kind, request.get("for_username"))
    if target is None:
        fail(404, "the account to act for does not exist")
    allowed = {r["scope"] for r in db.execute("SELECT scope FROM permissions WHERE grantor = ? AND grantee = ?",
                                              (target["account"], grantee))}
    if not scopes or not set(scopes) <= allowed:
        fail(403, "that account has not allowed these scopes to this credential")
    return target["account"], credential_text(kind, target["user"])


def _refresh_grant(request, scopes):
    for name in ("client_id", "username", "password", "device_id", "for_username", "for_credential_type"):
        if request.get(name) is not None:
            fail(400, f"a refresh grant carries no '{name}'")
    refresh = request.get("refresh_token")
    if not refresh:
        fail(400, "a refresh grant needs 'refresh_token'")
    with request.state.transaction() as db:
        row = db.execute("SELECT * FROM tokens WHERE digest = ? AND refresh = 1", (_digest(refresh),)).fetchone()
        if row is None or row["expires"] < request.now():
            fail(401, "the refresh token is unknown or has expired")
        granted = row["scopes"].split()
        if not set(scopes) <= set(granted):
            fail(403, "a refresh grant cannot widen the scopes")
        _, body = _issue(db, request, row["account"], row["credential"], scopes or granted, refresh=False)
    return body


# Account requests

def user_info(request):
    with request.state.transaction() as db:
        credentials = credentials_of(db, request.account)
    return json_reply({"id": str(request.account), "credentials": credentials})


def authenticate(request):
    kind, user = request.args["credential"]
    with request.state.transaction() as db:
        row = find_credential(db, kind, user)
        if row is None:
            fail(404, "no account has this credential")
        if not _password_matches(db, request, row, request.get("password")):
            fail(401, "the password is wrong")
    return ok()


def register_device(request):
    v = request.values
    with request.state.transaction() as db:
        db.execute("INSERT INTO devices (account, model, carrier, country, language, updated) VALUES (?,?,?,?,?,?) "
                   "ON CONFLICT(account) DO UPDATE SET model = excluded.model, carrier = excluded.carrier, "
                   "country = excluded.country, language = excluded.language, updated = excluded.updated",
                   (request.account, v.get("model"), v.get("carrier"), v.get("country"), v.get("language"),
                    request.now()))
    return ok()


def create_account(request):
    kind, user = request.args["credential"]
    if kind == "anonymous":
        fail(400, "a device's anonymous account is made by its first grant")
    with request.state.transaction() as db:
        if find_credential(db, kind, user):
            fail(409, "an account has this credential already")
        account = _new_account(db, request.now(), request.get("contact_address"), request.get("language"))
        add_credential_row(db, account, kind, user, request.get("password"), request.now())
    return ok()


def reset_password(request):
    kind, user = request.args["credential"]
    with request.state.transaction() as db:
        if find_credential(db, kind, user) is None:
            fail(404, "no account has this credential")
        db.execute("INSERT INTO password_resets VALUES (?, ?, ?)", (kind, user, request.now()))
    return ok()


def add_credential(request):
    parsed = wire.parse_credential(request.get("credential"))
    if parsed is None:
        fail(400, "'credential' is no 'type:user' credential")
    password = request.get("password")
    with request.state.transaction() as db:
        row = find_credential(db, *parsed)
        if row is not None and row["account"] != request.account:
            if request.get("if_exists") != "relink":
                fail(409, "another account has this credential")
            if not _password_matches(db, request, row, password):
                fail(401, "the credential's password is wrong")
        if row is None and password is None:
            fail(400, "a new credential needs 'password'")
        if row is not None and password is None:
            db.execute("UPDATE credentials SET account = ? WHERE kind = ? AND user = ?",
                       (request.account, *parsed))
        else:
            add_credential_row(db, request.account, *parsed, password, request.now())
    return ok()


def remove_credential(request):
    kind, user = request.args["credential"]
    if request.get("credential") != credential_text(kind, user):
        fail(400, "'credential' names another credential than the path")
    with request.state.transaction() as db:
        row = find_credential(db, kind, user)
        if row is None or row["account"] != request.account:
            fail(404, "this account has no such credential")
        if len(credentials_of(db, request.account)) == 1:
            fail(409, "an account keeps at least one credential")
        db.execute("DELETE FROM credentials WHERE kind = ? AND user = ?", (kind, user))
    return ok()


def grant_permission(request):
    kind = request.get("credential_type")
    if kind not in wire.CREDENTIAL_TYPES:
        fail(400, f"'credential_type' {kind} is no credential type")
    scopes = _requested_scopes(request)
    if not scopes:
        fail(400, "'scope' names no scope")
    grantee = credential_text(kind, request.get("username"))
    with request.state.transaction() as db:
        for scope in scopes:
            db.execute("INSERT OR IGNORE INTO permissions VALUES (?, ?, ?)", (request.account, grantee, scope))
    return ok()


def _server_key(state):
    key = state.setting("token_key")
    if key is None:
        key = secrets.token_hex(32)
        state.set_setting("token_key", key)
    return bytes.fromhex(key)


def encrypt_token(request):
    mac = hmac.new(_server_key(request.state), (request.get("access_token") + "\n" + request.get("nonce")).encode(),
                   hashlib.sha256).digest()
    return bytes_reply(base64.b64encode(mac))


def create_alias(request):
    with request.state.transaction() as db:
        row = db.execute("SELECT alias FROM aliases WHERE account = ?", (request.account,)).fetchone()
        if row:
            return text_reply(row["alias"])
        alias = secrets.token_hex(4).upper()
        while db.execute("SELECT 1 FROM aliases WHERE alias = ?", (alias,)).fetchone():
            alias = secrets.token_hex(4).upper()
        db.execute("INSERT INTO aliases VALUES (?, ?)", (alias, request.account))
    return text_reply(alias)


def retrieve_alias(request):
    with request.state.transaction() as db:
        row = db.execute("SELECT account FROM aliases WHERE alias = ?", (request.args["alias"].upper(),)).fetchone()
        credential = primary_credential(db, row["account"]) if row else None
    if credential is None:
        fail(404, "no account has this alias")
    return text_reply(credential)


def _set_approval(request, status, recipient=None):
    with request.state.transaction() as db:
        db.execute("INSERT OR REPLACE INTO approvals VALUES (?, ?, ?, ?, ?)",
                   (request.account, request.args["kind"], status, recipient, request.now()))
    return ok()


def set_approval(request):
    return _set_approval(request, "rejected")


def request_approval(request):
    return _set_approval(request, "requested", request.get("recipient"))


ROUTES = (
    Route("POST", "/authorize", authorize, (
        Param("client_id"), Param("username"), Secret("password", required=False),
        Param("grant_type", "const", required=True, values=("password", "refresh_token")),
        Secret("refresh_token", required=False), Param("scope"), Param("device_id"), Param("for_username"),
        Param("for_credential_type"), Param("access_token_only", "const", values=("1",)))),
    Route("GET", "/users/me", user_info, (Token(),), scope="auth"),
    Route("POST", "/{credential:credential}/authenticate", authenticate,
          (Secret("password"), Param("client_id"))),
    Route("POST", "/devices/mydevice", register_device,
          (Token(), Param("model"), Param("carrier"), Param("country"), Param("language")), scope="auth"),
    Route("POST", "/{credential:credential}", create_account,
          (Secret("password"), Param("contact_address"), Param("language"))),
    Route("POST", "/{credential:credential}/password", reset_password),
    Route("POST", "/users/me/credentials", add_credential,
          (Param("credential", required=True), Secret("password", required=False), Token(), Param("if_exists")),
          scope="auth"),
    Route("POST", "/users/me/credentials/{credential:credential}/unlink", remove_credential,
          (Param("credential", required=True), Token()), scope="auth"),
    Route("POST", "/me/permissions", grant_permission,
          (Param("username", required=True), Token(), Param("credential_type", required=True), Param("scope")),
          scope="auth"),
    Route("POST", "/encrypt_token", encrypt_token, (Token(), Param("nonce", required=True)), scope=()),
    Route("POST", "/games/mygame/alias", create_alias, (Token(),), scope="auth"),
    Route("GET", "/games/mygame/alias/{alias}", retrieve_alias, (Token(),), scope="auth"),
    Route("GET", "/users/me/approvals/{kind}/set", set_approval,
          (Token(), Param("granted", "const", required=True, values=("False",))), scope="approval_grant"),
    Route("POST", "/users/me/approvals/{kind}/request", request_approval,
          (Token(), Param("recipient", required=True)), scope="approval_mail"),
)
