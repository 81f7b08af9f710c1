"""What the reference service's state must hold whatever the clients did to it: each balance never negative and
equal to the sum of its movements, ratings in range and consistent with the results that moved them, and every team
member in one team, the team and the member's profile agreeing.

usage: service_invariants.py STATE_DB      (prints the faults found; exits 1 when there are any)

- A player's rating is the start rating plus the "rating_change" of each result that the service counted, within
  0 and the highest rating; the races counted are the results kept; the month's points are the changes of the
  month's results; the medals kept are those that the results answered; the player's own entry on
  "global_dominator" is the rating.
- The save that each account keeps online decodes to the size that it declares.
- A team's owner is one of its members; no account is a member of two teams; an online profile that tells the
  player's team names the team that holds it, and a profile that names a team is in it.
"""

import base64
import collections
import json
import sqlite3
import sys
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[3]))

from Service.gameweb import MAX_RATING, START_RATING  # noqa: E402

RATING_BOARD = "global_dominator"


def _month(seconds):
    return time.strftime("%Y%m", time.gmtime(seconds))


def _ratings(db):
    problems = []
    results = collections.defaultdict(list)
    for row in db.execute("SELECT account, reply, received FROM game_results ORDER BY received"):
        results[row["account"]].append((json.loads(row["reply"]), row["received"]))
    for player in db.execute("SELECT * FROM race_players"):
        account, rating = player["account"], player["rating"]
        replies = results.get(account, [])
        if not 0 <= rating <= MAX_RATING:
            problems.append(f"account {account}: rating {rating} out of 0 to {MAX_RATING}")
        moved = START_RATING + sum(reply["rating_change"] for reply, _ in replies)
        if rating != moved:
            problems.append(f"account {account}: rating {rating}, but its {len(replies)} results moved it to {moved}")
        if player["races"] != len(replies):
            problems.append(f"account {account}: {player['races']} races counted, {len(replies)} results kept")
        if any(reply["new_rating"] < 0 for reply, _ in replies):
            problems.append(f"account {account}: a result answered a negative rating")
        month_points = sum(reply["rating_change"] for reply, received in replies
                           if _month(received) == player["month"])
        if player["month_points"] != month_points:
            problems.append(f"account {account}: {player['month_points']} points this month, its results make "
                            f"{month_points}")
        medals = [0, 0, 0]
        for reply, _ in replies:
            if reply.get("trackId", 0) > 0:
                medals = [kept + won for kept, won in zip(medals, reply["medalsCounts"])]
        kept = [0, 0, 0]
        for row in db.execute("SELECT place, SUM(count) AS n FROM race_medals WHERE account = ? GROUP BY place",
                              (account,)):
            if row["n"] < 0:
                problems.append(f"account {account}: {row['n']} medals of place {row['place']}")
            kept[row["place"]] = row["n"]
        if kept != medals:
            problems.append(f"account {account}: medals {kept} kept, its results won {medals}")
        entries = [row["score"] for row in db.execute(
            "SELECT score FROM leaderboard_entries WHERE board = ? AND account = ?", (RATING_BOARD, account))]
        if replies and entries != [rating]:
            problems.append(f"account {account}: on {RATING_BOARD} as {entries}, its rating is {rating}")
    return problems


def _saves(db):
    problems = []
    for row in db.execute("SELECT account, data FROM data_items WHERE key = 'save_data'"):
        try:
            item = json.loads(row["data"])
            size = len(base64.b64decode(item["actual_data"], validate=True))
        except (ValueError, KeyError, TypeError):
            problems.append(f"account {row['account']}: the online save is no encoded save")
            continue
        if size == 0 or size != item.get("data_size"):
            problems.append(f"account {row['account']}: the online save holds {size} bytes, declares "
                            f"{item.get('data_size')}")
    return problems


def _teams(db):
    problems = []
    groups = {row["id"]: row for row in db.execute("SELECT * FROM social_groups WHERE category = 'clan'")}
    membership = collections.defaultdict(set)
    for row in db.execute("SELECT group_id, account FROM group_members"):
        if row["group_id"] in groups:
            membership[row["account"]].add(row["group_id"])
    for group_id, group in groups.items():
        members = {account for account, held in membership.items() if group_id in held}
        if group["owner"] not in members:
            problems.append(f"team {group_id} ({group['name']}): its owner {group['owner']} is no member")
    for account, held in membership.items():
        if len(held) > 1:
            problems.append(f"account {account} is a member of {len(held)} teams: {sorted(held)}")
    for row in db.execute("SELECT account, document FROM profiles"):
        try:
            document = json.loads(row["document"])
        except ValueError:
            document = None
        if not isinstance(document, dict):
            problems.append(f"account {row['account']}: the online profile is no JSON object")
            continue
        if "_clan_info" not in document:
            continue  # a client that never tells its team, as the load program
        info = document["_clan_info"]
        named = info.get("_clan_id") if isinstance(info, dict) else None
        held = membership.get(row["account"], set())
        if named and named not in held:
            problems.append(f"account {row['account']}: the profile names team {named}, which does not hold it "
                            f"(it is in {sorted(held) or 'none'})")
        if held and named not in held:
            problems.append(f"account {row['account']}: a member of {sorted(held)}, the profile names {named!r}")
    return problems


def check_invariants(db):
    """The faults found in the state of the open database `db` (rows by name), as sentences."""
    db.row_factory = sqlite3.Row
    return _ratings(db) + _saves(db) + _teams(db)


def main():
    db = sqlite3.connect(f"file:{sys.argv[1]}?mode=ro", uri=True)
    problems = check_invariants(db)
    for problem in problems:
        print(problem, file=sys.stderr)
    if problems:
        sys.exit(f"{len(problems)} faults in the service's state")
    print("the service's invariants hold")


if __name__ == "__main__":
    main()
