#pragma once

#include "VSSound.h"

namespace tny::vs
{
/// One recording of a layer, heard within its window of rpm.
class VSLayerSound final : public VSSound
{
public:
    VSLayerSound(const VSLayerSoundRecord& record, float pitchHeadroom, const VSSoundContext& context);

    /// `gain` and `pitch` (Q14) are the layer's.
    void Update(const VSBlock& block, int32_t rpm, float gain, int32_t pitch);

private:
    float WindowGain(int32_t rpm) const;

    VSLayerSoundRecord m_record;
};
}  // namespace tny::vs
