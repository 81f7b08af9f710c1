"""Writes the first inputs of one fuzzer: the files that the tests' fixtures are made of, and a few that the
project's writers make, in the input layout that the fuzzer of that family reads.

usage: python3 -m Tests.Fuzz.seeds FAMILY OUT
"""

import json
import math
import runpy
import struct
import sys
import tempfile
import zlib
from collections.abc import Callable, Iterable
from functools import cache
from pathlib import Path

from Tools.formats import archives, cvk, replay, save_file, sound_pack
from Tools.menus import container

TESTS = Path(__file__).resolve().parent.parent
FILE_SEPARATOR = b"\n--file--\n"  # as kFileSeparator in Support/FuzzInput.h
CRC_LIST_KEY = 7  # as kCrcListKey in Archives.cpp
MAX_SEED_BYTES = 128 * 1024  # larger files only slow the fuzzer down

# The first byte of an input of GameData.cpp, as its enum Kind.
CAREER, OBJECTS, SOUND_SPLINES, CAR_PHYSICS, TEXTS, EFFECTS = range(6)
# The first byte of an input of Scripts.cpp, as its enum Kind.
BYTE_CODE_UNIT, SIZED_BYTE_CODE_UNIT, ACTIONS = range(3)
DO_ACTION = 12
# The first byte of an input of Saves.cpp.
SAVE_FILE, SAVE_TEXT = 0, 1


@cache
def fixtures(folder: str) -> Path:
    """The folder that Tests/<folder>/fixtures.py fills, inside the seeds' scratch folder."""
    out = Path(tempfile.mkdtemp(dir=_scratch))
    script = TESTS / folder / "fixtures.py"
    sys.path.insert(0, str(script.parent))
    runpy.run_path(str(script))["write"](out)
    return out


def files(folder: str, *patterns: str) -> list[bytes]:
    found = sorted({path for pattern in patterns for path in fixtures(folder).rglob(pattern) if path.is_file()})
    return [path.read_bytes() for path in found]


def joined(*parts: bytes) -> bytes:
    return FILE_SEPARATOR.join(parts)


def archive_seeds() -> Iterable[bytes]:
    entries = {"a.txt": b"the first entry\n", "b.bin": bytes(range(256)) * 4}
    made = [
        archives.pack_zip(entries),
        archives.pack_zip(entries, stored={"a.txt", "b.bin"}),
        archives.pack_pak(entries),
        archives.pack_crc_list(entries, CRC_LIST_KEY),
        cvk.pack(entries),
        cvk.pack_with_links(entries, {"c.txt": "elsewhere/c.txt"}),
        cvk.pack_scrambled(entries),
        cvk.pack_scrambled(entries, deflate=False),
        cvk.pack_scrambled(entries, descriptor=True),
        sound_pack.pack_archive(entries),
        sound_pack.pack_hashed_archive(entries),
    ]
    yield from (joined(archive, b"a.txt") for archive in made)
    yield from files("Ombrel/Io", "*.zip", "*.pak", "*.list")
    yield from files("Game/Data", "*.cvk", "*.zip")
    # The sound engine's archives, and zips that other programs wrote as streams, damaged or not.
    yield from (joined(archive, b"first.txt") for archive in files("Tny/Decoders", "*.cvk"))


def image_seeds() -> Iterable[bytes]:
    return files("Ombrel/Textures", "*.bmp", "*.dds", "*.jpg", "*.ktx", "*.png", "*.pvr", "*.tga")


def xml_seeds() -> Iterable[bytes]:
    document = """<?xml version="1.0"?>
<!-- a comment -->
<attributes>
    <string name="Name" value="a &amp; b &lt;c&gt; &#65;&#x42;" />
    <int name="Count" value="-12" />
    <float name="Scale" value="1.5e3" />
    <bool name="On" value="true" />
    <vector3d name="At" value="1, 2, 3" />
    <stringlist name="Names"><string value="x" /><string value="y" /></stringlist>
    <text><![CDATA[raw <text>]]> and more</text>
</attributes>
"""
    yield document.encode()
    yield "\ufeff".encode("utf-16-le") + document.encode("utf-16-le")
    yield "\ufeff".encode("utf-32-be") + document.encode("utf-32-be")
    yield from files("Game/Sound", "*.xml")
    yield from files("Tny/Engine", "*.xml")


def gui_seeds() -> Iterable[bytes]:
    from Tools.gui.gui_file import SKINS, gui_document

    for skin in SKINS:
        yield gui_document(skin).encode()
    yield "\ufeff".encode("utf-32-le") + gui_document().encode("utf-32-le")
    yield b"""<?xml version="1.0"?>
<font type="bitmap">
<Texture index="0" filename="glyphs.png" hasAlpha="false" />
<c c="A" r="0, 0,5 , 8" u="0" o="1" i="0" />
<c c="B" r="10,0,16,8" u="1" o="0" i="0" />
</font>
"""


def scene_file_seeds() -> Iterable[bytes]:
    yield from files("Ombrel/SceneFiles", "*.bdae")
    yield from files("Ombrel/Animation", "*.bdae")
    yield from files("Ombrel/Particles", "*.bdae")  # emitters and forces, with a maximum of 0 and a bare mesh shape


def movie_seeds() -> Iterable[bytes]:
    for folder in ("SwfPlayer/Movie", "SwfPlayer/Avm1", "SwfPlayer/Render", "Game/Menus"):
        yield from files(folder, "*.swf")


def script_seeds() -> Iterable[bytes]:
    for unit in fixtures("SwfPlayer/Avm2").glob("*.abc"):
        kind = SIZED_BYTE_CODE_UNIT if unit.stem.endswith("-sized") else BYTE_CODE_UNIT
        yield bytes([kind]) + unit.read_bytes()
    for movie in files("SwfPlayer/Avm1", "*.swf"):
        for tag in container.read(movie).tags:
            if tag.type == DO_ACTION:
                yield bytes([ACTIONS]) + tag.data


def sound_seeds() -> Iterable[bytes]:
    yield from files("Tny/Decoders", "*.wav", "*.ogg", "*.mpc", "*.tzq")
    yield from files("Tny/Plugins", "*.tnvs", "*.fxb")


def game_data_seeds() -> Iterable[bytes]:
    for folder in ("career", "narrow", "inline", "wide"):
        yield from (bytes([CAREER]) + data for data in files("Game/Data", f"{folder}/gamedata.lvc"))
    types = files("Game/Data", "objects/gol.bin")[0]
    yield from (bytes([OBJECTS]) + joined(types, layer) for layer in files("Game/Data", "objects/*.lvc"))
    yield from (bytes([SOUND_SPLINES]) + data for data in files("Game/Data", "*.SSPL"))
    yield from (bytes([CAR_PHYSICS]) + data for data in files("Game/Physics", "*.car"))
    yield bytes([TEXTS]) + joined(*files("Game/Profile", "data/ID.bar"), *files("Game/Profile", "data/UK.bar"))
    yield bytes([EFFECTS]) + joined(*files("Game/Particles", "plain.bin"), b"steady")
    yield from (bytes([EFFECTS]) + joined(library, b"pair") for library in files("Game/Particles", "1310*.bin"))


def track_seeds() -> Iterable[bytes]:
    for collision in files("Game/Physics", "*.cln"):
        yield collision
    for navigation in files("Game/Race", "*.NVL"):
        yield joined(*files("Game/Physics", "ring.cln"), navigation)


def save_seeds() -> Iterable[bytes]:
    game_data = files("Game/Profile", "data/gamedata.lvc")[0]
    for save in files("Game/Profile", "*.sav"):
        yield bytes([SAVE_FILE]) + joined(save, game_data)
        text = json.dumps(save_file.read(save).document).encode()
        yield bytes([SAVE_TEXT]) + joined(text, game_data)


def recorded_race(cars: int, seconds: int) -> bytes:
    """A race as the game records it: a frame every 250 ms of every car going round a ring, with the camera behind the
    player, and the events of three objects, the first of them reported before the first frame."""
    frames = []
    for i in range(seconds * 4 + 1):
        t = 250 * i
        states = []
        for k in range(cars):
            angle = t / 1000 * (0.2 - 0.01 * k)
            at = (60.0 * math.cos(angle), 0.4, 60.0 * math.sin(angle))
            turn = (0.0, math.sin(angle / 2), 0.0, math.cos(angle / 2))
            states.append(replay.CarState(time_ms=t, body_position=at, engine_rpm=3000.0 + 40 * (i % 50),
                                          front_wheel_speed=30.0, rear_wheel_speed=31.0, gear=1 + min(i // 20, 5),
                                          wheel_angle=0.1, position=at, rotation=turn, body_rotation=turn))
        behind = states[0].position if states else (0.0, 0.0, 0.0)
        camera = replay.CameraState(position=(behind[0], 3.0, behind[2] - 6.0), target=behind, fov=1.1)
        frames.append(replay.Frame(t, camera, states))
    events = [replay.Event(sequence=n, kind=100 + n % 4, payload=(n, 0, 0, 0, 0, 0), sender=n % 3,
                           time_ms=-300 + 170 * n)
              for n in range(seconds * 6)]
    infos = [replay.CarInfo(car_id=k, race_mod=k == 0, render_flags=bytes([k % 2] * 21)) for k in range(cars)]
    return replay.Replay(track_index=1, race_type=0, cars=infos, frames=frames, events=events).to_bytes()


# Playback scripts, one byte a frame as Replays.cpp reads them: forwards, backwards, paused and at other speeds.
PLAYBACK_SCRIPTS = [bytes([0] * 40 + [1] * 40 + [3] + [0] * 5 + [3] + [2 + 4 * 48] * 20 + [2 + 4 * 8] * 20)]


def replay_seeds() -> Iterable[bytes]:
    made = [recorded_race(4, 8), recorded_race(1, 20), recorded_race(0, 30)]
    yield from made
    yield from (joined(race, script) for race in made[:1] for script in PLAYBACK_SCRIPTS)
    yield from files("Game/Rewind", "*.rep")


# The first byte of an input of Http.cpp: its connection settings.
HTTP_PLAIN, HTTP_STREAMING, HTTP_SEPARATE_CHUNKS, HTTP_REPORT, HTTP_HEAD = 0, 1, 2, 4, 8


def http_seeds() -> Iterable[bytes]:
    import gzip

    def reply(status: str, headers: dict[str, str], body: bytes) -> bytes:
        lines = [f"HTTP/1.1 {status}"] + [f"{name}: {value}" for name, value in headers.items()]
        return ("\r\n".join(lines) + "\r\n\r\n").encode() + body

    text = b'{"status": "ok", "data": [1, 2, 3]}'
    chunked = b"5\r\nhello\r\n7;ext=1\r\n, world\r\n0\r\nTrailer: x\r\n\r\n"
    events = b"id: 1\nevent: ping\ndata: first\ndata: second\n\n: comment\nretry: 100\r\ndata: x\r\r\n"
    plain = reply("200 OK", {"Content-Type": "application/json", "Content-Length": str(len(text)), "Etag": '"a1"'}, text)
    yield bytes([HTTP_PLAIN]) + plain
    yield bytes([HTTP_REPORT]) + plain
    yield bytes([HTTP_HEAD]) + plain
    yield bytes([HTTP_SEPARATE_CHUNKS]) + reply("200 OK", {"Transfer-Encoding": "chunked"}, chunked)
    yield bytes([HTTP_PLAIN]) + reply("200 OK", {"Content-Encoding": "gzip", "Content-Type": "text/html"},
                                      gzip.compress(b"<html>page</html>" * 20))
    yield bytes([HTTP_STREAMING]) + reply("200 OK", {"Content-Type": "text/event-stream"}, events)
    yield bytes([HTTP_STREAMING]) + reply("200 OK", {"Content-Type": "text/event-stream",
                                                     "Transfer-Encoding": "chunked"}, b"e\r\ndata: chunked\n\n\r\n0\r\n\r\n")
    yield bytes([HTTP_REPORT]) + reply("404 Not Found", {"Content-Type": "text/plain", "Content-Length": "9"},
                                       b"not found")
    yield bytes([HTTP_PLAIN]) + reply("100 Continue", {}, reply("302 Found", {"Location": "/elsewhere"}, b""))
    yield bytes([HTTP_PLAIN]) + reply("200 OK", {"Content-Length": "100"}, b"short")
    yield bytes([HTTP_PLAIN]) + b"HTTP/1.0 200\nX: a:b:c\n  folded\n\nbody"


def _varint(value: int) -> bytes:
    value &= (1 << 64) - 1
    out = bytearray()
    while True:
        byte = value & 0x7F
        value >>= 7
        out.append(byte | (0x80 if value else 0))
        if not value:
            return bytes(out)


def _field(number: int, value: int | bytes) -> bytes:
    if isinstance(value, bytes):
        return _varint(number << 3 | 2) + _varint(len(value)) + value
    return _varint(number << 3) + _varint(value)


def tracking_record(event: int, token: int, params: list[int | str], version: str = "1.2.0") -> bytes:
    """One framed record of an event file: size, CRC-32 and the Event message (TrevikEvents.proto)."""
    encoded = [_field(1, p.encode()) if isinstance(p, str) else _field(2, p) for p in params]
    payload = (_field(1, event) + _field(2, token) + _field(3, 1_700_000_000 + token) + _field(4, 0) + _field(5, 10)
               + _field(6, 1_700_000_000) + _field(7, version.encode()) + b"".join(_field(8, p) for p in encoded)
               + _field(9, 1) + _field(10, 5))
    return struct.pack("<II", len(payload), zlib.crc32(payload)) + payload


def tracking_store_seeds() -> Iterable[bytes]:
    events = b"".join(tracking_record(1000, n, ["car", n]) for n in range(1, 6))
    markers = struct.pack("<IBIIII", 5, 1, 12_000, 0, 0, 0)
    time_data = struct.pack("<7I", 1_700_000_000, 1_699_990_000, 30, 2, 1, 0, 0)
    session = struct.pack("<III", 1, 1_700_000_000, 60)
    batched = json.dumps({"1001": [{"amount": 3, "item": "coins", "count": 2}]}).encode()
    debug = b'{"DEFAULT": {"LOG": 1}}'
    # The reply's first byte picks its status: 0 and 1 are 200, 2 is 400.
    yield joined(events, b"", markers, time_data, session, batched, b"", debug, b"\x00200")
    yield joined(b"", events, markers, time_data[:16], session, b"", b"", b"", b"\x00200|3")
    yield joined(events + events[:20], b"", markers, b"", b"", b"[1, 2]", b"", b"", b"\x02400")
    yield joined(tracking_record(1000, 1, ["car", 2], version=""), b"", struct.pack("<IBIIII", 1, 0, 0, 9, 9, 9))


# The first byte of an input of PriceList.cpp.
PRICE_CACHE, PRICE_BODY = 0, 1


def price_list_seeds() -> Iterable[bytes]:
    prices = {
        "prices": [
            {"item": "car1", "billing_methods": [{"price": [{"currency": "coins", "price": 640}]}]},
            {"item": "car2", "billing_methods": [{"price": [{"currency": "cash", "price": 12, "discount": 20}]}]},
            {"item": "nitro", "billing_methods": [{"price": [{"currency": "percent", "price": 1.5}]}]},
            {"item": "boost", "billing_methods": [{"price": [{"currency": "coins", "price": 10}]}], "quantity": 3},
            {"item": "coins_pack", "amount": 500, "billing_methods": [{"price": [{"currency": "money", "price": 0.99}]}]},
        ],
        "promotion": {"item": "car2", "discount": 30, "end": 1_900_000_000},
    }
    nonce = b"n0nce-._~abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123"
    body = json.dumps(prices).encode()
    yield bytes([PRICE_BODY]) + joined(body, nonce)
    yield bytes([PRICE_BODY]) + joined(b'{"prices": [{"item": "car1"}], "promotion": []}', b"")
    yield bytes([PRICE_CACHE]) + json.dumps({"body": body.decode(), "nonce": nonce.decode(),
                                             "signature": "QUJD" * 43}).encode()
    yield bytes([PRICE_CACHE]) + b'{"body": "{}", "nonce": "", "signature": "%%%"}'


def welcome_page_seeds() -> Iterable[bytes]:
    page = b'<html><head><script>var CntntVldtnIdntfr = "0123456789abcdef0123456789abcdef";</script></head>' \
           b'<body><a href="goto:garage">Garage</a> <a href="quit">Close</a></body></html>'
    # The language byte, the ids, the cached page and its tag, the server's reply (status byte, body) and its tag.
    yield bytes([0]) + joined(b"spring", page, b'"tag-1"', b"\x00" + page, b'"tag-2"')
    yield bytes([3]) + joined(b"spring,summer_2,../x,", page, b"W/\"weak\"", b"\x01", b"")
    yield bytes([11]) + joined(b"a" * 64, page.replace(b";", b""), b"", b"\x02not found", b"")
    yield bytes([0]) + joined(b"spring", b"\xff\xfe" + page, b'"tag"\r\nX-Other: 1', b"", b"")


# The first byte of each document of an input of OnlineConfig.cpp, as its enum Kind.
CONFIG_CURRENT, CONFIG_LOOK_AHEAD, CONFIG_NOT_MODIFIED, CONFIG_CACHE, ONLINE_CONFIG = range(5)


def online_config_seeds() -> Iterable[bytes]:
    crm = {
        "tags": ["spring", 5, "sale"],
        "pointcut_actions": [
            {"id": "reward", "type": "give_object", "frequency": 1.0, "item": "coins", "quantity": 50,
             "limit": [{"max": 1, "interval": 86400}],
             "pointcuts": [{"name": "level_up", "conditions": ["level > 5"]}]},
            {"id": "welcome", "type": "popup", "frequency": 1.0, "popup_id": "welcome_page",
             "pointcuts": [{"name": "enter_section", "conditions": ["section == shop"]}]},
            {"id": "ads", "type": "ad_non_game_popups", "frequency": 0.5, "tags": ["a", "b"],
             "pointcuts": [{"name": "enter_section"}]},
            {"id": "site", "type": "launch_url", "frequency": 1.0, "url": "https://127.0.0.1:9/site",
             "pointcuts": [{"name": "level_up"}]},
        ],
    }
    current = dict(crm, expiry="2090-01-01 00:00:00",
                   offline_store={"prices": [{"item": "car1", "billing_methods": [{"price": [
                       {"currency": "coins", "price": 640}]}]}]},
                   leaderboard_prize={"k_leaderboards": [{"id": "weekly", "prizes": [{"rank": 1, "coins": 100}]}]})
    later = dict(current, expiry="2090-02-01 00:00:00")
    chain = json.dumps([{"quorraConfig": current, "quorraEtag": "e1"}, {"quorraConfig": later}]).encode()
    online = {
        "connectivity_tracker_url": "https://127.0.0.1:9/status", "mervalis_url_ios": "https://127.0.0.1:9/link",
        "data_time_to_upload": 300, "time_redresh_offline_store": "600", "time_to_retrieve_messages": 60,
        "check_online_config_interval": 3600,
        "version_update_strings": {"message_body": {"English": "Update"}, "button_ok": {"English": "OK"},
                                   "button_ignore": {"English": "Later"}},
        "banned_from_social": {"message": "no"}, "banned_from_game": {"u1": True},
        "time_limited_events_config": [{"id": 1, "start": "2013-06-01 00:00:00", "end": "2090-01-01 00:00:00",
                                        "car_id": 1, "car_discount": 20}],
        "leaderboard_prize": {"k_leaderboards": []}, "coin_packs_icons": {"pack1": "https://127.0.0.1:9/i.png"},
        "interstitial_config": {"placements": [{"name": "race_end", "frequency": 2}]},
    }
    yield joined(bytes([CONFIG_CURRENT]) + json.dumps(current).encode(),
                 bytes([CONFIG_LOOK_AHEAD]) + json.dumps(later).encode(), bytes([CONFIG_NOT_MODIFIED]))
    yield bytes([CONFIG_CACHE]) + struct.pack("<I", len(chain)) + chain
    yield bytes([CONFIG_CACHE]) + struct.pack("<I", len(chain) + 10) + chain
    yield bytes([ONLINE_CONFIG]) + json.dumps(online).encode()
    yield joined(bytes([ONLINE_CONFIG]) + b'{"check_online_config_interval": -5, "version_update_strings": 1}',
                 bytes([CONFIG_CURRENT]) + b'[{"expiry": "bad date"}, {"pointcut_actions": 5}]')


# Replies.cpp: the receivers of a reply, as its enum Receiver, and the operations, as its kOperations.
(OLDEST_REQUEST, MAIN, SOCIAL, LOGIN, SNS_LOGIN, LINK_CREDENTIAL, SERVICE_URL_LOCATED, LEADERBOARDS, CHALLENGES,
 REVENGE_DATA, INBOX, CLANS, OPPONENT_PROFILES, SERVICE_REPLY_LISTS, SERVER_DATE, STORED_PROFILE, FACEBOOK) = range(17)
OPERATIONS = [501, 1001, 1002, 1004, 1007, 1008, 1011, 1014, 1015, 1016, 1018, 1019, 1020, 1021, 1023, 2001, 2003,
              2006, 2007, 2501, 2502, 2507, 2509, 2513, 3001, 3002, 3501, 3502, 3503, 3505, 3508, 4007, 4010, 4011,
              4012, 4014, 4016, 4017, 4018, 4019, 4022, 4023, 4025, 4034, 4035, 4501, 4508, 6501]


def replies_seeds() -> Iterable[bytes]:
    def reply(receiver: int, operation: int, body: object, params: object = None, result: int = 0) -> bytes:
        text = body if isinstance(body, bytes) else json.dumps(body).encode()
        record = bytes([receiver, OPERATIONS.index(operation) if operation in OPERATIONS else operation, result])
        return record + text + (b"\0" + json.dumps(params).encode() if params is not None else b"")

    profile = {"credential": "anonymous:u2", "name": "Ann", "_cars": [1, 2], "level": 7, "credentials":
               ["anonymous:u2", "facebook:88"], "avatar": "https://127.0.0.1:9/a.png", "language": "en"}
    board = [{"credential": "anonymous:u2", "rank": 1, "score": 61500, "data": {"car": 1, "name": "Ann"}},
             {"credential": "anonymous:u1", "rank": 2, "score": 62000, "data": "x"}]
    inbox = [{"id": "m1", "from": "anonymous:u2", "body": json.dumps({"type": "gift", "coins": 5}), "time": 1371751200},
             {"id": "m2", "from": "facebook:88", "body": "plain", "time": "bad"}]
    group = {"id": "g1", "name": "Team", "members": [{"credential": "anonymous:u2", "role": "owner"}],
             "_logo": 3, "max_members": 10}
    yield joined(reply(MAIN, 2507, {"credentials": ["anonymous:u1", "facebook:77"]}),
                 reply(MAIN, 1018, profile), reply(MAIN, 3001, {"time": 1371751200}),
                 reply(MAIN, 3002, b'"https://127.0.0.1:9/svc"', {"service": "storage"}))
    yield joined(reply(LEADERBOARDS, 2001, board, {"name": "track_1", "offset": 0}),
                 reply(LEADERBOARDS, 2003, board, {"name": "weekly"}), reply(LEADERBOARDS, 1016, [profile]))
    yield joined(reply(INBOX, 3505, inbox), reply(INBOX, 3508, {}, {"ids": ["m1"]}))
    yield joined(reply(CLANS, 4019, group, {"group_id": "g1"}), reply(CLANS, 4025, group["members"]),
                 reply(CLANS, 4016, group, result=3))
    yield joined(reply(CHALLENGES, 1011, [profile], {"level": 7}), reply(REVENGE_DATA, 1002, {"ghost": "AAAA"}),
                 reply(OPPONENT_PROFILES, 1016, [profile, {"credential": 5}]))
    yield joined(reply(SOCIAL, 4014, {"credentials": ["facebook:88"]}), reply(SOCIAL, 4035, [{"text": "hi"}]),
                 reply(LOGIN, 2501, {"access_token": "t", "expires": 3600}), reply(SNS_LOGIN, 2502, {}),
                 reply(LINK_CREDENTIAL, 2513, {"conflict": profile}, result=4), reply(SERVICE_URL_LOCATED, 3002, b"x"))
    yield joined(reply(OLDEST_REQUEST, 0, {"ok": True}), reply(OLDEST_REQUEST, 0, [1, 2, 3], result=1))
    yield joined(reply(SERVICE_REPLY_LISTS, 0, [{"a": 1}, 2, None]), reply(SERVER_DATE, 0, b"Sun, 06 Nov 1994 08:49:37 GMT"),
                 reply(STORED_PROFILE, 0, b"AAAAAAAAAAA="), reply(SERVER_DATE, 0, b"Sunday, 06-Nov-94 08:49:37 GMT"))
    # The social network's answers: the byte after the receiver is the request type (2 the user id, 3 the friends).
    yield joined(reply(FACEBOOK, 2, {"id": "88", "name": "Ann Bee", "picture": {"data": {"url": "https://127.0.0.1:9/p"}}}),
                 reply(FACEBOOK, 3, {"data": [{"id": "90", "name": "Cy", "installed": True}],
                                     "paging": {"next": "https://127.0.0.1:9/n"}}),
                 reply(FACEBOOK, 11, {"data": [{"user": {"id": "90"}, "score": 10}]}))


def sns_config_seeds() -> Iterable[bytes]:
    networks = {"Facebook": {"appID": "1234"}, "VK": {"appID": "77"}, "Twitter": {"apiKey": "a", "consumerKey": "b",
                "consumerSecret": "c"}, "SinaWeibo": {"appID": "s", "appSecret": "t"}, "Kakao": {"appID": "k"},
                "Renren": {"appID": "r", "apiKey": "q", "secretKey": "z"}, "GameCenter": {}, "Test": {}, "Ldap": {},
                "EmailPhonebook": {}, "NumberPhonebook": {}, "GameAPI": {}}
    yield json.dumps({"snsConfig": {"iPhone": networks, "Android": networks}}).encode()
    yield json.dumps({"snsConfig": {"iPhone": {"Facebook": 1, "VK": [], "Twitter": {"apiKey": 5}}}}).encode()
    yield b'{"snsConfig": {"iPhone": {"Facebook": {"appID": "1"'
    yield b'{"snsConfig": []}'


FAMILIES: dict[str, Callable[[], Iterable[bytes]]] = {
    "archives": archive_seeds,
    "images": image_seeds,
    "xml": xml_seeds,
    "gui": gui_seeds,
    "scenefiles": scene_file_seeds,
    "movies": movie_seeds,
    "scripts": script_seeds,
    "sounds": sound_seeds,
    "gamedata": game_data_seeds,
    "tracks": track_seeds,
    "saves": save_seeds,
    "replays": replay_seeds,
    "snsconfig": sns_config_seeds,
    "http": http_seeds,
    "trackingstore": tracking_store_seeds,
    "pricelist": price_list_seeds,
    "welcomepages": welcome_page_seeds,
    "onlineconfig": online_config_seeds,
    "replies": replies_seeds,
}


_scratch: Path


def main(family: str, out: Path) -> None:
    global _scratch
    out.mkdir(parents=True, exist_ok=True)
    count = 0
    with tempfile.TemporaryDirectory(prefix="speedhall-seeds-") as scratch:
        _scratch = Path(scratch)
        for seed in FAMILIES[family]():
            if len(seed) <= MAX_SEED_BYTES:
                (out / f"seed{count:03}").write_bytes(seed)
                count += 1
    print(f"{count} seeds for {family} in {out}")


if __name__ == "__main__":
    main(sys.argv[1], Path(sys.argv[2]))
