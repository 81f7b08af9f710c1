#pragma once

#include "ombrel/scene/culling/ICuller.h"

#include <map>
#include <utility>
#include <vector>

namespace ombrel::scene
{

/// A static index of a scene's parts over a grid of cells in a plane: each (node, part) pair is listed in every cell
/// that its world box covers. A view tests whole cells first, and only the parts of cells that straddle the frustum.
class CPlanarGridCuller : public ICuller
{
public:
    /// One (node, part) pair.
    struct CCellElement
    {
        ISceneNode* node = nullptr;  ///< not held
        uint32_t segment = 0;
        int32_t updateTick = 0;          ///< engine tick of the last `update` check
        int32_t registerTick = 0;        ///< engine tick of the last registration check
        int32_t updatePass = -1;         ///< game view of the last `update` check
        int32_t registerPass = -1;       ///< game view of the last registration check
        int32_t firstA = 0, firstB = 0;  ///< cell of the box's minimum corner
        int32_t lastA = 0, lastB = 0;    ///< cell of the box's maximum corner
        bool moved = false;              ///< waits in the moved list
    };

    /// `normalAxis` (0 x, 1 y, 2 z) is perpendicular to the grid; the box is cut into cellsA x cellsB cells.
    CPlanarGridCuller(const core::aabbox3df& box, int32_t cellsA, int32_t cellsB, uint8_t normalAxis);
    ~CPlanarGridCuller() override;

    /// Forgets everything, then lists every part of the root's subtree, hidden nodes included.
    void build(const SceneNodePtr& root);
    /// False before the first build and for a pair that is known.
    bool addElement(ISceneNode& node, uint32_t segment);
    /// Empties the cells and forgets the elements.
    void clear();

    /// Runs the scene's animation pass, then moves the elements under the camera whose boxes have changed cells.
    bool update(CSceneManager& manager, bool timed);
    bool animate(CSceneManager& manager, bool timed) override { return update(manager, timed); }

    /// Registers what the active camera sees of the elements; the roots are not used.
    void start(CSceneManager& manager, const SceneNodePtr& root) override;
    void start(CSceneManager& manager, std::span<const SceneNodePtr> roots) override;

    /// Cell and element tests of the last `start`.
    int getTestedCount() const override { return static_cast<int>(m_testCount); }
    /// Elements culled by the frustum in the last `start`.
    int getCulledCount() const override { return static_cast<int>(m_culledCount); }
    /// Nodes that the last `update` passed.
    int getAnimatedCount() const override { return static_cast<int>(m_visitCount); }

    size_t getElementCount() const { return m_elements.size(); }
    /// The cell that holds a coordinate along grid axis A or B, clamped to the grid.
    int32_t getCellA(float value) const { return cellOf(value, m_axisA, m_cellsA); }
    int32_t getCellB(float value) const { return cellOf(value, m_axisB, m_cellsB); }

private:
    struct SRange
    {
        int32_t firstA = 0, firstB = 0, lastA = 0, lastB = 0;
        bool operator==(const SRange&) const = default;
    };

    int32_t cellOf(float value, uint8_t axis, int32_t count) const;
    SRange rangeOf(const core::aabbox3df& box) const;
    static SRange rangeOf(const CCellElement& element);
    static void store(CCellElement& element, const SRange& range);
    std::vector<CCellElement*>& cellAt(int32_t a, int32_t b) { return m_cells[a + b * m_cellsA]; }
    void list(CCellElement& element);
    core::aabbox3df cellBox(int32_t a, int32_t b) const;

    std::map<std::pair<ISceneNode*, uint32_t>, CCellElement> m_elements;
    std::vector<std::vector<CCellElement*>> m_cells;  ///< row-major, a + b x cellsA; empty before the first build
    int32_t m_cellsA = 1;
    int32_t m_cellsB = 1;
    uint8_t m_normalAxis = 1;
    uint8_t m_axisA = 0;
    uint8_t m_axisB = 2;
    bool m_restrictToCamera = true;
    core::aabbox3df m_box;
    std::vector<CCellElement*> m_moved;
    uint32_t m_testCount = 0;
    uint32_t m_culledCount = 0;
    uint32_t m_visitCount = 0;
};

}  // namespace ombrel::scene
