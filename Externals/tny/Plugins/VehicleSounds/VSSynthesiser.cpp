/*
 * Builds the layers and events of one sound package and renders them block by block into a mono
 * buffer. Render lets the model work out the engine's state, passes it through the events, then
 * through the layers if the loop runs, and keeps the start information for the next block. Refill
 * decodes ahead for all players, and Reset takes players, model and start information back to the
 * beginning.
 */
#include "VSSynthesiser.h"

#include "tny/Log.h"
#include "tny/System.h"

#include <algorithm>

namespace tny::vs
{
std::unique_ptr<VSSynthesiser> VSSynthesiser::Load(const std::string& path, const std::string& name,
                                                   const VehicleSoundsLoadOptions& options)
{
    auto bank = std::make_unique<VSBankStream>(path);
    if (!bank->IsValid())
    {
        Log(kLogError, "Invalid vehicle sounds file %s\n", path.c_str());
        return nullptr;
    }
    std::optional<VSConfiguration> configuration = ParseSoundPackage(*bank, name);
    return configuration ? std::make_unique<VSSynthesiser>(std::move(bank), std::move(*configuration), options)
                         : nullptr;
}

VSSynthesiser::VSSynthesiser(std::unique_ptr<VSBankStream> bank, VSConfiguration configuration,
                             const VehicleSoundsLoadOptions& options)
    : m_bank(std::move(bank)), m_configuration(std::move(configuration)), m_model(m_configuration)
{
    // The players' readers keep a reference to the bank, so it must outlive the layers and events.
    const VSSoundContext context{*m_bank, options, GetIoBufferDuration()};
    for (const VSLayerRecord& layer : m_configuration.layers)
        m_layers.emplace_back(layer, context);
    for (const VSEventRecord& record : m_configuration.events)
    {
        if (std::unique_ptr<VSEvent> event = VSEvent::Create(record, m_configuration, context))
            m_events.push_back(std::move(event));
    }
}

bool VSSynthesiser::HasStartSound() const
{
    return std::any_of(m_configuration.events.begin(), m_configuration.events.end(),
                       [](const VSEventRecord& event) { return event.kind == VSEventRecord::Kind::Start; });
}

void VSSynthesiser::Render(std::span<int32_t> mono, int sampleRate, PlayState state, bool withStartSound,
                           VSPositionalGenerator& place)
{
    const double blockSeconds = static_cast<double>(mono.size()) / sampleRate;
    const VSEngineState engine = m_model->BeginBlock(GetTime(), blockSeconds, place.state);
    VSBlock block{state, place.DopplerPitch(), mono, sampleRate, m_start};

    // Events come before the layers, since a start event can still change block.start, which
    // decides whether and where the loop sets in.
    for (const auto& event : m_events)
    {
        if (const int direction = event->Update(block, engine, withStartSound).shiftDirection)
            m_model->OnShift(direction);
    }
    if (block.LoopRuns())
    {
        // Stepped once a block, outside the loop, so that the layers share the same wobble.
        const float wobble = m_model->StepWobble(blockSeconds);
        for (VSLayer& layer : m_layers)
            layer.Update(block, engine, wobble);
    }

    // The block is built anew each time, so the start information is carried over here: with 1000
    // frames until the loop, a block of 480 leaves 520. Once the loop has run it is cleared.
    m_start = block.LoopRuns() ? StartInfo{} : block.start;
    if (IsHoldingLoopBack())
        m_start.framesUntilLoop -= block.Frames();
}

void VSSynthesiser::Reset()
{
    for (const auto& event : m_events)
        event->Reset();
    for (VSLayer& layer : m_layers)
        layer.Reset();
    // A new model drops the state that the old one had gathered.
    m_model.emplace(m_configuration);
    m_start = {};
}

void VSSynthesiser::Refill()
{
    for (VSLayer& layer : m_layers)
        layer.Refill();
    for (const auto& event : m_events)
        event->Refill();
}
}  // namespace tny::vs
