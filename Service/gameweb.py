"""The game's own web service ("game_portal"): one script that takes a JSON request in the form field "jsonRequest".

The body of a POST to "/ios/<game code>/public/sph2.wsgi" (or "/ios/<game code>/sph2.wsgi", the path that a base
address holding "alpha" gives) is exactly "jsonRequest=", a compact JSON object and a line feed; the JSON text is
not escaped, so the body is not split at "&". Inside it "access_token" and "credential" are percent-escaped. The
member "handler" chooses what the script does:

- "rewards": the rating group and rating changes of each opponent, the player's car power and the reward table of
  a challenge race.
- "results": a finished challenge race; the service keeps the player's rating, medals and won revenges, and
  answers the new rating, its group, the medal counts and the coins won.
- "revenge_reservation": announces a revenge race against the player who sent a challenge.
- "lb_entry": posts the player's rating on the "global_dominator" leaderboard; the entry carries "fazob", one of the
  texts that the service's `entry_keys` setting names.

Every request needs a valid access token, and a credential that it names must be one of that token's account:
the service never acts for a player on the word of a request. A request that the envelope does not allow is
answered 400, an unknown or expired token 401, a credential or "fazob" that is not the player's 403.
"""

import hashlib
import json

from . import auth, leaderboards, wire
from .replies import fail, json_reply
from .router import Param, Route
from .wire import WireError

SERVICES = ("game_portal",)
HANDLERS = ("lb_entry", "results", "rewards", "revenge_reservation")
BOARD = "global_dominator"
START_RATING = 1000
RATING_GROUP_SIZE = 100   # rating points per rating group
RATING_GROUPS = 20        # groups 0 to 19
_K = 32                   # the most rating points that one opponent gives or takes
_UPGRADE_CATEGORIES = ("upgrades_engine", "upgrades_brakes", "upgrades_suspension", "upgrades_gearbox")

SCHEMA = """
CREATE TABLE IF NOT EXISTS game_players (
    account INTEGER PRIMARY KEY, rating INTEGER NOT NULL, gold INTEGER NOT NULL, silver INTEGER NOT NULL,
    bronze INTEGER NOT NULL, races INTEGER NOT NULL, display_name TEXT, updated REAL NOT NULL);
CREATE TABLE IF NOT EXISTS game_results (
    account INTEGER NOT NULL, digest TEXT NOT NULL, reply TEXT NOT NULL, received REAL NOT NULL,
    PRIMARY KEY (account, digest));
CREATE TABLE IF NOT EXISTS game_revenges (
    account INTEGER NOT NULL, challenge_ts TEXT NOT NULL, challenger TEXT NOT NULL, reserved REAL NOT NULL,
    raced REAL, PRIMARY KEY (account, challenge_ts, challenger));
"""


def _masked(text):
    """The request as the log shows it: the access token hidden."""
    document = wire.parse_json(text, "object")
    if document is None:
        return "<not a JSON object>"
    if "access_token" in document:
        document["access_token"] = "<secret>"
    return json.dumps(document, separators=(",", ":"), sort_keys=True, ensure_ascii=False)


# Reading the envelope

def _member(document, name, kinds, required=True):
    """A member of one of the JSON types `kinds` (a bool is never taken for a number), None when absent."""
    value = document.get(name)
    if value is None:
        if required:
            fail(400, f"'{name}' is missing")
        return None
    kinds = kinds if isinstance(kinds, tuple) else (kinds,)
    if not isinstance(value, kinds) or (isinstance(value, bool) and bool not in kinds):
        fail(400, f"'{name}' has the wrong JSON type")
    return value


def _number(document, name):
    """An integer member; a real is taken as its whole part, as the game reads numbers."""
    value = _member(document, name, (int, float), required=False)
    return int(value) if value is not None else 0


def _escaped_text(document, name, where="the request"):
    value = document.get(name)
    if not isinstance(value, str) or not value:
        fail(400, f"'{name}' of {where} is not a non-empty string")
    try:
        return wire.unescape(value, f"'{name}'")
    except WireError as error:
        fail(400, error.reason)


def _read_envelope(request):
    if request.args["game"] != request.service.settings.game_code:
        fail(404, f"no game has the code {request.args['game']}")
    document = wire.parse_json(request.get("jsonRequest"), "object")
    if document is None:
        fail(400, "'jsonRequest' is not a JSON object")
    handler = _member(document, "handler", str)
    if handler not in HANDLERS:
        fail(400, f"'handler' is none of {', '.join(HANDLERS)}")
    client_id = _member(document, "client_id", str)
    if not client_id.startswith(request.args["game"] + ":") or client_id.count(":") != 4:
        fail(400, "'client_id' is not this game's client id")
    request.values["access_token"] = _escaped_text(document, "access_token")
    auth.check_token(request, ())
    return handler, document


def _check_own(request, credential):
    """Refuses a credential that is not one of the token's account."""
    with request.state.transaction() as db:
        if auth.account_of(db, credential) != request.account:
            fail(403, "the credential is not the player's own")


def _player(db, account, now):
    row = db.execute("SELECT * FROM game_players WHERE account = ?", (account,)).fetchone()
    if row is None:
        db.execute("INSERT INTO game_players VALUES (?, ?, 0, 0, 0, 0, NULL, ?)", (account, START_RATING, now))
        row = db.execute("SELECT * FROM game_players WHERE account = ?", (account,)).fetchone()
    return row


# The rating model: each opponent is a match, won by the faster finisher.

def rating_group(rating):
    return max(0, min(RATING_GROUPS - 1, int(rating) // RATING_GROUP_SIZE))


def _expected(rating, opponent):
    return 1.0 / (1.0 + 10.0 ** ((opponent - rating) / 400.0))


def rating_changes(rating, opponent):
    """[points for beating the opponent, points for losing to it]."""
    expected = _expected(rating, opponent)
    return [round(_K * (1.0 - expected)), -round(_K * expected)]


def reward_table(places, pro):
    """One row per finishing place, the first first; a pro challenge pays three times the coins."""
    rows = []
    for place in range(places):
        beaten = places - 1 - place
        rows.append({"points": 10 * beaten + (5 if place == 0 else 0),
                     "coins": (100 * beaten + 50) * (3 if pro else 1),
                     "exp": 40 * beaten + 10})
    return rows


def car_power(document):
    """The player's car power from its car tier and upgrades."""
    upgrades = sum(max(0, _number(document, name)) for name in _UPGRADE_CATEGORIES)
    racemod = document.get("upgrades_racemod") is True
    return max(0, _number(document, "car_tier")) * 10 + upgrades + (5 if racemod else 0)


def _ratings_of(opponents, what):
    ratings = []
    for index, opponent in enumerate(opponents):
        if isinstance(opponent, dict):
            opponent = opponent.get("_rating")
        if isinstance(opponent, bool) or not isinstance(opponent, (int, float)):
            fail(400, f"{what} {index} has no numeric rating")
        ratings.append(int(opponent))
    return ratings


# Handlers

def _rewards(request, document):
    challenger = _member(document, "challenger", dict)
    _check_own(request, _escaped_text(challenger, "credential", "'challenger'"))
    opponents = _member(document, "opponents", list, required=False) or []
    ratings = _ratings_of(opponents, "opponent")
    pro = _member(document, "isPro", bool, required=False) is True
    with request.state.transaction() as db:
        rating = _player(db, request.account, request.now())["rating"]
    return json_reply({
        "opponents": [rating_group(r) for r in ratings],
        "car_power": car_power(document),
        "ratings": [rating_changes(rating, r) for r in ratings],
        "rewards": reward_table(len(ratings) + 1, pro),
    })


def _finish(value):
    """A finish time; none, or one of 0 or less, is a race not finished."""
    if isinstance(value, bool) or not isinstance(value, (int, float)) or value <= 0:
        return None
    return value


def _beats(mine, theirs):
    if mine is None:
        return False
    return theirs is None or mine < theirs


def _stored_rating(db, escaped_credential, sent):
    """A real opponent's rating as the service keeps it; the sent one for a player that the game made up."""
    if not isinstance(escaped_credential, str):
        return sent
    try:
        account = auth.account_of(db, wire.unescape(escaped_credential, "'credential'"))
    except WireError:
        return sent
    if account is None:
        return sent
    row = db.execute("SELECT rating FROM game_players WHERE account = ?", (account,)).fetchone()
    return row["rating"] if row is not None else START_RATING


def _race_digest(document):
    """What tells one race's results from another's: everything but the token and the client id, which a game
    started again sends anew with the same saved results."""
    race = {k: v for k, v in document.items() if k not in ("access_token", "client_id")}
    return hashlib.sha256(json.dumps(race, sort_keys=True, separators=(",", ":")).encode()).hexdigest()


def _results(request, document):
    """Counts a race once: the same results sent again (after a restart, or a reply that was lost) get the
    first answer, and change neither the rating, the medals nor the coins won."""
    digest = _race_digest(document)
    with request.state.transaction() as db:
        seen = db.execute("SELECT reply FROM game_results WHERE account = ? AND digest = ?",
                          (request.account, digest)).fetchone()
        if seen is not None:
            return json_reply(json.loads(seen["reply"]))
        answer = _count_results(request, document)
        db.execute("INSERT INTO game_results VALUES (?, ?, ?, ?)",
                   (request.account, digest, json.dumps(answer, separators=(",", ":")), request.now()))
    return json_reply(answer)


def _count_results(request, document):
    challenger = _member(document, "challenger", dict)
    credential = _escaped_text(challenger, "credential", "'challenger'")
    _check_own(request, credential)
    opponents = _member(document, "opponents", list, required=False) or []
    if not all(isinstance(o, dict) for o in opponents):
        fail(400, "an opponent of 'opponents' is not an object")
    ratings = _ratings_of(opponents, "opponent")
    with request.state.transaction() as db:
        ratings = [_stored_rating(db, o.get("credential"), r) for o, r in zip(opponents, ratings)]
    mine = _finish(challenger.get("finish_time"))
    theirs = [_finish(o.get("finish_time")) for o in opponents]
    pro = _member(document, "isPro", bool, required=False) is True
    revenge_opponent = _member(document, "revenge_opponent", str, required=False) or ""
    revenge_ts = _member(document, "revenge_timestamp", str, required=False) or ""
    name = challenger.get("display_name") if isinstance(challenger.get("display_name"), str) else None
    now = request.now()
    with request.state.transaction() as db:
        player = _player(db, request.account, now)
        old = player["rating"]
        change = 0
        rank = 1
        for rating, time in zip(ratings, theirs):
            won = _beats(mine, time)
            change += rating_changes(old, rating)[0 if won else 1]
            rank += 0 if won else 1
        new = max(0, old + change)
        medals = [player["gold"], player["silver"], player["bronze"]]
        if rank <= 3 and mine is not None:
            medals[rank - 1] += 1
        revenge = False
        if revenge_opponent and revenge_ts:
            reservation = db.execute("SELECT * FROM game_revenges WHERE account = ? AND challenge_ts = ? AND "
                                     "challenger = ? AND raced IS NULL",
                                     (request.account, revenge_ts, revenge_opponent)).fetchone()
            if reservation is not None:
                db.execute("UPDATE game_revenges SET raced = ? WHERE account = ? AND challenge_ts = ? AND "
                           "challenger = ?", (now, request.account, revenge_ts, revenge_opponent))
                beaten = [_beats(mine, t) for o, t in zip(opponents, theirs)
                          if isinstance(o.get("credential"), str)
                          and wire.unescape(o["credential"], "'credential'") == revenge_opponent]
                revenge = bool(beaten) and all(beaten)
        db.execute("UPDATE game_players SET rating = ?, gold = ?, silver = ?, bronze = ?, races = races + 1, "
                   "display_name = COALESCE(?, display_name), updated = ? WHERE account = ?",
                   (new, *medals, name, now, request.account))
        if leaderboards.own_entry(db, BOARD, request.account) is not None:
            leaderboards.put_own_entry(db, BOARD, request.account, credential, name, new, now)
    coins = reward_table(len(ratings) + 1, pro)[rank - 1]["coins"] if mine is not None else 0
    return {"new_rating": new, "new_rating_group": rating_group(new), "rating_change": new - old, "rank": rank,
            "revenge": revenge, "medalsCounts": medals, "win_coins": coins, "trackId": 0}


def _revenge_reservation(request, document):
    _check_own(request, _escaped_text(document, "credential"))
    stamp = _member(document, "challengeTS", str)
    challenger = _member(document, "challengeCred", str)
    if not stamp or not challenger:
        fail(400, "'challengeTS' and 'challengeCred' are not empty")
    with request.state.transaction() as db:
        if auth.account_of(db, challenger) is None:
            fail(404, f"no account has the credential {challenger}")
        db.execute("INSERT OR IGNORE INTO game_revenges VALUES (?, ?, ?, ?, NULL)",
                   (request.account, stamp, challenger, request.now()))
    return json_reply({"reserved": True})


def _lb_entry(request, document):
    credential = _escaped_text(document, "credential")
    _check_own(request, credential)
    if _member(document, "fazob", str) not in request.service.settings.entry_keys:
        fail(403, "'fazob' is not the game's")
    now = request.now()
    with request.state.transaction() as db:
        player = _player(db, request.account, now)
        leaderboards.put_own_entry(db, BOARD, request.account, credential, player["display_name"],
                                   player["rating"], now)
    return json_reply({"posted": True, "score": player["rating"]})


_ANSWERS = {"rewards": _rewards, "results": _results, "revenge_reservation": _revenge_reservation,
            "lb_entry": _lb_entry}


def answer(request):
    handler, document = _read_envelope(request)
    return _ANSWERS[handler](request, document)


_PARAMS = (Param("jsonRequest", "raw", required=True, shown=_masked),)

ROUTES = (
    Route("POST", "/ios/{game}/public/sph2.wsgi", answer, _PARAMS, whole_body=True),
    Route("POST", "/ios/{game}/sph2.wsgi", answer, _PARAMS, whole_body=True),
)
