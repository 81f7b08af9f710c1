"""Checks a start against the service: the bootstrap before the locator, and the server's time taken to the second."""

import json
import sys
import time


def main(out_path: str, log_path: str, zone: str) -> int:
    dumps = [json.loads(line) for line in open(out_path, encoding="utf-8") if line.startswith("{")]
    if not dumps:
        print(f"{zone}: the drive run printed no dump", file=sys.stderr)
        return 1
    last = dumps[-1]
    # The drive tool's calendar stands still far from now, so only a time taken from the service is near now.
    drift = abs(last["server_time"] - time.time())
    if last["server_time_synced"] != 1 or drift > 5:
        print(f"{zone}: server time {last['server_time']} is {drift:.0f} s from the service's", file=sys.stderr)
        return 1
    paths = [json.loads(line)["path"] for line in open(log_path, encoding="utf-8")]
    first_config = next((i for i, p in enumerate(paths) if p.startswith("/config/")), None)
    first_locate = next((i for i, p in enumerate(paths) if p.startswith("/locate")), None)
    if first_config is None or first_locate is None or first_config > first_locate:
        print(f"{zone}: the service saw {paths[:6]}", file=sys.stderr)
        return 1
    print(f"{zone}: login state {last['login_state']}, server time within {drift:.0f} s")
    return 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:4]))
