"""The save between two devices: two homes on one account, one reference service, and both answers of the conflict
dialog.

usage: save_conflict.py DRIVE_PROGRAM [OUT]

Home A is a new player who plays the first race, buys the first car and passes the first upgrade, buying the
mechanic's wait off for cash; once the save's countdown has run out the save goes online. A home B gets A's keychain, so that it signs in to A's
account, as a restored device would, but none of A's files: it plays its own first race, and at the dealer the
conflict dialog shows A's save. B takes it: B's balances and cars become A's, and the copy that B took is A's upload
byte for byte, as is B's `profile1.sav` once the choice has written it. B uploads it again at once, stamping its own
upload time into the file first, as every upload does. A second home B keeps its own save instead, buys its car, passes the first
upgrade waiting for the mechanic, and its save then replaces the online one. The dialog's screenshots go to OUT (a
temporary folder by default).
"""

import base64
import os
import json
import shutil
import sqlite3
import sys
import tempfile
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))

from kill_loop import run, start_service  # noqa: E402

SCRIPTS = Path(__file__).resolve().parent / "SaveConflict"
SAVE = "profile1.sav"
VERSIONS = "kept-versions"  # in the home, so that a failed run's versions go with it
COMPARED = ("cash", "coins", "cars", "stars")


def dumps(output):
    return [json.loads(line) for line in output.splitlines() if line.startswith("{")]


def online_save(state_file):
    """The bytes of the one online save that the service holds."""
    with sqlite3.connect(state_file) as db:
        rows = db.execute("SELECT data FROM data_items WHERE key = 'save_data'").fetchall()
    if len(rows) != 1:
        raise SystemExit(f"the service holds {len(rows)} online saves, not one")
    item = json.loads(rows[0][0])
    data = base64.b64decode(item["actual_data"], validate=True)
    if len(data) != item["data_size"]:
        raise SystemExit("the online save's size is not its \"data_size\"")
    return data


def play(drive, home, script, environment, out, before=lambda: None, **values):
    """One start of the game; the script's @NAME@ become the values. Tried once more when the first run fails, as
    the dealer's car loads in the background, which a loaded machine may keep waiting. Answers the dumps and what
    `before` answered just before the run that passed."""
    text = (SCRIPTS / script).read_text().replace("@OUT@", str(out))
    for name, value in values.items():
        text = text.replace(f"@{name}@", str(value))
    keychain = home / "Library" / "keychain.txt"
    kept = keychain.read_bytes() if keychain.exists() else None
    for attempt in range(2):
        found = before()
        status, output = run(drive, home, text, environment)
        if status == 0:
            return dumps(output), found
        print(f"{script}: run {attempt + 1} failed:\n{output[-2000:]}")
        shutil.rmtree(home, ignore_errors=True)
        if kept is not None:
            keychain.parent.mkdir(parents=True)
            keychain.write_bytes(kept)
    raise SystemExit(f"{script} failed twice")


def kept_versions(folder):
    """The versions of the save file that the drive tool kept, oldest first."""
    files = sorted(folder.glob(f"{SAVE}.*"), key=lambda path: int(path.suffix[1:]))
    return [path.read_bytes() for path in files]


def on_accounts_keychain(folder, name, home_a):
    """A new home whose only file is A's keychain: the account's identity, none of its saves."""
    home = folder / name
    (home / "Library").mkdir(parents=True)
    shutil.copy(home_a / "Library" / "keychain.txt", home / "Library" / "keychain.txt")
    return home


def check(condition, text):
    if not condition:
        raise SystemExit(text)
    print("holds: " + text)


def values(dump):
    return {key: dump[key] for key in COMPARED}


def main():
    drive = sys.argv[1]
    with tempfile.TemporaryDirectory() as name:
        folder = Path(name)
        out = Path(sys.argv[2]) if len(sys.argv) > 2 else folder / "out"
        out.mkdir(parents=True, exist_ok=True)
        service, settings = start_service(folder)
        state_file = folder / "state.db"
        try:
            environment = dict(os.environ, **settings)

            home_a = folder / "home-a"
            a = play(drive, home_a, "a-uploads.drive", environment, out)[0][-1]
            upload_a = online_save(state_file)
            print(f"A: {values(a)}, uploaded {len(upload_a)} bytes at {a['save_sent']}")
            check(a["save_sent"] > 0, "A's save went online")

            home_b = on_accounts_keychain(folder, "home-b-online", home_a)
            # A run that fails after the choice leaves its own upload online: the next takes that one.
            (before, after), offered = play(drive, home_b, "b-takes-online.drive", environment, out,
                                            before=lambda: online_save(state_file), VERSIONS=home_b / VERSIONS)
            print(f"B before the choice: {values(before)}; after taking the online save: {values(after)}")
            check(values(before) != values(a), "B's own save differs from A's")
            check(values(after) == values(a), "B plays A's save: its cash, coins, cars and stars")
            taken = (home_b / "Documents" / "profile_online.sav").read_bytes()
            check(taken == offered, "the copy that B took is the online one byte for byte")
            # The upload stamps its time into the save before it reads the file, in the frame of the choice, so
            # the file is A's only until then: its versions show each step.
            versions = kept_versions(home_b / VERSIONS)
            print(f"B wrote {len(versions)} versions of {SAVE} from the choice on")
            check(len(versions) >= 2 and versions[0] == offered, f"the choice made B's {SAVE} A's upload byte for byte")
            upload_b = online_save(state_file)
            check(upload_b != offered, "B uploaded the save that it took again, with its own upload time")
            check(upload_b == versions[1], f"the next version of B's {SAVE}, stamped by the upload, is what went online")
            check((home_b / "Documents" / SAVE).read_bytes() == versions[-1], f"every write of {SAVE} was kept")

            home_c = on_accounts_keychain(folder, "home-b-device", home_a)
            (before, after), offered = play(drive, home_c, "b-keeps-device.drive", environment, out,
                                            before=lambda: online_save(state_file))
            print(f"B before the choice: {values(before)}; after keeping its own save: {values(after)}")
            check(values(after) != values(a), "the second B keeps its own save, whose cash is not A's")
            upload_c = online_save(state_file)
            check(upload_c != offered, "the second B's own save replaced the online one")
        finally:
            service.terminate()
            service.wait()
    print(f"both answers of the conflict dialog hold; screenshots in {out}")


if __name__ == "__main__":
    main()
