"""Assets and coupons ("asset").

An asset is a named file of a client id; uploaded with "only_this_client" false it is shared, and every client id
that has no asset of that name reads the shared one. Reads need no token. A download answers the whole file with
its ETag, 304 when `If-None-Match` names that ETag, and 206 with `Content-Range` for a byte range ("bytes=a-b",
"bytes=a-", "bytes=-n"); a range that starts past the end is 416, and "bytes=-" (no bounds) is the whole file.
A coupon code carries data and may be redeemed as many times as its "uses" (1 by default); codes are made of the
letters and digits that cannot be mistaken for each other.
"""

import hashlib
import re
import secrets

from .replies import Reply, bytes_reply, fail, json_reply, ok, text_reply
from .router import Param, Route, Token

SERVICES = ("asset",)
SCOPES = ("asset_upload",)
SHARED = ""  # the client id under which shared assets are kept
_RANGE = re.compile(r"bytes=(\d*)-(\d*)\Z")
_COUPON_LETTERS = "ABCDEFGHJKLMNPQRSTUVWXYZ23456789"
_DEFAULT_COUPON_LENGTH = 8
_MAX_COUPONS = 1000

SCHEMA = """
CREATE TABLE IF NOT EXISTS assets (
    client_id TEXT NOT NULL, name TEXT NOT NULL, data BLOB NOT NULL, etag TEXT NOT NULL, hash TEXT NOT NULL,
    uploader INTEGER, updated REAL NOT NULL, PRIMARY KEY (client_id, name));
CREATE TABLE IF NOT EXISTS coupons (
    client_id TEXT NOT NULL, code TEXT NOT NULL, data BLOB NOT NULL, uses INTEGER NOT NULL, creator INTEGER,
    created REAL NOT NULL, PRIMARY KEY (client_id, code));
"""


def put(state, client_id, name, data, uploader=None, now=0.0):
    """Stores an asset; `client_id` SHARED makes it every client's."""
    digest = hashlib.sha256(data).hexdigest()
    with state.transaction() as db:
        db.execute("INSERT OR REPLACE INTO assets VALUES (?, ?, ?, ?, ?, ?, ?)",
                   (client_id, name, data, f'"{digest[:20]}"', digest, uploader, now))


def _built_in(request):
    """The row of an asset that a module makes (its ASSETS: name to a function of the service), or None."""
    from . import modules
    for module in modules.ALL:
        make = getattr(module, "ASSETS", {}).get(request.args["name"])
        data = make(request.service) if make is not None else None
        if data is not None:  # a module may have nothing to serve (a file of its own that is missing)
            digest = hashlib.sha256(data).hexdigest()
            return {"client_id": SHARED, "data": data, "etag": f'"{digest[:20]}"', "hash": digest}
    return None


def _find(request):
    """The client's own asset, else the shared one, else a module's built-in one that nobody replaced."""
    with request.state.transaction() as db:
        for client_id in (request.args["client_id"], SHARED):
            row = db.execute("SELECT * FROM assets WHERE client_id = ? AND name = ?",
                             (client_id, request.args["name"])).fetchone()
            if row is not None:
                return row
    row = _built_in(request)
    if row is None:
        fail(404, "no such asset")
    return row


def _range(header, size):
    """(first, last) of a Range header, None for the whole file; 416 when it cannot be served."""
    match = _RANGE.match(header.replace(" ", ""))
    if not match:
        fail(416, "the Range is not one 'bytes=' range")
    first, last = match.groups()
    if not first and not last:
        return None
    if not first:
        length = int(last)
        if length == 0:
            fail(416, "an empty suffix range")
        return max(size - length, 0), size - 1
    first = int(first)
    last = min(int(last), size - 1) if last else size - 1
    if first >= size or last < first:
        fail(416, "the range lies outside the asset")
    return first, last


def get_asset(request):
    row = _find(request)
    data, etag = bytes(row["data"]), row["etag"]
    tags = [t.strip() for t in request.headers.get("If-None-Match", "").split(",")]
    if etag in tags or "*" in tags:
        return Reply(304, b"", headers={"ETag": etag})
    span = _range(request.headers["Range"], len(data)) if "Range" in request.headers else None
    if span is None:
        return bytes_reply(data, headers={"ETag": etag, "Accept-Ranges": "bytes"})
    first, last = span
    return bytes_reply(data[first:last + 1], 206,
                       headers={"ETag": etag, "Content-Range": f"bytes {first}-{last}/{len(data)}"})


def head_asset(request):
    row = _find(request)
    reply = bytes_reply(bytes(row["data"]), headers={"ETag": row["etag"]})
    return reply


def upload_asset(request):
    client_id = request.args["client_id"] if request.get("only_this_client") == "true" else SHARED
    with request.state.transaction() as db:
        exists = db.execute("SELECT 1 FROM assets WHERE client_id = ? AND name = ?",
                            (client_id, request.args["name"])).fetchone()
        if exists and request.get("override") != "true":
            fail(409, "the asset exists; send override=true to replace it")
        put(request.state, client_id, request.args["name"], request.get("data", b""), request.account, request.now())
    return ok()


def asset_hash(request):
    return json_reply({"hash": _find(request)["hash"], "algorithm": "sha256"})


def asset_size(request):
    return json_reply({"size": len(_find(request)["data"])})


def asset_url(request):
    row = _find(request)
    from urllib.parse import quote
    client_id = request.args["client_id"] if row["client_id"] != SHARED else request.args["client_id"]
    return text_reply(f"https://{request.service.service_address}/assets/{quote(client_id, safe='-._~')}/"
                      f"{quote(request.args['name'], safe='-._~')}")


def create_coupons(request):
    count = request.get("num") or 1
    length = request.get("length") or _DEFAULT_COUPON_LENGTH
    uses = request.get("uses") or 1
    if count > _MAX_COUPONS or not 4 <= length <= 32:
        fail(400, f"at most {_MAX_COUPONS} coupons, each of 4 to 32 letters")
    codes = []
    with request.state.transaction() as db:
        while len(codes) < count:
            code = "".join(secrets.choice(_COUPON_LETTERS) for _ in range(length))
            if db.execute("SELECT 1 FROM coupons WHERE client_id = ? AND code = ?",
                          (request.args["client_id"], code)).fetchone():
                continue
            db.execute("INSERT INTO coupons VALUES (?, ?, ?, ?, ?, ?)", (request.args["client_id"], code,
                                                                         request.get("data", b""), uses,
                                                                         request.account, request.now()))
            codes.append(code)
    return json_reply(codes)


def redeem_coupon(request):
    with request.state.transaction() as db:
        row = db.execute("SELECT * FROM coupons WHERE client_id = ? AND code = ?",
                         (request.args["client_id"], request.args["code"].upper())).fetchone()
        if row is None:
            fail(404, "no such coupon")
        if row["uses"] <= 0:
            fail(410, "the coupon is used up")
        db.execute("UPDATE coupons SET uses = uses - 1 WHERE client_id = ? AND code = ?",
                   (row["client_id"], row["code"]))
    return bytes_reply(bytes(row["data"]))


ROUTES = (
    Route("GET", "/assets/{client_id}/{name}", get_asset),
    Route("HEAD", "/assets/{client_id}/{name}", head_asset),
    Route("POST", "/assets/{client_id}/{name}", upload_asset,
          (Token(), Param("data", "bytes"), Param("override", "const", values=("true",)),
           Param("only_this_client", "const", values=("true",))), scope="asset_upload"),
    Route("GET", "/assets/{client_id}/{name}/metadata/hash", asset_hash),
    Route("GET", "/assets/{client_id}/{name}/metadata/size", asset_size),
    Route("GET", "/assets/{client_id}/{name}/url", asset_url),
    Route("POST", "/coupons/{client_id}", create_coupons,
          (Token(), Param("data", "bytes"), Param("num", "uint"), Param("length", "uint"), Param("uses", "uint")),
          scope="asset_upload"),
    Route("GET", "/coupons/{client_id}/{code}", redeem_coupon),
)
