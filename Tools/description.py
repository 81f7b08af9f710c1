"""Reads the TOML descriptions in Content/ into dataclasses, naming the file and the field of any mistake."""

import dataclasses
import enum
import tomllib
import types
import typing
from pathlib import Path

from Tools.job import ContentError

T = typing.TypeVar("T")


class FieldError(ValueError):
    """Raised by a description's `__post_init__` about one of its own fields."""

    def __init__(self, field: str, reason: str):
        super().__init__(f"{field}: {reason}")
        self.field = field
        self.reason = reason


def require(condition: bool, field: str, reason: str) -> None:
    if not condition:
        raise FieldError(field, reason)


def load(path: Path, kind: type[T]) -> T:
    """The file as a `kind`: a dataclass of scalars, enums (by lower-case name), tuples, lists, dicts and dataclasses."""
    try:
        return _convert(tomllib.loads(path.read_text(encoding="utf-8")), kind, "")
    except (OSError, tomllib.TOMLDecodeError) as error:
        raise ContentError(path, "", str(error)) from None
    except FieldError as error:
        raise ContentError(path, error.field, error.reason) from None


def _member(table: str, name: str) -> str:
    return f"{table}.{name}" if table else name


def _convert(value: object, kind: typing.Any, field: str) -> typing.Any:
    origin, parameters = typing.get_origin(kind), typing.get_args(kind)
    if dataclasses.is_dataclass(kind):
        return _convert_table(value, kind, field)
    if origin in (types.UnionType, typing.Union):
        return _convert_either(value, [choice for choice in parameters if choice is not type(None)], field)
    if origin is typing.Literal:
        require(value in parameters, field, f"expected one of {', '.join(map(str, parameters))}")
        return value
    if origin is dict:
        require(isinstance(value, dict), field, "expected a table")
        return {key: _convert(item, parameters[1], _member(field, key)) for key, item in value.items()}
    if origin in (list, tuple):
        require(isinstance(value, list), field, "expected a list")
        kinds = parameters[:1] * len(value) if origin is list or parameters[-1] is Ellipsis else parameters
        require(len(value) == len(kinds), field, f"expected {len(kinds)} values")
        return origin(_convert(item, kinds[i], f"{field}[{i}]") for i, item in enumerate(value))
    if issubclass(kind, enum.Enum):
        choices = {member.name.lower(): member for member in kind}
        return choices[_convert(value, typing.Literal[tuple(choices)], field)]
    require(type(value) is kind or (kind is float and type(value) is int), field, f"expected {kind.__name__}")
    return kind(value)


def _convert_either(value: object, choices: list, field: str) -> typing.Any:
    for choice in choices[:-1]:
        try:
            return _convert(value, choice, field)
        except FieldError:
            continue
    return _convert(value, choices[-1], field)


def _convert_table(table: object, kind: type, field: str) -> typing.Any:
    require(isinstance(table, dict), field, "expected a table")
    members = {member.name: member for member in dataclasses.fields(kind) if member.init}
    for name in table:
        require(name in members, _member(field, name), "unknown field")
    for name, member in members.items():
        has_default = member.default is not dataclasses.MISSING or member.default_factory is not dataclasses.MISSING
        require(name in table or has_default, _member(field, name), "missing")

    hints = typing.get_type_hints(kind)
    values = {name: _convert(value, hints[name], _member(field, name)) for name, value in table.items()}
    try:
        return kind(**values)
    except FieldError as error:
        raise FieldError(_member(field, error.field), error.reason) from None
