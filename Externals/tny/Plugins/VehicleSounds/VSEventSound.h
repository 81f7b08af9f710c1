#pragma once

#include "VSSound.h"

namespace tny::vs
{
/// The player of an event's one-shot.
class VSEventSound final : public VSSound
{
public:
    VSEventSound(const VSSoundRecord& record, VSEventRecord::Kind kind, const VSSoundContext& context);

    void Update(const VSBlock& block, PlayState state, float gain, bool rampAllowed);

    /// Takes over the other player's segment, from its start.
    void LoadFrom(const VSEventSound& other);

private:
    bool m_isStartSound = false;
};
}  // namespace tny::vs
