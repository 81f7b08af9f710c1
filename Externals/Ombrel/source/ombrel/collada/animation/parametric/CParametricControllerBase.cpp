/*
 * Turns a parameter into blender inputs: weighted clips are computed, their entries looked up in
 * the dictionary, and the results set as child clips and weights.
 */
#include "ombrel/collada/animation/parametric/CParametricControllerBase.h"

#include "ombrel/collada/animation/animators/CSceneNodeAnimatorSynchronizedBlender.h"

#include <algorithm>

namespace ombrel::collada
{

bool CParametricControllerBase::apply(CSceneNodeAnimatorSynchronizedBlender& blender, const core::vector3df& parameter,
                                      core::vector3df* projected) const
{
    blender.setInputCount(std::max(blender.getInputCount(), getInputCount()));
    const SParametricResult result = computeWeights(parameter);
    const auto isKnown = [this](const auto& clip) { return m_dictionary && m_dictionary->getClipAt(clip.entry); };
    // Every entry is checked before the first input is set, so a failure cannot leave the clips
    // half replaced.
    if (result.clips.empty() || !std::ranges::all_of(result.clips, isKnown))
        return false;

    int input = 0;
    for (const SParametricClipWeight& clip : result.clips)
    {
        const SAnimationClipID& id = *m_dictionary->getClipAt(clip.entry);
        blender.setChildClip(input, id.library, id.clip);
        blender.setWeight(input++, clip.weight);
    }
    // With two clips and four inputs, inputs 2 and 3 get zero; otherwise they would keep earlier
    // weights.
    while (input < blender.getInputCount())
        blender.setWeight(input++, 0.0f);
    if (projected)
        *projected = result.projected;
    return true;
}

}  // namespace ombrel::collada
