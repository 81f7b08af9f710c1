#include "Render/Car/CarMaterialAccess.h"

#include "ombrel/video/texture/ITexture.h"

namespace car_materials
{

using namespace ombrel;

bool IsReflective(const video::CMaterial& material)
{
    return material.getRenderer() && material.getRenderer()->getName().find('R') != std::string::npos;
}

bool IsStandardEffect(const video::CMaterial& material)
{
    return material.getRenderer() && material.getRenderer()->getName().find("sph2-standard-fx") != std::string::npos;
}

bool IsBlended(const video::CMaterial& material)
{
    return material.getPass(0).renderState.blend;
}

bool SetTechnique(video::CMaterial& material, uint8_t technique)
{
    return technique < material.getRenderer()->getTechniqueCount() && material.setTechnique(technique);
}

video::TexturePtr GetTextureParameter(const video::CMaterial& material, std::string_view name)
{
    video::ITexture* texture = nullptr;
    const uint16_t id = material.getParameterID(name);
    if (id == core::kInvalidId || !material.getParameter(id, 0, texture))
        return nullptr;
    return texture;
}

}  // namespace car_materials
