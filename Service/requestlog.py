"""The request log: one JSON object a line, which tests read to see what the clients sent.

Each line: "method", "path" (as sent, still escaped), "query" and "body" as [key, type, value] rows in the order
sent, the headers that change a request's meaning, "status" and, for a refused request, "error". The value of a
password, token or secret is never written: it reads "<secret>". A refused request logs its keys with the type
"string" and no values at all, since the service could not tell which of them are secret.
"""

import json
import threading

LOGGED_HEADERS = ("If-None-Match", "If-Match", "Range", "Content-Type", "X-App", "X-App-Version", "X-App-Nounce")


class RequestLog:
    def __init__(self, path):
        self.path = path
        self._lock = threading.Lock()
        self._file = open(path, "a", encoding="utf-8")

    def write(self, entry):
        line = json.dumps(entry, ensure_ascii=False, separators=(",", ":"))
        with self._lock:
            self._file.write(line + "\n")
            self._file.flush()

    def close(self):
        with self._lock:
            self._file.close()


def read(path):
    """Every entry of a log file, in order."""
    with open(path, encoding="utf-8") as log:
        return [json.loads(line) for line in log if line.strip()]
