/*
 * Walks the vertex stage, then the fragment stage, and collects the parameters behind the
 * automatic ones, which come first in their stage.
 */
#include "ombrel/video/material/SRenderPass.h"

namespace ombrel::video
{
std::vector<SShaderParameterId> getBindableParameters(const IShader& shader)
{
    std::vector<SShaderParameterId> ids;
    for (const E_SHADER_STAGE stage : {ESS_VERTEX, ESS_FRAGMENT})
        for (uint16_t index = shader.getAutomaticCount(stage); index < shader.getParameters(stage).size(); ++index)
            ids.push_back({index, stage});
    return ids;
}
}  // namespace ombrel::video
