"""The remote configuration ("config"): a JSON document per profile name, clusters space and selector.

The document's ETag is a digest of its bytes, so an unchanged document is answered 304 to a client that sends it
back in `If-None-Match`. Documents are put in place by the operator (`--config-document`); a profile with none gets
an empty configuration, which holds no actions.

A chain of dated documents (`--config-chain`, `set_chain`) takes the single document's place: each but the last
ends at its "expiry" ("YYYY-MM-DD HH:MM:SS", UTC), and a request gets the first document that has not ended at
its "now", or at the service's clock when it sends none. So a client that asks again just after an expiry gets the
document that follows.
"""

import calendar
import hashlib
import json
import re
import time

from .replies import Reply, fail
from .router import Param, Route, Token

SERVICES = ("config",)
SCOPES = ("config",)
DEFAULT_DOCUMENT = {"tags": [], "pointcut_actions": []}
_NOW = re.compile(r"\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2}Z\Z")

SCHEMA = """
CREATE TABLE IF NOT EXISTS configs (
    profile_name TEXT NOT NULL, clusters_space TEXT NOT NULL, selector TEXT NOT NULL, document TEXT NOT NULL,
    PRIMARY KEY (profile_name, clusters_space, selector));
CREATE TABLE IF NOT EXISTS config_chains (
    profile_name TEXT NOT NULL, clusters_space TEXT NOT NULL, selector TEXT NOT NULL, position INTEGER NOT NULL,
    document TEXT NOT NULL, ends REAL, PRIMARY KEY (profile_name, clusters_space, selector, position));
"""


def set_document(state, document, profile_name="myprofile", clusters_space="default", selector=""):
    """Serves `document` (a JSON object or array) from now on for these three names."""
    if not isinstance(document, (dict, list)):
        raise ValueError("a configuration document is a JSON object or array")
    with state.transaction() as db:
        db.execute("INSERT OR REPLACE INTO configs VALUES (?, ?, ?, ?)",
                   (profile_name, clusters_space, selector, json.dumps(document, separators=(",", ":"))))


def parse_expiry(text):
    """Seconds since the epoch of "YYYY-MM-DD HH:MM:SS" (a trailing "Z" or more is ignored), None when it is not."""
    if not isinstance(text, str) or len(text) < 19:
        return None
    try:
        return calendar.timegm(time.strptime(text[:19], "%Y-%m-%d %H:%M:%S"))
    except ValueError:
        return None


def set_chain(state, documents, profile_name="myprofile", clusters_space="default", selector=""):
    """Serves the dated `documents` from now on, current first; each but the last has its "expiry"."""
    if not isinstance(documents, list) or not documents or not all(isinstance(d, dict) for d in documents):
        raise ValueError("a configuration chain is a non-empty JSON array of objects")
    ends = [parse_expiry(d.get("expiry")) for d in documents]
    for index, (document, end) in enumerate(zip(documents, ends)):
        if document.get("expiry") is not None and end is None:
            raise ValueError(f"document {index}: its expiry is not 'YYYY-MM-DD HH:MM:SS'")
        if end is None and index != len(documents) - 1:
            raise ValueError(f"document {index}: only the last document of a chain has no expiry")
        if index and end is not None and end <= ends[index - 1]:
            raise ValueError(f"document {index}: it ends before the one ahead of it")
    with state.transaction() as db:
        db.execute("DELETE FROM config_chains WHERE profile_name = ? AND clusters_space = ? AND selector = ?",
                   (profile_name, clusters_space, selector))
        for index, (document, end) in enumerate(zip(documents, ends)):
            db.execute("INSERT INTO config_chains VALUES (?, ?, ?, ?, ?, ?)",
                       (profile_name, clusters_space, selector, index,
                        json.dumps(document, separators=(",", ":")), end))


def _document_text(db, profile, clusters, selector, at):
    """The document served at the time `at`, as stored, or None."""
    chain = db.execute("SELECT document, ends FROM config_chains WHERE profile_name = ? AND clusters_space = ? "
                       "AND selector = ? ORDER BY position", (profile, clusters, selector)).fetchall()
    if chain:
        for row in chain:
            if row["ends"] is None or at < row["ends"]:
                return row["document"]
        return chain[-1]["document"]
    row = db.execute("SELECT document FROM configs WHERE profile_name = ? AND clusters_space = ? AND "
                     "selector = ?", (profile, clusters, selector)).fetchone()
    return row["document"] if row else None


def current_document(request, profile="myprofile", clusters="default", selector=""):
    """The document that the game's configuration request gets now, as a JSON value."""
    with request.state.transaction() as db:
        text = _document_text(db, profile, clusters, selector, request.now())
    return json.loads(text) if text is not None else dict(DEFAULT_DOCUMENT)


def _etag(body):
    return '"' + hashlib.sha256(body).hexdigest()[:20] + '"'


def _matches(if_none_match, etag):
    tags = [t.strip() for t in if_none_match.split(",")]
    return "*" in tags or etag in tags or f"W/{etag}" in tags


def get_config(request, selector=""):
    now = request.get("now")
    if now is not None and not _NOW.match(now):
        fail(400, "'now' is not 'YYYY-MM-DD HH:MM:SSZ'")
    profile, clusters = request.get("profile_name", ""), request.get("clusters_space", "")
    at = parse_expiry(now) if now is not None else request.now()
    with request.state.transaction() as db:
        text = _document_text(db, profile, clusters, selector, at)
    body = (text if text is not None else json.dumps(DEFAULT_DOCUMENT, separators=(",", ":"))).encode()
    etag = _etag(body)
    if _matches(request.headers.get("If-None-Match", ""), etag):
        return Reply(304, b"", headers={"ETag": etag})
    return Reply(200, body, headers={"ETag": etag})


def get_selected_config(request):
    return get_config(request, request.args["selector"])


_PARAMS = (Token(), Param("profile_name"), Param("clusters_space"), Param("now"))

ROUTES = (
    Route("GET", "/configs/users/me", get_config, _PARAMS, scope="config"),
    Route("GET", "/configs/users/me/{selector}", get_selected_config, _PARAMS, scope="config"),
)
