#pragma once

#include "Render/Trails/Trail.h"

#include <array>
#include <memory>
#include <vector>

/// The trails of a scene in two lists; the game's scene manager owns it, updates the nodes once a frame and draws the
/// lists.
class TrailGroup
{
public:
    static constexpr const char* kSkidMarkTexture = "Car_Skidmark.tga";
    static constexpr const char* kOptimalLineTexture = "common_optimal_line.tga";

    Trail* AddTrail(int segments, const ombrel::video::TexturePtr& texture, float width, float minimumDistance,
                    int list, int mode);
    void RemoveTrail(Trail* trail);
    void ResetTrails();
    void UpdateNodes();
    /// The first trail of the list always; the others while the racing line is shown and the scene is not paused.
    void DrawTrails(int list);

    const std::vector<std::unique_ptr<Trail>>& GetList(int list) const { return m_lists.at(list); }

private:
    std::array<std::vector<std::unique_ptr<Trail>>, 2> m_lists;
};
