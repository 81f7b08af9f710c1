#pragma once

#include "tny/AudioFormat.h"
#include "tny/DSPPlugin.h"

#include <memory>
#include <string>

namespace tny
{
class HQReverbBank;
class ReverbCore;

/// The reverberation effect for an auxiliary bus. Its output includes the dry signal, at the preset's dry gain.
class HQReverb final : public DSPPlugin
{
public:
    HQReverb();
    ~HQReverb() override;

    /// Replaces the presets with those of an .fxb file; after a failure there are none.
    bool LoadBank(const std::string& path);

    /// Glides to the named preset. For an unknown name it glides to the defaults and answers false.
    bool SetPreset(const std::string& name, float fadeSeconds);

    bool Connect(float sampleRate, int channels, int flags) override;
    bool IsActive(bool busHasInputs) override;
    void Process(const int32_t* input, int32_t* output, int frames) override;

private:
    std::unique_ptr<HQReverbBank> m_bank;
    std::unique_ptr<ReverbCore> m_core;  ///< the one that suits the processor
};
}  // namespace tny
