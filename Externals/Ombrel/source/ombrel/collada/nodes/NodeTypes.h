/*
 * Defines the codes by which the node classes of scene files tell their type at run time, so that
 * code holding a plain scene node can pick the class to cast to.
 */
#pragma once

#include "ombrel/scene/SceneNodeType.h"

namespace ombrel::collada
{

inline constexpr scene::SceneNodeType ESNT_COLLADA_NODE = scene::makeTypeCode("daen");
// A root answers with this code although its class derives from the grouping node's, so a test for
// ESNT_COLLADA_NODE does not catch it.
inline constexpr scene::SceneNodeType ESNT_COLLADA_ROOT = scene::makeTypeCode("daer");
inline constexpr scene::SceneNodeType ESNT_COLLADA_BILLBOARD = scene::makeTypeCode("daeb");
inline constexpr scene::SceneNodeType ESNT_COLLADA_CAMERA = scene::makeTypeCode("daec");
// Differs from the plain camera's code only in the case of one letter, so codes must be compared
// exactly.
inline constexpr scene::SceneNodeType ESNT_COLLADA_ORIENTED_CAMERA = scene::makeTypeCode("daeC");
inline constexpr scene::SceneNodeType ESNT_COLLADA_LOD_MESH = scene::makeTypeCode("dael");
inline constexpr scene::SceneNodeType ESNT_COLLADA_MESH = scene::makeTypeCode("daem");
inline constexpr scene::SceneNodeType ESNT_COLLADA_SKINNED_MESH = scene::makeTypeCode("daes");
inline constexpr scene::SceneNodeType ESNT_COLLADA_MODULAR_SKINNED_MESH = scene::makeTypeCode("daeM");
inline constexpr scene::SceneNodeType ESNT_COLLADA_FORCE_FIELD = scene::makeTypeCode("daef");
inline constexpr scene::SceneNodeType ESNT_COLLADA_SCREEN_SPRITE = scene::makeTypeCode("crns");
inline constexpr scene::SceneNodeType ESNT_COLLADA_COMMAND = scene::makeTypeCode("dmcd");

}  // namespace ombrel::collada
