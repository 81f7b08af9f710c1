"""What the service saw of Ann's social play: one post of her reward, one game request to her friends who do not
play and one photo with her message; and Ben's online profile, which his friends read, under the name that his
log-in gave him."""

import json
import sys

from Service import auth, facebook, state


def main(path: str, app: str) -> None:
    db = state.State(path)
    ann = facebook.add_user(db, "Ann Lee")
    posts = [post for post in facebook.writes(db, "post") if post["user"] == ann]
    # The requests dialog is the player's own page: the network sees whom it goes to.
    others = {facebook.add_user(db, name) for name in ("Cara Diaz", "Dan Eko", "Eve Fox")}
    requests = [request for request in facebook.writes(db, "request") if set(request["to"].split(",")) == others]
    assert len(posts) == 1, f"the shared reward was posted {len(posts)} times"
    assert len(requests) == 1, f"{len(requests)} game requests were sent"
    photos = [photo for photo in facebook.writes(db, "photo") if photo["user"] == ann]
    assert [photo["message"] for photo in photos] == ["My first race"], f"the photos shared were {photos}"
    ben = facebook.add_user(db, "Ben Hart")
    with db.transaction() as rows:
        account = auth.account_of(rows, f"facebook:{ben}")
        profile = rows.execute("SELECT document FROM profiles WHERE account = ?", (account,)).fetchone()
    name = json.loads(profile["document"]).get("_display_name") if profile else None
    assert name == "Ben H.", f"Ben's online profile shows the name {name!r}"
    print("one post and one game request; the friends were", requests[0].get("to"))


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
