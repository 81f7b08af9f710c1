"""What a request looks like on the wire: percent-decoding, form texts, credential texts."""

import json
import re

# Credential type names by index; 7 and 18 are both "kestrin", 16 is the device's anonymous account.
CREDENTIAL_NAMES = (
    "facebook", "google", "msnlive", "xboxlive", "kakao", "tango", "cvlive", "kestrin", "gree", "twitter",
    "game", "ldap", "weibo", "gamecenter", "renren", "vkontakte", "anonymous", "android", "kestrin", "dev",
)
CREDENTIAL_TYPES = frozenset(CREDENTIAL_NAMES)

_HEX = re.compile(r"%[0-9A-Fa-f]{2}")


class WireError(Exception):
    """A request that the wire tables do not allow; `status` is the HTTP answer."""

    def __init__(self, reason, status=400):
        super().__init__(reason)
        self.reason = reason
        self.status = status


def unescape_bytes(text, what):
    """Decodes %XX escapes into bytes. A '%' that starts no escape is refused; a '+' stays a plus."""
    if "%" in text and len(_HEX.findall(text)) != text.count("%"):
        raise WireError(f"{what}: a '%' that starts no escape")
    raw = bytearray()
    i = 0
    while i < len(text):
        if text[i] == "%":
            raw.append(int(text[i + 1:i + 3], 16))
            i += 3
        else:
            raw.extend(text[i].encode("utf-8"))
            i += 1
    return bytes(raw)


def unescape(text, what):
    """Decodes %XX escapes into UTF-8 text; bytes that are not UTF-8 are refused."""
    try:
        return unescape_bytes(text, what).decode("utf-8")
    except UnicodeDecodeError:
        raise WireError(f"{what}: not UTF-8") from None


def parse_form(text, what):
    """Splits `a=1&b&c=x%20y` into [(key, escaped value or None)] in order; empty pieces (a lone '&') are skipped.

    Keys are unescaped here; values stay escaped until the route's table says whether they are text or bytes.
    """
    pairs = []
    for piece in text.split("&"):
        if not piece:
            continue
        key, sep, value = piece.partition("=")
        if not key:
            raise WireError(f"{what}: a value without a key")
        pairs.append((unescape(key, what), value if sep else None))
    return pairs


def split_path(raw_path):
    """The path's segments, still escaped. A doubled or trailing '/' gives an empty segment, which no route has."""
    if not raw_path.startswith("/"):
        raise WireError("the path does not begin with '/'")
    return raw_path[1:].split("/") if raw_path != "/" else []


def parse_credential(text):
    """'type:user' into (type, user); None when the type is unknown or the user is empty."""
    kind, sep, user = text.partition(":")
    if not sep or kind not in CREDENTIAL_TYPES or not user:
        return None
    return kind, user


def parse_json(text, kind):
    """A JSON text of the given kind ('object', 'array' or 'any'); None when it is not."""
    try:
        value = json.loads(text)
    except (ValueError, RecursionError):  # RecursionError: nested deeper than the parser goes
        return None
    if kind == "object" and not isinstance(value, dict):
        return None
    if kind == "array" and not isinstance(value, list):
        return None
    return value


_BOUNDARY = re.compile(r'multipart/form-data\s*;\s*boundary="?([^";]{1,70})"?\s*\Z', re.IGNORECASE)
_DISPOSITION = re.compile(r'form-data\s*;\s*name="([^"]*)"(?:\s*;\s*filename="([^"]*)")?\s*\Z', re.IGNORECASE)


def parse_multipart(content_type, body, closed=True):
    """The parts of a "multipart/form-data" body as [(name, value)], each value percent-escaped (every byte but
    A-Z a-z 0-9 - . _ ~), as a form's values arrive; a WireError when the body is not such a form. With `closed`
    false the last part may end the body without the closing delimiter, as some clients send it."""
    match = _BOUNDARY.match(content_type.strip())
    if not match:
        raise WireError("the body is not multipart/form-data with a boundary")
    delimiter = b"--" + match.group(1).encode("ascii")
    pieces = body.split(delimiter)
    if not closed and len(pieces) >= 2 and not pieces[-1].startswith(b"--"):
        if pieces[-1].strip() == b"":     # a last delimiter without its "--"
            pieces = pieces[:-1] + [b"--"]
        else:                              # the last part ends the body
            last = pieces[-1] if pieces[-1].endswith(b"\r\n") else pieces[-1] + b"\r\n"
            pieces = pieces[:-1] + [last, b"--"]
    if len(pieces) < 3 or pieces[0] not in (b"", b"\r\n") or not pieces[-1].startswith(b"--"):
        raise WireError("the multipart body is not closed by its boundary")
    pairs = []
    for piece in pieces[1:-1]:
        if not piece.startswith(b"\r\n") or not piece.endswith(b"\r\n") or b"\r\n\r\n" not in piece:
            raise WireError("a part of the multipart body has no headers")
        head, _, value = piece[2:-2].partition(b"\r\n\r\n")
        disposition = None
        for line in head.split(b"\r\n"):
            name, _, text = line.decode("latin-1").partition(":")
            if name.strip().lower() == "content-disposition":
                disposition = _DISPOSITION.match(text.strip())
        if disposition is None or not disposition.group(1):
            raise WireError("a part of the multipart body has no form-data name")
        escaped = "".join(chr(b) if chr(b).isalnum() and b < 128 or chr(b) in "-._~" else f"%{b:02X}"
                          for b in value)
        pairs.append((disposition.group(1), escaped))
    return pairs
