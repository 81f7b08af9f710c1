#pragma once

#include "App/Core/OwnedSingleton.h"

#include <json/value.h>

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <utility>

/// Feeds named game events to the customer-relations service, which answers with offers and gifts, and carries out
/// its pop-up and gift actions. Game thread only.
class CCrmEventQueue : public OwnedSingleton<CCrmEventQueue>
{
public:
    /// Events waiting beyond this many push the oldest out: a player who never finishes the tutorial would otherwise
    /// grow the backlog for ever.
    static constexpr size_t kMaxBacklog = 500;
    /// A gift of more than this many of anything is refused as damaged data.
    static constexpr int32_t kMaxGiftQuantity = 1000000;

    /// Listens to the service's pop-up, gift, link and store actions.
    CCrmEventQueue();
    ~CCrmEventQueue();

    /// Delivered at once when the service has been started and the player is through the tutorial; otherwise kept
    /// for a later frame.
    void pushEvent(const std::string& name, const Json::Value& parameters);
    /// Runs the service's due actions, delivers the backlog outside races and loading, and shows a pending pop-up
    /// outside races.
    void flush(int frameTimeMs);
    /// Every requested change of screen, by `eMenus` id, also to the screen that is current.
    void onGameStateEvent(int currentMenu, int newMenu);

    /// Starts the service with its configuration (null when none is stored); events are delivered from then on.
    void startCrm(const Json::Value& configuration);
    bool isCrmReady() const;
    /// The service's result (0); the queue stays enabled and keeps its backlog.
    int shutdownCrm();

    bool isEnabled() const { return m_enabled; }
    bool isPopupPending() const { return m_popupPending; }
    size_t getBacklogSize() const { return m_queue.size(); }
    /// Events dropped because the backlog was full.
    size_t getDroppedEventCount() const { return m_droppedEvents; }

private:
    static bool onCrmPopup(void* queue, bool flag, Json::Value data);
    static bool onCrmGiveObject(void* queue, bool flag, Json::Value data);
    static bool onCrmLaunchUrl(void* queue, bool flag, Json::Value data);
    static bool onCrmLaunchStore(void* queue, bool flag, Json::Value data);

    bool MayDeliver() const;
    void DrainBacklog();
    void ShowPendingPopup();

    std::deque<std::pair<std::string, Json::Value>> m_queue;  ///< oldest first
    bool m_enabled = false;                                   ///< set by the first `startCrm`
    bool m_popupPending = false;
    Json::Value m_pendingPopup;  ///< the data of the last pop-up action received
    size_t m_droppedEvents = 0;
};
