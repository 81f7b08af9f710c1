"""What the reference service must hold after a load run: one team with every client in it and each client in no
other, every wall post kept once, each client's races counted once each with a rating within bounds, and each
client's rating on the "global_dominator" board once, as the service keeps it; and the service's own invariants
(`service_invariants.py`).

usage: load_check.py STATE_DB FIGURES_JSON
"""

import json
import sqlite3
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))

from service_invariants import check_invariants  # noqa: E402

MAX_RATING = 5000


def check(db, figures):
    problems = []
    clients, rounds = figures["clients"], figures["rounds"]
    accounts = [row["account"] for row in db.execute(
        "SELECT account FROM credentials WHERE kind = 'cvlive' AND user LIKE 'load%'")]
    if len(accounts) != clients:
        problems.append(f"{len(accounts)} load accounts, not {clients}")
    teams = db.execute("SELECT id FROM social_groups WHERE name = 'Load Testers'").fetchall()
    if len(teams) != 1 or teams[0]["id"] != figures["team"]:
        return problems + [f"the team {figures['team']!r} is not the one team of its name: {len(teams)} found"]
    team = teams[0]["id"]
    members = {row["account"] for row in db.execute("SELECT account FROM group_members WHERE group_id = ?", (team,))}
    if members != set(accounts):
        problems.append(f"the team has {len(members)} members, not the {len(accounts)} clients")
    for account in accounts:
        groups = db.execute("SELECT COUNT(*) FROM group_members WHERE account = ?", (account,)).fetchone()[0]
        if groups != 1:
            problems.append(f"account {account} is in {groups} teams")
        posts = db.execute("SELECT COUNT(*) FROM wall_posts WHERE object_id = ? AND actor = ?",
                           (team, account)).fetchone()[0]
        if posts != rounds:
            problems.append(f"account {account} has {posts} wall posts, not {rounds}")
        player = db.execute("SELECT rating, races FROM race_players WHERE account = ?", (account,)).fetchone()
        if player is None or player["races"] != rounds or not 0 <= player["rating"] <= MAX_RATING:
            problems.append(f"account {account} has the race record {dict(player) if player else None}")
        results = db.execute("SELECT COUNT(*) FROM game_results WHERE account = ?", (account,)).fetchone()[0]
        if results != rounds:
            problems.append(f"account {account} has {results} results, not {rounds}")
        entries = db.execute("SELECT score FROM leaderboard_entries WHERE board = 'global_dominator' AND account = ?",
                             (account,)).fetchall()
        if player is not None and [row["score"] for row in entries] != [player["rating"]]:
            problems.append(f"account {account} stands on the board as {[tuple(row) for row in entries]}, "
                            f"its rating is {player['rating']}")
    return problems


def main():
    db = sqlite3.connect(f"file:{sys.argv[1]}?mode=ro", uri=True)
    db.row_factory = sqlite3.Row
    with open(sys.argv[2], encoding="utf-8") as file:
        figures = json.load(file)
    problems = check(db, figures) + check_invariants(db)
    for problem in problems[:20]:
        print(problem, file=sys.stderr)
    if problems:
        sys.exit(f"{len(problems)} faults in the service's state")
    print(f"the service's state holds: {figures['clients']} clients in one team, {figures['rounds']} races each")


if __name__ == "__main__":
    main()
