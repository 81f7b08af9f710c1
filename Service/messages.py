"""Messages between accounts, push endpoints and list subscriptions ("message").

Each account has one box per transport ("inbox", "secured", and one for each push transport, where a real service
would push to the devices). A message is a JSON object: the members of its payload when the payload is a JSON
object (else "payload" as text), or its record fields and further fields; then "id", "sender" (the sender's first
credential), "transport" and "created" ("YYYY-MM-DD HH:MM:SS", UTC), which the service sets. A message sent with a
delay appears in the box only when the delay has passed; one sent with a replace label replaces the unread message
of the same label from the same sender.

The "secured" transport carries what the service itself sends (gifts, which the game pays out): a player's token
cannot write it, only one with the operators' "message_admin" scope, and `send_gift` (the `--gift` option).
"""

import json
import time

from . import auth
from .replies import fail, json_reply, ok
from .router import Param, Route, Token

SERVICES = ("message",)
SCOPES = ("message", "message_admin")
SERVICE_SENDER = 0  # the sender of what the service sends itself; it has no credential
GIFT_NAMES = ("cash", "coins", "experience", "reset_account", "reset_xp", "reset_coins", "reset_cash",
              "inventory.cash", "inventory.coins")
TRANSPORTS = ("c2dm", "apns", "inbox", "secured", "wns", "mpns", "gcm", "adm")
_RECORD = ("from", "body", "reply_to", "attachment", "sound", "launch_button", "template", "template_args")
_MAX_MULTICAST = 100

SCHEMA = """
CREATE TABLE IF NOT EXISTS messages (
    id INTEGER PRIMARY KEY AUTOINCREMENT, recipient INTEGER NOT NULL, transport TEXT NOT NULL, sender INTEGER NOT NULL,
    label TEXT, content TEXT NOT NULL, created REAL NOT NULL, visible REAL NOT NULL);
CREATE TABLE IF NOT EXISTS endpoints (
    account INTEGER NOT NULL, transport TEXT NOT NULL, endpoint TEXT NOT NULL, registered REAL NOT NULL,
    PRIMARY KEY (account, transport, endpoint));
CREATE TABLE IF NOT EXISTS subscriptions (account INTEGER NOT NULL, list TEXT NOT NULL, PRIMARY KEY (account, list));
"""


def _transport(request):
    word = request.args["transport"]
    if word not in TRANSPORTS:
        fail(404, f"no transport is called {word}")
    return word


def _content(request):
    """The message's members from the payload, or from the record fields and further fields."""
    payload = request.get("payload")
    fields = [(k, request.get(k)) for k in _RECORD if request.get(k) is not None]
    if payload is not None:
        if fields or request.extras:
            fail(400, "a message has a payload or fields, not both")
        try:
            parsed = json.loads(payload)
        except ValueError:
            parsed = None
        return dict(parsed) if isinstance(parsed, dict) else {"payload": payload}
    for key, value in request.extras:
        if value is None:
            fail(400, f"further field '{key}' has no value")
    content = dict(fields + list(request.extras))
    if not content:
        fail(400, "the message is empty")
    return content


def post(db, sender, recipient, transport, content, now, label=None, delay=0):
    """Puts one message into a box; for services that send messages of their own (challenges, gifts)."""
    if label:
        db.execute("DELETE FROM messages WHERE recipient = ? AND transport = ? AND sender = ? AND label = ?",
                   (recipient, transport, sender, label))
    db.execute("INSERT INTO messages (recipient, transport, sender, label, content, created, visible) "
               "VALUES (?, ?, ?, ?, ?, ?, ?)",
               (recipient, transport, sender, label, json.dumps(content), now, now + delay))


def _deliver(db, request, recipients, transport, content, label=None, delay=0):
    for recipient in recipients:
        post(db, request.account, recipient, transport, content, request.now(), label, delay)


def send_gift(state, credential, gifts, text=None, now=None):
    """Queues a gift for one player on the secured transport: `gifts` is [(name, amount)], `text` its message.

    The message is {"type": "gift", "to": credential, "body": <JSON text>}, the body holding "gifts" (each amount a
    decimal text, as the game reads it) and "message". Raises ValueError for an unknown player or gift."""
    if not gifts:
        raise ValueError("a gift holds at least one item")
    items = []
    for name, amount in gifts:
        if name not in GIFT_NAMES:
            raise ValueError(f"'{name}' is none of {', '.join(GIFT_NAMES)}")
        if not isinstance(amount, int) or isinstance(amount, bool) or not -10**9 <= amount <= 10**9:
            raise ValueError(f"the amount of '{name}' is not a whole number")
        items.append({"name": name, "value": str(amount)})
    body = {"gifts": items}
    if text:
        body["message"] = text
    content = {"type": "gift", "to": credential, "body": json.dumps(body, separators=(",", ":"))}
    with state.transaction() as db:
        recipient = auth.account_of(db, credential)
        if recipient is None:
            raise ValueError(f"no account has the credential {credential}")
        post(db, SERVICE_SENDER, recipient, "secured", content, time.time() if now is None else now)


def _message(db, row):
    message = json.loads(row["content"])
    message.update({"id": str(row["id"]), "sender": auth.primary_credential(db, row["sender"]) or "",
                    "transport": row["transport"],
                    "created": time.strftime("%Y-%m-%d %H:%M:%S", time.gmtime(row["created"]))})
    return message


def send_to_user(request):
    transport = _transport(request)
    if transport == "secured" and "message_admin" not in request.token["scopes"].split():
        fail(403, "only the service writes the secured transport")
    kind, user = request.args["receiver"]
    content = _content(request)
    with request.state.transaction() as db:
        recipient = auth.account_of(db, f"{kind}:{user}")
        if recipient is None:
            fail(404, "no account has the receiver's credential")
        _deliver(db, request, [recipient], transport, content, request.get("replace_label"),
                 max(request.get("delay") or 0, 0))
    return ok()


def send_to_users(request):
    credentials = request.get("credentials")
    if not credentials or len(credentials) > _MAX_MULTICAST or not all(isinstance(c, str) for c in credentials):
        fail(400, f"'credentials' is an array of 1 to {_MAX_MULTICAST} credential texts")
    content = _content(request)
    with request.state.transaction() as db:
        recipients = [auth.account_of(db, c) for c in credentials]
        if None in recipients:
            fail(404, f"no account has the credential {credentials[recipients.index(None)]}")
        _deliver(db, request, dict.fromkeys(recipients), "inbox", content)
    return ok()


def _box(db, request, transport):
    return db.execute("SELECT * FROM messages WHERE recipient = ? AND transport = ? AND visible <= ? ORDER BY id",
                      (request.account, transport, request.now())).fetchall()


def retrieve_messages(request):
    transport = _transport(request)
    with request.state.transaction() as db:
        rows = _box(db, request, transport)
        messages = [_message(db, r) for r in rows]
        if request.get("delete") == "1":
            db.executemany("DELETE FROM messages WHERE id = ?", [(r["id"],) for r in rows])
    return json_reply(messages)


def _one(db, request, transport):
    wanted = request.args["msgid"]
    row = next((r for r in _box(db, request, transport) if str(r["id"]) == wanted), None)
    if row is None:
        fail(404, "no such message")
    return row


def retrieve_message(request):
    transport = _transport(request)
    with request.state.transaction() as db:
        return json_reply(_message(db, _one(db, request, transport)))


def delete_message(request):
    transport = _transport(request)
    with request.state.transaction() as db:
        db.execute("DELETE FROM messages WHERE id = ?", (_one(db, request, transport)["id"],))
    return ok()


def delete_messages(request):
    """Deletes the listed messages ("msgids", comma-joined) of this box; an id that is not there is no fault."""
    transport = _transport(request)
    ids = [i for i in request.get("msgids").split(",") if i]
    if not ids:
        fail(400, "'msgids' lists no message")
    with request.state.transaction() as db:
        for wanted in ids:
            db.execute("DELETE FROM messages WHERE recipient = ? AND transport = ? AND CAST(id AS TEXT) = ?",
                       (request.account, transport, wanted))
    return ok()


def register_endpoint(request):
    transport = _transport(request)
    with request.state.transaction() as db:
        db.execute("INSERT OR REPLACE INTO endpoints VALUES (?, ?, ?, ?)",
                   (request.account, transport, request.args["endpoint"], request.now()))
    return ok()


def unregister_devices(request):
    transport = _transport(request)
    with request.state.transaction() as db:
        db.execute("DELETE FROM endpoints WHERE account = ? AND transport = ?", (request.account, transport))
    return ok()


def list_devices(request):
    transport = _transport(request)
    with request.state.transaction() as db:
        rows = db.execute("SELECT endpoint FROM endpoints WHERE account = ? AND transport = ? ORDER BY registered",
                          (request.account, transport)).fetchall()
    return json_reply([{"transport": transport, "endpoint": r["endpoint"]} for r in rows])


def subscribe(request):
    with request.state.transaction() as db:
        db.execute("INSERT OR IGNORE INTO subscriptions VALUES (?, ?)", (request.account, request.args["name"]))
    return ok()


def unsubscribe(request):
    with request.state.transaction() as db:
        db.execute("DELETE FROM subscriptions WHERE account = ? AND list = ?", (request.account, request.args["name"]))
    return ok()


def subscriptions(request):
    with request.state.transaction() as db:
        rows = db.execute("SELECT list FROM subscriptions WHERE account = ? ORDER BY list", (request.account,))
        return json_reply([{"list": r["list"]} for r in rows])


_CONTENT = (Param("payload"),) + tuple(Param(name) for name in _RECORD)

ROUTES = (
    Route("POST", "/transports/{transport}/endpoints/{endpoint}", register_endpoint, (Token(),), scope="message"),
    Route("POST", "/transports/{transport}/endpoints/delete", unregister_devices, (Token(),), scope="message"),
    Route("GET", "/transports/{transport}/endpoints", list_devices, (Token(),), scope="message"),
    Route("POST", "/messages/{transport}/{receiver:credential}", send_to_user,
          (Token(), Param("replace_label"), Param("delay", "int"),
           Param("alert_dovrel", "const", values=("True",))) + _CONTENT, scope="message", extras=True),
    Route("POST", "/messages/inbox/multicast", send_to_users, (Token(), Param("credentials", "array", required=True))
          + _CONTENT, scope="message", extras=True),
    Route("GET", "/messages/{transport}/me", retrieve_messages,
          (Token(), Param("delete", "const", values=("1",))), scope="message"),
    Route("GET", "/messages/{transport}/me/{msgid}", retrieve_message, (Token(),), scope="message"),
    Route("DELETE", "/messages/{transport}/me/{msgid}", delete_message, (Token(),), scope="message"),
    Route("DELETE", "/messages/{transport}/me", delete_messages,
          (Token(), Param("msgids", required=True)), scope="message"),
    Route("POST", "/lists/{name}/me", subscribe, (Token(),), scope="message"),
    Route("POST", "/lists/{name}/me/unsubscribe", unsubscribe, (Token(),), scope="message"),
    Route("GET", "/lists/me", subscriptions, (Token(),), scope="message"),
)
