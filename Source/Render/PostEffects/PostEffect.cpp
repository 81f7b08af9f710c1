/*
 * Holds a pass's material and hands it the scene texture before each draw.
 */
#include "Render/PostEffects/PostEffect.h"

#include "Render/PostEffects/PostEffectInputs.h"

PostEffect::~PostEffect() = default;

void PostEffect::Init(const boost::intrusive_ptr<ombrel::video::CMaterial>& material)
{
    m_material = material;
    m_texture0Id = material ? material->getParameterID("texture0") : kNoParameter;
}

void PostEffect::Apply(const PostEffectInputs& inputs)
{
    SetTexture(m_texture0Id, inputs, PostEffectInputs::kScene);
}

void PostEffect::SetTexture(uint16_t id, const PostEffectInputs& inputs, size_t input) const
{
    // Without a material or the parameter this does nothing, so passes may set textures their
    // shader lacks.
    if (m_material && id != kNoParameter)
        m_material->setParameter(id, 0, inputs.textures[input]);
}
