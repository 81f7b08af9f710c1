/*
 * Joins a bank of named presets to a reverberation core chosen once, at construction, by what the
 * processor supports. SetPreset looks a name up in the bank and hands the values to the core, and
 * Process feeds the core in short chunks.
 */
#include "tny/HQReverb.h"

#include "HQReverbBank.h"
#include "HQReverbDSP.h"
#include "HQReverbDSPNeon.h"
#include "tny/System.h"

#include <algorithm>

namespace tny
{
namespace
{
/// During a glide the coefficients are recomputed this often.
constexpr int kChunkFrames = 128;

std::unique_ptr<ReverbCore> CreateCore()
{
    if (IsNeonSupported())
        return std::make_unique<HQReverbDSPNeon>();
    return std::make_unique<HQReverbDSP>();
}
}  // namespace

HQReverb::HQReverb() : m_bank(std::make_unique<HQReverbBank>()), m_core(CreateCore()) {}

HQReverb::~HQReverb() = default;

bool HQReverb::LoadBank(const std::string& path)
{
    return m_bank->loadBank(path);
}

bool HQReverb::SetPreset(const std::string& name, float fadeSeconds)
{
    HQReverbPreset preset;
    const bool found = m_bank->getPreset(name, preset);
    // Runs even when the name is unknown: getPreset has then written the defaults, and the core
    // fades to those.
    m_core->SetParameters(preset, fadeSeconds);
    return found;
}

bool HQReverb::Connect(float sampleRate, int channels, int flags)
{
    return m_core->Connect(sampleRate, channels, flags);
}

bool HQReverb::IsActive(bool busHasInputs)
{
    return m_core->IsActive(busHasInputs);
}

void HQReverb::Process(const int32_t* input, int32_t* output, int frames)
{
    for (int done = 0; done < frames; done += kChunkFrames)
    {
        // Samples are interleaved, so frames are scaled by the channel count. A call for 300
        // frames becomes chunks of 128, 128 and 44.
        const int offset = done * kOutputChannels;
        m_core->Process(input + offset, output + offset, std::min(kChunkFrames, frames - done));
    }
}
}  // namespace tny
