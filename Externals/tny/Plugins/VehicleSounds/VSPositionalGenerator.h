#pragma once

#include "tny/Enhanced3D.h"
#include "tny/VehicleSounds.h"

#include <span>

namespace tny::vs
{
/// Places a mono sound in the stereo mix. A car is no emitter of the engine, so it has a listener of its own.
class VSPositionalGenerator
{
public:
    static void SetEnhanced3D(bool enabled);

    /// Q14, at least 1.
    int32_t DopplerPitch() const;

    /// Adds `mono` to the interleaved `mix`. Gains ramp from those of the block before.
    void Mix(std::span<const int32_t> mono, int32_t* mix, float gain);

    /// The next block takes its gains at once.
    void Restart() { m_hasGains = false; }

    VehicleSounds3DState state;

private:
    SpatialSource Source() const;

    template <class Spread>
    void MixRamped(std::span<const int32_t> mono, int32_t* mix, Stereo gains, int shift, Spread spread);

    Enhanced3D m_head;
    Stereo m_gains;  ///< Q14
    bool m_hasGains = false;
};
}  // namespace tny::vs
