"""Effects (shaders with their render states and parameters), and the materials that give them values."""

import enum
import functools
import re
import subprocess
from collections.abc import Iterable, Mapping, Sequence
from dataclasses import dataclass, field
from pathlib import Path

import numpy as np

from Tools.formats.bdae.image import Link, Record, Table, floats
from Tools.formats.bdae.libraries import Libraries, Library


def _numbered(name: str, members: str) -> type[enum.IntEnum]:
    return enum.IntEnum(name, members, start=0, module=__name__)


BlendFactor = _numbered(
    "BlendFactor",
    "ZERO ONE SRC_COLOR ONE_MINUS_SRC_COLOR SRC_ALPHA ONE_MINUS_SRC_ALPHA DST_COLOR ONE_MINUS_DST_COLOR DST_ALPHA "
    "ONE_MINUS_DST_ALPHA CONSTANT_COLOR ONE_MINUS_CONSTANT_COLOR CONSTANT_ALPHA ONE_MINUS_CONSTANT_ALPHA SRC_ALPHA_SATURATE",
)
BlendEquation = _numbered("BlendEquation", "ADD SUBTRACT REVERSE_SUBTRACT MIN MAX")
Compare = _numbered("Compare", "NEVER LESS EQUAL LESS_EQUAL GREATER NOT_EQUAL GREATER_EQUAL ALWAYS")
StencilOp = _numbered("StencilOp", "KEEP ZERO REPLACE INCREMENT INCREMENT_WRAP DECREMENT DECREMENT_WRAP INVERT")
Face = _numbered("Face", "BACK FRONT BOTH")

BLENDS = {
    "none": None,
    "alpha": (BlendFactor.SRC_ALPHA, BlendFactor.ONE_MINUS_SRC_ALPHA),
    "premultiplied": (BlendFactor.ONE, BlendFactor.ONE_MINUS_SRC_ALPHA),
    "add": (BlendFactor.SRC_ALPHA, BlendFactor.ONE),
    "sum": (BlendFactor.ONE, BlendFactor.ONE),
    "multiply": (BlendFactor.DST_COLOR, BlendFactor.ZERO),
    "screen": (BlendFactor.ONE, BlendFactor.ONE_MINUS_SRC_COLOR),
    "keep": (BlendFactor.ZERO, BlendFactor.ONE),
}
_DEPTH_TEST_AND_WRITE = {"write": (True, True), "test": (True, False), "none": (False, False)}

VALUE_TYPES = (
    "int int2 int3 int4 float float2 float3 float4 float2x2 float3x3 float4x4 matrixTexture "
    "sampler1D sampler2D sampler3D samplerCube samplerRect color colorf light surface url technique"
).split()
_SAMPLER_SIZES = {"sampler1D": 16, "sampler2D": 20, "sampler3D": 24, "samplerCube": 24, "samplerRect": 20}
_COMPONENTS = {"float2x2": 4, "float3x3": 9, "float4x4": 16, "matrixTexture": 5, "color": 4, "colorf": 4} | {
    f"{scalar}{count if count > 1 else ''}": count for scalar in ("int", "float") for count in (1, 2, 3, 4)
}
_GLSL_TYPES = {
    "bool": "int",
    "mat2": "float2x2",
    "mat3": "float3x3",
    "mat4": "float4x4",
    **{f"{prefix}vec{count}": f"{scalar}{count}" for prefix, scalar in (("", "float"), ("i", "int")) for count in (2, 3, 4)},
}
_DEDUCED_SEMANTIC = 255
_LIGHT_SEMANTIC = 27
_GLOBAL_PREFIX = "global_"
_GLES2_PROFILE_OFFSET = 56
_GLES2_ATTRIBUTES_OFFSET = 36


@dataclass(frozen=True)
class Stencil:
    function: Compare = Compare.ALWAYS
    reference: int = 0
    mask: int = 0xFF
    fail: StencilOp = StencilOp.KEEP
    depth_fail: StencilOp = StencilOp.KEEP
    depth_pass: StencilOp = StencilOp.KEEP


@dataclass(frozen=True)
class RenderState:
    blend: str | tuple[BlendFactor, BlendFactor] = "none"  # a key of BLENDS, or source and destination factor
    depth: str = "write"  # "write" (test and write), "test" or "none"
    cull: bool = True
    cull_face: Face = Face.BACK
    clockwise: bool = False  # which way front faces wind
    depth_function: Compare = Compare.LESS_EQUAL
    blend_equation: BlendEquation = BlendEquation.ADD
    polygon_offset: tuple[float, float] | None = None  # factor and units
    stencil: Stencil | None = None
    alpha_to_coverage: bool = False
    line_width: float = 1.0
    point_size: float = 1.0

    def record(self) -> Record:
        blend = BLENDS[self.blend] if isinstance(self.blend, str) else self.blend
        source, destination = blend or (BlendFactor.ONE, BlendFactor.ZERO)
        test, write = _DEPTH_TEST_AND_WRITE[self.depth]
        stencil = self.stencil or Stencil()

        def word(bits: dict[int, int]) -> int:
            return sum(int(value) << shift for shift, value in bits.items())

        return Record(
            word({0: source, 4: destination, 16: stencil.reference, 24: stencil.mask}),
            0,
            word({12: self.blend_equation, 30: self.cull_face})
            | word({18: stencil.function, 21: stencil.fail, 24: stencil.depth_fail, 27: stencil.depth_pass}),
            word({12: self.depth_function, 19: bool(blend), 20: self.cull, 21: self.clockwise, 22: test, 23: write})
            | word({25: bool(self.polygon_offset), 28: self.alpha_to_coverage}),
            bool(self.stencil),
            at={40: floats(self.line_width, self.point_size, self.polygon_offset or (0, 1), 1)},
            size=80,
        )


@dataclass(frozen=True)
class Image:
    """A texture file, sought beside the scene file and then by this name alone."""

    LIBRARY = Library.IMAGES

    id: str

    def record(self, libraries: Libraries) -> Record:
        return Record(self.id, None, self.id)


@dataclass(frozen=True)
class Value:
    """A value with its stored type, for what plain Python values cannot say.

    Numbers may hold several elements; matrices are given column by column. A "matrixTexture" is offset u and v,
    rotation in degrees, scale u and v. A sampler is a file name, a light the URL ("#id") or name of a light node.
    """

    type: str
    data: object = None

    @staticmethod
    def of(value: object, type_name: str | None = None) -> "Value":
        """A str is a 2D texture, a number a float, 2 to 4 numbers a vector, and a 2D array a matrix in rows."""
        if isinstance(value, Value):
            return value
        if value is None or isinstance(value, str):
            return Value(type_name or "sampler2D", value)
        array = np.asarray(value)
        if array.ndim == 2 and (type_name is None or "x" in type_name):
            return Value(type_name or f"float{len(array)}x{len(array)}", array.T)
        return Value(type_name or f"float{array.size if array.size > 1 else ''}", value)

    def fields(self, libraries: Libraries, count: int = 1) -> tuple[Link, Link]:
        """The links to the element count and to the data. Without data only `count` is stored."""
        if self.data is None:
            return Link(Record(count)), Link(None)
        if self.type in _COMPONENTS:
            dtype = "u1" if self.type == "color" else "<i4" if self.type.startswith("int") else "<f4"
            elements = np.asarray(self.data, dtype).reshape(-1, _COMPONENTS[self.type])
        else:
            names = [self.data] if isinstance(self.data, str) else self.data
            elements = [self._named_element(name, libraries) for name in names]
        return Link(Record(len(elements))), Link(elements)

    def _named_element(self, name: str, libraries: Libraries) -> object:
        if self.type in _SAMPLER_SIZES:
            return Record(Link(Record(libraries.index(Image(name)))), size=_SAMPLER_SIZES[self.type])
        return Record(0, name) if self.type == "technique" else name


@dataclass(frozen=True)
class Parameter:
    """A value that each material of an effect has. It feeds the uniform of its own name, or those of `uniforms`."""

    name: str
    default: object = None  # see Value.of
    type: str | None = None  # one of VALUE_TYPES; by default that of the uniform
    uniforms: Sequence[str] = ()
    semantic: int | None = None  # the engine's parameter type; by default what the uniform's name means

    def feeds(self) -> Sequence[str]:
        return self.uniforms or (self.name,)


@dataclass(frozen=True)
class Uniform:
    type: str
    count: int


@functools.cache
def _used_uniforms(source: str, defines: str) -> dict[str, Uniform]:
    """The uniforms that a stage declares and mentions again, once its conditional parts are settled."""
    text = "#define GL_ES 1\n#define OMBREL_OPENGLES_2\n" + defines + re.sub(r"(?m)^\s*#\s*(extension|version).*", "", source)
    code = subprocess.run(["cpp", "-undef", "-nostdinc", "-P"], input=text, stdout=subprocess.PIPE, text=True, check=True).stdout
    uniforms = {}
    for glsl_type, names in re.findall(r"\buniform\s+(?:(?:low|medium|high)p\s+)?(\w+)\s+([^;]+);", code):
        for name, count in re.findall(r"(\w+)\s*(?:\[\s*(\d+)\s*\])?", names):
            if len(re.findall(rf"\b{name}\b", code)) > 1:
                uniforms[name] = Uniform(_GLSL_TYPES.get(glsl_type, glsl_type), int(count or 1))
    return uniforms


@dataclass(frozen=True)
class Pass:
    """Two GLSL files, which the game must find by their names alone. A define is "NAME" or "NAME value"."""

    vertex: Path
    fragment: Path
    defines: Sequence[str] = ()
    state: RenderState = RenderState()

    def define_text(self) -> str:
        return "".join(f"#define {define}\n" for define in self.defines)

    def uniforms(self) -> dict[str, Uniform]:
        vertex, fragment = (_used_uniforms(path.read_text(), self.define_text()) for path in (self.vertex, self.fragment))
        return vertex | fragment

    def record(self, parameters: Sequence[Parameter]) -> Record:
        sources = {uniform: index for index, parameter in enumerate(parameters) for uniform in parameter.feeds()}
        bindings = []
        for name in self.uniforms():
            if name in sources:
                bindings.append(Record(name, 0, sources[name], size=16))
            elif name.startswith(_GLOBAL_PREFIX):
                bindings.append(Record(name, 1, name.removeprefix(_GLOBAL_PREFIX), size=16))
        defines = self.define_text()
        return Record(0, self.vertex.name, 0, defines, self.fragment.name, 0, defines, self.state.record(), Table(bindings), size=116)


def shader_pass(shader: Path, *defines: str, **state: object) -> Pass:
    """The pass of `shader`.vert and `shader`.frag; the keywords are those of RenderState."""
    return Pass(shader.with_suffix(".vert"), shader.with_suffix(".frag"), defines, RenderState(**state))


@dataclass(frozen=True)
class Effect:
    """Its first technique is the one that materials start with. Uniforms named global_... are bound by themselves."""

    LIBRARY = Library.EFFECTS

    id: str
    techniques: Mapping[str, Pass | Sequence[Pass]]
    parameters: Sequence[Parameter] = ()
    # For each quality level, which technique fills each slot; the game then sees only the slots.
    technique_map: Mapping[str, Mapping[str, str]] = field(default_factory=dict)

    def passes(self, technique: str | None = None) -> list[Pass]:
        """Those of one technique, or of all."""
        chosen = [self.techniques[technique]] if technique is not None else self.techniques.values()
        return [each for passes in chosen for each in ([passes] if isinstance(passes, Pass) else passes)]

    def value(self, name: str, value: object) -> Value:
        """A plain Python value in the type of the parameter of that name."""
        parameter = next((parameter for parameter in self.parameters if parameter.name == name), None)
        return Value.of(value, parameter and (parameter.type or self._uniform(parameter).type))

    def _uniform(self, parameter: Parameter) -> Uniform:
        for uniforms in (each.uniforms() for each in self.passes()):
            for name in parameter.feeds():
                if name in uniforms:
                    return uniforms[name]
        raise ValueError(f"no shader of the effect {self.id!r} uses its parameter {parameter.name!r}")

    def _parameter_record(self, parameter: Parameter, libraries: Libraries) -> Record:
        value = self.value(parameter.name, parameter.default)
        semantic = _LIGHT_SEMANTIC if value.type == "light" else _DEDUCED_SEMANTIC
        return Record(
            parameter.name,
            VALUE_TYPES.index(value.type),
            semantic if parameter.semantic is None else parameter.semantic,
            1,
            value.fields(libraries, self._uniform(parameter).count),
        )

    def _technique_map_record(self) -> Record:
        if not self.technique_map:
            return Record(size=24)
        slots = list(next(iter(self.technique_map.values())))
        indices = bytes(list(self.techniques).index(row[slot]) for row in self.technique_map.values() for slot in slots)
        return Record(Table(list(self.technique_map)), Table(slots), True, Link(indices))

    def record(self, libraries: Libraries) -> Record:
        techniques = [Record(name, Table([each.record(self.parameters) for each in self.passes(name)])) for name in self.techniques]
        parameters = [self._parameter_record(parameter, libraries) for parameter in self.parameters]
        profile = Record(Table(techniques), Table(parameters), 0, 0, self._technique_map_record())
        return Record(self.id, self.id, at={_GLES2_PROFILE_OFFSET: profile}, size=212)


def shader_files(effects: Iterable[Effect]) -> dict[str, bytes]:
    """The sources that must be shipped with these effects, by name."""
    return {path.name: path.read_bytes() for effect in effects for each in effect.passes() for path in (each.vertex, each.fragment)}


@dataclass(frozen=True)
class External:
    """An effect, material, mesh or node of another scene file. Given the Effect itself, materials are checked against it."""

    file: str
    target: str | Effect

    @property
    def url(self) -> str:
        return "#" + (self.target if isinstance(self.target, str) else self.target.id)


@dataclass(frozen=True)
class Material:
    LIBRARY = Library.MATERIALS

    id: str
    effect: Effect | External
    values: Mapping[str, object] = field(default_factory=dict)  # by parameter; see Value.of
    technique: str | None = None
    technique_map_slot: int = 0

    def _settings(self) -> dict[str, Value]:
        effect = self.effect.target if isinstance(self.effect, External) else self.effect
        technique = {"technique": Value("technique", self.technique)} if self.technique else {}
        if isinstance(effect, str):
            return {name: Value.of(value) for name, value in self.values.items()} | technique

        if unknown := self.values.keys() - {parameter.name for parameter in effect.parameters}:
            raise ValueError(f"the material {self.id!r} sets {sorted(unknown)}, which {effect.id!r} lacks")
        if self.technique and self.technique not in next(iter(effect.technique_map.values()), effect.techniques):
            raise ValueError(f"the material {self.id!r} wants the technique {self.technique!r}, which {effect.id!r} lacks")
        return {name: effect.value(name, value) for name, value in self.values.items()} | technique

    def record(self, libraries: Libraries) -> Record:
        settings = [Record(name, 0, VALUE_TYPES.index(value.type), 0, value.fields(libraries)) for name, value in self._settings().items()]
        if isinstance(self.effect, External):
            file, url, index = self.effect.file, self.effect.url, -1
        else:
            file, url, index = None, libraries.url(self.effect), libraries.index(self.effect)
        return Record(self.id, 0, file, url, Table(settings), index, at={36: self.technique_map_slot}, size=40)


def binding_record(material: Material | External, libraries: Libraries) -> Record:
    """Gives one buffer of an instance its material. Each shader input is fed by the stream of its own name."""
    attributes = {_GLES2_ATTRIBUTES_OFFSET: Table([Record("", Table([]))])}  # no technique departs from that rule
    if isinstance(material, External):
        return Record(material.file, material.url, at=attributes, size=60)
    return Record(None, libraries.url(material), libraries.index(material), at=attributes, size=60)
