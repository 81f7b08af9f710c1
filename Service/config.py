"""The remote configuration ("config"): one JSON document per profile name, clusters space and selector.

The document's ETag is a digest of its bytes, so an unchanged document is answered 304 to a client that sends it
back in `If-None-Match`. Documents are put in place by the operator (`--config-document`); a profile with none gets
an empty configuration, which holds no actions.
"""

import hashlib
import json
import re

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
"""


def set_document(state, document, profile_name="myprofile", clusters_space="default", selector=""):
    """Serves `document` (a JSON object or array) from now on for these three names."""
    if not isinstance(document, (dict, list)):
        raise ValueError("a configuration document is a JSON object or array")
    with state.transaction() as db:
        db.execute("INSERT OR REPLACE INTO configs VALUES (?, ?, ?, ?)",
                   (profile_name, clusters_space, selector, json.dumps(document, separators=(",", ":"))))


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
    with request.state.transaction() as db:
        row = db.execute("SELECT document FROM configs WHERE profile_name = ? AND clusters_space = ? AND "
                         "selector = ?", (profile, clusters, selector)).fetchone()
    body = (row["document"] if row else json.dumps(DEFAULT_DOCUMENT, separators=(",", ":"))).encode()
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
