#include "nimbar/crm/CrmManager.h"

#include "nimbar/crm/CrmAction.h"
#include "nimbar/crm/WelcomeScreen.h"

#include "cvwebtools/Json.h"

#include "host/Directories.h"
#include "host/RunLoop.h"

#include <json/writer.h>

#include <algorithm>
#include <fstream>
#include <sstream>

namespace nimbar
{

namespace
{

namespace json = cvwebtools::json;

/// Which members the data of each pointcut must carry.
constexpr const char* kPointcutDefinitions = R"({
    "pointcut_definitions": {
        "launch": [{"p": "first_time"}, {"p": "resumed"}],
        "pause": [],
        "enter_section": [{"p": "section"}],
        "purchase": [{"p": "item"}, {"p": "quantity"}, {"p": "store"}],
        "level_up": [{"p": "level"}],
        "start_mission": [{"p": "mission"}],
        "abort_mission": [{"p": "mission"}],
        "finish_mission": [{"p": "mission"}, {"p": "success"}],
        "unlock_achievement": [{"p": "trophy"}, {"p": "first_time"}],
        "resource_empty": [{"p": "item"}]
    }
})";

constexpr int kCampaignListType = 51852;
constexpr int kPopupShownType = 51853;
constexpr int kPopupClickType = 51854;
constexpr int kClickGoto = 52453;
constexpr int kClickOther = 52454;
constexpr int kClickQuit = 52455;
constexpr size_t kMaxPopupIdLength = 64;

/// The relayed event ids, in the order the listeners are registered.
constexpr int kRelayedIds[] = {kCrmPopup,     kCrmGiveObject,  kCrmAdNonGamePopups, kCrmAd3rdParty,
                               kCrmLaunchUrl, kCrmLaunchStore, kCrmLogEvent};

std::string DocumentsPath(const char* file)
{
    return host::GetDirectory(host::Directory::Documents) + "/" + file;
}

Json::Value TrackingRecord(int type, Json::Value data)
{
    Json::Value record(Json::objectValue);
    record["type"] = type;
    record["data"] = std::move(data);
    return record;
}

}  // namespace

CrmManager* CrmManager::GetInstance()
{
    static CrmManager* const instance = new CrmManager();
    return instance;
}

CrmManager::CrmManager() = default;

CrmManager::~CrmManager() = default;

bool CrmManager::IsSafePopupId(const std::string& id)
{
    if (id.empty() || id.size() > kMaxPopupIdLength)
        return false;
    return std::all_of(id.begin(), id.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    });
}

int32_t CrmManager::Initialize(const Json::Value& document)
{
    // A new configuration starts from no actions: one that failed part-way, or the last one, must not add to it.
    m_initialized = false;
    m_actions.clear();
    m_requiredPopupIds.clear();
    m_cachedPopupIds.clear();
    Dispatch(kTraceEventId, true, document);
    if (!document.isObject())
        return kNoDocument;

    const Json::Value& tags = json::Member(document, "tags");
    if (tags.isArray() && !tags.empty())
    {
        m_campaignList.clear();
        for (Json::ArrayIndex index = 0; index < tags.size(); ++index)
        {
            if (!tags[index].isString())
                continue;
            if (index > 0)
                m_campaignList += ", ";
            m_campaignList += tags[index].asString();
        }
        Json::Value data(Json::objectValue);
        data["campaign_list"] = m_campaignList;
        Dispatch(kTrackingEventId, true, TrackingRecord(kCampaignListType, data));
    }
    if (!document.isMember("pointcut_actions"))
        return kNoDocument;

    json::Parse(kPointcutDefinitions, m_pointcutDefinitions);
    const int32_t read = ReadActionList(document["pointcut_actions"]);
    if (read != kOk)
    {
        m_actions.clear();
        m_requiredPopupIds.clear();
        return read;
    }
    ReadActionData();
    m_initialized = true;
    return kOk;
}

int32_t CrmManager::ReadActionList(const Json::Value& list)
{
    if (!list.isArray())
        return kInvalidActions;
    for (const Json::Value& entry : list)
    {
        if (entry.isNull())
            return kInvalidActions;
        if (!entry.isObject())
            continue;
        auto action = std::make_unique<CrmAction>();
        const int32_t parsed = action->Parse(entry);
        if (parsed != CrmAction::kOk)
            return parsed;
        for (const int eventId : kRelayedIds)
        {
            CrmAction::Callback relay = &CrmManager::Relay;
            if (eventId == kCrmLaunchStore)
                relay = &CrmManager::RelayStore;
            else if (eventId == kCrmLogEvent)
                relay = &CrmManager::RelayTracking;
            action->RegisterEventListener(eventId, relay, this);
        }
        std::string pageId;
        if (action->GetType() == kCrmPopup)
            pageId = json::AsString(json::Member(action->GetData(), "popup_id"));
        else if (action->GetType() == kCrmAdNonGamePopups)
            pageId = json::AsString(json::Member(action->GetData(), "tags"));
        // A page id names files of the page cache, so only a plain name is ever asked for or shown.
        if (!pageId.empty() && IsSafePopupId(pageId) &&
            std::find(m_requiredPopupIds.begin(), m_requiredPopupIds.end(), pageId) == m_requiredPopupIds.end())
            m_requiredPopupIds.push_back(pageId);
        m_actions.push_back(std::move(action));
    }
    SynchronisePopups();
    return kOk;
}

int32_t CrmManager::Shutdown()
{
    if (!m_initialized)
        return kOk;
    WriteActionData();
    m_actions.clear();
    m_requiredPopupIds.clear();
    m_cachedPopupIds.clear();
    m_initialized = false;
    return kOk;
}

int32_t CrmManager::OnEvent(const std::string& pointcut, const Json::Value& eventData)
{
    if (!m_initialized)
        return kOk;
    const Json::Value& definitions = json::Member(m_pointcutDefinitions, "pointcut_definitions");
    if (!definitions.isMember(pointcut))
        return kUndefinedPointcut;
    for (const Json::Value& required : json::Elements(definitions[pointcut]))
    {
        const std::string member = json::AsString(json::Member(required, "p"));
        if (!eventData.isObject() || !eventData.isMember(member))
            return kMissingMember;
    }
    if (pointcut == "enter_section" && !json::Member(eventData, "section").isString())
        return kMissingMember;

    Json::Value trace(Json::objectValue);
    trace["location"] = pointcut;
    trace["data"] = eventData;
    Dispatch(kTraceEventId, true, trace);

    bool popupTriggered = false;
    for (const auto& action : m_actions)
    {
        if (action->GetType() == kCrmAdNonGamePopups || action->GetType() == kCrmAd3rdParty)
            continue;
        if (action->Trigger(pointcut, eventData) == CrmAction::kOk && action->GetType() == kCrmPopup)
            popupTriggered = true;
    }
    if (popupTriggered)
        return kOk;
    for (const auto& action : m_actions)
    {
        if (action->GetType() == kCrmAdNonGamePopups || action->GetType() == kCrmAd3rdParty)
            action->Trigger(pointcut, eventData);
    }
    return kOk;
}

void CrmManager::ExecutePendingActions()
{
    if (!m_initialized)
        return;
    bool executed = false;
    for (const auto& action : m_actions)
    {
        executed = executed || action->IsPending();
        action->Execute();
    }
    // Impressions are kept at once, so that a quit or a crash does not reset the limits.
    if (executed)
        WriteActionData();
}

bool CrmManager::Relay(void* user, bool flag, Json::Value payload)
{
    auto* manager = static_cast<CrmManager*>(user);
    const int code = json::AsInt(json::Member(payload, "crm_action_type"));
    Json::Value trace(Json::objectValue);
    trace["action_type"] = code;
    trace["data"] = payload;
    manager->Dispatch(kTraceEventId, true, trace);
    manager->Dispatch(code, flag, std::move(payload));
    return true;
}

bool CrmManager::RelayStore(void* user, bool flag, Json::Value payload)
{
    static_cast<CrmManager*>(user)->Dispatch(kCrmLaunchStore, flag, std::move(payload));
    return true;
}

bool CrmManager::RelayTracking(void* user, bool flag, Json::Value payload)
{
    auto* manager = static_cast<CrmManager*>(user);
    if (payload.isObject() && payload["data"].isObject())
    {
        Json::Value& data = payload["data"];
        const Json::Value& pointcut = json::Member(data, "pointcut_id");
        const bool unset = (pointcut.isIntegral() && json::AsInt64(pointcut) == 0) ||
                           (pointcut.isString() && pointcut.asString().empty());
        if (unset)
            data["pointcut_id"] = json::Member(payload, "pointcut_id");
    }
    Json::Value trace(Json::objectValue);
    trace["action_type"] = kCrmLogEvent;
    trace["data"] = payload;
    manager->Dispatch(kTraceEventId, true, trace);
    manager->Dispatch(kTrackingEventId, flag, std::move(payload));
    return true;
}

void CrmManager::ReadActionData()
{
    std::ifstream file(DocumentsPath(kActionDataFile), std::ios::binary);
    if (!file)
        return;
    std::ostringstream text;
    text << file.rdbuf();
    Json::Value document;
    if (!json::Parse(text.str(), document))
        return;
    const Json::Value& records = json::Member(document, "data");
    for (const auto& action : m_actions)
    {
        for (const Json::Value& record : json::Elements(records))
            action->LoadImpressions(record);
    }
}

void CrmManager::WriteActionData() const
{
    Json::Value document(Json::objectValue);
    Json::Value& records = document["data"];
    records = Json::Value(Json::arrayValue);
    for (const auto& action : m_actions)
    {
        Json::Value record = action->SaveImpressions();
        if (!record.isNull())
            records.append(std::move(record));
    }
    document["tags"] = m_campaignList;

    const std::string path = DocumentsPath(kActionDataFile);
    const std::string temporary = path + ".new";
    {
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        if (!file)
            return;
        Json::StyledStreamWriter("\t").write(file, document);
        if (!file.flush())
            return;
    }
    // Replaced whole, so that a write cut short never leaves half a file.
    std::rename(temporary.c_str(), path.c_str());
}

void CrmManager::SynchronisePopups()
{
    const std::string path = DocumentsPath(kPopupFile);
    {
        std::ifstream file(path, std::ios::binary);
        std::string line;
        while (file && std::getline(file, line))
            m_cachedPopupIds.push_back(line);
    }
    for (const std::string& cached : m_cachedPopupIds)
    {
        // An id that could name a path outside the cache is never handed on, whoever wrote the file.
        if (!IsSafePopupId(cached))
            continue;
        const bool needed =
            std::find(m_requiredPopupIds.begin(), m_requiredPopupIds.end(), cached) != m_requiredPopupIds.end();
        if (!needed && m_welcomeScreen)
            m_welcomeScreen->deleteWSForId(cached);
    }
    m_cachedPopupIds = m_requiredPopupIds;
    {
        std::ofstream file(path, std::ios::binary | std::ios::trunc);
        for (const std::string& id : m_cachedPopupIds)
            file << id << '\n';
    }
    std::string missing;
    for (const std::string& id : m_requiredPopupIds)
    {
        if (m_welcomeScreen && m_welcomeScreen->isWSReadyForId(id))
            continue;
        if (!missing.empty())
            missing += ",";
        missing += id;
    }
    if (!missing.empty())
        RequestDownload(missing);
}

void CrmManager::RequestDownload(const std::string& pageIds)
{
    if (!m_welcomeScreen)
        return;
    IWelcomeScreen* screen = m_welcomeScreen;
    host::RunLoop::Main().Post([screen, pageIds] { screen->downloadWSWithIdArrayString(pageIds); });
}

bool CrmManager::IsPopupReady(const Json::Value& payload)
{
    const Json::Value& id = json::Member(payload, "popup_id");
    return id.isString() && IsSafePopupId(id.asString()) && m_welcomeScreen &&
           m_welcomeScreen->isWSReadyForId(id.asString());
}

int32_t CrmManager::ShowPopup(const Json::Value& payload)
{
    const Json::Value& id = json::Member(payload, "popup_id");
    if (!id.isString() || !IsSafePopupId(id.asString()))
        return kInvalidActions;
    if (!m_welcomeScreen || !m_welcomeScreen->isWSReadyForId(id.asString()) || m_welcomeScreen->isInWelcomeScreen())
        return kPopupNotReady;
    m_currentPopupId = id.asString();
    m_currentPointcutId = json::AsString(json::Member(payload, "pointcut_id"));
    Json::Value data(Json::objectValue);
    data["popup_id"] = m_currentPopupId;
    data["pointcut_id"] = json::Member(payload, "pointcut_id");
    Dispatch(kTrackingEventId, true, TrackingRecord(kPopupShownType, data));
    m_welcomeScreen->showLocalWSWithID(m_currentPopupId);
    return kOk;
}

void CrmManager::DispatchClick(int clickType)
{
    Json::Value data(Json::objectValue);
    data["popup_id"] = m_currentPopupId;
    data["pointcut_id"] = m_currentPointcutId;
    data["click_type"] = clickType;
    Dispatch(kTrackingEventId, true, TrackingRecord(kPopupClickType, data));
}

void CrmManager::OnPopupEvent(const char* text)
{
    if (m_currentPopupId.empty() && m_currentPointcutId.empty())
        return;
    const std::string report = text ? text : "";
    if (report != "quit")
    {
        DispatchClick(report.compare(0, 4, "goto") == 0 ? kClickGoto : kClickOther);
        return;
    }
    DispatchClick(kClickQuit);
    if (m_currentPopupId.find("tags") != std::string::npos)
        RequestDownload(m_currentPopupId);
    m_currentPopupId.clear();
    m_currentPointcutId.clear();
}

}  // namespace nimbar
