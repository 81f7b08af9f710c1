#pragma once

namespace ombrel
{

/// The task type of OpenGL work that other threads leave to the drawing thread.
struct CPU_GRAPHICS_TASK
{
};

/// The task type of scene-graph changes that other threads leave to the drawing thread.
struct SCENE_NODE_TASK
{
};

}  // namespace ombrel
