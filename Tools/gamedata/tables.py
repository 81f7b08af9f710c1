"""Reading the career's tables: every mistake names the file and the field."""

import tomllib
from pathlib import Path
from typing import Any

from Tools.job import ContentError


def load(source: Path) -> dict[str, Any]:
    try:
        with source.open("rb") as file:
            return tomllib.load(file)
    except tomllib.TOMLDecodeError as error:
        raise ContentError(source, "", f"not TOML: {error}") from error


class Table:
    """One table of a file, with the path of its fields for error messages."""

    def __init__(self, source: Path, values: dict[str, Any], path: str = ""):
        self.source = source
        self.values = values
        self.path = path

    def field(self, name: str) -> str:
        return f"{self.path}.{name}" if self.path else name

    def fail(self, name: str, reason: str) -> ContentError:
        return ContentError(self.source, self.field(name), reason)

    def get(self, name: str, kind: type | tuple[type, ...], default: Any = None) -> Any:
        if name not in self.values:
            if default is None:
                raise self.fail(name, "missing")
            return default
        value = self.values[name]
        kinds = kind if isinstance(kind, tuple) else (kind,)
        if float in kinds and isinstance(value, int) and not isinstance(value, bool):
            value = float(value)
        if not isinstance(value, kinds) or (isinstance(value, bool) and bool not in kinds):
            raise self.fail(name, f"{value!r} is not {' or '.join(each.__name__ for each in kinds)}")
        return value

    def number(self, name: str, low: float, high: float, default: Any = None, kind: type = int) -> Any:
        value = self.get(name, kind, default)
        if not low <= value <= high:
            raise self.fail(name, f"{value} is not between {low} and {high}")
        return value

    def numbers(self, name: str, count: int, low: float, kind: type = int, default: Any = None) -> list:
        values = self.get(name, list, default)
        if len(values) != count:
            raise self.fail(name, f"{len(values)} values, not {count}")
        for value in values:
            if kind is float and isinstance(value, int) and not isinstance(value, bool):
                continue
            if not isinstance(value, kind) or isinstance(value, bool) or value < low:
                raise self.fail(name, f"{value!r} is not a {kind.__name__} of at least {low}")
        return [kind(value) for value in values]

    def table(self, name: str) -> "Table":
        return Table(self.source, self.get(name, dict), self.field(name))

    def tables(self, name: str) -> list["Table"]:
        return [self.entry(name, index, value) for index, value in enumerate(self.get(name, list))]

    def entry(self, name: str, index: int, value: Any) -> "Table":
        if not isinstance(value, dict):
            raise ContentError(self.source, f"{self.field(name)}[{index}]", "is not a table")
        return Table(self.source, value, f"{self.field(name)}[{index}]")
