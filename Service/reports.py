"""The install and launch report of the cross-promotion service.

At each session start, and at each return from the background after one, the game posts
`/redir/iphoneloading.php?data=<Base64>&enc=2`. "data" is the link encryption of the ad layer (DES-ECB, PKCS #7, the
8-character link key `--ad-link-key`, Base64 sent unescaped) of the report's query, whose keys come in this order:
"game" (the product code, 3 characters or more), "country" (two capital letters, "XX" without a locale), "lg" (one of
the report's 13 language codes), "ver" (the service client's version, "1.7.0"), "d" and "f" (device model and system
version), "udid" (the installation's MAC-style address), "date_r" (the install date), "g_ver" (the game version),
"ddate" (the device's time), "resume" ("1", only in a resume report), "ate" ("1" or "0", only where the device has an
advertising identifier), "idfa" and "idfv" (upper-case UUID texts, zeros when there is none) and "fbId" (only when
present). The query holds no blank. Dates are "yyyy-MM-dd_HH:mm:ss".

The form body's one key "data" lists the earlier reports that failed: each a date followed by "#" (a launch) or "F#"
(a resume), at most 5,000 characters and one more stamp; empty when nothing failed. The phone's raw body
"&data=<stamps>" reads the same.

A report is answered with a short HTML page, and kept: `launch_reports` gives them in arrival order. One that the game
would not send is 400. `set_report_failures` makes the next reports fail as an unreachable service would: the
connection closes without an answer, and nothing is kept.
"""

import json
import re
from datetime import datetime

from . import ads
from .replies import Reply, fail
from .router import Param, Route

PATH = "/redir/iphoneloading.php"
CLIENT_VERSION = "1.7.0"
LANGUAGES = ("EN", "FR", "DE", "IT", "SP", "JP", "KR", "CN", "BR", "RU", "TR", "AR", "TH")
# The stamps stop growing once the list holds more than 4,999 characters, so one stamp may pass 5,000.
MAX_FAILED_TEXT = 4999 + len("yyyy-MM-dd_HH:mm:ssF#")
_FAILURES_SETTING = "launch_report_failures"
_DATE_FORMAT = "%Y-%m-%d_%H:%M:%S"
_DATE = re.compile(r"\d{4}-\d\d-\d\d_\d\d:\d\d:\d\d\Z")
_STAMP = re.compile(r"(\d{4}-\d\d-\d\d_\d\d:\d\d:\d\d)(F?)#")
_UUID = re.compile(r"[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\Z")
_MAC = re.compile(r"[0-9A-F]{2}(:[0-9A-F]{2}){5}\Z")
_COUNTRY = re.compile(r"[A-Z]{2}\Z")

SCHEMA = """
CREATE TABLE IF NOT EXISTS launch_reports (
    id INTEGER PRIMARY KEY, received REAL NOT NULL, resume INTEGER NOT NULL, report TEXT NOT NULL,
    failed TEXT NOT NULL);
"""

# The report's keys in their order: (key, required, check of the value).
_KEYS = (
    ("game", True, lambda v: len(v) >= 3, "a product code of 3 characters or more"),
    ("country", True, _COUNTRY.match, "two capital letters"),
    ("lg", True, lambda v: v in LANGUAGES, "one of " + " ".join(LANGUAGES)),
    ("ver", True, lambda v: v == CLIENT_VERSION, CLIENT_VERSION),
    ("d", True, bool, "the device model"),
    ("f", True, bool, "the system version"),
    ("udid", True, _MAC.match, "an address XX:XX:XX:XX:XX:XX in upper-case hexadecimal"),
    ("date_r", True, lambda v: _date(v) is not None, "a date yyyy-MM-dd_HH:mm:ss"),
    ("g_ver", True, bool, "the game version"),
    ("ddate", True, lambda v: _date(v) is not None, "a date yyyy-MM-dd_HH:mm:ss"),
    ("resume", False, lambda v: v == "1", "1"),
    ("ate", False, lambda v: v in ("0", "1"), "0 or 1"),
    ("idfa", True, _UUID.match, "an upper-case UUID"),
    ("idfv", True, _UUID.match, "an upper-case UUID"),
    ("fbId", False, bool, "a text"),
)


def _date(text):
    if not _DATE.match(text):
        return None
    try:
        return datetime.strptime(text, _DATE_FORMAT)
    except ValueError:
        return None


def read_report(values):
    """Checks the decrypted query's keys, in order, against the table; answers them as a dict, or fails 400."""
    keys = list(values)
    position = 0
    for key in keys:
        while position < len(_KEYS) and _KEYS[position][0] != key:
            if _KEYS[position][1]:
                fail(400, f"the report has no '{_KEYS[position][0]}' before '{key}'")
            position += 1
        if position == len(_KEYS):
            fail(400, f"'{key}' is not a key of the report, or is out of order")
        _, _, check, wanted = _KEYS[position]
        if not check(values[key]):
            fail(400, f"the report's '{key}' is not {wanted}")
        position += 1
    for key, required, _, _ in _KEYS[position:]:
        if required:
            fail(400, f"the report has no '{key}'")
    for key, value in values.items():
        if " " in value:
            fail(400, f"the report's '{key}' holds a blank")
    return values


def read_failed(text):
    """The failed reports that the body lists, as [{"time", "resume"}], or fails 400."""
    if len(text) > MAX_FAILED_TEXT:
        fail(400, f"the failed reports' list is longer than {MAX_FAILED_TEXT} characters")
    failed = []
    position = 0
    while position < len(text):
        match = _STAMP.match(text, position)
        if not match or _date(match.group(1)) is None:
            fail(400, f"the failed reports' list is not dates each followed by '#' or 'F#' (at {position})")
        failed.append({"time": match.group(1), "resume": match.group(2) == "F"})
        position = match.end()
    return failed


def report(request):
    with request.state.transaction() as db:
        left = int(request.state.setting(_FAILURES_SETTING, "0"))
        if left > 0:
            request.state.set_setting(_FAILURES_SETTING, left - 1)
    if left > 0:
        return None  # as an unreachable service: no answer at all
    # The report rides in the URL's "data", the failed stamps in the body's.
    values = read_report(ads.link_values(request, data=request.url_values["data"]))
    failed = read_failed(request.values["data"])
    with request.state.transaction() as db:
        db.execute("INSERT INTO launch_reports (received, resume, report, failed) VALUES (?, ?, ?, ?)",
                   (request.now(), "resume" in values, json.dumps(values), json.dumps(failed)))
    return Reply(200, "<html><body>OK</body></html>", "text/html; charset=utf-8")


def launch_reports(state):
    """Every kept report, in arrival order: {"received", "resume", "report" (its keys), "failed"}."""
    with state.transaction() as db:
        rows = db.execute("SELECT received, resume, report, failed FROM launch_reports ORDER BY id").fetchall()
    return [{"received": row["received"], "resume": bool(row["resume"]), "report": json.loads(row["report"]),
             "failed": json.loads(row["failed"])} for row in rows]


def set_report_failures(state, count):
    """The next `count` reports fail: their connections close without an answer."""
    if count < 0:
        raise ValueError("a count of failures is 0 or more")
    state.set_setting(_FAILURES_SETTING, count)


ROUTES = (
    Route("POST", PATH, report, (Param("data", "string", required=True, empty=True),),
          url_params=(Param("data", "raw", required=True), Param("enc", "const", required=True, values=("2",)))),
)
