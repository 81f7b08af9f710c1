"""Reads and writes a unit of ActionScript 3 byte code. Every pool has its implicit entry 0."""

import struct
from dataclasses import dataclass, field
from enum import IntEnum

from Tools.menus import wire
from Tools.menus.wire import sequence, u30

VERSION = struct.pack("<HH", 16, 46)
PACKAGE_NAMESPACE = 0x16
QNAME, MULTINAME, RUNTIME_NAME, TYPE_NAME = 0x07, 0x09, 0x1B, 0x1D
NEEDS_ARGUMENTS, NEEDS_REST, HAS_OPTIONAL, HAS_PARAM_NAMES = 0x01, 0x04, 0x08, 0x80
_HAS_PROTECTED_NAMESPACE = 0x08
_HAS_METADATA = 0x40
_MULTINAME_FIELDS = {0x07: 2, 0x0D: 2, 0x09: 2, 0x0E: 2, 0x0F: 1, 0x10: 1, 0x11: 0, 0x12: 0, 0x1B: 1, 0x1C: 1}


class TraitType(IntEnum):
    SLOT = 0
    METHOD = 1
    GETTER = 2
    SETTER = 3
    CLASS = 4
    FUNCTION = 5
    CONST = 6


@dataclass
class Trait:
    """`index` is a variable's type, or else the method or class; `value` a constant's index and kind."""

    name: int
    type: TraitType
    slot: int = 0
    index: int = 0
    value: tuple[int, int] = (0, 0)

    @property
    def is_variable(self) -> bool:
        return self.type in (TraitType.SLOT, TraitType.CONST)

    @property
    def is_callable(self) -> bool:
        return self.type in (TraitType.METHOD, TraitType.GETTER, TraitType.SETTER)


@dataclass
class Body:
    """An exception entry is from, to, target, type and variable name; `traits` are the activation's."""

    code: bytes = b""
    local_count: int = 1
    max_stack: int = 0
    max_scope_depth: int = 0
    exceptions: list[tuple[int, ...]] = field(default_factory=list)
    traits: list[Trait] = field(default_factory=list)


@dataclass
class Method:
    """`types` holds the return type, then the parameters'; an option is a constant's index and kind."""

    types: list[int] = field(default_factory=lambda: [0])
    flags: int = 0
    options: list[tuple[int, int]] = field(default_factory=list)
    body: Body | None = None


@dataclass
class Class:
    name: int
    super_name: int
    constructor: int
    initialiser: int = 0
    flags: int = 0
    interfaces: list[int] = field(default_factory=list)
    traits: list[Trait] = field(default_factory=list)
    static_traits: list[Trait] = field(default_factory=list)


@dataclass
class Script:
    initialiser: int
    traits: list[Trait] = field(default_factory=list)


def _index_of(pool: list, entry) -> int:
    if entry not in pool[1:]:
        pool.append(entry)
    return pool.index(entry, 1)


@dataclass
class Unit:
    """A namespace is its kind and name; a multiname its kind and then its fields as in the file."""

    ints: list[int] = field(default_factory=lambda: [0])
    uints: list[int] = field(default_factory=lambda: [0])
    doubles: list[float] = field(default_factory=lambda: [0.0])
    strings: list[str] = field(default_factory=lambda: [""])
    namespaces: list[tuple[int, int]] = field(default_factory=lambda: [(0, 0)])
    namespace_sets: list[list[int]] = field(default_factory=lambda: [[]])
    multinames: list[tuple[int, ...]] = field(default_factory=lambda: [(QNAME, 0, 0)])
    methods: list[Method] = field(default_factory=list)
    classes: list[Class] = field(default_factory=list)
    scripts: list[Script] = field(default_factory=list)
    metadata: list[tuple[int, list[tuple[int, int]]]] = field(default_factory=list)
    """Each record is a name and its keys and values, all strings. The reader drops them."""

    def string(self, text: str) -> int:
        return _index_of(self.strings, text)

    def double(self, value: float) -> int:
        return _index_of(self.doubles, value)

    def qname(self, qualified_name: str) -> int:
        """The multiname of a public name such as "flash.events.Event", added if need be."""
        package, _, name = qualified_name.rpartition(".")
        namespace = _index_of(self.namespaces, (PACKAGE_NAMESPACE, self.string(package)))
        return _index_of(self.multinames, (QNAME, namespace, self.string(name)))

    def add_method(self, method: Method) -> int:
        self.methods.append(method)
        return len(self.methods) - 1

    def name_of(self, multiname: int) -> str:
        """Without its package; empty for a name that is computed at run time."""
        kind, *fields = self.multinames[multiname]
        return self.strings[{QNAME: fields[-1], MULTINAME: fields[0]}.get(kind, 0)] if fields else ""

    def qualified_name_of(self, multiname: int) -> str:
        kind, *fields = self.multinames[multiname]
        namespace = fields[0] if kind == QNAME else self.namespace_sets[fields[1]][0] if kind == MULTINAME else 0
        package = self.strings[self.namespaces[namespace][1]]
        return f"{package}.{self.name_of(multiname)}" if package else self.name_of(multiname)


class _UnitReader(wire.Reader):
    def numbers(self, count: int) -> list[int]:
        return [self.u30() for _ in range(count)]

    def pool(self, pool: list, read) -> None:
        pool += [read() for _ in range(self.u30() - 1)]

    def multiname(self) -> tuple[int, ...]:
        kind = self.u8()
        if kind == TYPE_NAME:
            base, parameters = self.u30(), self.sequence(self.u30)
            return (kind, base, len(parameters), *parameters)
        return (kind, *self.numbers(_MULTINAME_FIELDS[kind]))

    def method(self) -> Method:
        parameter_count = self.u30()
        method = Method(self.numbers(parameter_count + 1))
        self.u30()  # name
        flags = self.u8()
        method.flags = flags & ~(HAS_OPTIONAL | HAS_PARAM_NAMES)
        if flags & HAS_OPTIONAL:
            method.options = self.sequence(lambda: (self.u30(), self.u8()))
        if flags & HAS_PARAM_NAMES:
            self.numbers(parameter_count)
        return method

    def trait(self) -> Trait:
        name, kind = self.u30(), self.u8()
        trait = Trait(name, TraitType(kind & 0x0F), self.u30(), self.u30())
        if trait.is_variable and (index := self.u30()):
            trait.value = (index, self.u8())
        if kind & _HAS_METADATA:
            self.sequence(self.u30)
        return trait

    def instance(self) -> Class:
        name, super_name, flags = self.u30(), self.u30(), self.u8()
        if flags & _HAS_PROTECTED_NAMESPACE:
            self.u30()
        interfaces = self.sequence(self.u30)
        flags &= ~_HAS_PROTECTED_NAMESPACE
        return Class(name, super_name, self.u30(), 0, flags, interfaces, self.sequence(self.trait))

    def body(self) -> Body:
        max_stack, local_count, _, max_scope_depth = self.numbers(4)
        code = self.take(self.u30())
        exceptions = self.sequence(lambda: tuple(self.numbers(5)))
        return Body(code, local_count, max_stack, max_scope_depth, exceptions, self.sequence(self.trait))


def read(data: bytes) -> Unit:
    """Metadata, protected namespaces and the names of methods and parameters are dropped."""
    reader = _UnitReader(data)
    reader.take(len(VERSION))
    unit = Unit()
    reader.pool(unit.ints, reader.u30)
    reader.pool(unit.uints, reader.u30)
    reader.pool(unit.doubles, lambda: struct.unpack("<d", reader.take(8))[0])
    reader.pool(unit.strings, lambda: reader.take(reader.u30()).decode())
    reader.pool(unit.namespaces, lambda: (reader.u8(), reader.u30()))
    reader.pool(unit.namespace_sets, lambda: reader.sequence(reader.u30))
    reader.pool(unit.multinames, reader.multiname)
    unit.methods = reader.sequence(reader.method)
    reader.sequence(lambda: (reader.u30(), reader.numbers(2 * reader.u30())))
    unit.classes = reader.sequence(reader.instance)
    for record in unit.classes:
        record.initialiser, record.static_traits = reader.u30(), reader.sequence(reader.trait)
    unit.scripts = reader.sequence(lambda: Script(reader.u30(), reader.sequence(reader.trait)))
    for _ in range(reader.u30()):
        method = unit.methods[reader.u30()]
        method.body = reader.body()
    return unit


def _pool(pool: list, encode) -> bytes:
    return u30(len(pool)) + b"".join(map(encode, pool[1:]))


def _constant_pools(unit: Unit) -> bytes:
    return b"".join(
        [
            _pool(unit.ints, u30),
            _pool(unit.uints, u30),
            _pool(unit.doubles, lambda value: struct.pack("<d", value)),
            _pool(unit.strings, lambda text: wire.sized(text.encode())),
            _pool(unit.namespaces, lambda entry: u30(*entry)),
            _pool(unit.namespace_sets, lambda entry: sequence(map(u30, entry))),
            _pool(unit.multinames, lambda entry: u30(*entry)),
        ]
    )


def _traits(traits: list[Trait]) -> bytes:
    def encode(trait: Trait) -> bytes:
        value = (trait.value if trait.value[0] else (0,)) if trait.is_variable else ()
        return u30(trait.name, trait.type, trait.slot, trait.index, *value)

    return sequence(map(encode, traits))


def _method(method: Method) -> bytes:
    out = u30(len(method.types) - 1, *method.types, 0) + bytes([method.flags | (HAS_OPTIONAL if method.options else 0)])
    return out + (sequence(u30(*option) for option in method.options) if method.options else b"")


def _body(body: Body) -> bytes:
    out = u30(body.max_stack, body.local_count, 0, body.max_scope_depth) + wire.sized(body.code)
    return out + sequence(u30(*entry) for entry in body.exceptions) + _traits(body.traits)


def _classes_and_scripts(unit: Unit) -> bytes:
    def instance(record: Class) -> bytes:
        out = u30(record.name, record.super_name, record.flags) + sequence(map(u30, record.interfaces))
        return out + u30(record.constructor) + _traits(record.traits)

    statics = b"".join(u30(record.initialiser) + _traits(record.static_traits) for record in unit.classes)
    scripts = sequence(u30(script.initialiser) + _traits(script.traits) for script in unit.scripts)
    return sequence(map(instance, unit.classes)) + statics + scripts


def _metadata(name: int, items: list[tuple[int, int]]) -> bytes:
    """The keys come first, then the values."""
    return u30(name, len(items), *(key for key, _ in items), *(value for _, value in items))


def write(unit: Unit, sized: bool = False) -> bytes:
    """The content of a DoABC tag after its flags and name; with `sized`, that of tag 300."""
    frame = wire.sized if sized else bytes
    methods = sequence(frame(_method(method)) for method in unit.methods)
    bodies = sequence(u30(i) + frame(_body(method.body)) for i, method in enumerate(unit.methods) if method.body)
    metadata = sequence(_metadata(name, items) for name, items in unit.metadata)
    definitions = metadata + _classes_and_scripts(unit)
    records = u30(len(unit.methods)) + definitions + methods if sized else methods + definitions
    return VERSION + _constant_pools(unit) + records + bodies
