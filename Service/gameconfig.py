"""The game's configuration file "onlineConfig.json", the connection-status reports it points at ("statetrackers")
and the redirect hits of its links.

"onlineConfig.json" is an asset that every client id reads; until an operator uploads one, the service answers
its own, which names this service's HTTPS listener for the reports and the hits (every address it hands out is
`https`). A report is `GET /connectivity` with the keys "action" ("logConnectStatus"), "connectionstatus",
"domain", "game_version", "mac_addr", "port", "type" and "xjw" in that order ("domain" and "port" only for the
types "auth" and "data"); the service keeps it and answers "OK". A redirect hit is `GET /redir` with the link's
filled template as its query; the service counts it and answers an empty body.
"""

import glob
import json
import os

from .replies import fail, text_reply
from .router import Param, Route

SERVICES = ("statetrackers",)
ONLINE_CONFIG = "onlineConfig.json"
REPORT_TYPES = ("auth", "data", "Matchmaking ")
REPORT_STATUSES = (
    "HLV_AUTH_SUCCESS", "HLV_AUTH_FAILED_CONNECT", "HLV_AUTH_FAILED",
    "PROGRESS_SUCCESS", "PROGRESS_CONNECTION_FAILED", "PROGRESS_FAILED", "PROGRESS_SUCCESS_NO_DATA",
    "CONFIG_FILE_SUCCESS", "CONFIG_FILE_NOT_FOUND", "CONFIG_FILE_CONNECTION_FAILED", "CONFIG_FILE_FAILED",
    "OFFLINE_MATCHER_SUCCESS", "OFFLINE_MATCHER_EMPTY_RESULT", "OFFLINE_MATCHER_CONNECTION_FAILED",
    "OFFLINE_MATCHER_FAILED",
)
HIT_QUERY = ("from=SOURCEGAMECODE&op=OPERATOR&pp=1&ctg=FBOOK&game=DESTINATIONGAMECODE&ver=GAMEVERSION&lg=LANGCODE"
             "&country=COUNTRYOFDEVICE&d=DEVICETYPE&f=FIRMWARE&udid=PHONEMACADDRESS&idfa=PHONEIDFA&idfv=PHONEIDFV")
_BAN_TEXTS = {
    "banned_from_game": {
        "english": "This account has been suspended from online play.",
        "french": "Ce compte est suspendu du jeu en ligne.",
        "german": "Dieses Konto ist vom Online-Spiel ausgeschlossen.",
    },
    "banned_from_social": {
        "english": "This account can no longer post to social networks from the game.",
        "french": "Ce compte ne peut plus publier sur les réseaux sociaux depuis le jeu.",
        "german": "Dieses Konto kann aus dem Spiel nicht mehr in sozialen Netzwerken posten.",
    },
}

# The prizes that the service's configuration names per board: (name, ranks per group, [(prize text, amount)]).
# The game's track ids number its circuits from 1 in the order of their file names, as its data recipe does.
_TRACKS = os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, "Content", "Tracks", "*.toml")
_BOARD_PRIZES = (
    ("global_dominator", 10, [("prize.cash", 50), ("prize.cash", 20), ("prize.coins", 5000)]),
    ("monthly_winner", 10, [("prize.cash", 30), ("prize.coins", 8000), ("prize.coins", 3000)]),
    ("weekly_team_battle_total", 5, [("prize.cash", 25), ("prize.coins", 6000)]),
    ("weekly_team_battle_avg", 5, [("prize.cash", 25), ("prize.coins", 6000)]),
)
_BLAZER_PRIZES = (10, [("prize.cash", 15), ("prize.coins", 2500)])


# The interstitial placements: name, its shows for non-paying players (least and most level, limit period, shows
# in it); paying players see none. A name that the list leaves out, or gives no shows, shows nothing.
_INTERSTITIALS = (
    ("race_loading", (2, 100, "day", 2)),
    ("car_dealer", (3, 100, "day", 1)),
    ("level_up", (2, 100, "session", 1)),
    ("leaderboards", (3, 100, "day", 1)),
    ("car_grid", None),
    ("time_limited_event_groups", None),
)


def interstitials():
    """The "interstitial_config" object: per placement whether it is on, and its settings for non-paying and
    paying players ("is_active", "min_level", "max_level", "limits" {"limit_type", "limit_frequency"})."""
    def settings(rule):
        least, most, period, shows = rule or (0, 0, "none", 0)
        return {"is_active": rule is not None, "min_level": least, "max_level": most,
                "limits": {"limit_type": period, "limit_frequency": shows}}
    return {name: {"is_active": rule is not None, "non_paying_player_settings": settings(rule),
                   "paying_player_settings": settings(None)} for name, rule in _INTERSTITIALS}


def leaderboard_prizes():
    """The "k_leaderboards" entries: per board its name after a "/", whether it is shown (true), the group count,
    the ranks per group and the groups' prizes, the first group first."""
    boards = list(_BOARD_PRIZES)
    tracks = len(glob.glob(_TRACKS))
    boards += [(f"monthly_blazer_{track}", *_BLAZER_PRIZES) for track in range(1, tracks + 1)]
    return [[f"sh2/{name}", True, len(prizes), ranks, [list(prize) for prize in prizes]]
            for name, ranks, prizes in boards]


SCHEMA = """
CREATE TABLE IF NOT EXISTS connection_reports (
    received REAL NOT NULL, type TEXT NOT NULL, status TEXT NOT NULL, product TEXT NOT NULL, game_version TEXT,
    mac_address TEXT, domain TEXT, port TEXT);
CREATE TABLE IF NOT EXISTS redirect_hits (received REAL NOT NULL, query TEXT NOT NULL);
"""


def online_config(service):
    """The service's own "onlineConfig.json"."""
    base = f"https://{service.service_address}"
    document = {
        "connectivity_tracker_url": f"{base}/connectivity",
        "data_time_to_upload": 600,
        "time_redresh_offline_store": 3600,
        "time_to_retrieve_messages": 600,
        "check_online_config_interval": 1200,
        "check_reachability_interval": 5,
        "hit_link_url": f"{base}/redir",
        "hit_link_query": HIT_QUERY,
        "leaderboard_prize": {"k_leaderboards": leaderboard_prizes()},
        "interstitial_config": interstitials(),
    }
    for key, texts in _BAN_TEXTS.items():
        document[key] = {"message_body": dict(texts)}
    return json.dumps(document, separators=(",", ":"), ensure_ascii=False).encode()


ASSETS = {ONLINE_CONFIG: online_config}


def report(request):
    kind = request.get("type")
    located = request.get("domain") is not None or request.get("port") is not None
    if located and kind not in ("auth", "data"):
        fail(400, "only the types 'auth' and 'data' name a service's domain and port")
    with request.state.transaction() as db:
        db.execute("INSERT INTO connection_reports VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
                   (request.now(), kind, request.get("connectionstatus"), str(request.get("xjw")),
                    request.get("game_version"), request.get("mac_addr"), request.get("domain"),
                    request.get("port")))
    return text_reply("OK")


def redirect_hit(request):
    if not request.extras:
        fail(400, "a hit carries its link's query")
    query = "&".join(k if v is None else f"{k}={v}" for k, v in request.extras)
    with request.state.transaction() as db:
        db.execute("INSERT INTO redirect_hits VALUES (?, ?)", (request.now(), query))
    return text_reply("")


def reports(state):
    """Every connection-status report, oldest first, as (type, status) pairs."""
    with state.transaction() as db:
        return [(r["type"], r["status"]) for r in
                db.execute("SELECT type, status FROM connection_reports ORDER BY rowid")]


ROUTES = (
    Route("GET", "/connectivity", report, (
        Param("action", "const", required=True, values=("logConnectStatus",)),
        Param("connectionstatus", "const", required=True, values=REPORT_STATUSES),
        Param("domain"), Param("game_version", required=True), Param("mac_addr", required=True),
        Param("port", "uint"), Param("type", "const", required=True, values=REPORT_TYPES),
        Param("xjw", "uint", required=True))),
    Route("GET", "/redir", redirect_hit, extras=True),
)
