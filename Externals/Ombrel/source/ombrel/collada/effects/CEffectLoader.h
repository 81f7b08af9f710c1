#pragma once

#include "ombrel/video/material/CMaterialRendererManager.h"

namespace ombrel::collada
{

/// Gives the renderer manager its built-in effects, from a scene file.
class CEffectLoader final : public video::IEffectLoader
{
public:
    std::vector<boost::intrusive_ptr<video::CMaterialRenderer>> loadEffects(
        video::IVideoDriver& driver, const char* fileName, std::span<const char* const> names) override;
};

}  // namespace ombrel::collada
