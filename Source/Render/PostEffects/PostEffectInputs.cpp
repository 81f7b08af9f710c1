/*
 * Refreshes the passes' matrices from the current camera; without a camera the earlier values
 * stay.
 */
#include "Render/PostEffects/PostEffectInputs.h"

#include "Render/Nodes/RenderServices.h"
#include "ombrel/scene/nodes/CCameraSceneNode.h"

void PostEffectInputs::UpdateViewProjection()
{
    const ombrel::scene::CCameraSceneNode* camera = RenderServices::Get().GetCameraNode();
    if (!camera)
        return;
    viewProj = camera->getProjectionMatrix() * camera->getViewMatrix();
    // Inverted into a local, so a failed attempt cannot overwrite the stored inverse.
    ombrel::core::matrix4f inverse;
    if (viewProj.getInverse(inverse))
        viewProjInv = inverse;
}

void PostEffectInputs::UpdateFromCamera()
{
    if (!RenderServices::Get().GetCameraNode())
        return;
    UpdateViewProjection();
    prevViewProj = viewProj;
}
