#pragma once

#include "tny/Fader.h"
#include "tny/Params.h"

#include <string>
#include <vector>

namespace tny
{

/// The tree of volume controls, with the master group at its root. Guarded by the engine mutex.
class GroupManager
{
public:
    GroupManager();

    int AddGroup(const GroupParams& params);
    /// Leaves the name and the parent as they are.
    bool ReconfigureGroup(int id, const GroupParams& params);
    bool SetEnable(int id, bool enabled, float fade);
    bool SetVolume(int id, float volume, float fade);
    void Update(float dt);

    bool Exists(int id) const { return id >= 0 && id < static_cast<int>(m_groups.size()); }
    int GetGroupId(const char* name) const;
    /// The volume asked for, whatever a fade has reached.
    float GetVolume(int id) const { return Exists(id) ? m_groups[id].volume : 0.0f; }
    /// The products along the way to the root, at most 2.
    float GetCombinedVolume(int id) const { return Combine(id, &Group::volumeFader); }
    float GetCombinedPitch(int id) const { return Combine(id, &Group::pitchFader); }
    /// True when `id` is `ancestor` or lies below it.
    bool IsInGroup(int id, int ancestor) const;

private:
    struct Group
    {
        void FadeToVolume(float fade) { volumeFader.Retarget(enabled ? volume : 0.0f, fade); }

        std::string name;
        int parent = -1;
        float volume = 1.0f;
        bool enabled = true;
        Fader volumeFader;
        Fader pitchFader;
    };

    float Combine(int id, Fader Group::*fader) const;

    std::vector<Group> m_groups;  ///< by id; a parent comes before its children
};

}  // namespace tny
