#pragma once

#include <cstdint>
#include <string>

/// The player's inbox: polls the messaging service, keeps gifts until they can be applied, and sends push messages
/// to other players. The application creates the one instance; the others find it through `FindInstance`.
class CMessageManager
{
public:
    static constexpr int32_t kDefaultRefreshMs = 600000;

    CMessageManager();
    virtual ~CMessageManager();
    CMessageManager(const CMessageManager&) = delete;
    CMessageManager& operator=(const CMessageManager&) = delete;

    /// Null while there is none.
    static CMessageManager* FindInstance();

    void update(int32_t dtMs);
    void setRefreshPeriod(int32_t periodMs) { m_refreshPeriod = periodMs; }
    /// Reads the inbox once, outside the period.
    void retrieveMessagesOnce();
    void showMessagePopup(const std::string& message);
    void onPopupClosed();

private:
    int32_t m_elapsed = 0;                        ///< ms since the last periodic read
    int32_t m_refreshPeriod = kDefaultRefreshMs;  ///< ms
    bool m_returnToStart = false;
    int32_t m_retryCount = 0;
};
