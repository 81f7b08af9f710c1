/*
 * Adapts the host's audio output to the device interface; CreateUnit has to come first, since
 * StartUnit and StopUnit use the output it opens, and DisposeUnit ends the cycle by letting that
 * output go.
 */
#include "driver/AudioDevice.h"

#include "host/AudioOutput.h"

namespace tny
{
namespace
{

class HostAudioDevice final : public AudioDevice
{
public:
    int GetSampleRate() override { return host::kAudioSampleRate; }
    // Converting before the division keeps the fraction of a second that an integer division would
    // drop.
    float GetBufferDuration() override { return float{host::AudioOutput::kBlockFrames} / host::kAudioSampleRate; }

    Status CreateUnit(RenderCallback callback) override
    {
        m_output = host::AudioOutput::Open(std::move(callback));
        return kOk;
    }

    Status StartUnit() override
    {
        m_output->Start();
        return kOk;
    }

    Status StopUnit() override
    {
        m_output->Stop();
        return kOk;
    }

    Status DisposeUnit() override
    {
        m_output.reset();
        return kOk;
    }

private:
    std::unique_ptr<host::AudioOutput> m_output;
};

}  // namespace

std::unique_ptr<AudioDevice> AudioDevice::CreateForHost()
{
    return std::make_unique<HostAudioDevice>();
}

}  // namespace tny
