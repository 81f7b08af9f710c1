/*
 * Mixes a block of audio from the aux buses up to the master. The master clears its two buffers
 * and sums its own inputs, then each child adds its dry mix to the first and its effect's output
 * to the second, and the sum of both goes out. A bus holds its mutex for the whole block, and the
 * master's is taken before a child's.
 */
#include "mixer/MiniBus.h"

#include "tny/DSPPlugin.h"
#include "tny/ExternalDataGenerator.h"

#include <algorithm>
#include <functional>

namespace tny
{

void MiniBus::AddInput(ExternalDataGenerator& input)
{
    const ScopedLock lock(m_mutex);
    m_inputs.push_back(&input);
}

void MiniBus::RemoveInput(ExternalDataGenerator& input)
{
    const ScopedLock lock(m_mutex);
    std::erase(m_inputs, &input);
}

void MiniBus::MixInputs(size_t sampleCount)
{
    m_inputBuffer.assign(sampleCount, 0);
    m_wetBuffer.assign(sampleCount, 0);
    for (ExternalDataGenerator* input : m_inputs)
        input->GetData(m_inputBuffer.data(), static_cast<int>(sampleCount) / kOutputChannels, kOutputRate);
}

bool AuxBus::Carries(const DSPPlugin& plugin)
{
    const ScopedLock lock(m_mutex);
    return m_plugin == &plugin;
}

void AuxBus::SetPlugin(DSPPlugin* plugin)
{
    const ScopedLock lock(m_mutex);
    // The new effect is connected before the old one is let go, so a refusal leaves the bus as it
    // was. A null plugin skips this and only detaches.
    if (plugin && !plugin->Connect(kOutputRate, kOutputChannels, 0))
        return;
    if (m_plugin && m_plugin != plugin)
        m_plugin->Disconnect();
    m_plugin = plugin;
}

void AuxBus::FadeDry(float volume, float seconds)
{
    const ScopedLock lock(m_mutex);
    m_dry.fader.Retarget(volume, seconds);
}

void AuxBus::FadeWet(float volume, float seconds)
{
    const ScopedLock lock(m_mutex);
    m_wet.fader.Retarget(volume, seconds);
}

void AuxBus::FillBuffer(std::span<int32_t> parentDry, std::span<int32_t> parentWet)
{
    const ScopedLock lock(m_mutex);
    const int frames = static_cast<int>(parentDry.size()) / kOutputChannels;
    const float dt = static_cast<float>(frames) / kOutputRate;
    m_dry.Update(dt);
    m_wet.Update(dt);

    MixInputs(parentDry.size());
    m_dry.AddTo(parentDry, m_inputBuffer);
    if (m_plugin && m_plugin->IsActive(!m_inputs.empty()))
    {
        m_plugin->Process(m_inputBuffer.data(), m_wetBuffer.data(), frames);
        m_wet.AddTo(parentWet, m_wetBuffer);
    }
}

void AuxBus::Send::Update(float dt)
{
    if (fader.IsDone())
        return;
    fader.Advance(dt);
    gain = ToQ14(fader.Value());
}

void AuxBus::Send::AddTo(std::span<int32_t> target, std::span<const int32_t> source) const
{
    // Full gain needs no multiplication, and a gain of 0 adds nothing. In between, 300000 at a
    // gain of 8192 makes 2457600000, beyond a signed 32-bit integer, and shifts down to 150000.
    if (gain == kQ14One)
    {
        std::ranges::transform(target, source, target.begin(), std::plus{});
    }
    else if (gain != 0)
    {
        // The sum of a few loud inputs times a gain needs more than 32 bits.
        for (size_t i = 0; i < target.size(); ++i)
            target[i] += static_cast<int32_t>((int64_t{source[i]} * gain) >> kQ14Shift);
    }
}

void MasterBus::FillBuffer(std::span<int32_t> out)
{
    const ScopedLock lock(m_mutex);
    // Has to come first, since it clears the buffers that the children add to.
    MixInputs(out.size());
    for (AuxBus& child : m_children)
        child.FillBuffer(m_inputBuffer, m_wetBuffer);
    std::ranges::transform(m_inputBuffer, m_wetBuffer, out.begin(), std::plus{});
}

}  // namespace tny
