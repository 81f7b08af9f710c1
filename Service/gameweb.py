"""The game's own web service ("game_portal"): one script that takes a JSON request in the form field "jsonRequest".

The body of a POST to "/ios/<game code>/public/sph2.wsgi" (or "/ios/<game code>/sph2.wsgi", the path that a base
address holding "alpha" gives) is exactly "jsonRequest=", a compact JSON object and a line feed; the JSON text is
not escaped, so the body is not split at "&". Inside it "access_token" and "credential" are percent-escaped. The
member "handler" chooses what the script does:

- "rewards": the rating group and rating list of each opponent, the player's car power and the reward table of a
  challenge race.
- "results": a finished challenge race. The service keeps the player's rating, medals and recorded run, publishes
  the run for other players to race against and sends it to them as a challenge, and answers the new rating, its
  group, the medals and coins won.
- "revenge_reservation": announces a revenge race against the player who sent a challenge.
- "lb_entry": posts the player's rating on the "global_dominator" leaderboard; the entry carries "fazob", one of the
  texts that the service's `entry_keys` setting names.

The service also answers the game's two challenge matchers ("matcher_2", "matcher_3") of the storage service, and
lays the player's race record over his profile for every reader (see `docs/online.md`).

Every request needs a valid access token, and a credential that it names must be one of that token's account:
the service never acts for a player on the word of a request. A request that the envelope does not allow is
answered 400, an unknown or expired token 401, a credential or "fazob" that is not the player's 403.
"""

import base64
import binascii
import calendar
import hashlib
import json
import struct
import time

from . import auth, leaderboards, messages, storage, teamboards, wire
from .replies import fail, json_reply
from .router import Param, Route
from .wire import WireError

SERVICES = ("game_portal",)
HANDLERS = ("lb_entry", "results", "rewards", "revenge_reservation")
BOARD = "global_dominator"
MONTHLY_BOARD = "monthly_winner"
BLAZER_BOARD = "monthly_blazer_"   # followed by the track id: the month's fastest laps, lowest first
NO_LAP = 6000000                   # the game's lap time (ms) for a track without a lap
START_RATING = 1300      # a player's rating before his first race, as the game shows it
# The lower bounds of rating groups 2 to 39; a rating below the first is in group 1, one from the last on in 39.
GROUP_THRESHOLDS = (800, 850, 900, 950, 1000, 1050, 1100, 1150, 1200, 1250, 1300, 1325, 1350, 1375, 1400, 1425,
                    1450, 1475, 1500, 1550, 1600, 1650, 1700, 1750, 1800, 1850, 1900, 1950, 2000, 2075, 2150, 2225,
                    2300, 2375, 2450, 2525, 2600, 2675, 2750)
MAX_RATING = 5000        # a rating that a request sends for a made-up opponent is held within 0 and this
K = 16                   # the most rating points that one opponent gives or takes
GENERATED = "generated"  # the credentials of the opponents that the game makes up begin so
MATCHERS = {"matcher_2": (-25, 25), "matcher_3": (-10, 40)}   # car power window around the player's, per matcher
OPEN_CHALLENGE_RECIPIENTS = 5
MEDALS = ("_gold_medals", "_silver_medals", "_bronze_medals")
_UPGRADE_CATEGORIES = ("upgrades_engine", "upgrades_brakes", "upgrades_suspension", "upgrades_gearbox")
_RUN_HEADER = 96         # bytes of a recorded run's header, then its checkpoint count and 8 bytes per checkpoint
_FIRST_TRACK_ID = 50     # a run whose first word is at least this has the older header without a version

SCHEMA = """
CREATE TABLE IF NOT EXISTS race_players (
    account INTEGER PRIMARY KEY, rating INTEGER NOT NULL, races INTEGER NOT NULL, display_name TEXT,
    month TEXT NOT NULL, month_points INTEGER NOT NULL, updated REAL NOT NULL);
CREATE TABLE IF NOT EXISTS race_medals (
    account INTEGER NOT NULL, track INTEGER NOT NULL, place INTEGER NOT NULL, month TEXT NOT NULL,
    count INTEGER NOT NULL, PRIMARY KEY (account, track, place, month));
CREATE TABLE IF NOT EXISTS race_runs (
    account INTEGER PRIMARY KEY, track INTEGER NOT NULL, car_power INTEGER NOT NULL, run TEXT NOT NULL,
    updated REAL NOT NULL);
CREATE TABLE IF NOT EXISTS race_searches (
    account INTEGER PRIMARY KEY, track INTEGER, car_power INTEGER NOT NULL, updated REAL NOT NULL);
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
    """An integer member; a real is taken as its whole part, as the game reads numbers, and held within 32 bits."""
    value = _member(document, name, (int, float), required=False)
    if value is None or value != value:    # absent, or not a number
        return 0
    return max(-2**31, min(2**31 - 1, int(value))) if abs(value) != float("inf") else 0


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


def _month(now):
    return time.strftime("%Y%m", time.gmtime(now))


def _month_end(now):
    year, month = time.gmtime(now)[:2]
    return calendar.timegm((year + month // 12, month % 12 + 1, 1, 0, 0, 0))


def _player(db, account, now):
    row = db.execute("SELECT * FROM race_players WHERE account = ?", (account,)).fetchone()
    if row is None:
        db.execute("INSERT INTO race_players VALUES (?, ?, 0, NULL, ?, 0, ?)",
                   (account, START_RATING, _month(now), now))
        row = db.execute("SELECT * FROM race_players WHERE account = ?", (account,)).fetchone()
    return row


def rating_of(db, account):
    """The rating that the service keeps for an account (the start rating before its first race)."""
    row = db.execute("SELECT rating FROM race_players WHERE account = ?", (account,)).fetchone()
    return row["rating"] if row is not None else START_RATING


# The rating model. A race against n opponents is n matches; each is won by the faster finisher and worth up to K
# points as the chance of winning it (Elo, 400 points for ten to one) had it. Beating b of them at once gives
# K * (b - the sum of those chances), which is the same for every place's b whoever was beaten.

def rating_group(rating):
    rating = int(rating)
    if rating < GROUP_THRESHOLDS[0]:
        return 1
    for group, (low, high) in enumerate(zip(GROUP_THRESHOLDS, GROUP_THRESHOLDS[1:]), start=1):
        if low <= rating < high:
            return group
    return len(GROUP_THRESHOLDS)


def _expected(rating, opponent):
    return 1.0 / (1.0 + 10.0 ** ((opponent - rating) / 400.0))


def place_points(rating, others, place):
    """The rating points of a racer of `rating` who finishes at `place` (0 first) among racers of `others`."""
    beaten = len(others) - place
    return round(K * (beaten - sum(_expected(rating, other) for other in others)))


def reward_table(rating, opponents, pro):
    """One row per finishing place, the first first: the rating points, coins and experience of that place."""
    rows = []
    for place in range(len(opponents) + 1):
        beaten = len(opponents) - place
        rows.append({"points": place_points(rating, opponents, place),
                     "coins": (100 * beaten + 50) * (3 if pro else 1),
                     "exp": 40 * beaten + 10})
    return rows


def opponent_ratings(rating, opponents):
    """Per opponent, its rating points at each finishing place, raced against the player and the others."""
    lists = []
    for index, own in enumerate(opponents):
        others = [rating] + [r for i, r in enumerate(opponents) if i != index]
        lists.append([place_points(own, others, place) for place in range(len(opponents) + 1)])
    return lists


def car_power(document):
    """The player's car power from its car tier and upgrades, when the search did not say it."""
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
        ratings.append(max(0, min(MAX_RATING, int(opponent))))
    return ratings


def read_run(text):
    """(track id, car id, checkpoint count) of a recorded run's Base64 text, or None when it is not one."""
    if not isinstance(text, str) or not text:
        return None
    try:
        raw = base64.b64decode(text, validate=True)
    except (binascii.Error, ValueError):
        return None
    if len(raw) < _RUN_HEADER + 4:
        return None
    first = struct.unpack_from("<i", raw, 0)[0]
    if first < _FIRST_TRACK_ID:        # version, track, game mode, race mod, tier, car
        track, car, header = struct.unpack_from("<i", raw, 4)[0], struct.unpack_from("<i", raw, 20)[0], _RUN_HEADER
    else:                              # track, game mode, car, colour, 13 floats, 4 stages
        track, car, header = first, struct.unpack_from("<i", raw, 8)[0], 84
    (count,) = struct.unpack_from("<I", raw, header)
    if len(raw) != header + 4 + 8 * count:
        return None
    return track, car, count


# The race record that the service lays over every player's profile

def _record(db, account):
    """The fields of the player's profile that every reader sees: his name, and once he has used the game's web
    service his rating and its group, medals per track, the month's figures and the run that others race."""
    record = {}
    # The player's name is shown to everyone (boards, walls, teams, challenges): the one he races under, else the
    # one of his profile.
    row = db.execute("SELECT * FROM race_players WHERE account = ?", (account,)).fetchone()
    profile = db.execute("SELECT document FROM profiles WHERE account = ?", (account,)).fetchone()
    name = json.loads(profile["document"]).get("_display_name") if profile is not None else None
    if row is not None and row["display_name"]:
        name = row["display_name"]
    if isinstance(name, str) and name:
        record["_display_name"] = name
    if row is None:   # a player who has not yet used the game's web service has nothing else kept
        return record
    record.update({"_rating": row["rating"], "_rating_group": rating_group(row["rating"])})
    offset = db.execute("SELECT value FROM settings WHERE name = 'clock_offset'").fetchone()
    month = _month(time.time() + (float(offset["value"]) if offset else 0))
    medals = {name: {} for name in MEDALS}
    monthly = [0, 0, 0]
    for medal in db.execute("SELECT track, place, month, SUM(count) AS n FROM race_medals WHERE account = ? "
                            "GROUP BY track, place, month", (account,)):
        table = medals[MEDALS[medal["place"]]]
        table[str(medal["track"])] = table.get(str(medal["track"]), 0) + medal["n"]
        if medal["month"] == month:
            monthly[medal["place"]] += medal["n"]
    record.update({name: table for name, table in medals.items() if table})
    current = row["month"] == month
    record.update({"_rating_monthly": row["month_points"] if current else 0, "_rating_month_stamp": int(month),
                   "_gold_monthly": monthly[0], "_silver_monthly": monthly[1], "_bronze_monthly": monthly[2]})
    run = db.execute("SELECT * FROM race_runs WHERE account = ?", (account,)).fetchone()
    if run is not None:
        record["_challenge_data"] = {"track_id": run["track"], "car_power": run["car_power"],
                                     "checkpoints_data": run["run"]}
        record["modified"] = time.strftime("%Y-%m-%d %H:%M:%S", time.gmtime(run["updated"]))
    return record


def _store_record(db, account):
    """Writes the race record into the player's stored profile too (every read lays it over the profile anyway),
    so that the stored document holds what the service decided."""
    row = db.execute("SELECT document FROM profiles WHERE account = ?", (account,)).fetchone()
    if row is None:
        return
    document = json.loads(row["document"])
    for key, value in _record(db, account).items():
        if key == "_display_name":     # the player's own word
            continue
        if isinstance(value, dict) and isinstance(document.get(key), dict):
            value = {**document[key], **value}
        document[key] = value
    db.execute("UPDATE profiles SET document = ? WHERE account = ?", (json.dumps(document), account))


def _medal_totals(db, account, month=None):
    totals = [0, 0, 0]
    query = "SELECT place, SUM(count) AS n FROM race_medals WHERE account = ?" + (" AND month = ?" if month else "")
    for row in db.execute(query + " GROUP BY place", (account, month) if month else (account,)):
        totals[row["place"]] = row["n"]
    return totals


def _extra_number(request, name):
    value = dict(request.extras).get(name)
    if value is None:
        return None
    try:
        number = int(value)
    except ValueError:
        number = None
    if number is None or not -2**31 <= number < 2**31:
        fail(400, f"'{name}' is not a whole number of 32 bits")
    return number


def _matches(request, db):
    """Other players whose published run is on the asked track and whose car power lies in the matcher's window
    around the player's, the most recent runs first. The search is remembered for the player's results."""
    track = _extra_number(request, "_challenge_data.track_id")
    power = _extra_number(request, "_challenge_data.car_power")
    if track is None or power is None:
        fail(400, "a challenge matcher needs '_challenge_data.car_power' and '_challenge_data.track_id'")
    db.execute("INSERT OR REPLACE INTO race_searches VALUES (?, ?, ?, ?)", (request.account, track, power,
                                                                            request.now()))
    low, high = MATCHERS[request.args["name"]]
    rows = db.execute("SELECT account FROM race_runs WHERE account != ? AND track = ? AND car_power BETWEEN ? AND ? "
                      "ORDER BY updated DESC", (request.account, track, power + low, power + high)).fetchall()
    return [r["account"] for r in rows]


def _post_best_laps(db, account, document, now):
    """Posts the best laps that a profile names ("_best_laps": {"<track id>": ms}) on the month's fastest-lap
    boards "monthly_blazer_<track id>", with the player's current car ("_current_car_info" "id") as "_car_id"."""
    laps = document.get("_best_laps")
    if not isinstance(laps, dict):
        return
    car = document.get("_current_car_info")
    car = car.get("id") if isinstance(car, dict) else None
    name = document.get("_display_name") if isinstance(document.get("_display_name"), str) else None
    credential = auth.primary_credential(db, account)
    for track, lap in laps.items():
        if not track.isdigit() or isinstance(lap, bool) or not isinstance(lap, int) or not 0 < lap < NO_LAP:
            continue
        board = f"{BLAZER_BOARD}{int(track)}"
        old = leaderboards.own_entry(db, board, account)
        if old is not None and (old["expires"] is None or old["expires"] >= now) and old["score"] <= lap:
            continue
        fields = {"_car_id": str(car)} if isinstance(car, int) and not isinstance(car, bool) else {}
        leaderboards.put_own_entry(db, board, account, credential, name, lap, now, fields=fields,
                                   expires=_month_end(now))


for _board in (BOARD, MONTHLY_BOARD, BLAZER_BOARD):
    leaderboards.keep_board(_board)
storage.keep_record(_record)
storage.watch_writes(_post_best_laps)
for _name in MATCHERS:
    storage.answer_matcher(_name, _matches)


# Handlers

def _rewards(request, document):
    challenger = _member(document, "challenger", dict)
    _check_own(request, _escaped_text(challenger, "credential", "'challenger'"))
    opponents = _member(document, "opponents", list, required=False) or []
    ratings = _ratings_of(opponents, "opponent")
    pro = _member(document, "isPro", bool, required=False) is True
    with request.state.transaction() as db:
        rating = _player(db, request.account, request.now())["rating"]
        search = db.execute("SELECT * FROM race_searches WHERE account = ?", (request.account,)).fetchone()
        power = search["car_power"] if search is not None else car_power(document)
        if search is None:   # kept for the results, as a search's would be
            db.execute("INSERT INTO race_searches VALUES (?, NULL, ?, ?)", (request.account, power, request.now()))
    return json_reply({
        "opponents": [rating_group(r) for r in ratings],
        "car_power": power,
        "ratings": opponent_ratings(rating, ratings),
        "rewards": reward_table(rating, ratings, pro),
    })


def _finish(value):
    """A finish time in ms; none, or one of 0 or less (-1: the player quit), is a race not finished."""
    if isinstance(value, bool) or not isinstance(value, (int, float)) or value <= 0:
        return None
    return value


def _beats(mine, theirs):
    if mine is None:
        return False
    return theirs is None or mine < theirs


def _opponent_account(db, credential):
    """The account of an opponent's credential as the game sends it (plain, or escaped), or None."""
    if not isinstance(credential, str) or not credential or credential.startswith(GENERATED):
        return None
    account = auth.account_of(db, credential)
    if account is None and "%" in credential:
        try:
            account = auth.account_of(db, wire.unescape(credential, "'credential'"))
        except WireError:
            return None
    return account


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
    sent = _ratings_of(opponents, "opponent")
    pro = _member(document, "isPro", bool, required=False) is True
    revenge_opponent = _member(document, "revenge_opponent", str, required=False) or ""
    revenge_ts = _member(document, "revenge_timestamp", str, required=False) or ""
    name = challenger.get("display_name") if isinstance(challenger.get("display_name"), str) else None
    run_text = challenger.get("checkpoints_data")
    run = read_run(run_text)
    car_id = _number(challenger, "car_id")
    mine = _finish(challenger.get("finish_time"))
    theirs = [_finish(o.get("finish_time")) for o in opponents]
    now = request.now()
    month = _month(now)
    with request.state.transaction() as db:
        accounts = [_opponent_account(db, o.get("credential")) for o in opponents]
        # A real opponent counts with the rating that the service keeps for it, a made-up one with the sent one.
        ratings = [rating_of(db, a) if a is not None else r for a, r in zip(accounts, sent)]
        player = _player(db, request.account, now)
        old = player["rating"]
        wins = [_beats(mine, time_) for time_ in theirs]
        rank = 1 + wins.count(False)
        change = place_points(old, ratings, rank - 1)
        new = max(0, old + change)
        medals = [0, 0, 0]
        search = db.execute("SELECT * FROM race_searches WHERE account = ?", (request.account,)).fetchone()
        track = run[0] if run is not None and run[0] > 0 else (search["track"] if search and search["track"] else 0)
        if mine is not None and rank <= 3:
            medals[rank - 1] = 1
            if track > 0:
                db.execute("INSERT INTO race_medals VALUES (?, ?, ?, ?, 1) ON CONFLICT (account, track, place, month) "
                           "DO UPDATE SET count = count + 1", (request.account, track, rank - 1, month))
        month_points = (player["month_points"] if player["month"] == month else 0) + change
        races = player["races"] + 1
        db.execute("UPDATE race_players SET rating = ?, races = ?, display_name = COALESCE(?, display_name), "
                   "month = ?, month_points = ?, updated = ? WHERE account = ?",
                   (new, races, name, month, month_points, now, request.account))
        revenge = _settle_revenge(db, request.account, revenge_opponent, revenge_ts, accounts, wins, now)
        if mine is not None and run is not None and run[2] > 0 and track > 0:
            challenge = {"type": "challenge", "from": credential, "player_display_name": name or "",
                         "timestamp": f"{int(now)}_{races}", "rating": new, "track_id": track, "car_id": car_id,
                         "isPro": pro}
            power = search["car_power"] if search is not None else 0
            _publish_run(db, request.account, challenge, power, run_text, now)
            answered = auth.account_of(db, revenge_opponent) if revenge_opponent else None
            _send_run(db, request.account, challenge, accounts, answered, now)
        if revenge:
            messages.post(db, request.account, auth.account_of(db, revenge_opponent), "inbox",
                          {"type": "revenge_notice", "from": credential, "timestamp": revenge_ts}, now)
        _post_boards(db, request.account, credential, name or player["display_name"], new, month_points, now)
        teamboards.refresh(db, now)
        _store_record(db, request.account)
    coins = reward_table(old, ratings, pro)[rank - 1]["coins"] if mine is not None else 0
    return {"new_rating": new, "new_rating_group": rating_group(new), "rating_change": new - old, "rank": rank,
            "revenge": revenge, "medalsCounts": medals, "win_coins": coins, "trackId": track}


def _settle_revenge(db, account, challenger, stamp, accounts, wins, now):
    """True once per reserved revenge: the reservation of this challenge is used, and the player beat its
    sender."""
    if not challenger or not stamp:
        return False
    reservation = db.execute("SELECT * FROM game_revenges WHERE account = ? AND challenge_ts = ? AND challenger = ? "
                             "AND raced IS NULL", (account, stamp, challenger)).fetchone()
    if reservation is None:
        return False
    db.execute("UPDATE game_revenges SET raced = ? WHERE account = ? AND challenge_ts = ? AND challenger = ?",
               (now, account, stamp, challenger))
    sender = auth.account_of(db, challenger)
    beaten = [won for other, won in zip(accounts, wins) if other is not None and other == sender]
    return bool(beaten) and all(beaten)


def _publish_run(db, account, challenge, power, run_text, now):
    """Keeps the run as the player's challenge data and as the item that the challenge names."""
    db.execute("INSERT OR REPLACE INTO race_runs VALUES (?, ?, ?, ?, ?)",
               (account, challenge["track_id"], power, run_text, now))
    rating = challenge["rating"]
    item = {"car_power": power, "rating": rating, "rating_group": rating_group(rating), "checkpoints_data": run_text}
    storage.put_item(db, account, challenge["timestamp"], json.dumps(item, separators=(",", ":")).encode(), "public",
                     now)


def _send_run(db, account, challenge, opponents, answered, now):
    """Sends the run as a challenge to every real opponent, or, when it raced none, to the players whose profiles
    were written last; the one that answers the recipient's own challenge (`answered`) has the status 1. The
    message's id is the challenge's."""
    recipients = [a for a in dict.fromkeys(opponents) if a is not None and a != account]
    if not recipients:
        rows = db.execute("SELECT account FROM profiles WHERE account != ? ORDER BY updated DESC LIMIT ?",
                          (account, OPEN_CHALLENGE_RECIPIENTS)).fetchall()
        recipients = [r["account"] for r in rows]
    for recipient in recipients:
        status = 1 if recipient == answered else 0
        messages.post(db, account, recipient, "inbox", dict(challenge, challenge_status=status), now)


def _post_boards(db, account, credential, name, rating, month_points, now):
    gold, silver, bronze = _medal_totals(db, account)
    leaderboards.put_own_entry(db, BOARD, account, credential, name, rating, now,
                               fields={"_gold": str(gold), "_silver": str(silver), "_bronze": str(bronze)})
    gold, silver, bronze = _medal_totals(db, account, _month(now))
    leaderboards.put_own_entry(db, MONTHLY_BOARD, account, credential, name, month_points, now,
                               fields={"_gold": str(gold), "_silver": str(silver), "_bronze": str(bronze)},
                               expires=_month_end(now))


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
        month_points = player["month_points"] if player["month"] == _month(now) else 0
        _post_boards(db, request.account, credential, player["display_name"], player["rating"], month_points, now)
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
