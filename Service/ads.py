"""The ad server and the offer reward scripts ("cvlive-ope", "tapjoy").

**Rewards.** An operator grants a player reward items (`add_reward`, `--ad-reward`), each for one reward source:
"tapjoy" (the offer wall, whose user is "mac:" and the MD5 of the lower-cased MAC address), "flurry", "adcolony" and
"corvanti" (the house offers), whose user is the MAC address text. "action=retrieveItems" answers the user's pending
items `{"items": [{"id", "type", "amount", "signature"}]}`; an item stays until "action=clearItems" names its id in
"items" (comma-joined; without "items" every pending item of the user is cleared). The house-offer script has no
clear: an item is cleared once it has been answered. Every item is signed for the request's "nonce": "signature" is
Base64 of the RSA signature, PKCS #1 v1.5 block type 1 without a digest header, over the 64 lower-case hexadecimal
digits of SHA-256(id, type, amount, user and nonce joined by line feeds), so that a client refuses an item that
another party wrote or one answered to another request. The key is `--reward-key`, or one made once in the state
folder ("reward-key.pem", public key "reward-key.der", `SPEEDHALL_REWARD_KEY`).

**Links.** The ad layer's requests and pages carry `data=<Base64>&enc=2`: DES-ECB with PKCS #7 padding under the
8-character link key (`--ad-link-key`, by default the one the game ships with) of a percent-encoded query. The
service decrypts and checks it; a link that does not decrypt, or lacks a key that its page needs, is 400.

**Pages.** The ad server at `/redir/...` answers the banner, interstitial, free-cash and cinema lists, the paying
player check, and the web banner, web interstitial and welcome pages. A welcome page carries the validation value
"CntntVldtnIdntfr": the lower-case MD5 hex of its token "tk" followed by the link key. Its `ETag` depends on the
page's id and language only, so a download sent again with that tag in `If-None-Match` is answered 304. The pages'
"browser:" links name this service's own support page, the only host that the game posts identifiers to.

**Cross-promotion and redirects.** The cross-promotion page lists the maker's games, each with a "play:" link (which
the game opens outside itself) to that game's page on this service. A redirect link (`/redir/?data=..&enc=2&pp=1`,
the cross-promotion view's six kinds), the update and promotion links (`/redir/?data=..&enc=2`) and the rating link
(`/redir/?from=..`, plain) are each answered with the address to open, as plain text: the named game's page on this
service. The in-game browser's customer care (`POST /redir/ingamebrowser.php?ctg=SUPPORT`) is
the support page.
"""

import base64
import binascii
import hashlib
import html
import re
import os
import secrets
import subprocess
import threading
from urllib.parse import quote

from . import prices, wire
from .replies import Reply, fail, json_reply, text_reply
from .router import Param, Route
from .wire import WireError

SERVICES = ("cvlive-ope", "tapjoy")
SERVICE_PATHS = {"cvlive-ope": "/ope/", "tapjoy": "/tapjoy/rewards"}
DEFAULT_LINK_KEY = "Sh2LnkQz"
REWARD_PRIVATE_KEY, REWARD_PUBLIC_KEY = "reward-key.pem", "reward-key.der"
SOURCES = ("tapjoy", "flurry", "adcolony", "corvanti")
MAX_AMOUNT = 100000
_ID = re.compile(r"[A-Za-z0-9_-]{1,64}\Z")
_NONCE = re.compile(r"[A-Za-z0-9._~-]{1,256}\Z")
_BASE64 = re.compile(r"[A-Za-z0-9+/]*={0,2}\Z")

SCHEMA = """
CREATE TABLE IF NOT EXISTS ad_rewards (
    id TEXT PRIMARY KEY, source TEXT NOT NULL, user TEXT NOT NULL, type TEXT NOT NULL, amount TEXT NOT NULL,
    created REAL NOT NULL, cleared REAL);
"""


class AdSettingError(Exception):
    pass


def prepare(service):
    key = service.settings.ad_link_key or DEFAULT_LINK_KEY
    if len(key) != 8 or not key.isascii():
        raise AdSettingError("the ad link key is not 8 ASCII characters")
    service.ad_link_key = key
    service.reward_signer = None
    service.reward_lock = threading.Lock()
    if service.settings.reward_key is not None:
        _signer(service)


def _signer(service):
    """The reward key's signer, read (or made in the state folder) at its first use."""
    with service.reward_lock:
        if service.reward_signer is None:
            key = service.settings.reward_key
            if key is None:
                key, _ = prices.ensure_key(service.folder, REWARD_PRIVATE_KEY, REWARD_PUBLIC_KEY)
            try:
                service.reward_signer = prices.Signer(key)
            except prices.PriceKeyError as error:
                raise AdSettingError(f"the reward key: {error}") from None
        return service.reward_signer


def reward_public_key(service):
    """The DER public key file of the state folder's reward key (made now if need be); None with --reward-key."""
    if service.settings.reward_key is not None:
        return None
    _signer(service)
    return os.path.join(service.folder, REWARD_PUBLIC_KEY)


# ---- link encryption -------------------------------------------------------------------------------------------

def _des(key, data, decrypt):
    arguments = ["openssl", "enc", "-des-ecb", "-provider", "legacy", "-provider", "default", "-nosalt",
                 "-K", key.encode("ascii").hex()]
    if decrypt:
        arguments.append("-d")
    result = subprocess.run(arguments, input=data, capture_output=True)
    return result.stdout if result.returncode == 0 else None


def encrypt_link(key, query):
    """`data=<Base64>&enc=2` of a plain query, as the game builds it."""
    encrypted = _des(key, query.encode("ascii"), decrypt=False)
    return "data=" + base64.b64encode(encrypted).decode() + "&enc=2"


def decrypt_link(key, data):
    """The plain query text of a link's "data" (still escaped as sent), or a WireError naming why not."""
    if not _BASE64.match(data) or len(data) % 4:
        raise WireError("'data' is not Base64 (a '+' must not be escaped or turned into a blank)")
    try:
        encrypted = base64.b64decode(data, validate=True)
    except binascii.Error:
        raise WireError("'data' is not Base64") from None
    if not encrypted or len(encrypted) % 8:
        raise WireError("'data' is not whole DES blocks")
    plain = _des(key, encrypted, decrypt=True)
    if plain is None:
        raise WireError("'data' does not decrypt under the link key")
    try:
        return plain.decode("ascii")
    except UnicodeDecodeError:
        raise WireError("the decrypted query is not ASCII") from None


def link_values(request, needed=(), data=None):
    """The decrypted query's keys and values; 400 when a key of `needed` is missing or empty. `data`: the link's
    text when it is not the request's "data" key."""
    # The Base64 text comes unescaped; an escaped one ("%2B") is read too. A blank in place of '+' is refused.
    data = request.get("data") if data is None else data
    text = decrypt_link(request.service.ad_link_key, wire.unescape(data, "'data'"))
    values = {}
    for key, value in wire.parse_form(text, "the decrypted query"):
        if key in values:
            raise WireError(f"the decrypted query sends '{key}' twice")
        values[key] = "" if value is None else wire.unescape(value, f"the decrypted '{key}'")
    for key in needed:
        if not values.get(key):
            raise WireError(f"the decrypted query has no '{key}'")
    return values


# ---- rewards ---------------------------------------------------------------------------------------------------

def add_reward(state, source, user, amount, kind="cash", now=0.0):
    """Grants `user` a reward item of `source`; answers its id."""
    if source not in SOURCES:
        raise ValueError(f"'{source}' is none of {', '.join(SOURCES)}")
    if not user:
        raise ValueError("a reward needs a user")
    if not isinstance(amount, int) or not 0 < amount <= MAX_AMOUNT:
        raise ValueError(f"a reward's amount is 1 to {MAX_AMOUNT}")
    item = secrets.token_hex(8)
    with state.transaction() as db:
        db.execute("INSERT INTO ad_rewards VALUES (?, ?, ?, ?, ?, ?, NULL)",
                   (item, source, user, kind, str(amount), now))
    return item


def offer_wall_user(mac_address):
    return "mac:" + hashlib.md5(mac_address.lower().encode()).hexdigest()


def signed_text(item, kind, amount, user, nonce):
    return hashlib.sha256("\n".join((item, kind, amount, user, nonce)).encode()).hexdigest()


def pending(state, source, user):
    with state.transaction() as db:
        return db.execute("SELECT id, type, amount FROM ad_rewards WHERE source = ? AND user = ? AND cleared IS NULL"
                          " ORDER BY created, rowid", (source, user)).fetchall()


def _retrieve(request, source):
    nonce, user = request.get("nonce"), request.get("user")
    if not _NONCE.match(nonce):
        fail(400, "'nonce' is not 1 to 256 unreserved characters")
    items = []
    with request.state.transaction() as db:
        for row in pending(request.state, source, user):
            signature = base64.b64encode(_signer(request.service).sign(
                signed_text(row["id"], row["type"], row["amount"], user, nonce).encode())).decode()
            items.append({"id": row["id"], "type": row["type"], "amount": row["amount"], "signature": signature})
            if source == "corvanti":  # no clear request follows: answered once
                db.execute("UPDATE ad_rewards SET cleared = ? WHERE id = ?", (request.now(), row["id"]))
    return json_reply({"items": items})


def _clear(request, source):
    user = request.get("user")
    listed = request.get("items")
    wanted = None if listed is None else listed.split(",")
    if wanted is not None and not all(_ID.match(i) for i in wanted):
        fail(400, "'items' is not a comma-joined list of item ids")
    cleared = []
    with request.state.transaction() as db:
        for row in pending(request.state, source, user):
            if wanted is None or row["id"] in wanted:
                db.execute("UPDATE ad_rewards SET cleared = ? WHERE id = ?", (request.now(), row["id"]))
                cleared.append(row["id"])
    return json_reply({"cleared": cleared})


def _reward_script(source):
    def answer(request):
        if request.get("action") == "retrieveItems":
            if request.get("nonce") is None:
                fail(400, "'nonce' is missing")
            return _retrieve(request, source)
        return _clear(request, source)
    return answer


def _reward_params():
    return (Param("action", "const", required=True, values=("retrieveItems", "clearItems")),
            Param("game", required=True), Param("user", required=True), Param("idfa", required=True),
            Param("idfv", required=True), Param("nonce"), Param("items"))


def _house_offers(request):
    return _retrieve(request, "corvanti")


# ---- the ad server's lists and pages ---------------------------------------------------------------------------

_LINK = (Param("data", "raw", required=True), Param("enc", "const", required=True, values=("2",)))
_DEVICE_KEYS = ("udid", "idfa", "idfv", "d", "f", "lg")


def ad_lists(request):
    """The banner, interstitial, free-cash and cinema lists: the service's own web ads."""
    values = link_values(request, ("game_code", "game_ver") + _DEVICE_KEYS)
    if values.get("interstitials") == "1":
        return text_reply("INTERSTITIALS:CORVANTI")
    if values.get("freecash") == "1":
        return text_reply("FREE:CV_VIDEOSWALL|CV_DIRECTVIDEOS")
    if values.get("cinema") == "1":
        return text_reply("CINEMA:CORVANTI")
    return text_reply("CORVANTI")


def paying_check(request):
    link_values(request, ("game_code", "check_pau") + _DEVICE_KEYS)
    return json_reply({"banners": "0", "interstitials": "0"})


def ad_report(request):
    """The capping and start-up reports, whose replies the game ignores: checked and kept in the log."""
    link_values(request, ("game", "udid"))
    return text_reply("OK")


def _page(title, body):
    return ("<!DOCTYPE html><html><head><meta charset=\"utf-8\"><meta name=\"viewport\" content=\"width=device-width\">"
            f"<title>{html.escape(title)}</title><style>body{{margin:0;font-family:sans-serif;background:#12202e;"
            "color:#fff;text-align:center}a{display:inline-block;margin:12px;padding:12px 20px;background:#e8a317;"
            f"color:#12202e;text-decoration:none;font-weight:bold;border-radius:6px}}</style></head><body>{body}"
            "</body></html>")


def _support_link(request):
    return f"browser:https://{request.service.service_address}/redir/support.php"


_INTERSTITIAL_KINDS = {"interstitial_view.php": "Speedhall 2 garage sale", "ro_view.php": "Free cash offers",
                       "rv_view.php": "Watch and earn", "cinema_view.php": "Speedhall 2 cinema"}


def interstitial(request, name):
    values = link_values(request, ("from", "width", "height") + _DEVICE_KEYS)
    body = (f"<h1>{html.escape(_INTERSTITIAL_KINDS[name])}</h1>"
            f"<p>{html.escape(values['from'])}, {html.escape(values['width'])}x{html.escape(values['height'])}</p>"
            "<a href=\"goto:shop\">Open the shop</a><a href=\"exit:\">Close</a>")
    return Reply(200, _page(_INTERSTITIAL_KINDS[name], body), "text/html; charset=utf-8")


def web_banner(request):
    link_values(request, ("from",) + _DEVICE_KEYS)
    body = "<a href=\"goto:shop\">New cars in the shop</a>"
    return Reply(200, _page("Speedhall 2", body), "text/html; charset=utf-8")


def validation_value(token, link_key):
    """The welcome page's "CntntVldtnIdntfr": lower-case MD5 hex of the token and then the link key."""
    return hashlib.md5((token + link_key).encode()).hexdigest()


def welcome(request):
    values = link_values(request, ("from", "tk") + _DEVICE_KEYS)
    page_id = values.get("id", "")
    if page_id and not _ID.match(page_id):
        fail(400, "the page id is not letters, digits, '_' and '-'")
    if page_id == "" and "id" in values:
        fail(400, "the page id is empty")
    language = values["lg"]
    title = "Welcome to Speedhall 2" if not page_id else f"Speedhall 2 news {page_id}"
    etag = '"' + hashlib.sha256(f"{page_id}\n{language}\n{_WELCOME_VERSION}".encode()).hexdigest()[:20] + '"'
    tags = [t.strip() for t in request.headers.get("If-None-Match", "").split(",")]
    if etag in tags:
        return Reply(304, b"", headers={"ETag": etag})
    value = validation_value(values["tk"], request.service.ad_link_key)
    body = (f"<script>var CntntVldtnIdntfr = \"{value}\";</script><h1>{html.escape(title)}</h1>"
            f"<p>{html.escape(language)}</p><a href=\"goto:shop\">Open the shop</a>"
            f"<a href=\"{html.escape(_support_link(request))}\">Help</a><a href=\"exit:\">Play</a>")
    return Reply(200, _page(title, body), "text/html; charset=utf-8", headers={"ETag": etag})


_WELCOME_VERSION = 1  # raised when the welcome pages change, so that every cached page is downloaded again


# The maker's games that the cross-promotion page lists: product codes (phone, tablet) and title.
GAMES = ((("SPH2", "SP2I"), "Speedhall 2"),)
_REDIRECT_KEYS = ("from", "op", "game", "country", "lg", "udid", "ver", "d", "f")
_SUPPORT_KEYS = ("from", "op", "country", "lg", "udid", "game_ver", "d", "f")   # then the accounts, idfa, idfv


_GAME_CODE = re.compile(r"[A-Z0-9]{1,8}\Z")


def _title(code):
    """The title of a game by its product code: one of the maker's that the service knows, else a plain name."""
    return next((title for codes, title in GAMES if code in codes), f"Game {code}")


def _game_address(request, code, **extra):
    query = "&".join(f"{k}={quote(v, safe='-._~')}" for k, v in (("game", code),) + tuple(extra.items()) if v)
    return f"https://{request.service.service_address}/redir/freemium/game.php?{query}"


def cross_promotion(request):
    """The maker's games, each with a "play:" link to its page; no "exit:" (the view's close button closes it)."""
    values = link_values(request, ("from", "lg", "ver"))
    items = "".join(f"<p>{html.escape(title)}</p><a href=\"{html.escape('play:' + _game_address(request, codes[0]))}\">"
                    "Play</a>" for codes, title in GAMES if values["from"] not in codes)
    body = "<h1>More games</h1>" + (items or "<p>You have all our games. Thank you for playing!</p>")
    return Reply(200, _page("More games", body), "text/html; charset=utf-8")


def game_page(request):
    """A game of the maker: the page that the cross-promotion, update, rating and redirect links lead to."""
    if not _GAME_CODE.match(request.get("game")):
        fail(400, "a game's code is 1 to 8 capital letters and digits")
    title = _title(request.get("game"))
    what = {"review": "Rate", "facebook": "Share on Facebook", "twitter": "Share on Twitter"}.get(request.get("t"))
    body = f"<h1>{html.escape(title)}</h1><p>{html.escape(what or 'Get the latest version')}</p>"
    return Reply(200, _page(title, body), "text/html; charset=utf-8")


def redirect(request):
    """`/redir/?...`: the address that a redirect, update, promotion or rating link resolves to, as plain text."""
    keys = dict(request.extras)
    if "data" in keys:
        if keys.get("enc") != "2" or set(keys) - {"data", "enc", "pp"} or keys.get("pp") not in (None, "1"):
            fail(400, "a redirect link is 'data', 'enc=2' and perhaps 'pp=1'")
        request.values["data"] = keys["data"]
        values = link_values(request, _REDIRECT_KEYS)
    else:
        values = {k: v or "" for k, v in request.extras}
        for key in _REDIRECT_KEYS:
            if not values.get(key):
                fail(400, f"the link has no '{key}'")
    if values["op"] != "IPHO":
        fail(400, "'op' is not IPHO")
    if not _GAME_CODE.match(values["game"]):
        fail(400, "a game's code is 1 to 8 capital letters and digits")
    return text_reply(_game_address(request, values["game"], t=values.get("t", ""), ctg=values.get("ctg", "")))


def customer_care(request):
    """The in-game browser's customer care: the support page."""
    values = link_values(request, _SUPPORT_KEYS)
    return _support_page(values)


def _support_page(values):
    body = (f"<h1>Speedhall 2 support</h1><p>{html.escape(values['from'])}</p><a href=\"exit:\">Back to the game</a>")
    return Reply(200, _page("Speedhall 2 support", body), "text/html; charset=utf-8")


def support(request):
    return _support_page(link_values(request, ("from",)))


ROUTES = (
    Route("POST", "/tapjoy/rewards", _reward_script("tapjoy"), _reward_params()),
    Route("POST", "/ope/flurry/", _reward_script("flurry"), _reward_params()),
    Route("POST", "/ope/adcolony/", _reward_script("adcolony"), _reward_params()),
    Route("GET", "/redir/rewards.php", _house_offers, (
        Param("action", "const", required=True, values=("retrieveItems",)), Param("game_code", required=True),
        Param("game_ver", required=True), Param("user", required=True), Param("lang", required=True),
        Param("idfa", required=True), Param("idfv", required=True), Param("nonce", required=True))),
    Route("GET", "/redir/appleads.php", ad_lists, _LINK),
    Route("GET", "/redir/ads_server.php", paying_check, _LINK),
    Route("GET", "/redir/ads_capping.php", ad_report, _LINK),
    Route("GET", "/redir/iadsdkinitializing.php", ad_report, _LINK),
    Route("GET", "/redir/ads/appleads_view.php", web_banner,
          _LINK + (Param("ingamebrowser", "const", values=("1",)),)),
    Route("GET", "/redir/ads/splashscreen_view.php", welcome,
          _LINK + (Param("qzx_rev", "const", values=("1",)), Param("ingamebrowser", "const", values=("1",)))),
    Route("POST", "/redir/support.php", support, _LINK),
    Route("POST", "/redir/ingamebrowser.php", customer_care, _LINK,
          url_params=(Param("ctg", "const", required=True, values=("SUPPORT",)),)),
    Route("GET", "/redir/freemium/ifreemium.php", cross_promotion, _LINK),
    Route("GET", "/redir/freemium/game.php", game_page,
          (Param("game", required=True), Param("t", "const", values=("review", "facebook", "twitter", "game")),
           Param("ctg"))),
    Route("GET", "/redir/", redirect, extras=True),
) + tuple(Route("GET", f"/redir/{'ads' if name == 'interstitial_view.php' else 'freecash'}/{name}",
                (lambda n: lambda request: interstitial(request, n))(name), _LINK)
          for name in _INTERSTITIAL_KINDS)
