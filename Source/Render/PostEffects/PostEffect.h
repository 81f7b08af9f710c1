#pragma once

#include "ombrel/core/vector2d.h"
#include "ombrel/core/vector3d.h"

#include "ombrel/video/material/CMaterial.h"

#include <boost/intrusive_ptr.hpp>

#include <cstdint>

namespace ombrel::video
{
class CMaterial;
}
struct PostEffectInputs;

/// One pass of the post-effects chain: a material built from the effect of its name, and the parameters that the pass
/// gives it before each draw.
class PostEffect
{
public:
    static constexpr uint16_t kNoParameter = 0xFFFF;

    virtual ~PostEffect();

    /// Keeps the material and looks up the parameters that do not change.
    virtual void Init(const boost::intrusive_ptr<ombrel::video::CMaterial>& material);
    /// Sets the per-frame parameters.
    virtual void Apply(const PostEffectInputs& inputs);
    virtual void OnActivate() {}
    virtual void OnDeactivate() {}
    /// Whether the chain draws the scene into its target while this pass is active.
    virtual bool NeedsSceneTarget() const { return true; }

    boost::intrusive_ptr<ombrel::video::CMaterial> GetMaterial() const { return m_material; }

protected:
    void SetTexture(uint16_t id, const PostEffectInputs& inputs, size_t input) const;

    boost::intrusive_ptr<ombrel::video::CMaterial> m_material;
    uint16_t m_texture0Id = kNoParameter;
};
