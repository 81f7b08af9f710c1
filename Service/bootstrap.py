"""The plain-HTTP bootstrap: the client's configuration ("/config/<client id>") and the locator ("/locate").

Every reply carries a `Date` header in UTC, which the client takes as the server time. The configuration names the
locator's own URL ("lumeth": the HTTPS listener, which answers "/locate" too, so that only the first request of all
travels in the clear) and the bare host:port of every located service (or the full URL of one that a module names
in its SERVICE_PATHS), so that a client needs no "/locate" request
at all; "/locate" answers the same names for a client that asks.
"""

from .replies import fail, json_reply, text_reply
from .router import Param, Route

UPDATE_STATUS = "none"  # the game's update requirement: "none", "optional" or "required"


def service_names():
    from . import modules
    return [name for m in modules.ALL for name in getattr(m, "SERVICES", ())]


def located(service, name):
    """What the locator answers for `name`: the bare host:port, or the full HTTPS URL of a service that a module
    names in its SERVICE_PATHS (a client that takes the located text as its URL as it stands)."""
    from . import modules
    for module in modules.ALL:
        path = getattr(module, "SERVICE_PATHS", {}).get(name)
        if path is not None:
            return f"https://{service.service_address}{path}"
    return service.service_address


def client_configuration(request):
    service = request.service
    document = {"lumeth": f"https://{service.service_address}", "status": UPDATE_STATUS}
    for name in service_names():
        document[name] = located(service, name)
    return json_reply(document)


def locate(request):
    name = request.get("service")
    if name not in service_names():
        fail(404, f"no service is called {name}")
    return text_reply(located(request.service, name))


ROUTES = (
    Route("GET", "/config/{client_id}", client_configuration, listener="both"),
    Route("GET", "/locate", locate,
          (Param("service", required=True), Param("client_id"), Param("credential")), listener="both"),
)
