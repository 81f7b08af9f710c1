"""Packs the engine's built-in effects, with the shader sources and settings that they are compiled from."""

from dataclasses import dataclass
from pathlib import Path
from typing import Literal

from Tools import description
from Tools.formats import bdae
from Tools.job import CONTENT, ContentError, Files, Job

SHADERS = CONTENT / "Shaders"
ARCHIVE = "data/ombrel.cvk"
_SETTINGS = ("glsl.config", "GLSL/file.map")


@dataclass
class Parameter:
    name: str
    type: str
    default: list[float] | None = None
    uniform: str | None = None


@dataclass
class Technique:
    name: str
    defines: list[str]


@dataclass
class Effect:
    name: str
    shader: str
    blend: Literal["none", "alpha", "add", "keep"]
    depth: Literal["write", "test", "none"]
    cull: bool
    parameters: list[Parameter]
    techniques: list[Technique]

    def build(self, folder: Path) -> bdae.Effect:
        state = {"blend": self.blend, "depth": self.depth, "cull": self.cull}
        techniques = {each.name: bdae.shader_pass(folder / self.shader, *each.defines, **state) for each in self.techniques}
        parameters = [bdae.Parameter(each.name, each.default, each.type, [each.uniform or each.name]) for each in self.parameters]
        return bdae.Effect(self.name, techniques, parameters)


@dataclass
class Effects:
    effect: list[Effect]


def engine_files(folder: Path = SHADERS) -> Files:
    """What the engine must find on its search path, by name."""
    source = folder / "DefaultEffects.toml"
    effects = [effect.build(folder) for effect in description.load(source, Effects).effect]
    try:
        files = {"DefaultEffects.bdae": bdae.Scene(entries=effects).pack()}
    except (OSError, ValueError) as error:
        raise ContentError(source, "", str(error)) from None
    return files | bdae.shader_files(effects) | {name: (folder / name).read_bytes() for name in _SETTINGS}


def make(folder: Path) -> Files:
    # A pak is searched by file name alone.
    return {f"{ARCHIVE}/{Path(name).name}": contents for name, contents in engine_files(folder).items()}


def jobs() -> list[Job]:
    return [Job("engine-effects", make, (SHADERS,), [SHADERS])]
