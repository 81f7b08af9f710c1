"""The service's modules. Each may have ROUTES (its rows of the router), SCHEMA (its tables), SERVICES (the names
that the bootstrap locates at the HTTPS listener) and SCOPES (the token scopes that it checks)."""

from . import assets, auth, bootstrap, config, gameweb, leaderboards, lobby, messages, social, storage

ALL = (bootstrap, auth, config, storage, assets, messages, leaderboards, lobby, social, gameweb)
