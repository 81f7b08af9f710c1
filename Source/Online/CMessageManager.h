#pragma once

#include <json/value.h>

#include <cstdint>
#include <string>

class MessageServices;
struct OnlineReply;

/// The player's inbox: polls the messaging service, keeps gifts until they can be applied, and sends push messages
/// to other players. The application creates the one instance; the others find it through `FindInstance`.
///
/// Game thread only: the reads' replies come through the online manager's router. Gifts pay money and reset
/// accounts, so they are taken only from the "secured" transport, which only the service writes, and only when they
/// are addressed to one of the player's own credentials.
class CMessageManager
{
public:
    static constexpr int32_t kDefaultRefreshMs = 600000;
    /// Extra reads of the "secured" transport after failed reads, between two periodic reads.
    static constexpr int32_t kRetryLimit = 3;

    /// Transports of the messaging service.
    enum Transport : int32_t
    {
        kPush = 1,  ///< "apns"
        kInbox = 2,
        kSecured = 3,
    };

    /// The push message types, by their index in the service's table.
    enum PushType : int32_t
    {
        kChallengeLost = 0,
        kChallengeWon = 1,
        kBestLapBeaten = 2,
        kFriendInvitation = 3,
    };

    CMessageManager();
    virtual ~CMessageManager();
    CMessageManager(const CMessageManager&) = delete;
    CMessageManager& operator=(const CMessageManager&) = delete;

    /// Null while there is none.
    static CMessageManager* FindInstance();
    /// Where the manager reaches the menus; the application installs it, tests a fake.
    static void SetServices(MessageServices* services);

    /// Reads both transports once a period, applies pending gifts in the menus and saves what changed. ms
    void update(int32_t dtMs);
    /// The next update reads at once. ms
    void setRefreshPeriod(int32_t periodMs);
    void retrieveInboxMessages();
    void retrieveSecuredMessages();
    /// A failed read: the "secured" transport once more, at most `kRetryLimit` times a period.
    void retrieveMessagesOnce();
    /// The reply of a read, from the online manager's router.
    void onRequestFinished(const OnlineReply& reply);
    /// One message of a transport: a challenge, a revenge notice or a gift.
    void onMessageReceived(const Json::Value& message, int32_t transport);
    /// Applies the pending gifts, each once: the list is taken out of the profile first, and the balances and the
    /// emptied list are saved together.
    void processPendingGifts();
    /// A push to another player's device.
    void sendPushMessage(int32_t type, const std::string& credential, const std::string& body,
                         const std::string& okText, const std::string& ignoreText);

    void showMessagePopup(const std::string& text, int32_t titleKind, bool returnToStart);
    void onPopupClosed();
    void refreshCurrencyBar();

private:
    void readTransport(int32_t transport);
    /// The service has forgotten these secured messages ("," between ids): the paid gifts among them go.
    void forgetDeletedGifts(const std::string& ids);

    int32_t m_elapsed = 0;                        ///< ms since the last periodic read
    int32_t m_refreshPeriod = kDefaultRefreshMs;  ///< ms
    bool m_returnToStart = false;
    bool m_saveRequested = false;
    int32_t m_retryCount = 0;
};
