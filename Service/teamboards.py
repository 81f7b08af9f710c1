"""The two team boards, which the service keeps from the teams and their members' ratings.

Every group of the category "clan" has one entry, named by the group's id, on "weekly_team_battle_total" (its
members' ratings added up) and on "weekly_team_battle_avg" (their mean, rounded down). Each entry shows the team's
name and carries "_clan_id", "_member_count", "_logo", "_color1", "_color2" and the other board's rating
("_avg_rating" or "_total_rating"), all as texts of digits, as the game reads a board's further fields. The boards
are written again whenever a team or a member's rating changes, so they always show the teams as they stand.
Around "me" a team board reads around the player's own team.
"""

import json

from . import leaderboards

TOTAL_BOARD = "weekly_team_battle_total"
AVERAGE_BOARD = "weekly_team_battle_avg"
CATEGORY = "clan"


def refresh(db, now):
    from . import gameweb   # it keeps the ratings, and writes the boards after each race
    teams = set()
    for group in db.execute("SELECT * FROM social_groups WHERE category = ?", (CATEGORY,)).fetchall():
        members = [r["account"] for r in db.execute("SELECT account FROM group_members WHERE group_id = ?",
                                                      (group["id"],))]
        if not members:
            continue
        total = sum(gameweb.rating_of(db, account) for account in members)
        average = total // len(members)
        fields = json.loads(group["fields"])
        shown = {"_clan_id": group["id"], "_member_count": str(len(members))}
        for key in ("_logo", "_color1", "_color2"):
            value = fields.get(key, "0")
            shown[key] = value if isinstance(value, str) and value.lstrip("-").isdigit() else "0"
        leaderboards.put_entry(db, TOTAL_BOARD, group["id"], group["id"], group["name"], total,
                               dict(shown, _avg_rating=str(average)), now)
        leaderboards.put_entry(db, AVERAGE_BOARD, group["id"], group["id"], group["name"], average,
                               dict(shown, _total_rating=str(total)), now)
        teams.add(group["id"])
    for board in (TOTAL_BOARD, AVERAGE_BOARD):
        leaderboards.keep_entries(db, board, teams)


def _team_of(db, account):
    row = db.execute("SELECT group_members.group_id AS id FROM group_members JOIN social_groups ON "
                     "social_groups.id = group_members.group_id WHERE group_members.account = ? AND "
                     "social_groups.category = ?", (account, CATEGORY)).fetchone()
    return row["id"] if row is not None else None


for _board in (TOTAL_BOARD, AVERAGE_BOARD):
    leaderboards.stand_for_players(_board, _team_of)
    leaderboards.keep_board(_board)
