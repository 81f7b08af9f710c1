#pragma once

#include <boost/shared_ptr.hpp>
#include <json/value.h>

#include <cstdint>
#include <string>
#include <vector>

struct SClanRequest;

/// One member of a clan, from the member's online profile.
class CClanMember
{
public:
    void readFromJson(const Json::Value& profile);

    std::string getCredential() const { return m_credential; }
    std::string getDisplayName() const { return m_displayName; }
    int32_t getRating() const { return m_rating; }
    int32_t getRatingGroup() const { return m_ratingGroup; }

private:
    std::string m_credential;
    std::string m_displayName;
    int32_t m_rating = 0;
    int32_t m_ratingGroup = 0;
};

/// One message on a clan's wall.
class CWallPost
{
public:
    /// The author's name stays empty until the authors' profiles arrive.
    void readFromJson(const Json::Value& post);

    const std::string& getId() const { return m_id; }
    const std::string& getActor() const { return m_actor; }
    const std::string& getCredential() const { return m_credential; }
    const std::string& getText() const { return m_text; }
    /// Local time, "YYYY-MM-DD hh:mm:ss".
    const std::string& getCreation() const { return m_creation; }
    void setActor(std::string actor) { m_actor = std::move(actor); }

private:
    std::string m_id;
    std::string m_actor;       ///< the author's display name
    std::string m_credential;  ///< the author's
    std::string m_text;
    std::string m_creation;
};

/// A clan, shown to the player as a team: a group of the social-graph service. Shared by the clan cache, the
/// player's own clan, the requests about it and the menus.
class CClan
{
public:
    /// Membership policies, by the social service's index.
    enum Membership : int32_t
    {
        kOpen = 0,
        kOwnerApproved = 1,
        kPrivate = 2,
        kMemberApproved = 3,
        kUnknownMembership = 4,
    };

    /// A record of this age is read again when it is asked for with a refresh. ms
    static constexpr uint64_t kFreshMs = 30000;

    CClan() = default;
    explicit CClan(std::string id) : m_id(std::move(id)) {}

    /// A group object; valid when it has an id, a name and an owner.
    void readFromJson(const Json::Value& group);

    bool isValid() const { return m_valid; }
    void setValid(bool valid) { m_valid = valid; }
    bool areMembersLoaded() const { return m_membersLoaded; }
    void setMembersLoaded(bool loaded) { m_membersLoaded = loaded; }
    bool isWallWatched() const { return m_wallWatched; }
    uint64_t getFillTime() const { return m_fillTime; }
    std::string getId() const { return m_id; }
    std::string getName() const { return m_name; }
    std::string getOwnerCredential() const { return m_ownerCredential; }
    int32_t getMembership() const { return m_membership; }
    int32_t getLogo() const { return m_logo; }
    int32_t getColor1() const { return m_color1; }
    int32_t getColor2() const { return m_color2; }

    int32_t getMemberCount() const { return static_cast<int32_t>(m_members.size()); }
    /// Empty outside the list.
    boost::shared_ptr<CClanMember> getMember(int32_t index) const;
    std::vector<boost::shared_ptr<CClanMember>>& getMembers() { return m_members; }
    const std::vector<boost::shared_ptr<CClanMember>>& getMembers() const { return m_members; }
    int32_t getWallPostCount() const { return static_cast<int32_t>(m_wallPosts.size()); }
    std::vector<boost::shared_ptr<CWallPost>>& getWallPosts() { return m_wallPosts; }
    const std::vector<boost::shared_ptr<CWallPost>>& getWallPosts() const { return m_wallPosts; }

    /// Whether the credential owns the clan; with an empty credential, whether the local player does.
    bool findMember(const std::string& credential) const;
    /// Whether the credential is a member; with an empty credential, whether the local player is. False until the
    /// members have arrived.
    bool findMyMember(const std::string& credential) const;
    /// Drops a member who has left or been removed; with an empty credential, the local player.
    void removeMember(const std::string& credential);

    /// A finished join of the player that waits for this clan's data.
    void addJoinRequest(boost::shared_ptr<SClanRequest> request) { m_joinRequests.push_back(std::move(request)); }
    bool hasJoinRequests() const { return !m_joinRequests.empty(); }
    std::vector<boost::shared_ptr<SClanRequest>> takeJoinRequests() { return std::exchange(m_joinRequests, {}); }
    void clearJoinRequests() { m_joinRequests.clear(); }

    /// The periodic wall reads while a menu shows the wall. ms
    void watchWall(bool enable, uint32_t timerMs)
    {
        m_wallWatched = enable;
        m_wallRefreshTimer = timerMs;
    }
    uint32_t& wallRefreshTimer() { return m_wallRefreshTimer; }

private:
    bool m_valid = false;
    bool m_membersLoaded = false;  ///< since the last group read
    bool m_wallWatched = false;
    uint32_t m_wallRefreshTimer = 0;  ///< ms towards the next wall read
    uint64_t m_fillTime = 0;          ///< ms of the engine's real-time clock at the last valid read
    std::string m_id;
    std::string m_name;
    std::string m_ownerCredential;
    int32_t m_membership = kOpen;
    int32_t m_logo = 0;
    int32_t m_color1 = 2;
    int32_t m_color2 = 3;
    std::vector<boost::shared_ptr<CClanMember>> m_members;  ///< highest rating first
    std::vector<boost::shared_ptr<CWallPost>> m_wallPosts;  ///< as the service answers them
    std::vector<boost::shared_ptr<SClanRequest>> m_joinRequests;
};

/// An invitation of the social service into a clan.
class CClanInvitation
{
public:
    /// An entry of another game is left as it is.
    void readFromJson(const Json::Value& request);

    bool isValid() const { return m_valid; }
    boost::shared_ptr<CClan> getClan() const { return m_clan; }
    std::string getRequestId() const { return m_requestId; }
    std::string getCredential() const { return m_credential; }

private:
    bool m_valid = false;
    boost::shared_ptr<CClan> m_clan;
    std::string m_requestId;
    std::string m_credential;
};
