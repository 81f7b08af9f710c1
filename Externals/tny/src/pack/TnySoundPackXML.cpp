/*
 * Holds a loaded sound pack, answers queries about it and hands its groups and priority banks to
 * the engine. Loading replaces the tables as a whole, and queries by uid report an unknown one
 * through their return value. Groups and banks need to be registered before emitter parameters are
 * asked for, since those look up engine ids by name. Choosing an event's sound or resetting the
 * event changes state kept in the tables.
 */
#include "tny/TnySoundPackXML.h"

#include "pack/TnySoundPackXMLInternalData.h"
#include "tny/FileSystemInterface.h"
#include "tny/Log.h"
#include "tny/TnyEngine.h"

namespace tny
{
namespace
{

// Null for an index outside the records serves twice: it rejects unknown uids, and it ends the
// loops that register groups and banks.
template <class Record>
Record* At(std::vector<Record>& records, int index)
{
    return index >= 0 && index < std::ssize(records) ? &records[index] : nullptr;
}

}  // namespace

TnySoundPackXML::TnySoundPackXML() : m_data(std::make_unique<TnySoundPackXMLInternalData>()) {}

TnySoundPackXML::~TnySoundPackXML() = default;

// The old pack is dropped before the file is opened, so a failed load leaves empty tables.
// Pointers handed out earlier, such as sound names, do not survive a call.
bool TnySoundPackXML::LoadXML(const std::string& path)
{
    *m_data = {};
    const auto file = FileSystemInterface::GetInstance()->OpenFile(path);
    const auto bytes = file ? file->ReadAll() : std::nullopt;
    auto data = bytes ? TnySoundPackXMLInternalData::Parse({bytes->begin(), bytes->end()}) : std::nullopt;
    if (!data)
    {
        Log(kLogError, "Could not load file %s\n\n", path.c_str());
        return false;
    }
    *m_data = std::move(*data);
    return true;
}

bool TnySoundPackXML::RegisterGroups() const
{
    TnyEngine& engine = *TnyEngine::GetTnyEngine();
    for (int index = 0; const SoundPackGroup* group = At(m_data->groups, index); ++index)
    {
        const GroupParams params{group->name.c_str(), group->parent, group->gain, group->enabled};
        // The record at the master group's index gives that group new settings instead of adding
        // one. A failure stops the loop, and groups already added stay in the engine.
        if (index == kMasterGroup ? !engine.ReconfigureGroup(index, params) : engine.AddGroup(params) < 0)
        {
            Log(kLogWarning, "Cannot allocate group! (%d groups in SDD)\n", index);
            return false;
        }
    }
    return true;
}

bool TnySoundPackXML::RegisterPriorityBanks() const
{
    TnyEngine& engine = *TnyEngine::GetTnyEngine();
    for (int index = 0; const SoundPackBank* bank = At(m_data->banks, index); ++index)
    {
        // A bank without a priority passes false along with the 0, so a written priority of 0
        // stays distinct from none.
        const PriorityBankParams params{.name = bank->label.c_str(),
                                        .minPriority = bank->threshold,
                                        .maxPlaybacks = bank->maxPlaybacks,
                                        .stealBehaviour = bank->behaviour,
                                        .parent = bank->parent,
                                        .overrideParentPriority = bank->priority.has_value(),
                                        .parentPriority = bank->priority.value_or(0)};
        if (index == kDefaultBank ? !engine.ReconfigurePriorityBank(index, params) : engine.AddPriorityBank(params) < 0)
        {
            Log(kLogWarning, "Cannot allocate bank! (%d banks in SDD)\n", index);
            return false;
        }
    }
    return true;
}

int TnySoundPackXML::GetSoundUid(std::string_view label) const
{
    return m_data->soundLabels.Find(label);
}

int TnySoundPackXML::GetEventUid(std::string_view label) const
{
    return m_data->eventLabels.Find(label);
}

// The pointer leads into the tables and lasts until the next load at most; for an unknown uid the
// caller's pointer stays as it was.
bool TnySoundPackXML::GetSoundName(int soundUid, const char*& name) const
{
    const SoundPackSound* sound = At(m_data->sounds, soundUid);
    if (sound)
        name = sound->label.c_str();
    return sound != nullptr;
}

bool TnySoundPackXML::GetDataSourceParams(int soundUid, DataSourceParams& params) const
{
    const SoundPackSound* sound = At(m_data->sounds, soundUid);
    if (!sound)
        return false;
    params = {.streamType = StreamType::File,
              .streamParams = sound->fileName,
              .decoderType = sound->format,
              .decoderParams = {},
              .loadFlags = sound->loadingFlags,
              .uid = soundUid,
              .group = sound->group,
              .customParams = sound->customParams};
    return true;
}

bool TnySoundPackXML::GetEmitterParams(int soundUid, EmitterParams& params) const
{
    const SoundPackSound* sound = At(m_data->sounds, soundUid);
    if (!sound)
        return false;

    TnyEngine& engine = *TnyEngine::GetTnyEngine();
    const SoundPackBank* bank = At(m_data->banks, sound->bank);
    // The group index needs no check: the parser refuses sounds without a group and turns an
    // unknown group name into index 0.
    params.group = engine.GetGroupId(m_data->groups[sound->group].name.c_str());
    // A pack may have a bank section of size 0; the sound's index then finds no record and the
    // default bank is used.
    params.priorityBank = bank ? engine.GetPriorityBankIdFromName(bank->label.c_str()) : kDefaultBank;
    params.priority = sound->priority;
    params.loop = sound->loop;

    const PlaybackSettings& playback = sound->playback;
    params.gain = playback.baseGain;
    params.randomGainMin = playback.minGainMod;
    params.randomGainMax = playback.maxGainMod;
    // Neutral is 1 for the linear gain but 0 for the pitch, whose limits are in cents. A lower
    // gain limit of -6 dB, about 0.5, with an upper one of 1 turns the random gain on.
    params.randomGainEnabled = playback.minGainMod != 1.0f || playback.maxGainMod != 1.0f;
    params.pitch = playback.basePitch;
    params.randomPitchMin = playback.minPitchMod;
    params.randomPitchMax = playback.maxPitchMod;
    params.randomPitchEnabled = playback.minPitchMod != 0.0f || playback.maxPitchMod != 0.0f;
    params.is3D = playback.mode3D != Mode3D::Off;
    params.properties3D.relativeToListener = playback.mode3D != Mode3D::Positioned;
    params.properties3D.maxDistance = playback.maxDistance;
    params.properties3D.referenceDistance = playback.referenceDistance;
    params.properties3D.rolloffFactor = playback.rolloff;
    params.outputBus = playback.bus;
    params.stopOnResume = playback.killOnResume;
    params.defaultFadeIn = playback.fadeOnPlay;
    params.defaultFadeOut = playback.fadeOnStop;

    params.debugTag = {soundUid, {}};
    params.callback = nullptr;
    params.callbackUserData = nullptr;
    params.customParams = sound->customParams;
    return true;
}

// For a random event the listed sounds are just those that can be drawn now; GetEventSounds adds
// the ones in the history.
bool TnySoundPackXML::GetEventInfo(int eventUid, EventInfo& info) const
{
    const SoundPackEvent* event = At(m_data->events, eventUid);
    if (!event)
        return false;
    info = {.uid = eventUid,
            .label = event->label.c_str(),
            .sounds = event->sounds,
            .type = event->type,
            .noRepeatCount = event->noRepeatCount,
            .probability = event->probability,
            .cooldownValue = event->cooldownValue,
            .cooldownType = event->cooldownType,
            .customParams = event->customParams};
    return true;
}

std::vector<int> TnySoundPackXML::GetEventSounds(int eventUid) const
{
    const SoundPackEvent* event = At(m_data->events, eventUid);
    return event ? event->GetAllSounds() : std::vector<int>();
}

bool TnySoundPackXML::GetEventSoundUid(int eventUid, int& soundUid)
{
    SoundPackEvent* event = At(m_data->events, eventUid);
    // ChooseSound indexes the sounds and may divide by their number, so an empty event must stop
    // here. A true result can still carry the uid -1, which means silence.
    if (!event || event->sounds.empty())
        return false;
    soundUid = event->ChooseSound();
    return true;
}

bool TnySoundPackXML::ResetEvent(int eventUid)
{
    SoundPackEvent* event = At(m_data->events, eventUid);
    if (event)
        event->Reset();
    return event != nullptr;
}

}  // namespace tny
