"""The signed price list ("pricelist").

`GET /pricelist?format=json&product=<product id>&extid=1` with the headers "X-App", "X-App-Version" and
"X-App-Nounce" (the request's one-time nonce) answers the price list as JSON and signs it in the header
"X-InApp-Hash": Base64 of the RSA private-key operation with PKCS #1 v1.5 signature padding (block type 1) over the
32 upper-case hexadecimal digits of MD5(body bytes, then the nonce's bytes). A client recovers those digits with
the public key and compares them with its own digest, so a list that another party wrote, or one answered to
another request, does not verify.

The key is a setting (`price_key`: a PEM RSA private key). Without it the service makes a 2048-bit key once in its
state folder and writes the public key beside it as DER ("price-key.der"), which is what the client is given.
The list is the one stored for the product (`set_price_list`), else the shared one, else the "offline_store" of
the current remote configuration, so that both roads give the same prices.
"""

import base64
import hashlib
import json
import os
import re
import subprocess

from . import config
from .replies import Reply, fail
from .router import Param, Route

SERVICES = ("pricelist",)
PRIVATE_KEY = "price-key.pem"
PUBLIC_KEY = "price-key.der"
SHARED = ""  # the product under which the list for every product is kept
_NONCE = re.compile(r"[A-Za-z0-9._~-]{1,256}\Z")

SCHEMA = """
CREATE TABLE IF NOT EXISTS price_lists (product TEXT PRIMARY KEY, document TEXT NOT NULL);
"""


class PriceKeyError(Exception):
    pass


def _openssl(*arguments, data=None):
    result = subprocess.run(("openssl",) + arguments, capture_output=True, input=data)
    if result.returncode != 0:
        raise PriceKeyError(f"openssl {arguments[0]} failed: {result.stderr.decode(errors='replace').strip()}")
    return result.stdout


def _number(text, label):
    """The hexadecimal number that follows `label:` in openssl's text form of a key."""
    match = re.search(rf"^{label}:\s*\n((?:\s+[0-9a-f:]+\n)+)", text, re.MULTILINE)
    if match is None:
        raise PriceKeyError(f"the key has no {label}")
    return int(re.sub(r"[\s:]", "", match.group(1)), 16)


class Signer:
    """The RSA private key, read once: modulus and private exponent."""

    def __init__(self, private_key_file):
        text = _openssl("pkey", "-in", private_key_file, "-noout", "-text").decode()
        if "modulus:" not in text:
            raise PriceKeyError(f"{private_key_file}: not an RSA key")
        self.modulus = _number(text, "modulus")
        self.exponent = _number(text, "privateExponent")
        self.size = (self.modulus.bit_length() + 7) // 8

    def sign(self, message):
        """PKCS #1 v1.5 block type 1 of `message`, raised to the private exponent."""
        if len(message) > self.size - 11:
            raise ValueError("the message is longer than the key allows")
        block = b"\x00\x01" + b"\xff" * (self.size - 3 - len(message)) + b"\x00" + message
        signed = pow(int.from_bytes(block, "big"), self.exponent, self.modulus)
        return signed.to_bytes(self.size, "big")


def digest_text(body, nonce):
    return hashlib.md5(body + nonce.encode()).hexdigest().upper()


def signature(signer, body, nonce):
    return base64.b64encode(signer.sign(digest_text(body, nonce).encode())).decode()


def ensure_key(folder, private_name=PRIVATE_KEY, public_name=PUBLIC_KEY):
    """The paths of an RSA key pair in `folder`, made once: the private key (PEM, its owner's only) and the public
    key beside it (DER SubjectPublicKeyInfo)."""
    private, public = os.path.join(folder, private_name), os.path.join(folder, public_name)
    if not os.path.isfile(private):
        old_mask = os.umask(0o077)
        try:
            _openssl("genpkey", "-algorithm", "RSA", "-pkeyopt", "rsa_keygen_bits:2048", "-out", private + ".new")
            os.replace(private + ".new", private)
        finally:
            os.umask(old_mask)
    if not os.path.isfile(public):
        _openssl("pkey", "-in", private, "-pubout", "-outform", "DER", "-out", public + ".new")
        os.chmod(public + ".new", 0o644)
        os.replace(public + ".new", public)
    return private, public


def prepare(service):
    """Reads the price list's key, making the state folder's own when the settings name none."""
    key = service.settings.price_key
    if key is None:
        key, service.price_public_key = ensure_key(service.folder)
    else:
        service.price_public_key = None
    service.price_signer = Signer(key)


def set_price_list(state, document, product=SHARED):
    """Serves `document` as the price list of `product` (SHARED: of every product without its own)."""
    with state.transaction() as db:
        db.execute("INSERT OR REPLACE INTO price_lists VALUES (?, ?)",
                   (product, json.dumps(document, separators=(",", ":"), ensure_ascii=False)))


def _price_list(request, product):
    with request.state.transaction() as db:
        for name in (product, SHARED):
            row = db.execute("SELECT document FROM price_lists WHERE product = ?", (name,)).fetchone()
            if row is not None:
                return row["document"].encode()
    current = config.current_document(request)
    prices = current.get("offline_store") if isinstance(current, dict) else None
    return json.dumps(prices if prices is not None else {}, separators=(",", ":"), ensure_ascii=False).encode()


def get_price_list(request):
    nonce = request.headers.get("X-App-Nounce", "")
    if not _NONCE.match(nonce):
        fail(400, "'X-App-Nounce' is not a nonce of 1 to 256 unreserved characters")
    for header in ("X-App", "X-App-Version"):
        if header not in request.headers:
            fail(400, f"'{header}' is missing")
    body = _price_list(request, request.get("product"))
    return Reply(200, body, headers={"X-InApp-Hash": signature(request.service.price_signer, body, nonce)})


ROUTES = (
    Route("GET", "/pricelist", get_price_list,
          (Param("format", "const", required=True, values=("json",)), Param("product", required=True),
           Param("extid", "const", required=True, values=("1",)))),
)
