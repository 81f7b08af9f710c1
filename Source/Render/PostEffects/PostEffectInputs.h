#pragma once

#include "ombrel/core/CMatrix4.h"
#include "ombrel/video/texture/TexturePtr.h"

#include <array>

/// What every post-effect pass reads: the scene, its depth, two blurred copies, and the camera's matrices.
struct PostEffectInputs
{
    enum Texture : size_t
    {
        kScene = 0,
        kDepth = 1,  ///< or what PostEffects::SetSourceTexture put there
        kHorizontalBlur = 2,
        kVerticalBlur = 3,
    };

    /// From the current camera: the view-projection, its inverse (kept when it has none) and the previous one.
    void UpdateFromCamera();
    /// The first two matrices only.
    void UpdateViewProjection();

    std::array<ombrel::video::TexturePtr, 4> textures;
    ombrel::core::matrix4f viewProj;
    ombrel::core::matrix4f viewProjInv;
    ombrel::core::matrix4f prevViewProj;
};
