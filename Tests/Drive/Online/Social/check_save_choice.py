"""The save choice's online side. `seed STATE SAVE`: Ann's account, made by her log-in, gets as its online game the
save file given, with her own figures. `check STATE`: her game is still in her account; Cal's account
holds her Facebook user beside his own; Ben's device plays her account.

usage: check_save_choice.py seed STATE SAVE | check STATE
"""

import base64
import json
import sys
from pathlib import Path

from Service import auth, facebook, state, storage
from Tools.formats import save_file

CASH, COINS = 77777, 4321
FACEBOOK_REWARD = 5  # cash, for the achievement of the first Facebook log-in
SAVE_KEY = "save_data"


def account(db, name):
    with db.transaction() as rows:
        found = auth.account_of(rows, f"facebook:{facebook.user_id(name)}")
    if found is None:
        raise SystemExit(f"no account has {name}'s Facebook credential")
    return found


def online_game(db, owner):
    """Cash and coins of the account's online save; None when it has none."""
    with db.transaction() as rows:
        row = rows.execute("SELECT data FROM data_items WHERE account = ? AND key = ?", (owner, SAVE_KEY)).fetchone()
    if row is None:
        return None
    item = json.loads(bytes(row["data"]))
    career = save_file.read(base64.b64decode(item["actual_data"], validate=True)).document["career"]
    return career["Cash"], career["Coins"]


def seed(db, path):
    save = save_file.read(Path(path).read_bytes())
    save.document["career"]["Cash"], save.document["career"]["Coins"] = CASH, COINS
    data = save_file.write(save)
    item = json.dumps({"data_size": len(data), "actual_data": base64.b64encode(data).decode()}).encode()
    owner = account(db, "Ann Lee")
    with db.transaction() as rows:
        storage.put_item(rows, owner, SAVE_KEY, item, "private", 0.0)


def check(db):
    ann = account(db, "Ann Lee")
    cal = account(db, "Cal Moss")
    assert ann == cal, "Ann's Facebook user did not join the account of Cal, who kept his own game"
    with db.transaction() as rows:
        holders = {r["account"] for r in rows.execute("SELECT account FROM data_items WHERE key = ?", (SAVE_KEY,))}
    # Ben's device plays her game on: her save has not unlocked the Facebook log-in's achievement, whose reward it may
    # upload before his run ends.
    kept = [owner for owner in holders if online_game(db, owner) in ((CASH, COINS), (CASH + FACEBOOK_REWARD, COINS))]
    assert kept, "Ann's online game is lost"
    assert cal not in kept, "Cal's account took Ann's game"
    print(f"Ann's game stays online in account {kept[0]}; her Facebook user is Cal's now")


if __name__ == "__main__":
    database = state.State(sys.argv[2])
    if sys.argv[1] == "seed":
        seed(database, sys.argv[3])
    else:
        check(database)
