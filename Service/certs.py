"""The test CA and the server's certificate, made once with `openssl` in the state folder."""

import os
import subprocess
import tempfile

CA_FILE = "ca.pem"
CA_KEY = "ca.key"
SERVER_CERT = "server.pem"
SERVER_KEY = "server.key"
FOREIGN_FILES = ("foreign-ca.pem", "foreign-ca.key", "foreign-server.pem", "foreign-server.key")
_DAYS_CA = "3650"
_DAYS_SERVER = "825"
_RENEW_BEFORE = 30 * 24 * 3600  # s; certificates that end sooner are made anew at start-up


class CertificateError(Exception):
    pass


def _openssl(*arguments):
    result = subprocess.run(("openssl",) + arguments, capture_output=True, text=True)
    if result.returncode != 0:
        raise CertificateError(f"openssl {arguments[0]} failed: {result.stderr.strip()}")


def _lasts(certificate):
    """Whether the certificate is still valid in _RENEW_BEFORE seconds."""
    check = subprocess.run(("openssl", "x509", "-checkend", str(_RENEW_BEFORE), "-noout", "-in", certificate),
                           capture_output=True)
    return check.returncode == 0


def ensure(folder):
    """Returns (CA file, server certificate, server key), making them when one is missing or about to end.

    The private keys are readable by their owner only."""
    return _ensure(folder, (CA_FILE, CA_KEY, SERVER_CERT, SERVER_KEY), "Speedhall 2 test CA")


def ensure_foreign(folder):
    """Returns (certificate, key) of a server certificate for the same names, signed by another CA whose file the
    service never prints: what a client that checks its peer must refuse."""
    _, cert, key = _ensure(folder, FOREIGN_FILES, "Another test CA")
    return cert, key


def _ensure(folder, names, ca_subject):
    paths = {name: os.path.join(folder, name) for name in names}
    ca_name, ca_key_name, cert_name, key_name = names
    if all(os.path.isfile(p) for p in paths.values()) and _lasts(paths[ca_name]) and _lasts(paths[cert_name]):
        return paths[ca_name], paths[cert_name], paths[key_name]
    os.makedirs(folder, exist_ok=True)
    old_mask = os.umask(0o077)
    try:
        with tempfile.TemporaryDirectory(dir=folder) as work:
            ca, ca_key = os.path.join(work, ca_name), os.path.join(work, ca_key_name)
            cert, key = os.path.join(work, cert_name), os.path.join(work, key_name)
            request, extensions = os.path.join(work, "server.csr"), os.path.join(work, "server.ext")
            _openssl("req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
                     "-keyout", ca_key, "-out", ca, "-days", _DAYS_CA, "-subj", f"/CN={ca_subject}",
                     "-addext", "basicConstraints=critical,CA:TRUE",
                     "-addext", "keyUsage=critical,keyCertSign,cRLSign")
            _openssl("req", "-new", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
                     "-keyout", key, "-out", request, "-subj", "/CN=localhost")
            with open(extensions, "w") as out:
                out.write("basicConstraints=critical,CA:FALSE\n"
                          "keyUsage=critical,digitalSignature,keyEncipherment\n"
                          "extendedKeyUsage=serverAuth\n"
                          "subjectAltName=IP:127.0.0.1,DNS:localhost\n")
            _openssl("x509", "-req", "-in", request, "-CA", ca, "-CAkey", ca_key, "-CAcreateserial",
                     "-out", cert, "-days", _DAYS_SERVER, "-extfile", extensions)
            os.chmod(ca, 0o644)
            os.chmod(cert, 0o644)
            for name in names:
                os.replace(os.path.join(work, name), paths[name])
    finally:
        os.umask(old_mask)
    return paths[ca_name], paths[cert_name], paths[key_name]
