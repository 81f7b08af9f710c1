"""Checks a start against the service: the bootstrap before the locator, and the server's time taken to the second."""

import json
import sys


def main(out_path: str, log_path: str, zone: str, started: str, ended: str) -> int:
    dumps = [json.loads(line) for line in open(out_path, encoding="utf-8") if line.startswith("{")]
    if not dumps:
        print(f"{zone}: the drive run printed no dump", file=sys.stderr)
        return 1
    synced = dumps[0]
    # The drive tool's calendar stands still far from now, so only a time taken from the service falls within the
    # run, to the second.
    if synced["server_time_synced"] != 1 or not int(started) - 1 <= synced["server_time"] <= int(ended) + 1:
        print(f"{zone}: server time {synced['server_time']} outside the run {started}..{ended}", file=sys.stderr)
        return 1
    paths = [json.loads(line)["path"] for line in open(log_path, encoding="utf-8")]
    first_config = next((i for i, p in enumerate(paths) if p.startswith("/config/")), None)
    first_locate = next((i for i, p in enumerate(paths) if p.startswith("/locate")), None)
    if first_config is None or first_locate is None or first_config > first_locate:
        print(f"{zone}: the service saw {paths[:6]}", file=sys.stderr)
        return 1
    # The log-in road, in its order: the account, the device, the online save, the online profile.
    road = ["/users/me", "/devices/mydevice", "/data/me/save_data", "/profiles/me/myprofile"]
    at = 0
    for path in paths:
        if at < len(road) and path == road[at]:
            at += 1
    if at < len(road):
        print(f"{zone}: the log-in stopped before {road[at]}: {paths}", file=sys.stderr)
        return 1
    # The signed price list is asked for once the service is located, and the reports reach the tracker.
    answered = [(entry["path"], entry.get("status")) for entry in map(json.loads, open(log_path, encoding="utf-8"))]
    for wanted in ("/pricelist", "/connectivity"):
        if (wanted, 200) not in answered:
            print(f"{zone}: no answered {wanted} in {answered}", file=sys.stderr)
            return 1
    print(f"{zone}: logged in, server time {synced['server_time']} within the run {started}..{ended}")
    return 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:6]))
