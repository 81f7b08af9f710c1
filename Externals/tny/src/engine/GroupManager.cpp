/*
 * Keeps a tree of groups in a vector whose index is the group id, with the master at 0. Volume and
 * enabled state are stored per group and together set the target of its volume fader, which Update
 * advances. Combined values multiply the faders from a group up to the root. Groups are only ever
 * appended, so ids stay valid. Nothing here locks; callers hold the engine mutex.
 */
#include "engine/GroupManager.h"

#include "tny/Log.h"
#include "tny/System.h"

#include <algorithm>

namespace tny
{
namespace
{

constexpr int kMaxGroupId = 500;
constexpr int kMaxNameLength = 31;
constexpr float kMaxFactor = 2.0f;

float ClampVolume(float volume)
{
    // Written so that NaN also fails the comparison and becomes 0. A volume of 3 becomes 2.
    return volume > 0.0f ? std::min(volume, kMaxFactor) : 0.0f;
}

std::string_view Truncate(std::string_view name)
{
    return name.substr(0, kMaxNameLength);
}

}  // namespace

GroupManager::GroupManager()
{
    m_groups.emplace_back().name = "master";
}

int GroupManager::AddGroup(const GroupParams& params)
{
    if (!params.name)
    {
        Log(kLogError, "[%s:%d] : Could not register group. Group name not provided.)\n", __func__, __LINE__);
        return -1;
    }
    // Checked before the new group is appended, so a group cannot name itself as parent. Parents
    // thus have smaller ids than their children, and every walk to the root ends.
    if (!Exists(params.parent))
    {
        Log(kLogError, "[%s:%d] : Could not register group. Can't find parent with id %d.\n", __func__, __LINE__,
            params.parent);
        return -1;
    }
    const int id = static_cast<int>(m_groups.size());
    // Ids run up to 500, which allows 500 groups besides the master.
    if (id > kMaxGroupId)
    {
        Log(kLogError, "[%s:%d] : Failed registering Group ID %d - Way too many registered group IDs!\n", __func__,
            __LINE__, id);
        return -1;
    }

    Group& group = m_groups.emplace_back();
    group.name = Truncate(params.name);
    group.parent = params.parent;
    if (group.name != params.name)
    {
        Log(kLogWarning,
            "Group name too long : %s. Group is registered but name has been truncated to %d characters.\n",
            params.name, kMaxNameLength);
    }
    ReconfigureGroup(id, params);
    return id;
}

bool GroupManager::ReconfigureGroup(int id, const GroupParams& params)
{
    if (!Exists(id))
    {
        Log(kLogNotice, "[%s:%d] : Could reconfigure inexistant group with id %d.\n", __func__, __LINE__, id);
        return false;
    }
    // Must precede SetVolume, whose fade reads the flag: a disabled group given 0.8 stores 0.8 but
    // its fader goes to 0.
    m_groups[id].enabled = params.enabled;
    return SetVolume(id, params.volume, 0.0f);
}

bool GroupManager::SetEnable(int id, bool enabled, float fade)
{
    if (!Exists(id))
    {
        Log(kLogNotice, "[%s:%d] : Could not set enable property of inexistant group with id %d.\n", __func__, __LINE__,
            id);
        return false;
    }
    // Setting the same value again leaves a running fade undisturbed.
    if (Group& group = m_groups[id]; group.enabled != enabled)
    {
        group.enabled = enabled;
        group.FadeToVolume(fade);
    }
    return true;
}

bool GroupManager::SetVolume(int id, float volume, float fade)
{
    if (!Exists(id))
    {
        Log(kLogNotice, "[%s:%d] : Could not set volume of inexistant group with id %d.\n", __func__, __LINE__, id);
        return false;
    }
    m_groups[id].volume = ClampVolume(volume);
    m_groups[id].FadeToVolume(fade);
    return true;
}

void GroupManager::Update(float dt)
{
    for (Group& group : m_groups)
    {
        group.volumeFader.Advance(dt);
        group.pitchFader.Advance(dt);
    }
}

int GroupManager::GetGroupId(const char* name) const
{
    if (!name)
    {
        Log(kLogError, "[%s:%d] : Could not get group id. Name not provided\n", __func__, __LINE__);
        return -1;
    }
    for (int id = 0; Exists(id); ++id)
    {
        // The sought name is cut like the stored ones, so a long name still finds its group. Among
        // equal names the lowest id wins.
        if (EqualsIgnoringCase(m_groups[id].name, Truncate(name)))
            return id;
    }
    Log(kLogError, "[%s:%d] : Could not get inexistant group %s.\n", __func__, __LINE__, name);
    return -1;
}

bool GroupManager::IsInGroup(int id, int ancestor) const
{
    for (; Exists(id); id = m_groups[id].parent)
    {
        if (id == ancestor)
            return true;
    }
    return false;
}

float GroupManager::Combine(int id, Fader Group::*fader) const
{
    float product = 1.0f;
    for (; Exists(id); id = m_groups[id].parent)
        product *= (m_groups[id].*fader).Value();
    // Only the final product is limited: 2 * 2 * 0.25 gives 1, while 2 * 1.5 gives 2. An unknown
    // id yields 1.
    return std::min(product, kMaxFactor);
}

}  // namespace tny
