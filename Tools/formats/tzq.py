"""Writer of `.tzq` interactive music: segments, the playlists that choose them, states, and the rules between those."""

import struct
from collections.abc import Sequence
from dataclasses import astuple, dataclass
from enum import IntEnum

from Tools.formats.wav import Encoded, Encoding

FOREVER = -1
_STATE_NAME_SIZE = 28
_HEADER = struct.Struct("<4sI12xI")
_HEADER_BODY_SIZE = 16


class Sync(IntEnum):
    """What a transition waits for."""

    IMMEDIATE = 0
    NEXT_CUE = 4
    NEXT_CUSTOM_CUE = 5
    EXIT_CUE = 6


@dataclass(frozen=True)
class Segment:
    """`cues` are frames: the entry cue, the exit cue (the last frame played), then any custom ones."""

    audio: Encoded
    cues: Sequence[int] = ()


@dataclass(frozen=True)
class Element:
    """A segment by its index, and how to play it. `loops` 0 is for ever."""

    segment: int
    from_beginning: bool = False
    to_end: bool = False
    loops: int = 1
    weight: int = 1


@dataclass(frozen=True)
class Group:
    """Picks in order or by weight. `history` picks are not repeated; -1 means all elements but one."""

    elements: Sequence[Element]
    random: bool = False
    history: int = 0
    passes: int = 1
    picks: int = FOREVER


@dataclass(frozen=True)
class Playlist:
    """Exhausts its groups one after another, or with `in_turn` takes one pick from each."""

    groups: Sequence[Group]
    in_turn: bool = False
    plays: int = 1


@dataclass(frozen=True)
class Rule:
    """Times are seconds. A fade-in ends at its offset from the point of synchronisation; a fade-out starts at its."""

    keep_position: bool = False
    sync: Sync = Sync.IMMEDIATE
    from_beginning: bool = False
    to_end: bool = False
    fade_in: float = 0.0
    fade_in_offset: float = 0.0
    fade_out: float = 0.0
    fade_out_offset: float = 0.0


@dataclass(frozen=True)
class Transition:
    """Allows the move between two states, by name."""

    source: str
    target: str
    rule: Rule = Rule()
    restart_playlist: bool = True


def _chunk(tag: bytes, payload: bytes) -> bytes:
    return struct.pack("<4sI", tag, len(payload)) + payload


def _table(tag: bytes, layout: str, records: Sequence[tuple]) -> bytes:
    if not records:
        return b""
    return _chunk(tag, struct.pack("<I", len(records)) + b"".join(struct.pack(layout, *row) for row in records))


def _segment_chunks(segments: Sequence[Segment], rate: int) -> bytes:
    first = segments[0].audio
    layout = (first.encoding, first.channels, first.block_align)
    records, cues, offset = [], [], 0
    for index, segment in enumerate(segments):
        audio = segment.audio
        if (audio.encoding, audio.channels, audio.block_align) != layout:
            raise ValueError(f"segment {index} is not encoded like the first")
        records.append((offset, len(audio.data), audio.frames))
        cues += [(index, cue) for cue in segment.cues]
        offset += len(audio.data)

    chunks = _chunk(b"Afmt", struct.pack("<HHIHH", first.encoding, first.channels, rate, first.block_align, 16))
    if first.encoding == Encoding.MS_ADPCM:
        chunks += _chunk(b"Msae", first.ms_extension())
    return chunks + _table(b"Segm", "<3I12x", records) + _table(b"Cues", "<4x2i", cues)


def _playlist_chunks(playlists: Sequence[Playlist]) -> bytes:
    groups, elements = [], []
    for number, playlist in enumerate(playlists):
        members = [(place, element) for place, group in enumerate(playlist.groups) for element in group.elements]
        groups += [(number, group.random, group.history, group.passes, group.picks) for group in playlist.groups]
        elements += [(number, index, place, *astuple(element)) for index, (place, element) in enumerate(members)]
    heads = [(playlist.in_turn, playlist.plays) for playlist in playlists]
    return _table(b"Plst", "<2i", heads) + _table(b"Grps", "<i4x4i", groups) + _table(b"Grpe", "<8i", elements)


def _state_chunks(names: Sequence[str], transitions: Sequence[Transition]) -> bytes:
    if any(len(name.encode()) >= _STATE_NAME_SIZE for name in names):
        raise ValueError(f"a state's name takes at most {_STATE_NAME_SIZE - 1} bytes")
    cells = {
        (names.index(move.source), names.index(move.target)): (rule, move.restart_playlist)
        for rule, move in enumerate(transitions)
    }
    states = range(len(names))
    matrix = [(source, *cells.get((source, target), (-1, False))) for source in states for target in states]
    return (
        _table(b"Stat", f"<I{_STATE_NAME_SIZE}s", [(index, name.encode()) for index, name in enumerate(names)])
        + _table(b"Trsn", "<I4xiI", matrix)
        + _table(b"Rule", "<4I4f4x", [astuple(move.rule) for move in transitions])
    )


def pack_tzq(
    segments: Sequence[Segment], states: dict[str, Playlist], transitions: Sequence[Transition] = (), rate: int = 44100
) -> bytes:
    """Returns the file. The music starts in the first state."""
    chunks = _segment_chunks(segments, rate) + _playlist_chunks(list(states.values()))
    chunks += _state_chunks(list(states), transitions)
    audio = b"".join(segment.audio.data for segment in segments)
    body = chunks + _chunk(b"Data", audio)
    return _HEADER.pack(b"TnyN", _HEADER_BODY_SIZE, _HEADER.size + len(body) - len(audio)) + body
