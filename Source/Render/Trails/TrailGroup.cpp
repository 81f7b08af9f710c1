/*
 * Keeps trails in two lists and passes resets, updates and draws on to them; a list number of 1
 * picks the second list when adding or drawing, and other numbers pick the first.
 */
#include "Render/Trails/TrailGroup.h"

#include "Render/Nodes/RenderServices.h"

#include <algorithm>

Trail* TrailGroup::AddTrail(int segments, const ombrel::video::TexturePtr& texture, float width, float minimumDistance,
                            int list, int mode)
{
    auto& trails = m_lists.at(list == 1 ? 1 : 0);
    // The pointer stays good while the list grows, because the list moves the owning pointers and
    // not the trails.
    return trails.emplace_back(std::make_unique<Trail>(segments, texture, width, minimumDistance, mode)).get();
}

void TrailGroup::RemoveTrail(Trail* trail)
{
    auto& trails = m_lists[0].empty() ? m_lists[1] : m_lists[0];
    const auto found = std::find_if(trails.begin(), trails.end(),
                                    [trail](const std::unique_ptr<Trail>& each) { return each.get() == trail; });
    if (found != trails.end())
        trails.erase(found);
}

void TrailGroup::ResetTrails()
{
    for (auto& trails : m_lists)
        for (const auto& trail : trails)
            trail->ResetNodes();
}

void TrailGroup::UpdateNodes()
{
    for (auto& trails : m_lists)
        for (const auto& trail : trails)
            trail->UpdateNodes();
}

void TrailGroup::DrawTrails(int list)
{
    const auto& trails = m_lists.at(list == 1 ? 1 : 0);
    const RenderServices& services = RenderServices::Get();
    // First means first by position: once that trail is erased, the next one takes its place and
    // is drawn unconditionally.
    for (size_t i = 0; i < trails.size(); ++i)
        if (i == 0 || (services.IsNavLineShown() && !services.IsScenePaused()))
            trails[i]->Draw();
}
