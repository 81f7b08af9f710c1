"""The words that a player's name may not hold (`badWordList.csv`), from Content/Texts/forbidden-words.txt.

The game reads one word a line and compares upper-cased names with it, so the words are written upper-cased, each on a
line of its own that is ended, and no longer than the 127 bytes that the game keeps of a line.
"""

from Tools.job import CONTENT, ContentError, Files, Job

SOURCE = CONTENT / "Texts" / "forbidden-words.txt"
LONGEST = 127  # bytes


def make() -> Files:
    words = []
    for number, line in enumerate(SOURCE.read_text(encoding="utf-8").splitlines(), 1):
        word = line.strip()
        if not word or word.startswith("#"):
            continue
        if any(character.isspace() for character in word) or len(word.encode()) > LONGEST:
            raise ContentError(SOURCE, f"line {number}", f"{word!r} is not one word of at most {LONGEST} bytes")
        words.append(word.upper())
    return {"data/other.cvk/badWordList.csv": "".join(f"{word}\n" for word in words).encode()}


def jobs() -> list[Job]:
    return [Job("name-filter", make, (), [SOURCE])]
