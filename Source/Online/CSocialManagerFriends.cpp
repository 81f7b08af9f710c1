// The social manager's online lists: the friends' profiles with their queries, the profile that the player-profile
// screen shows, and the challenge opponents' profiles. Replies reach these handlers on the game thread, through the
// online manager's hand-over queue.

#include "Online/CSocialManager.h"

#include "App/Text/Language.h"
#include "App/Text/StringManager.h"
#include "Data/TrackList.h"
#include "Online/CMessageManager.h"
#include "Online/COnlineManager.h"
#include "Online/CTrackingManager.h"
#include "Online/SocialNetwork.h"
#include "Profile/ProfileSaveManager.h"
#include "Race/Replay/CChallengeOpponent.h"
#include "Race/Replay/TrackCheckpointsData.h"
#include "cvwebtools/Json.h"

#include <algorithm>
#include <utility>

namespace json = cvwebtools::json;

namespace
{

// Networks are numbered 0 to 4, and 0 stands for none: it has no credential prefix and no friend
// amount is reported for it.
constexpr int32_t kNetworkCount = 5;
// Half an hour, measured in the server's time.
constexpr uint32_t kFriendRefreshPeriodS = 1800;
constexpr int32_t kFriendsTakenInEvent = 0x3000A;
constexpr int32_t kRequestedProfileEvent = 0x40000;
constexpr int32_t kProfileReadRetries = 3;
constexpr TRACKING_EVENTS kTrackingFriendAmount = static_cast<TRACKING_EVENTS>(51812);
/// The social library's ids of the two global networks.
constexpr int32_t kLibraryFacebook = 4;
constexpr int32_t kLibraryGameCenter = 5;

constexpr const char* kFriendFields = "credential,_display_name,level,xp,_rating,_gold_medals,_silver_medals,"
                                      "_bronze_medals,_best_laps,_linked_credential_list,_sp_events_times,language";
/// The reply handler keeps only profiles with a level, so the level is asked for too.
constexpr const char* kOpponentFields =
    "credential,_display_name,level,xp,_gold_medals,_silver_medals,_bronze_medals,_linked_credential_list,language";

constexpr int kBeatenLapText = 0x30075;
constexpr int kBeatenLapActionText = 0x30000;
constexpr int kBeatenLapIgnoreText = 0x3001D;
constexpr int32_t kBeatenLapMessage = 2;
constexpr size_t kMessageBodyLimit = 4096;

/// The languages of the profiles' "language" codes, by their index; 0 for any other code.
Language LanguageOfCode(const std::string& code)
{
    // The order is that of the Language values from 1 on: "de" stands at index 2 and becomes 3.
    // Moving an entry would give friends messages in the wrong language.
    constexpr std::string_view kCodes[] = {"en", "fr", "de", "es", "it", "ja", "pt", "zh", "ko", "ru", "tr", "ar"};
    for (size_t index = 0; index < std::size(kCodes); ++index)
        if (code == kCodes[index])
            return static_cast<Language>(index + 1);
    return Language::None;
}

std::string TextIn(int id, Language language)
{
    // Without a string manager or a text the result is empty, since a std::string must not be
    // built from a null pointer.
    const char* text = g_stringManager ? g_stringManager->GetTextInLanguage(id, language) : nullptr;
    return text ? text : "";
}

/// The format's first two "%s" filled with the two values, cut to the body's limit; nothing else of the format is
/// read as a conversion.
std::string FillTwo(std::string format, const std::string& first, const std::string& second)
{
    size_t at = 0;
    for (const std::string* value : {&first, &second})
    {
        at = format.find("%s", at);
        if (at == std::string::npos)
            break;
        format.replace(at, 2, *value);
        // The search goes on behind the inserted value, so a "%s" within a player's name stays as
        // it is. With "%s beat %s" and the name "A%s", the second value still goes to the format's
        // own second place.
        at += value->size();
    }
    if (format.size() >= kMessageBodyLimit)
        format.resize(kMessageBodyLimit - 1);
    return format;
}

/// The refresh periods gone by; even ones ask Facebook, odd ones Game Center.
int32_t friendRefreshCounter = 0;

/// The credential prefix of a network, colon included; empty for none.
std::string CredentialPrefix(int32_t network)
{
    return network >= 1 && network < kNetworkCount ? std::string(GetSocialNetworkName(network)) + ':' : std::string();
}

/// What tracking calls a network in its "social_network" parameter.
int32_t TrackingNetworkValue(int32_t network)
{
    switch (static_cast<ESocialNetwork>(network))
    {
    case ESocialNetwork::GameCenter: return TrackingNetworkGameCenter;
    case ESocialNetwork::Facebook: return TrackingNetworkFacebook;
    default: return 0;
    }
}

// The credentials are copied into a new vector at each call, so loops over many profiles pay for
// it each time.
std::vector<std::string> LinkedCredentials(const CPlayerProfileOnline& profile)
{
    std::vector<std::string> credentials;
    for (const Json::Value& credential : json::Elements(profile.getLinkedCredentialList()))
        credentials.push_back(json::AsString(credential));
    return credentials;
}

std::shared_ptr<CPlayerProfileOnline> MakeProfile(const Json::Value& document)
{
    auto profile = std::make_shared<CPlayerProfileOnline>();
    profile->setDocument(document);
    return profile;
}

}  // namespace

// Friends' online profiles

void CSocialManager::setFriendsListener(FriendsListener listener, void* user)
{
    friendsListener = std::move(listener);
    // The pointer is only kept and handed back to the listener; it is not owned here.
    friendsListenerUser = user;
}

// A credential is kept once, however often it is added.
void CSocialManager::addPendingFriendId(const std::string& credential)
{
    if (!hasPendingFriendId(credential))
        m_pendingFriendIds.push_back(credential);
}

bool CSocialManager::hasPendingFriendId(const std::string& credential) const
{
    return std::find(m_pendingFriendIds.begin(), m_pendingFriendIds.end(), credential) != m_pendingFriendIds.end();
}

// Starts the friend list over from the ids gathered per network: the list holds at most the
// player's own profile until the replies to requestFriendProfiles fill it through
// onFriendProfilesReceived.
void CSocialManager::rebuildFriendList()
{
    friendProfiles.clear();
    // The list is already empty, so what counts here is the reset of localPlayerInserted. Without
    // it addLocalPlayerToFriends would think the own profile is still in the list and leave it
    // out.
    removeLocalPlayerFromFriends();
    addLocalPlayerToFriends();
    networkFriends.clear();

    const COnlineManager& online = COnlineManager::GetInstance();
    const int32_t ownNetwork = FromCredentialType(online.getCredentialType());
    bool anyCredential = false;
    for (int32_t network = 0; network < kNetworkCount; ++network)
    {
        for (const std::string& id : m_networkFriendIds[static_cast<size_t>(network)])
        {
            auto friendInfo = std::make_shared<CSNSUserInfo>();
            friendInfo->userId = id;
            friendInfo->network = network;
            friendInfo->networkName = CredentialPrefix(network);
            // The player's own id is left out only on the network of the current login; the same
            // id on another network is another account.
            if (network != ownNetwork || id != online.getUserName())
                networkFriends.push_back(std::move(friendInfo));
            // Set for the own id too. If that is the only one, the range below is 0 to 0, which
            // requestFriendProfiles turns away.
            anyCredential = true;
        }
    }
    if (anyCredential)
        requestFriendProfiles(0, static_cast<int32_t>(networkFriends.size()));
}

// Asks for the friends from first up to, but not including, last. An empty range or one outside
// networkFriends sends nothing.
void CSocialManager::requestFriendProfiles(int32_t first, int32_t last)
{
    if (first < 0 || last > static_cast<int32_t>(networkFriends.size()) || last - first < 1)
        return;
    COnlineManager& online = COnlineManager::GetInstance();
    // One request per batch: all friends in one address outgrow what servers take.
    for (int32_t start = first; start < last; start += kFriendBatchSize)
    {
        // The last batch takes what is left: with a batch size of 20, say, 45 friends would go out
        // as 20, 20 and 5.
        const int32_t end = std::min(last, start + kFriendBatchSize);
        std::string credentials;
        Json::Value trackingInfo(Json::objectValue);
        for (int32_t index = start; index < end; ++index)
        {
            const CSNSUserInfo& record = *networkFriends[static_cast<size_t>(index)];
            // CredentialPrefix brings its own colon, while the name kept in the record gets one
            // added.
            const std::string prefix = record.network >= 1 && record.network < kNetworkCount
                                           ? CredentialPrefix(record.network)
                                           : record.networkName + ':';
            const std::string credential = prefix + record.userId;
            credentials += credential;
            if (index + 1 < end)
                credentials += ',';
            // Remembers under which network each credential was asked for. The map travels with
            // the request and is handed to onFriendProfilesReceived, which reads the friends'
            // networks from it.
            trackingInfo[credential] = record.network;
        }
        Json::Value params(Json::objectValue);
        params["trackingInfo"] = trackingInfo;
        params["accountType"] = online.getCredentialType();
        params["credentials"] = credentials;
        params["include_fields"] = kFriendFields;
        online.sendRequest(OnlineOp::kReadProfiles, std::move(params), RouterCallback::Social, this);
    }
}

// Takes in the profiles of one reply: known friends are replaced, new ones are added to both the
// friend list and the crew list. Then changed friend amounts are recorded, the avatar downloads
// are armed and the listener is told, even when no profile was accepted.
void CSocialManager::onFriendProfilesReceived(const std::vector<Json::Value>& replies, const Json::Value& trackingInfo)
{
    std::array<int32_t, kNetworkCount> counts{};
    for (const Json::Value& document : replies)
    {
        std::shared_ptr<CPlayerProfileOnline> profile = MakeProfile(document);
        // The player's own profile is refused here, because addLocalPlayerToFriends puts it into
        // the list itself.
        if (profile->getCredential().empty() || profile->isMissingBasics() || isOwnProfile(*profile))
            continue;
        // One person can be a friend on several networks, so a shared linked credential means the
        // same friend. The entry is replaced in place and the crew list and the counts are left
        // alone, which keeps the person from showing or counting twice.
        if (const int32_t known = findFriendByLinkedCredentials(*profile); known != -1)
        {
            friendProfiles[static_cast<size_t>(known)] = std::move(profile);
            continue;
        }
        profile->setInFriendList(true);
        const std::vector<std::string> linked = LinkedCredentials(*profile);
        std::string avatarPath;
        // If several linked credentials have a stored picture, the last match wins; with none the
        // path stays empty.
        for (const std::string& stored : m_avatarCredentials)
            for (const std::string& credential : linked)
                if (credential == stored)
                    avatarPath = GetAvatarFilePath(stored);
        // The profile's id carries the path of the avatar file; getFriendAvatarPath and the crew
        // entry below read it from there.
        profile->setId(avatarPath);

        CCrewPlayer crew;
        crew.displayName = profile->getDisplayName();
        crew.credential = profile->getCredential();
        crew.avatar = profile->getId();
        crew.level = static_cast<int32_t>(profile->getLevel());
        crew.socialNetwork =
            static_cast<ESocialNetwork>(json::AsInt(json::Member(trackingInfo, crew.credential.c_str())));
        addCrewPlayer(std::move(crew));
        friendProfiles.push_back(profile);

        // The friend may have been asked for under a linked credential and not the main one, so
        // all of them are looked up and the last network found counts. If none is found the friend
        // falls under 0, which the loop below does not report.
        int32_t network = 0;
        for (const std::string& credential : linked)
            if (const int32_t found = json::AsInt(json::Member(trackingInfo, credential.c_str())); found != 0)
                network = found;
        // The number comes out of JSON, so it is checked before it is used as an array index.
        if (network >= 0 && network < kNetworkCount)
            ++counts[static_cast<size_t>(network)];
    }

    Json::Value& networks = GetCurrentProfile().networks;
    for (int32_t network = 1; network < kNetworkCount; ++network)
    {
        // A network that is not logged in has no friends in this reply; skipping it keeps its
        // stored amount from being overwritten with 0.
        if (!isLoggedIn(static_cast<ESocialNetwork>(network)))
            continue;
        const char* name = GetSocialNetworkName(network);
        const int32_t count = counts[static_cast<size_t>(network)];
        // Only a change is tracked and stored: with 12 stored, a count of 12 does nothing, while
        // 13 sends the event and marks the profile for saving.
        if (json::AsInt(json::Member(json::Member(networks, name), "friend_amount")) == count)
            continue;
        if (CTrackingManager* tracking = CTrackingManager::FindInstance())
        {
            Json::Value parameters(Json::objectValue);
            parameters["friend_amount"] = count;
            parameters["social_network"] = TrackingNetworkValue(network);
            tracking->addEvent(kTrackingFriendAmount, parameters);
        }
        // JsonCpp takes named members only on an object or null, so a value of another kind is
        // replaced before the write. networks is a reference, so the assignment reaches the
        // profile itself.
        if (!networks.isObject())
            networks = Json::Value(Json::objectValue);
        if (!networks[name].isObject())
            networks[name] = Json::Value(Json::objectValue);
        networks[name]["friend_amount"] = count;
        saveProfilePending = true;
    }
    // Friends of the crew whose pictures are addresses get their files.
    startAvatarDownloads();
    if (friendsListener)
        friendsListener(kFriendsTakenInEvent, 1, -1, friendsListenerUser);
}

// Gives the index of the first friend who shares at least one linked credential with the profile,
// or -1. A profile without linked credentials matches nobody.
int32_t CSocialManager::findFriendByLinkedCredentials(const CPlayerProfileOnline& profile) const
{
    for (const std::string& credential : LinkedCredentials(profile))
        for (size_t index = 0; index < friendProfiles.size(); ++index)
            for (const std::string& other : LinkedCredentials(*friendProfiles[index]))
                if (other == credential)
                    return static_cast<int32_t>(index);
    return -1;
}

bool CSocialManager::isOwnProfile(const CPlayerProfileOnline& profile)
{
    const COnlineManager& online = COnlineManager::GetInstance();
    const std::vector<std::string> linked = LinkedCredentials(profile);
    // One linked credential that belongs to the player is enough, whichever network it comes from.
    return std::ranges::any_of(linked,
                               [&online](const std::string& credential) { return online.isOwnCredential(credential); });
}

void CSocialManager::refreshFriendsPeriodically()
{
    const uint32_t now = COnlineManager::GetInstance().getServerTime();
    // While the time is 0 no refresh starts. With a last fetch at 10000, a call at 11800 still
    // waits and one at 11801 goes on.
    if (m_lastFriendsFetchTime == 0 || now - m_lastFriendsFetchTime <= kFriendRefreshPeriodS)
        return;
    const bool gameCenter = friendRefreshCounter % 2 != 0;
    if (isLoggedIn(gameCenter ? ESocialNetwork::GameCenter : ESocialNetwork::Facebook))
    {
        requestFriends(gameCenter ? kLibraryGameCenter : kLibraryFacebook);
        // Holds back further refreshes until a fetch time is stored again.
        m_lastFriendsFetchTime = 0;
    }
    // Counted even when the network was not logged in. The fetch time is then unchanged, so the
    // next call tries the other network at once and does not wait another half hour.
    ++friendRefreshCounter;
}

// Friend list queries

const CPlayerProfileOnline* CSocialManager::findFriend(int32_t index) const
{
    // The common range check of the friend getters, which turn the null into an empty text, 0,
    // false or -1. The list owns the profile, so the pointer should not be kept across changes to
    // it.
    return index >= 0 && index < getFriendCount() ? friendProfiles[static_cast<size_t>(index)].get() : nullptr;
}

std::string CSocialManager::getFriendDisplayName(int32_t index) const
{
    const CPlayerProfileOnline* entry = findFriend(index);
    return entry ? entry->getDisplayName() : std::string();
}

std::string CSocialManager::getFriendCredential(int32_t index) const
{
    const CPlayerProfileOnline* entry = findFriend(index);
    return entry ? entry->getCredential() : std::string();
}

uint32_t CSocialManager::getFriendRating(int32_t index) const
{
    const CPlayerProfileOnline* entry = findFriend(index);
    return entry ? entry->getRating() : 0;
}

uint32_t CSocialManager::getFriendGoldMedals(int32_t index, int32_t track) const
{
    const CPlayerProfileOnline* entry = findFriend(index);
    return entry ? entry->getGoldMedals(track) : 0;
}

uint32_t CSocialManager::getFriendSilverMedals(int32_t index, int32_t track) const
{
    const CPlayerProfileOnline* entry = findFriend(index);
    return entry ? entry->getSilverMedals(track) : 0;
}

uint32_t CSocialManager::getFriendBronzeMedals(int32_t index, int32_t track) const
{
    const CPlayerProfileOnline* entry = findFriend(index);
    return entry ? entry->getBronzeMedals(track) : 0;
}

// Counts the entries marked as friends from the start up to and including index. With the marks
// yes, no, yes, index 2 gives 2.
int32_t CSocialManager::countFriendsInList(int32_t index) const
{
    if (!findFriend(index))
        return 0;
    // findFriend has already checked the index, so the end of the range cannot pass the end of the
    // list.
    return static_cast<int32_t>(std::count_if(friendProfiles.begin(), friendProfiles.begin() + index + 1,
                                              [](const auto& entry) { return entry->isInFriendList(); }));
}

bool CSocialManager::isLocalPlayerAt(int32_t index) const
{
    // The inserted own profile is the player's whether or not its document names the credential.
    const CPlayerProfileOnline* entry = findFriend(index);
    return entry &&
           (entry == myProfile.get() || entry->getCredential() == COnlineManager::GetInstance().getCredential());
}

bool CSocialManager::friendHasBestLap(int32_t index, int32_t track) const
{
    const CPlayerProfileOnline* entry = findFriend(index);
    return entry && entry->hasBestLap(track);
}

int64_t CSocialManager::getFriendBestLap(int32_t index, int32_t track) const
{
    const CPlayerProfileOnline* entry = findFriend(index);
    // The wider type holds every unsigned 32-bit lap time and still leaves -1 free to mean that
    // there is no lap.
    return entry && entry->hasBestLap(track) ? int64_t{entry->getBestLap(track)} : -1;
}

std::string CSocialManager::getFriendAvatarPath(int32_t index) const
{
    const CPlayerProfileOnline* entry = findFriend(index);
    if (!entry)
        return {};
    // The player's own picture does not come from the profile's id, which only friends taken from
    // a reply are given.
    return isLocalPlayerAt(index) ? getMyAvatarPath() : entry->getId();
}

bool CSocialManager::hasFriendWithLinkedCredential(const std::string& credential) const
{
    return std::ranges::any_of(friendProfiles, [&credential](const auto& entry) {
        const std::vector<std::string> linked = LinkedCredentials(*entry);
        return std::ranges::find(linked, credential) != linked.end();
    });
}

// A selection sort: each place gets the entry that lessByRating puts first among the rest, with at
// most one swap per place. Only the shared pointers move, so a pointer to a profile stays good
// while its index may change.
void CSocialManager::sortFriendsByRating()
{
    if (friendProfiles.size() < 2)
        return;
    for (size_t i = 0; i + 1 < friendProfiles.size(); ++i)
    {
        size_t best = i;
        for (size_t j = i + 1; j < friendProfiles.size(); ++j)
            if (CPlayerProfileOnline::lessByRating(*friendProfiles[j], *friendProfiles[best]))
                best = j;
        if (best != i)
            std::swap(friendProfiles[i], friendProfiles[best]);
    }
}

void CSocialManager::addLocalPlayerToFriends()
{
    // The own profile is in the list already, but ratings or entries may have changed, so only the
    // order is renewed.
    if (localPlayerInserted)
    {
        sortFriendsByRating();
        return;
    }
    // The flag stays false here, so a later call can still insert the profile once it has loaded.
    if (!myProfile->isLoaded())
        return;
    myProfile->setInFriendList(true);
    // The list shares the object with myProfile, so later changes to the player's profile show in
    // the list without another insertion.
    friendProfiles.push_back(myProfile);
    sortFriendsByRating();
    localPlayerInserted = true;
}

void CSocialManager::removeLocalPlayerFromFriends()
{
    if (!localPlayerInserted)
        return;
    const std::string& own = COnlineManager::GetInstance().getCredential();
    // Removes by credential and not by pointer, so each entry with the player's credential goes.
    std::erase_if(friendProfiles, [&own](const auto& entry) { return entry->getCredential() == own; });
    localPlayerInserted = false;
}

// The requested profile

void CSocialManager::loadRequestedProfile(const std::string& credential)
{
    // Kept before the request goes out, because onRequestedProfileFailed repeats the request with
    // it.
    requestedCredential = credential;
    if (!credential.starts_with("generated"))
    {
        requestProfile(requestedCredential);
        return;
    }
    // An opponent that the game made up has no stored profile: it is found among the opponents.
    Json::Value document;
    for (const auto& opponent : opponentProfiles)
    {
        if (opponent->getCredential() == credential)
        {
            document = opponent->getDocument();
            break;
        }
    }
    // The opponent's document takes the same way as a server reply, except that the listener is
    // called before this method returns.
    onRequestedProfileReceived({document});
}

void CSocialManager::requestFriendProfile(int32_t index)
{
    if (const CPlayerProfileOnline* entry = findFriend(index))
    {
        requestedCredential = entry->getCredential();
        requestProfile(requestedCredential);
    }
}

void CSocialManager::requestProfile(const std::string& credential)
{
    // Cleared first, so that the profile shown before is not read as the new one while the reply
    // is on its way.
    requestedProfile->clearDocument();
    COnlineManager& online = COnlineManager::GetInstance();
    Json::Value params(Json::objectValue);
    params["accountType"] = online.getCredentialType();
    params["credential"] = credential;
    params["include_fields"] = "";
    params["selector"] = "";
    online.sendRequest(OnlineOp::kReadProfile, std::move(params), RouterCallback::Social, this);
}

void CSocialManager::onRequestedProfileReceived(const std::vector<Json::Value>& replies)
{
    // A reply without a document is no profile.
    if (replies.empty())
    {
        onRequestedProfileFailed();
        return;
    }
    requestedProfile->setDocument(replies.front());
    // The clan of a profile is shown from the clan records, which are looked up by their own manager once it can;
    // until then the profile is ready without it.
    if (firstListener)
        firstListener(kRequestedProfileEvent, 1);
}

// Counting from 0, the first three failures send the request again and the fourth tells the
// listener 0, so a profile is asked for at most four times.
void CSocialManager::onRequestedProfileFailed()
{
    ++profileRetryCount;
    if (profileRetryCount > kProfileReadRetries)
    {
        if (firstListener)
            firstListener(kRequestedProfileEvent, 0);
        return;
    }
    requestProfile(requestedCredential);
}

// Challenge opponents' profiles

void CSocialManager::requestProfiles(const std::vector<std::string>& credentials)
{
    std::string joined;
    for (const std::string& credential : credentials)
    {
        // The comma goes before each credential except the first, so the list neither starts nor
        // ends with one.
        if (!joined.empty())
            joined += ',';
        joined += credential;
    }
    COnlineManager& online = COnlineManager::GetInstance();
    Json::Value params(Json::objectValue);
    params["accountType"] = online.getCredentialType();
    params["credentials"] = joined;
    params["include_fields"] = kOpponentFields;
    // The operation is the same as for the friends' profiles; the callback is what sends these
    // replies to the opponents' handling and not into the friend list.
    online.sendRequest(OnlineOp::kReadProfiles, std::move(params), RouterCallback::OpponentProfiles, this);
}

void CSocialManager::onOpponentProfilesFinished(const OnlineReply& reply)
{
    // Replies to other operations are ignored.
    if (reply.opCode != OnlineOp::kReadProfiles)
        return;
    if (reply.result == OnlineResult::kSuccess)
        onOpponentProfilesReceived(reply.responses);
    else
        onOpponentProfilesFailed();
}

void CSocialManager::onOpponentProfilesReceived(const std::vector<Json::Value>& replies)
{
    for (const Json::Value& document : replies)
    {
        std::shared_ptr<CPlayerProfileOnline> profile = MakeProfile(document);
        // Accepted profiles are added behind the earlier ones without a search for duplicates;
        // loadRequestedProfile uses the first with a matching credential.
        if (!profile->getCredential().empty() && !profile->isMissingBasics())
            opponentProfiles.push_back(std::move(profile));
    }
}

// Builds a profile for an opponent from the challenge data, with the field names of the server's
// profiles, so that it can be read like one of them. The run may be null: the car id is then -1
// and the stages and race mode are 0.
void CSocialManager::addOpponentProfile(const CChallengeOpponent& opponent,
                                        const boost::shared_ptr<TrackCheckpointsData>& run)
{
    Json::Value car(Json::objectValue);
    car["id"] = run ? run->header.carId : -1;
    Json::Value upgrades(Json::arrayValue);
    // By upgrade type: engine, brakes, suspension, gearbox.
    for (const int32_t stage : {run ? run->header.engineStage : 0, run ? run->header.brakesStage : 0,
                                run ? run->header.suspensionStage : 0, run ? run->header.gearboxStage : 0})
        upgrades.append(stage);
    car["upgrades"] = upgrades;
    car["racemode"] = run ? run->header.raceMod : 0;

    Json::Value medals(Json::objectValue);
    // Each track gets an explicit zero. The same object is then copied into the gold, silver and
    // bronze medals.
    for (const int track : GetTrackIds(GetTrackList()))
        medals[std::to_string(track)] = 0u;

    Json::Value document(Json::objectValue);
    document["credential"] = opponent.GetCredential();
    // This profile does not pass the isMissingBasics check of received ones; experience and level
    // get a fixed 1.
    document["xp"] = 1;
    document["level"] = 1;
    document["_display_name"] = opponent.GetDisplayName();
    document["_current_car_info"] = car;
    document["_rating"] = opponent.GetRating();
    document["_gold_medals"] = medals;
    document["_silver_medals"] = medals;
    document["_bronze_medals"] = medals;
    opponentProfiles.push_back(MakeProfile(document));
}

// Sends the same event as a received profile, so the listener can hear of success twice for one
// profile and should simply read it again.
void CSocialManager::onClanLoaded()
{
    if (firstListener)
        firstListener(kRequestedProfileEvent, 1);
}

void CSocialManager::readHitLinkConfig(const Json::Value& config)
{
    const Json::Value& url = json::Member(config, "hit_link_url");
    const Json::Value& query = json::Member(config, "hit_link_query");
    // The address and the query are taken only together; if either is missing or not a text, the
    // link stays as it was.
    if (url.isString() && query.isString())
        m_facebookLink.setLink(url.asString(), query.asString());
}

// Writes to the friends whose best lap the player has just overtaken, each in the friend's own
// language.
void CSocialManager::notifyFriendsOfBeatenLaps(int32_t track, uint32_t previousBest, uint32_t newBest)
{
    CMessageManager* messages = CMessageManager::FindInstance();
    const COnlineManager& online = COnlineManager::GetInstance();
    for (const auto& entry : friendProfiles)
    {
        const uint32_t theirs = entry->getBestLap(track);
        // With a previous best of 65000 and a new one of 62000, a friend at 63000 or 65000 is
        // told. One at 66000 was beaten before, and one at 62000 or 61000 is not beaten. The check
        // for kNoLapTime matters on the player's first lap, when the previous best can be that
        // same value and a friend without a lap would fit the range.
        if (!(newBest < theirs && theirs <= previousBest) || theirs == CPlayerProfileOnline::kNoLapTime || !messages)
            continue;
        const Language language = LanguageOfCode(entry->getLanguage());
        // The track's name is taken in the friend's language too, so that the message does not mix
        // two.
        const std::string trackName = GetTrackDisplayName(GetTrackList(), track, language);
        const std::string body = FillTwo(TextIn(kBeatenLapText, language), GetCurrentProfile().GetName(), trackName);
        const std::string action = TextIn(kBeatenLapActionText, language);
        const std::string ignore = TextIn(kBeatenLapIgnoreText, language);
        // The player's own profile can be in friendProfiles as well, and the player gets no
        // message about it.
        if (!online.isOwnCredential(entry->getCredential()))
            messages->sendPushMessage(kBeatenLapMessage, entry->getCredential(), body, action, ignore);
    }
    // Cleared once after the loop and not for each friend, as several friends may use the same
    // language.
    if (g_stringManager)
        g_stringManager->ClearLanguageCache();
}
