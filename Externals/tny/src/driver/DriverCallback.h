#pragma once

#include "driver/DriverCallbackSource.h"
#include "driver/DriverInterface.h"
#include "tny/Mutex.h"

#include <span>
#include <vector>

namespace tny
{

/// The software mixer beneath a driver whose hardware asks for blocks.
class DriverCallback : public DriverInterface
{
public:
    void Set3DGeneralParameter(General3DParameter id, const Value3D& value) final;
    void ApplyBusRoutingChange(const BusRoutingChange& change) final;
    std::unique_ptr<DriverSourceInterface> CreateDriverSource() final;

protected:
    static void SetIoBufferDuration(float seconds);

    /// Both need the lock to be held.
    void SetDefault3DParameters();
    /// Mixes one block of interleaved stereo at the mixer's rate.
    void FillBuffer(std::span<int16_t> out);

    Mutex m_mutex;
    bool m_active = false;  ///< the hardware is set up

private:
    void Store3DParameter(General3DParameter id, const Value3D& value);

    int m_nextSourceId = 1;
    MixerState m_mixer;
    std::vector<int32_t> m_mixBuffer;
};

}  // namespace tny
