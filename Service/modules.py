"""The service's modules. Each may have ROUTES (its rows of the router), SCHEMA (its tables), SERVICES (the names
that the bootstrap locates at the HTTPS listener) and SCOPES (the token scopes that it checks)."""

from . import auth, bootstrap, config

ALL = (bootstrap, auth, config)
