"""Kills the game at random moments while it records and sends its tracking events, and checks that the service
gets every event exactly once.

usage: tracking_kill_loop.py DRIVE_PROGRAM ROUNDS [SEED]

A reference service of its own, which holds the reply to each package it keeps for half a second, and one player,
who plays the first race and buys the first car. Then, ROUNDS times, the game is started in the player's home and
killed (SIGKILL) at a random moment between its start and the end of its start-up, log-in and first sends; before
each start the events that the game keeps on disk are read from its store. Every 25th time a byte of the last stored
event is flipped, which the game must report as an error event when it reads the store, and half-way between those
the service refuses the next package with 408, which the game keeps, sends again at a later start and reports with an
error event. Last, the game is started until its store holds nothing more to send.

At the end every event that was ever seen in the store arrived at the service, but for the damaged ones, and none
arrived twice: an event is its token, and an event without a token of its own (an error event waiting outside the
store, the report of a damaged record) its whole content.
"""

import collections
import json
import os
import random
import sqlite3
import struct
import sys
import tempfile
import time
import zlib
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))

from kill_loop import play_first_car, run, start_service  # noqa: E402
from Service import tracking  # noqa: E402
from Service.state import State  # noqa: E402

HOLD_SECONDS = "0.5"
ERROR_EVENT = 51885
DAMAGED_RECORD_ERRORS = range(57259, 57263)  # a record of a bad size, cut short, unreadable or of a bad CRC
STORE_FILES = ("w_ev.dat", "r_ev.dat")
RUN = """wait-state 4 3000
wait-online ready 3000
frames 300
dump
"""
FINAL_RUNS = 6
DAMAGE_EVERY = 25
REFUSAL = "408"  # the game keeps the package, stops sending for the run and reports the refusal


def varint(data, at):
    value = shift = 0
    while at < len(data):
        byte = data[at]
        at += 1
        value |= (byte & 0x7F) << shift
        shift += 7
        if not byte & 0x80:
            return value, at
    raise ValueError("a varint runs past the record")


def event_token(payload):
    """The token (field 2, int32) of a stored event record; None when the payload does not parse."""
    at, token = 0, None
    try:
        while at < len(payload):
            key, at = varint(payload, at)
            field, kind = key >> 3, key & 7
            if kind == 0:
                value, at = varint(payload, at)
                if field == 2:
                    token = struct.unpack("<i", struct.pack("<I", value & 0xFFFFFFFF))[0]
            elif kind == 1:
                at += 8
            elif kind == 5:
                at += 4
            elif kind == 2:
                length, at = varint(payload, at)
                at += length
            else:
                return None
    except ValueError:
        return None
    return token if at == len(payload) else None


def stored_records(path):
    """(offset, token) of each whole record of a store file: size u32, zlib CRC-32 u32 of the payload, the payload."""
    data = path.read_bytes() if path.exists() else b""
    records, at = [], 0
    while at + 8 <= len(data):
        size, crc = struct.unpack_from("<II", data, at)
        payload = data[at + 8:at + 8 + size]
        if size == 0 or len(payload) < size:
            break
        if zlib.crc32(payload) == crc:
            token = event_token(payload)
            if token:
                records.append((at, token))
        at += 8 + size
    return records


def stored_tokens(documents):
    return {token for name in STORE_FILES for _, token in stored_records(documents / name)}


def damage_last_record(documents):
    """Flips a payload byte of the last whole record of the write file; its token, or None without one."""
    path = documents / STORE_FILES[0]
    records = stored_records(path)
    if not records:
        return None
    at, token = records[-1]
    data = bytearray(path.read_bytes())
    data[at + 8] ^= 0x01
    path.write_bytes(bytes(data))
    return token


def store_is_empty(documents):
    return all(not (documents / name).exists() or (documents / name).stat().st_size == 0 for name in STORE_FILES)


def delivered(state_file):
    """(type, token, text) of every event that the service kept from the player's device (the sender of the last
    package: a first start that was tried again left another device behind), duplicates included, and the number of
    packages whose last event is an error event."""
    with sqlite3.connect(state_file) as db:
        rows = db.execute("SELECT e.package, e.event FROM tracking_events e"
                          " JOIN tracking_packages p ON p.id = e.package"
                          " WHERE p.udid = (SELECT udid FROM tracking_packages ORDER BY id DESC LIMIT 1)"
                          " ORDER BY e.package, e.position").fetchall()
    events, last = [], {}
    for package, text in rows:
        event = json.loads(text)
        # The report of a damaged record carries its type as text, and a token of its own making.
        token = 0 if isinstance(event["type"], str) else event.get("token", 0)
        events.append((int(event["type"]), token, json.dumps(event, sort_keys=True)))
        last[package] = events[-1][0]
    return events, sum(kind == ERROR_EVENT for kind in last.values())


def main():
    drive, rounds = sys.argv[1], int(sys.argv[2])
    random.seed(int(sys.argv[3]) if len(sys.argv) > 3 else 1)
    with tempfile.TemporaryDirectory() as name:
        folder = Path(name)
        service, settings = start_service(folder, "--tracking-hold", HOLD_SECONDS)
        try:
            environment = dict(os.environ, **settings)
            home = folder / "home"
            documents = home / "Documents"
            play_first_car(drive, home, environment)

            started = time.monotonic()
            run(drive, home, RUN, environment)
            whole = time.monotonic() - started
            print(f"a whole start takes {whole:.1f} s")

            state = State(str(folder / "state.db"))
            seen = stored_tokens(documents)
            damaged = set()
            for round_number in range(1, rounds + 1):
                run(drive, home, RUN, environment, kill_after=random.uniform(0.0, whole))
                seen |= stored_tokens(documents)
                if round_number % DAMAGE_EVERY == 0 and (token := damage_last_record(documents)) is not None:
                    damaged.add(token)
                if round_number % DAMAGE_EVERY == DAMAGE_EVERY // 2:
                    tracking.script_replies(state, [REFUSAL])
            for _ in range(FINAL_RUNS):
                status, output = run(drive, home, RUN + "frames 600\n", environment)
                if status != 0:
                    raise SystemExit(f"a last start failed:\n{output}")
                seen |= stored_tokens(documents)
                if store_is_empty(documents):
                    break
            else:
                raise SystemExit(f"the store still holds events after {FINAL_RUNS} whole starts")
        finally:
            service.terminate()
            service.wait()
        events, ending_with_errors = delivered(folder / "state.db")

    by_token = collections.Counter(token for _, token, _ in events if token)
    untokened = collections.Counter(text for _, token, text in events if not token)
    errors = [text for kind, _, text in events if kind == ERROR_EVENT]
    twice = sorted(token for token, times in by_token.items() if times > 1)
    untokened_twice = [text for text, times in untokened.items() if times > 1]
    missing = sorted(seen - damaged - set(by_token))
    gaps = max(by_token) - len(by_token) if by_token else 0
    print(f"{rounds} kills; {len(events)} events delivered, {len(seen)} seen in the store, {len(damaged)} damaged; "
          f"{len(errors)} error events, {ending_with_errors} packages ending with one; "
          f"{gaps} tokens taken by a start killed before it stored its event")
    if twice:
        raise SystemExit(f"{len(twice)} events arrived twice, tokens {twice[:20]}")
    if untokened_twice:
        raise SystemExit(f"{len(untokened_twice)} error events arrived twice: {untokened_twice[:3]}")
    if missing:
        raise SystemExit(f"{len(missing)} stored events never arrived, tokens {missing[:20]}")
    reported = sum(int(str(json.loads(text)["data"].get("error_tracker_id", 0))) in DAMAGED_RECORD_ERRORS
                   for text in errors)
    lost = len(damaged - set(by_token))
    if reported < lost:
        raise SystemExit(f"{lost} damaged events were lost but {reported} reported")


if __name__ == "__main__":
    main()
