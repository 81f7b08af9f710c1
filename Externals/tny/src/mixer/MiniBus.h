#pragma once

#include "tny/AudioFormat.h"
#include "tny/Fader.h"
#include "tny/Mutex.h"

#include <cstdint>
#include <span>
#include <vector>

namespace tny
{

class DSPPlugin;
class ExternalDataGenerator;

/// Sums its inputs. All buffers are interleaved stereo at 16-bit scale.
class MiniBus
{
public:
    void AddInput(ExternalDataGenerator& input);
    /// Waits for a block in progress.
    void RemoveInput(ExternalDataGenerator& input);

protected:
    /// Clears both buffers and mixes the inputs into the first. The mutex must be held.
    void MixInputs(size_t sampleCount);

    Mutex m_mutex;
    std::vector<ExternalDataGenerator*> m_inputs;
    std::vector<int32_t> m_inputBuffer;
    std::vector<int32_t> m_wetBuffer;
};

/// Sends its mix to the master as the dry signal, and its effect's output as the wet one.
class AuxBus : public MiniBus
{
public:
    bool Carries(const DSPPlugin& plugin);
    /// Keeps the old effect when the new one refuses the bus.
    void SetPlugin(DSPPlugin* plugin);
    void FadeDry(float volume, float seconds);
    void FadeWet(float volume, float seconds);

    void FillBuffer(std::span<int32_t> parentDry, std::span<int32_t> parentWet);

private:
    struct Send
    {
        void Update(float dt);
        void AddTo(std::span<int32_t> target, std::span<const int32_t> source) const;

        int gain = 0;  ///< Q14
        Fader fader;
    };

    Send m_dry{kQ14One, {}};
    Send m_wet;
    DSPPlugin* m_plugin = nullptr;
};

class MasterBus : public MiniBus
{
public:
    explicit MasterBus(std::span<AuxBus> children) : m_children(children) {}

    /// Overwrites `out` with the final mix.
    void FillBuffer(std::span<int32_t> out);

private:
    std::span<AuxBus> m_children;
};

}  // namespace tny
