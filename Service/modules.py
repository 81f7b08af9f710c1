"""The service's modules. Each may have ROUTES (its rows of the router), SCHEMA (its tables), SERVICES (the names
that the bootstrap locates at the HTTPS listener), SCOPES (the token scopes that it checks), ASSETS (built-in
assets: name to a function of the service that makes the bytes) and prepare(service) (run once at start-up)."""

from . import (ads, assets, auth, bootstrap, config, facebook, gameconfig, gameweb, leaderboards, lobby, messages,
               prices, reports, social, storage, tracking, vk)

ALL = (bootstrap, auth, config, storage, assets, messages, leaderboards, lobby, social, gameweb, gameconfig, prices,
       tracking, ads, reports, facebook, vk)
