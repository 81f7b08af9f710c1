"""scripts/service [--port N] [--state FILE]: serves until stopped, after printing the client's two settings."""

import argparse
import json
import os
import signal
import sqlite3
import sys
import threading

from . import ads, certs, config, facebook, faults, messages, prices, tracking, vk
from .server import Service, Settings


def _default_state():
    home = os.environ.get("XDG_DATA_HOME") or os.path.join(os.path.expanduser("~"), ".local", "share")
    return os.path.join(home, "speedhall2-service", "state.sqlite")


def main(argv=None):
    parser = argparse.ArgumentParser(prog="service", description="The reference online service, on loopback.")
    parser.add_argument("--port", type=int, default=0, help="the bootstrap's port (0 takes a free one)")
    parser.add_argument("--tls-port", type=int, help="the HTTPS services' port (default: the last run's, or free)")
    parser.add_argument("--state", default=_default_state(),
                        help="the SQLite file of the service's state; its folder also holds the CA and the log")
    parser.add_argument("--token-lifetime", type=float, help="seconds that an access token stays valid")
    parser.add_argument("--admins", default="*", metavar="CREDENTIALS",
                        help="comma-joined type:user credentials that may get the administrators' scopes "
                             "(uploads, clearing boards, matchers); * (the default) for every account")
    parser.add_argument("--config-document", metavar="FILE",
                        help="a JSON file served as the remote configuration of profile myprofile")
    parser.add_argument("--config-chain", metavar="FILE",
                        help="a JSON array of dated documents, current first, served in the place of "
                             "--config-document as each one's expiry passes")
    parser.add_argument("--price-key", metavar="FILE",
                        help="the RSA private key (PEM) that signs the price list (default: one made in the "
                             "state folder, whose public key SPEEDHALL_PRICE_KEY names)")
    parser.add_argument("--price-list", metavar="FILE",
                        help="a JSON file served as the signed price list of every product (default: the prices of "
                             "the current remote configuration)")
    parser.add_argument("--game-code", default="2002", help="the game's code in the game web service's path")
    parser.add_argument("--entry-keys", default="SH2L,SH2CHALNG1", metavar="TEXTS",
                        help="comma-joined texts by which the game web service accepts a leaderboard entry")
    parser.add_argument("--ad-link-key", metavar="KEY",
                        help="the 8 ASCII characters of the DES key of the ad layer's links (default: the game's)")
    parser.add_argument("--reward-key", metavar="FILE",
                        help="the RSA private key (PEM) that signs ad rewards (default: one made in the state "
                             "folder, whose public key SPEEDHALL_REWARD_KEY names)")
    parser.add_argument("--ad-reward", action="append", default=[], metavar="SOURCE:USER:AMOUNT",
                        help="grant a reward item of tapjoy, flurry, adcolony or corvanti to a user; repeatable")
    parser.add_argument("--clock-offset", type=float, metavar="SECONDS",
                        help="run the service's clock (the clients' server time) this far ahead of the machine's")
    parser.add_argument("--latency", metavar="SECONDS[:SECONDS]",
                        help="hold each reply this long, or from the first to the second figure at random")
    parser.add_argument("--gift", action="append", default=[], metavar="CREDENTIAL:NAME:AMOUNT",
                        help="a gift queued at start on the player's secured transport; repeatable")
    parser.add_argument("--tracking-replies", metavar="REPLIES",
                        help="comma-joined replies to the next tracking packages: a reply code (412, 703), "
                             "http:<status>, or another text as the body")
    parser.add_argument("--tracking-hold", type=float, default=0, metavar="SECONDS",
                        help="answer each kept tracking package only this long after storing it (0 to 60)")
    parser.add_argument("--faults", metavar="SEED:RATE[:KINDS]",
                        help="answer requests at the chance RATE with a fault drawn (seeded) from KINDS, "
                             "comma-joined (default: all): " + ",".join(faults.KINDS))
    parser.add_argument("--verbose", action="store_true", help="print one line per request")
    options = parser.parse_args(argv)
    injected = None
    if options.faults:
        try:
            injected = faults.Faults.parse(options.faults)
        except ValueError as error:
            parser.error(f"--faults: {error}")
    if not 0 <= options.port <= 65535:
        parser.error("--port must be 0 to 65535")

    document = chain = None
    if options.config_document:
        try:
            with open(options.config_document, encoding="utf-8") as source:
                document = json.load(source)
            if not isinstance(document, (dict, list)):
                raise ValueError("a configuration document is a JSON object or array")
        except (OSError, ValueError) as error:
            print(f"service: {options.config_document}: {error}", file=sys.stderr)
            return 1
    price_list = None
    if options.price_list:
        try:
            with open(options.price_list, encoding="utf-8") as source:
                price_list = json.load(source)
        except (OSError, ValueError) as error:
            print(f"service: {options.price_list}: {error}", file=sys.stderr)
            return 1
    if options.config_chain:
        try:
            with open(options.config_chain, encoding="utf-8") as source:
                chain = json.load(source)
        except (OSError, ValueError) as error:
            print(f"service: {options.config_chain}: {error}", file=sys.stderr)
            return 1
    try:
        service = Service(Settings(port=options.port, tls_port=options.tls_port, state_file=options.state,
                                   token_lifetime=options.token_lifetime, admins=options.admins,
                                   quiet=not options.verbose, game_code=options.game_code,
                                   entry_keys=[k for k in options.entry_keys.split(",") if k],
                                   price_key=options.price_key, ad_link_key=options.ad_link_key,
                                   reward_key=options.reward_key, faults=injected))
    except OSError as error:
        print(f"service: cannot start: {error}", file=sys.stderr)
        return 1
    except (sqlite3.DatabaseError, certs.CertificateError) as error:
        print(f"service: {options.state}: {error}", file=sys.stderr)
        return 1
    except prices.PriceKeyError as error:
        print(f"service: the price list's key: {error}", file=sys.stderr)
        return 1
    except ads.AdSettingError as error:
        print(f"service: {error}", file=sys.stderr)
        return 1
    if document is not None:
        config.set_document(service.state, document)
    if price_list is not None:
        prices.set_price_list(service.state, price_list)
    for grant in options.ad_reward:
        source, _, rest = grant.partition(":")
        user, _, amount = rest.rpartition(":")
        try:
            ads.add_reward(service.state, source, user, int(amount) if amount.isdigit() else -1, now=service.now())
        except ValueError as error:
            print(f"service: --ad-reward {grant}: {error}", file=sys.stderr)
            service.stop()
            return 1
    if options.latency:
        least, _, most = options.latency.partition(":")
        try:
            service.set_latency(float(least), float(most) if most else None)
        except ValueError as error:
            print(f"service: --latency {options.latency}: {error}", file=sys.stderr)
            service.stop()
            return 1
    if options.clock_offset is not None:
        service.set_clock_offset(options.clock_offset)
    for gift in options.gift:
        credential, _, rest = gift.rpartition(":")
        credential, _, name = credential.rpartition(":")
        try:
            amount = int(rest)
        except ValueError:
            amount = None
        try:
            messages.send_gift(service.state, credential, [(name, amount)], now=service.now())
        except ValueError as error:
            print(f"service: --gift {gift}: {error}", file=sys.stderr)
            service.stop()
            return 1
    try:
        tracking.set_hold(service.state, options.tracking_hold)
    except ValueError as error:
        print(f"service: --tracking-hold: {error}", file=sys.stderr)
        service.stop()
        return 1
    if options.tracking_replies:
        try:
            tracking.script_replies(service.state, options.tracking_replies.split(","))
        except ValueError as error:
            print(f"service: --tracking-replies: {error}", file=sys.stderr)
            service.stop()
            return 1
    if chain is not None:
        try:
            config.set_chain(service.state, chain)
        except ValueError as error:
            print(f"service: {options.config_chain}: {error}", file=sys.stderr)
            service.stop()
            return 1

    stopped = threading.Event()
    signal.signal(signal.SIGTERM, lambda *_: stopped.set())
    signal.signal(signal.SIGINT, lambda *_: stopped.set())
    service.start()
    settings = [f"SPEEDHALL_SERVER={service.bootstrap_address}", f"SPEEDHALL_CA_FILE={service.ca_file}",
                f"SPEEDHALL_SERVICE_LOG={service.log_file}",
                f"SPEEDHALL_FACEBOOK_URL=https://{service.service_address}{facebook.PREFIX}",
                f"SPEEDHALL_VK_API_URL=https://{service.service_address}{vk.PREFIX}",
                f"SPEEDHALL_VK_OAUTH_URL=https://{service.service_address}{vk.PREFIX}",
                f"SPEEDHALL_REPORT_URL=https://{service.service_address}"]
    if service.price_public_key:
        settings.append(f"SPEEDHALL_PRICE_KEY={service.price_public_key}")
    try:
        reward_key = ads.reward_public_key(service)
    except ads.AdSettingError as error:
        print(f"service: {error}", file=sys.stderr)
        service.stop()
        return 1
    if reward_key:
        settings.append(f"SPEEDHALL_REWARD_KEY={reward_key}")
    try:  # one write, so that a reader that stops after the lines it knows has them all
        sys.stdout.write("".join(line + "\n" for line in settings))
        sys.stdout.flush()
    except BrokenPipeError:  # nobody reads the settings any more: the service still serves
        sys.stdout = open(os.devnull, "w")
    stopped.wait()
    service.stop()
    return 0


if __name__ == "__main__":
    sys.exit(main())
