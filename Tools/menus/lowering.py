"""Rewrites one method of the compiler's into code that the player runs with the same meaning.

The player gives a method no outer scopes, and searches the scopes that it has without regard to letter case. So the
result uses none: a field is reached through register 0, a class through its package, and a captured variable through
the activation object, which a closure receives as its `this`. Slot 0 of an activation leads to the enclosing one.
"""

from dataclasses import dataclass

from Tools.menus import abc
from Tools.menus.code import Code, Instruction, Label, instructions, op
from Tools.menus.opcodes import BY_NAME

ACTIVATION_SLOTS = 32
_PARENT_SLOT = 0
_FINDS = ("findproperty", "findpropstrict")
_SUPER_ACCESSES = ("callsuper", "callsupervoid", "getsuper", "setsuper")
_ENDS_FLOW = ("jump", "lookupswitch", "returnvalue", "returnvoid", "throw")

#: The player would only spend time on these. Dropping astype leaves casts unchecked.
_DROPPED = ("coerce", "coerce_a", "coerce_o", "convert_o", "astype", "label", "nop", "debug", "debugline", "debugfile")
_RENAMED = {
    "add_i": "add",
    "subtract_i": "subtract",
    "multiply_i": "multiply",
    "negate_i": "negate",
    "strictequals": "equals",
    "convert_s": "coerce_s",
    "callproplex": "callproperty",
    "inclocal": "inclocal_i",
}
_SOURCE_OF = {"typeof": "Type.typeof", "in": "the `in` operator", "applytype": "flash.Vector"}

Activation = dict[str, int]
"""The slots of a method's captured variables, by name."""


class Unsupported(Exception):
    """Something that the player cannot run."""


@dataclass
class Lowered:
    """`closures` are the methods that the code makes into functions; `scopes` the activations they see, nearest first."""

    code: Code
    local_count: int
    closures: list[int]
    scopes: list[Activation]
    globals: set[str]
    super_accesses: set[str]


def _pop_count(unit: abc.Unit, instruction: Instruction) -> int:
    opcode = BY_NAME[instruction.name]
    count = opcode.pops
    for kind, operand in zip(opcode.operands, instruction.operands):
        if kind == "a":
            count += operand * (2 if instruction.name == "newobject" else 1)
        elif kind == "m" and unit.multinames[operand][0] == abc.RUNTIME_NAME:
            count += 1
    return count


def find_receivers(unit: abc.Unit, code: Code) -> dict[Instruction, Instruction]:
    """For each instruction whose deepest operand comes from a scope search, that search."""
    places = {item: index for index, item in enumerate(code) if isinstance(item, Label)}
    receivers = {}
    visited = set()
    pending: list[tuple[int, list[Instruction | None]]] = [(0, [])]
    while pending:
        index, stack = pending.pop()
        while index < len(code) and index not in visited:
            visited.add(index)
            item = code[index]
            index += 1
            if isinstance(item, Label):
                continue
            popped = [stack.pop() for _ in range(_pop_count(unit, item))]
            if item.name in ("dup", "swap"):
                stack += popped * 2 if item.name == "dup" else popped
                continue
            if popped and popped[-1]:
                receivers[item] = popped[-1]
            stack += [item if item.name in _FINDS else None] * BY_NAME[item.name].pushes
            pending += [(places[label], list(stack)) for label in item.targets]
            if item.name in _ENDS_FLOW:
                break
    return receivers


class _Lowering:
    def __init__(self, unit: abc.Unit, body: abc.Body, code: Code, outer: list[Activation]):
        self.unit = unit
        self.outer = outer
        self.own = {unit.name_of(trait.name): trait.slot for trait in body.traits}
        self.has_activation = any(item.name == "newactivation" for item in code)
        self.activation, self.a, self.b = range(body.local_count, body.local_count + 3)
        self.receivers = find_receivers(unit, code)
        self.super_searches = {find for user, find in self.receivers.items() if user.name in _SUPER_ACCESSES}
        scopes = [self.own, *outer] if self.has_activation else outer
        self.result = Lowered([], body.local_count, [], scopes, set(), set())

    def lower(self, item: Instruction) -> Code:
        if item.name in _DROPPED:
            return []
        if item in self.receivers and (place := self._captured(self.receivers[item])):
            return self._access_captured(item, place[1])
        if item.name in _SUPER_ACCESSES:
            self.result.super_accesses.add(self.unit.name_of(item.operands[0]))
        if rewrite := getattr(self, f"_lower_{item.name}", None):
            return rewrite(item)
        name = _RENAMED.get(item.name, item.name)
        if not BY_NAME[name].supported:
            raise Unsupported(f"{_SOURCE_OF[name]} (opcode {name})" if name in _SOURCE_OF else f"opcode {name}")
        return [op(name, *item.operands)]

    def _captured(self, search: Instruction) -> tuple[int, int] | None:
        """How many activations out the variable lies, and its slot."""
        name = self.unit.qualified_name_of(search.operands[0])
        return next(((depth, scope[name]) for depth, scope in enumerate(self.outer) if name in scope), None)

    def _access_captured(self, item: Instruction, slot: int) -> Code:
        if item.name not in ("getproperty", "setproperty", "initproperty"):
            raise Unsupported(f"{item.name} on a captured variable")
        return [op("getslot" if item.name == "getproperty" else "setslot", slot)]

    def _global(self, item: Instruction) -> Code:
        self.result.globals.add(self.unit.qualified_name_of(item.operands[0]))
        return [item]

    def _lower_findproperty(self, item: Instruction) -> Code:
        depth, _ = self._captured(item) or (0, 0)
        return [op("getlocal", 0)] + [op("getslot", _PARENT_SLOT)] * depth

    def _lower_findpropstrict(self, item: Instruction) -> Code:
        is_global = not self._captured(item) and item not in self.super_searches
        return self._global(item) if is_global else self._lower_findproperty(item)

    def _lower_getlex(self, item: Instruction) -> Code:
        place = self._captured(item)
        return self._lower_findproperty(item) + [op("getslot", place[1])] if place else self._global(item)

    def _lower_newactivation(self, item: Instruction) -> Code:
        if max(self.own.values(), default=0) >= ACTIVATION_SLOTS:
            raise Unsupported(f"more than {ACTIVATION_SLOTS - 1} captured variables")
        link = [op("dup"), op("getlocal", 0), op("setslot", _PARENT_SLOT)] if self.outer else []
        return [item, *link, op("dup"), op("setlocal", self.activation)]

    def _lower_pushscope(self, _: Instruction) -> Code:
        return [op("pop")]

    def _lower_popscope(self, _: Instruction) -> Code:
        return []

    def _lower_getscopeobject(self, item: Instruction) -> Code:
        return [op("getlocal", self.activation if item.operands[0] else 0)]

    def _lower_getglobalscope(self, _: Instruction) -> Code:
        return [op("pushnull")]

    def _lower_newfunction(self, item: Instruction) -> Code:
        """The player binds a new function to register 0, which therefore holds the activation for a moment."""
        self.result.closures.append(item.operands[0])
        if not self.has_activation:
            return [item]
        return [op("getlocal", 0), op("getlocal", self.activation), op("setlocal", 0), item, op("swap"), op("setlocal", 0)]

    def _lower_declocal_i(self, item: Instruction) -> Code:
        return [op("getlocal", *item.operands), op("decrement"), op("setlocal", *item.operands)]

    _lower_declocal = _lower_declocal_i

    def _lower_pushuint(self, item: Instruction) -> Code:
        return [op("pushdouble", self.unit.double(float(self.unit.uints[item.operands[0]])))]

    def _lower_istype(self, item: Instruction) -> Code:
        return self._global(op("getlex", *item.operands)) + [op("istypelate")]

    def _lower_coerce_s(self, item: Instruction) -> Code:
        """The player would turn null into the text "null"."""
        done = Label()
        return [op("dup"), op("pushnull"), op("ifeq", done), item, done]

    def _lower_bitxor(self, _: Instruction) -> Code:
        """(a | b) & ~(a & b)"""
        both = [op("getlocal", self.a), op("getlocal", self.b)]
        saved = [op("setlocal", self.b), op("setlocal", self.a)]
        return [*saved, *both, op("bitor"), *both, op("bitand"), op("bitnot"), op("bitand")]

    def _lower_urshift(self, _: Instruction) -> Code:
        """(a >> b) & ~((1 << 31) >> b << 1), with b taken modulo 32. The result is signed, as Haxe's Int is."""
        shifted = [op("pushbyte", 31), op("bitand"), op("dup"), op("setlocal", self.b), op("rshift")]
        sign_bit = [op("pushbyte", 1), op("pushbyte", 31), op("lshift")]
        sign_copies = [op("getlocal", self.b), op("rshift"), op("pushbyte", 1), op("lshift")]
        return [*shifted, *sign_bit, *sign_copies, op("bitnot"), op("bitand")]


def _without_unused_pushes(code: Code) -> Code:
    kept: Code = []
    for item in code:
        if item.name == "pop" and kept and kept[-1].name == "getlocal":
            kept.pop()
        else:
            kept.append(item)
    return kept


def lower(unit: abc.Unit, body: abc.Body, code: Code, outer: list[Activation]) -> Lowered:
    """`code` is the body's, or a part of it; `outer` are the activations of the enclosing methods, nearest first."""
    lowering = _Lowering(unit, body, code, outer)
    result = lowering.result
    for item in code:
        result.code += [item] if isinstance(item, Label) else lowering.lower(item)
    result.code = _without_unused_pushes(result.code)
    written = (item.operands[0] for item in instructions(result.code) if item.name == "setlocal")
    result.local_count = max([body.local_count, *(register + 1 for register in written)])
    return result
