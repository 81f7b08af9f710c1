"""String packs whose texts say where they stand."""

from pathlib import Path

from Tools.formats import string_packs


def texts(language: str) -> list[list[str]]:
    packs = [[f"{language} {p}.{i}" for i in range(count)] for p, count in enumerate(string_packs.ENTRY_COUNTS)]
    packs[5] = []
    return packs


def write(out: Path) -> None:
    names = string_packs.arrange({(0, 1): "TWICE", (3, 7): "START", (12, 27): "TWICE"}, string_packs.NO_NAME)
    (out / "ID.bar").write_bytes(string_packs.write(names))
    (out / "UK.bar").write_bytes(string_packs.write(texts("en")))
    (out / "JP.bar").write_bytes(string_packs.write(texts("日本")))
