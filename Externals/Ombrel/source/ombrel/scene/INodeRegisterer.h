#pragma once

#include "ombrel/scene/ISceneNode.h"

namespace ombrel::scene
{

/// Names a render list, and the pass in which it is drawn. A derived scene manager adds its own from 11 on.
enum E_RENDER_LIST : int32_t
{
    ERL_CAMERA = 0,
    ERL_LIGHT = 1,
    ERL_SKY_BOX = 2,
    ERL_AUTOMATIC = 3,  ///< solid, second solid or transparent, as the material says
    ERL_SOLID = 4,
    ERL_SECOND_SOLID = 5,  ///< for shaders that discard, which slow down what is drawn after them
    ERL_SHADOW_VOLUME = 6,
    ERL_AFTER_SHADOWS = 7,
    ERL_RENDER_TARGET_VIEW = 8,
    ERL_TRANSPARENT = 9,
    ERL_BEFORE_CAMERA = 10,
    ERL_NONE = 11,  ///< the current pass between frames
};

/// As a layer: the node's own rendering layer.
inline constexpr int32_t kNodeLayer = INT32_MAX;

class INodeRegisterer
{
public:
    virtual ~INodeRegisterer() = default;

    /// Has `node.renderInternal(data)` called when the list is drawn. `part` is what the node was asked to register.
    /// `point`, in world space, and `layer` sort a transparent entry. False when nothing was added.
    virtual bool addToRenderList(ISceneNode& node, uint32_t part, const video::CMaterial* material, int32_t data,
                                 E_RENDER_LIST list, const core::vector3df* point = nullptr,
                                 int32_t layer = kNodeLayer) = 0;
};

}  // namespace ombrel::scene
