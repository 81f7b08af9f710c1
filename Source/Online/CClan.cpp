/*
 * Fills clan, member, wall post and invitation records from the JSON objects of the social
 * service, and answers who owns or belongs to a clan. An empty credential in these questions
 * stands for the local player, who is matched through the credentials linked in the online
 * manager. Reading a clan marks its members as not loaded, and membership questions answer false
 * until that flag is set again. A valid invitation also hands its clan to the clan manager's
 * cache, so both share one record.
 */
#include "Online/CClan.h"

#include "Online/CClanManager.h"
#include "Online/COnlineManager.h"
#include "Online/GameIdentification.h"
#include "Profile/Events/DateTime.h"
#include "cvwebtools/Json.h"
#include "nimbar/social/Nimbar_Tarrow.h"
#include "ombrel/Timer.h"

#include <algorithm>
#include <cstdlib>

namespace json = cvwebtools::json;

namespace
{

std::string Text(const Json::Value& object, const char* key)
{
    return json::AsString(json::Member(object, key));
}

int32_t DecimalText(const Json::Value& object, const char* key)
{
    // Text without leading digits gives 0, so such a color ends at 0 and not at the field's
    // default.
    return std::atoi(Text(object, key).c_str());
}

const std::vector<std::string>& LinkedCredentials()
{
    static const std::vector<std::string> kNone;
    // Without an online manager the shared empty list is used, so the reference stays valid and
    // the local player matches nobody.
    return COnlineManager::HasInstance() ? COnlineManager::GetInstance().getLinkedCredentials() : kNone;
}

}  // namespace

void CClanMember::readFromJson(const Json::Value& profile)
{
    m_credential = Text(profile, "credential");
    m_displayName = Text(profile, "_display_name");
    m_rating = json::AsInt(json::Member(profile, "_rating"));
    m_ratingGroup = json::AsInt(json::Member(profile, "_rating_group"));
}

void CWallPost::readFromJson(const Json::Value& post)
{
    m_id = Text(post, "id");
    m_credential = Text(json::Member(post, "actor"), "credential");
    m_text = Text(post, "text");
    m_creation = FormatLocalDateTime(Text(post, "creation"));
    m_actor.clear();
}

void CClan::readFromJson(const Json::Value& group)
{
    m_id = Text(group, "id");
    m_name = Text(group, "name");
    m_ownerCredential = Text(json::Member(group, "owner"), "credential");
    m_membership = nimbar::Nimbar_Tarrow::GetGroupMembershipType(Text(group, "membership"));
    m_logo = DecimalText(group, "_logo");
    m_color1 = DecimalText(group, "_color1");
    m_color2 = DecimalText(group, "_color2");
    m_valid = !m_id.empty() && !m_name.empty() && !m_ownerCredential.empty();
    // The old member list is kept, but findMyMember ignores it while this flag is false.
    m_membersLoaded = false;
    if (m_valid)
        m_fillTime = ombrel::timer::getRealTime();
}

boost::shared_ptr<CClanMember> CClan::getMember(int32_t index) const
{
    if (index < 0 || index >= getMemberCount())
        return {};
    return m_members[static_cast<size_t>(index)];
}

bool CClan::findMember(const std::string& credential) const
{
    if (!credential.empty())
        return credential == m_ownerCredential;
    return std::ranges::find(LinkedCredentials(), m_ownerCredential) != LinkedCredentials().end();
}

bool CClan::findMyMember(const std::string& credential) const
{
    if (!m_membersLoaded)
        return false;
    const auto isMember = [this](const std::string& text) {
        return std::ranges::any_of(m_members, [&](const auto& member) { return member->getCredential() == text; });
    };
    if (!credential.empty())
        return isMember(credential);
    return std::ranges::any_of(LinkedCredentials(), isMember);
}

void CClan::removeMember(const std::string& credential)
{
    // Both cases become one list, so the local player is dropped under each linked credential.
    const std::vector<std::string> own = credential.empty() ? LinkedCredentials() : std::vector{credential};
    std::erase_if(m_members,
                  [&](const auto& member) { return std::ranges::find(own, member->getCredential()) != own.end(); });
}

void CClanInvitation::readFromJson(const Json::Value& request)
{
    // A fresh record stays invalid and without a clan here, so callers have to check isValid
    // first.
    if (Text(request, "game") != GetGameCode())
        return;
    m_requestId = Text(request, "id");
    m_clan = boost::shared_ptr<CClan>(new CClan);
    m_clan->readFromJson(json::Member(request, "group"));
    m_valid = !m_requestId.empty() && m_clan->isValid();
    if (m_valid)
        CClanManager::GetInstance().storeClan(m_clan);
}
