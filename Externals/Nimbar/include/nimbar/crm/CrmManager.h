#pragma once

#include "nimbar/core/NimbarSimpleEventDispatcher.h"

#include <json/value.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace nimbar
{

class CrmAction;
class IWelcomeScreen;

/// The one CRM engine: reads the CRM part of the remote configuration into actions, offers the game's named events
/// (pointcuts) to them, executes the triggered ones once a frame, and relays what they hand out to its own listeners:
/// 5 traces, 6 to 11 the actions' payloads, 12 tracking records. It keeps each action's impressions across runs in
/// "CRMActionData.dat" and the popup pages that the configuration needs in "CRMPopup.dat", both in the documents
/// directory. Driven by the game thread; not locked.
class CrmManager : public NimbarSimpleEventDispatcher<Json::Value>
{
public:
    enum Result : int32_t
    {
        kOk = 0,
        kInvalidActions = 3,
        kPopupNotReady = 5,
        kUndefinedPointcut = 6,
        kMissingMember = 7,
        kNoDocument = 16,
    };

    static constexpr int kTraceEventId = 5;
    static constexpr int kTrackingEventId = 12;
    static constexpr const char* kActionDataFile = "CRMActionData.dat";
    static constexpr const char* kPopupFile = "CRMPopup.dat";

    /// Made on first call; lives until the process ends.
    static CrmManager* GetInstance();
    virtual ~CrmManager();

    /// 0; 16 without a usable document; 3 when the action list or an entry is invalid (no action is kept then).
    int32_t Initialize(const Json::Value& document);
    bool IsInitialized() const { return m_initialized; }
    /// Saves the impressions and forgets the actions. Always 0.
    int32_t Shutdown();
    /// 0; 6 for a pointcut without a definition; 7 when the event data lacks a defined member.
    int32_t OnEvent(const std::string& pointcut, const Json::Value& eventData);
    void ExecutePendingActions();
    void ExecutePendingActions(int /*frameTimeMs*/) { ExecutePendingActions(); }

    bool IsPopupReady(const Json::Value& payload);
    /// 0 when shown, 3 without a text "popup_id", 5 when the page is not ready or another page is on screen.
    int32_t ShowPopup(const Json::Value& payload);
    /// "quit" when the page closes, else the link text that the page followed.
    void OnPopupEvent(const char* text);

    /// The game's welcome screen; null means no page is ever ready. Not owned.
    void SetWelcomeScreen(IWelcomeScreen* screen) { m_welcomeScreen = screen; }

    /// Page ids must be 1 to 64 letters, digits, '_' or '-': they name files of the cache.
    static bool IsSafePopupId(const std::string& id);

    const std::vector<std::string>& GetRequiredPopupIds() const { return m_requiredPopupIds; }
    const std::string& GetCampaignList() const { return m_campaignList; }
    size_t GetActionCount() const { return m_actions.size(); }

private:
    CrmManager();

    int32_t ReadActionList(const Json::Value& list);
    void SynchronisePopups();
    void RequestDownload(const std::string& pageIds);
    void ReadActionData();
    void WriteActionData() const;
    void DispatchClick(int clickType);
    static bool Relay(void* manager, bool flag, Json::Value payload);
    static bool RelayStore(void* manager, bool flag, Json::Value payload);
    static bool RelayTracking(void* manager, bool flag, Json::Value payload);

    std::string m_campaignList;
    std::string m_currentPointcutId;
    std::string m_currentPopupId;
    Json::Value m_pointcutDefinitions;
    std::vector<std::unique_ptr<CrmAction>> m_actions;
    std::vector<std::string> m_requiredPopupIds;
    std::vector<std::string> m_cachedPopupIds;
    IWelcomeScreen* m_welcomeScreen = nullptr;
    bool m_initialized = false;
};

}  // namespace nimbar
