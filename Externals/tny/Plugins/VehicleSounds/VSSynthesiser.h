#pragma once

#include "VSBankStream.h"
#include "VSEngineModel.h"
#include "VSEvent.h"
#include "VSLayer.h"
#include "VSPositionalGenerator.h"

#include <list>

namespace tny::vs
{
/// A loaded configuration at work: its layers and events, and the model that drives them.
class VSSynthesiser
{
public:
    /// Null, and logged, when the bank cannot be read or lacks the configuration.
    static std::unique_ptr<VSSynthesiser> Load(const std::string& path, const std::string& name,
                                               const VehicleSoundsLoadOptions& options);

    VSSynthesiser(std::unique_ptr<VSBankStream> bank, VSConfiguration configuration,
                  const VehicleSoundsLoadOptions& options);

    const VSConfiguration& Configuration() const { return m_configuration; }
    VSEngineModel& Model() { return *m_model; }
    bool HasStartSound() const;
    bool IsHoldingLoopBack() const { return m_start.framesUntilLoop >= 0; }

    /// Adds one block to `mono`, and moves `place` to where the car is by now. The model must have inputs.
    void Render(std::span<int32_t> mono, int sampleRate, PlayState state, bool withStartSound,
                VSPositionalGenerator& place);

    /// Back to silence, without inputs.
    void Reset();

    /// Decodes ahead. The only call that needs no lock.
    void Refill();

private:
    std::unique_ptr<VSBankStream> m_bank;
    VSConfiguration m_configuration;
    std::optional<VSEngineModel> m_model;  ///< never empty; made anew by each reset
    std::list<VSLayer> m_layers;
    std::vector<std::unique_ptr<VSEvent>> m_events;
    StartInfo m_start;
};
}  // namespace tny::vs
