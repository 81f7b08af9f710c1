"""Writer of the `.bar` files: the texts of one language, or in `ID.bar` their names."""

import struct
from collections.abc import Mapping, Sequence

ENTRY_COUNTS = (115, 24, 8, 463, 103, 17, 171, 94, 25, 61, 104, 12, 28)
"""The size of each pack, by which the game turns a running index into a pack and an entry."""

NAMES_FILE = "ID.bar"
LANGUAGE_FILES = {
    "english": "UK.bar",
    "french": "FR.bar",
    "german": "DE.bar",
    "spanish": "SP.bar",
    "italian": "IT.bar",
    "japanese": "JP.bar",
    "brazilian": "BR.bar",
    "chinese": "SC.bar",
    "korean": "KR.bar",
    "russian": "RU.bar",
    "turkish": "TR.bar",
    "arabic": "AR.bar",
}
NO_NAME = " "

_MAX_OFFSET = 0xFFFF


def global_index(pack: int, entry: int) -> int:
    """The running index by which the game data names a text."""
    if not 0 <= entry < ENTRY_COUNTS[pack]:
        raise ValueError(f"pack {pack} has no running index for entry {entry}")
    return sum(ENTRY_COUNTS[:pack]) + entry


def arrange(texts: Mapping[tuple[int, int], str], blank: str = "") -> list[list[str]]:
    """Full packs from texts keyed by (pack, entry). The gaps get `blank`: for names, pass NO_NAME."""
    packs = [[blank] * count for count in ENTRY_COUNTS]
    for (pack, entry), text in texts.items():
        packs[pack] += [blank] * (entry + 1 - len(packs[pack]))
        packs[pack][entry] = text
    return packs


def write(packs: Sequence[Sequence[str]]) -> bytes:
    if len(packs) != len(ENTRY_COUNTS):
        raise ValueError(f"a file holds {len(ENTRY_COUNTS)} packs, not {len(packs)}")
    sizes, records = [], bytearray()
    for number, texts in enumerate(packs):
        block, starts = bytearray(), {}
        for text in dict.fromkeys(texts):
            if len(block) > _MAX_OFFSET:
                raise ValueError(f"the texts of pack {number} exceed 64 KiB")
            starts[text] = len(block)
            block += text.encode() + b"\0"
        sizes.append(len(block))
        if texts:
            records += struct.pack(f"<{1 + len(texts)}H", len(texts), *(starts[text] for text in texts)) + block
    return struct.pack(f"<H{len(sizes)}i", len(sizes), *sizes) + records
