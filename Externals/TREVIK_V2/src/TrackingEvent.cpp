#include "trevik/TrackingEvent.h"

#include "trevik/TrackingManager.h"
#include "trevik/TrevikEventWrapper.h"

namespace trevik
{

void TrackingEvent::SetData(const Json::Value& data)
{
    m_data = data;
    const TrackingManager& manager = TrackingManager::GetInstance();
    if (manager.IsInitialized() && m_data.isObject() && m_data.isMember("data") && m_data["data"].isObject() &&
        !m_data["data"].isMember("ver"))
        m_data["data"]["ver"] = manager.GetGameVersion();
}

int TrackingEvent::ReadFrom(const std::string& version, std::fstream& file)
{
    TrevikEventWrapper* wrapper = TrevikEventWrapper::GetInstance();
    if (!wrapper)
        return 0;
    SetStartOffset(wrapper->m_readOffset);
    if (wrapper->ReadEvent(version, file))
    {
        SetEndOffset(wrapper->m_readOffset);
        SetData(wrapper->m_currentEvent);
        return 1;
    }
    SetEndOffset(GetStartOffSet());
    return 0;
}

}  // namespace trevik
