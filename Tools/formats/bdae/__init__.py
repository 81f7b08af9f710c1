"""Writes scene files (.bdae). Objects refer to each other directly; whatever the nodes lead to is written.

    paint = Effect("Paint", {"Default": shader_pass(SHADERS / "Paint", "FOG")}, [Parameter("Texture")])
    red = Material("Red", paint, {"Texture": "red.tga"})
    body = Mesh("Body-mesh", positions, [Group(triangles, red)], normals=normals, uvs=uvs)
    contents = Scene([Node("Car", children=[Node("Body", [body], position=(0, 0.3, 0))])]).pack()
"""

from Tools.formats.bdae.animation import MOTION_NODE, Animation, AnimationSet, Channel, Clip, Dictionary, Package, Target, TimeEncoding
from Tools.formats.bdae.controllers import Category, ModularSkin, Morph, Skin
from Tools.formats.bdae.effects import (
    BlendEquation,
    BlendFactor,
    Compare,
    Effect,
    External,
    Face,
    Material,
    Parameter,
    Pass,
    RenderState,
    Stencil,
    StencilOp,
    Value,
    shader_files,
    shader_pass,
)
from Tools.formats.bdae.meshes import Group, Mesh, MeshInstance, Primitive, merge, smooth_normals
from Tools.formats.bdae.nodes import (
    Billboard,
    Camera,
    Command,
    Light,
    LightKind,
    LodCurve,
    LodMeshes,
    LodTree,
    Node,
    NodeInstance,
    ScreenSprite,
    axis_angle,
)
from Tools.formats.bdae.particles import (
    Deflector,
    ForceKind,
    Gravity,
    ParticleSystem,
    ParticleSystemInstance,
    Renderer,
    Shape,
    Vortex,
    Wind,
    particle_effect,
)
from Tools.formats.bdae.scene import Scene, pack_variants
