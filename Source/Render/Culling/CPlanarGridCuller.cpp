/*
 * Sorts scene parts into a flat grid of cells so that a view can reject or accept whole cells
 * before it looks at single parts. `build` must come first: it sizes the grid and lists each part
 * in the cells under its box; until then `update` only animates and `start` only resets its
 * counts. Afterwards `update` animates the scene and relists parts whose cells changed, and
 * `start` registers what the camera sees from those lists. Tick and pass stamps on the elements
 * keep both from repeating their work on a part that spans several cells.
 */
#include "Render/Culling/CPlanarGridCuller.h"

#include "Render/Culling/CullingTests.h"
#include "Render/Nodes/RenderServices.h"
#include "ombrel/Timer.h"
#include "ombrel/scene/CSceneManager.h"

#include <algorithm>
#include <cmath>

namespace ombrel::scene
{
namespace
{

// Indexed by the normal axis: a y normal (1) gives {0, 2}, a grid over x and z.
constexpr uint8_t kGridAxes[3][2] = {{1, 2}, {0, 2}, {0, 1}};

float Coordinate(const core::vector3df& point, uint8_t axis)
{
    return axis == 0 ? point.X : axis == 1 ? point.Y : point.Z;
}

void SetCoordinate(core::vector3df& point, uint8_t axis, float value)
{
    (axis == 0 ? point.X : axis == 1 ? point.Y : point.Z) = value;
}

// Stamped beside the tick, so that two passes within one tick do not take each other's elements as
// done.
int32_t CurrentView()
{
    return static_cast<int32_t>(RenderServices::Get().GetCurrentPass());
}

/// Takes the element out of a cell; the cell's last entry takes its place.
void Unlist(std::vector<CPlanarGridCuller::CCellElement*>& cell, size_t& index)
{
    // Another entry may now sit at this index, so a caller walking the cell must look at the same
    // index again.
    cell[index] = cell.back();
    cell.pop_back();
}

/// Adds every part that a node names to the culler.
class CBuildConsumer final : public ICullingDataConsumer
{
public:
    explicit CBuildConsumer(CPlanarGridCuller& culler) : m_culler(culler) {}
    void process(ISceneNode& node, uint32_t part) override { m_culler.addElement(node, part); }

private:
    CPlanarGridCuller& m_culler;
};

}  // namespace

// Cell counts below 1 become 1 and an axis above 2 becomes 2. The grid axes are looked up with the
// clamped m_normalAxis, which works because that member is declared before them.
CPlanarGridCuller::CPlanarGridCuller(const core::aabbox3df& box, int32_t cellsA, int32_t cellsB, uint8_t normalAxis)
    : m_cellsA(std::max(cellsA, 1)), m_cellsB(std::max(cellsB, 1)), m_normalAxis(std::min<uint8_t>(normalAxis, 2)),
      m_axisA(kGridAxes[m_normalAxis][0]), m_axisB(kGridAxes[m_normalAxis][1]), m_box(box)
{
}

CPlanarGridCuller::~CPlanarGridCuller() = default;

int32_t CPlanarGridCuller::cellOf(float value, uint8_t axis, int32_t count) const
{
    const float low = Coordinate(m_box.Min, axis);
    const float extent = Coordinate(m_box.Max, axis) - low;
    // Written as a negation so that NaN also ends here; a box with no extent puts everything in
    // cell 0.
    if (!(extent > 0.0f))
        return 0;
    // With 4 cells over 0 to 100, the value 30 gives floor(1.2) = 1, while 100 gives 4 and is
    // clamped to 3 below.
    const float cell = std::floor(static_cast<float>(count) * (value - low) / extent);
    if (!(cell >= 0.0f))
        return 0;
    // The limit is compared as a float before the cast, because converting a float that does not
    // fit the integer is undefined.
    return cell >= static_cast<float>(count - 1) ? count - 1 : static_cast<int32_t>(cell);
}

CPlanarGridCuller::SRange CPlanarGridCuller::rangeOf(const core::aabbox3df& box) const
{
    return {getCellA(Coordinate(box.Min, m_axisA)), getCellB(Coordinate(box.Min, m_axisB)),
            getCellA(Coordinate(box.Max, m_axisA)), getCellB(Coordinate(box.Max, m_axisB))};
}

CPlanarGridCuller::SRange CPlanarGridCuller::rangeOf(const CCellElement& element)
{
    return {element.firstA, element.firstB, element.lastA, element.lastB};
}

void CPlanarGridCuller::store(CCellElement& element, const SRange& range)
{
    element.firstA = range.firstA;
    element.firstB = range.firstB;
    element.lastA = range.lastA;
    element.lastB = range.lastB;
}

// With 4 cells along A, a range of A 1 to 2 and B 0 to 1 fills cells 1, 2, 5 and 6. The raw
// pointers stay valid while other elements are added, since std::map never moves its nodes.
void CPlanarGridCuller::list(CCellElement& element)
{
    for (int32_t b = element.firstB; b <= element.lastB; ++b)
        for (int32_t a = element.firstA; a <= element.lastA; ++a)
            cellAt(a, b).push_back(&element);
}

core::aabbox3df CPlanarGridCuller::cellBox(int32_t a, int32_t b) const
{
    // Starting from the whole box keeps its full height along the normal axis; only the two grid
    // axes are narrowed. With 4 cells over 0 to 100, cell 1 spans 25 to 50.
    core::aabbox3df box = m_box;
    const float sizeA =
        (Coordinate(m_box.Max, m_axisA) - Coordinate(m_box.Min, m_axisA)) / static_cast<float>(m_cellsA);
    const float sizeB =
        (Coordinate(m_box.Max, m_axisB) - Coordinate(m_box.Min, m_axisB)) / static_cast<float>(m_cellsB);
    const float lowA = Coordinate(m_box.Min, m_axisA) + sizeA * static_cast<float>(a);
    const float lowB = Coordinate(m_box.Min, m_axisB) + sizeB * static_cast<float>(b);
    SetCoordinate(box.Min, m_axisA, lowA);
    SetCoordinate(box.Max, m_axisA, lowA + sizeA);
    SetCoordinate(box.Min, m_axisB, lowB);
    SetCoordinate(box.Max, m_axisB, lowB + sizeB);
    return box;
}

void CPlanarGridCuller::build(const SceneNodePtr& root)
{
    clear();
    // `clear` keeps the cell vectors, so the grid is allocated on the first build only.
    if (m_cells.empty())
        m_cells.resize(static_cast<size_t>(m_cellsA) * static_cast<size_t>(m_cellsB));
    if (!root)
        return;
    CBuildConsumer consumer(*this);
    // Hidden nodes are entered too, because `start` asks for visibility each time and a node can
    // be shown later without a rebuild.
    root->walk([&consumer](ISceneNode& node) {
        node.getCullingData(consumer);
        return E_WALK::Enter;
    });
}

bool CPlanarGridCuller::addElement(ISceneNode& node, uint32_t segment)
{
    if (m_cells.empty())
        return false;
    const auto [where, added] = m_elements.try_emplace({&node, segment});
    if (!added)
        return false;
    CCellElement& element = where->second;
    const int32_t tick = timer::getTickCount();
    element.node = &node;
    element.segment = segment;
    // One tick behind, so that an `update` or `start` in this same tick still handles the new
    // element.
    element.updateTick = element.registerTick = tick - 1;
    core::aabbox3df box;
    node.getTransformedBoundingBox(segment, box);
    store(element, rangeOf(box));
    list(element);
    return true;
}

// Cells and the moved list point into m_elements, so all three are emptied together. The grid
// itself stays, and `addElement` keeps working afterwards.
void CPlanarGridCuller::clear()
{
    for (std::vector<CCellElement*>& cell : m_cells)
        cell.clear();
    m_moved.clear();
    m_elements.clear();
}

bool CPlanarGridCuller::update(CSceneManager& manager, bool timed)
{
    const float time = manager.getFrameDelta();
    ISceneNode& root = *manager.getRootSceneNode();
    // Animation runs before any box is read, so the cell check below sees this frame's positions.
    m_visitCount =
        static_cast<uint32_t>(timed ? root.visitVisibleSubtree(manager.getSceneTime()) : root.animateSubtree(time));
    if (m_cells.empty())
        return true;

    // The whole grid unless the camera narrows it; both ends are inclusive.
    SRange chosen{0, 0, m_cellsA - 1, m_cellsB - 1};
    if (m_restrictToCamera && manager.getActiveCamera())
        chosen = rangeOf(manager.getActiveCamera()->getViewFrustum().boundingBox);

    const int32_t tick = timer::getTickCount();
    const int32_t view = CurrentView();
    for (int32_t b = chosen.firstB; b <= chosen.lastB; ++b)
        for (int32_t a = chosen.firstA; a <= chosen.lastA; ++a)
        {
            std::vector<CCellElement*>& cell = cellAt(a, b);
            // The index advances only when an entry stays, since a removal puts another entry in
            // its place.
            for (size_t i = 0; i < cell.size();)
            {
                CCellElement& element = *cell[i];
                // The first meeting in this tick and pass computes the new range; later cells rely
                // on the `moved` flag instead of fetching the box again.
                if (element.updateTick != tick || element.updatePass != view)
                {
                    element.updateTick = tick;
                    element.updatePass = view;
                    core::aabbox3df box;
                    element.node->getTransformedBoundingBox(element.segment, box);
                    const SRange range = rangeOf(box);
                    if (range != rangeOf(element))
                    {
                        m_moved.push_back(&element);
                        element.moved = true;
                        store(element, range);
                        Unlist(cell, i);
                        continue;
                    }
                }
                else if (element.moved)
                {
                    // Its range was already found to have changed in an earlier cell of this pass,
                    // so this old entry goes too.
                    Unlist(cell, i);
                    continue;
                }
                ++i;
            }
        }

    // Relisting waits until the walk is over: an element added to a cell still to be visited would
    // be met with `moved` set and taken out again.
    for (CCellElement* element : m_moved)
    {
        element->moved = false;
        list(*element);
    }
    m_moved.clear();
    return true;
}

void CPlanarGridCuller::start(CSceneManager& manager, const SceneNodePtr& /*root*/)
{
    // Reset before the early return, so a call without a camera reports zeros rather than the
    // previous view's counts.
    m_testCount = 0;
    m_culledCount = 0;
    const boost::intrusive_ptr<CCameraSceneNode>& camera = manager.getActiveCamera();
    if (!camera || m_cells.empty())
        return;
    const SViewFrustum& frustum = camera->getViewFrustum();
    const int32_t tick = timer::getTickCount();
    const int32_t view = CurrentView();
    const SRange range = rangeOf(frustum.boundingBox);

    for (int32_t b = range.firstB; b <= range.lastB; ++b)
        for (int32_t a = range.firstA; a <= range.lastA; ++a)
        {
            ++m_testCount;
            const core::aabbox3df box = cellBox(a, b);
            const FrustumClass cell = ClassifyBoxAgainstPlanes(frustum, box);
            if (cell == FrustumClass::Outside)
                continue;
            const bool inside = cell == FrustumClass::Inside;
            for (CCellElement* element : cellAt(a, b))
            {
                // Stamped elements were decided in an earlier cell, whether registered or culled.
                // The stamp also makes a second `start` for the same pass and tick skip them.
                if ((element->registerTick == tick && element->registerPass == view) ||
                    !element->node->isEffectivelyVisible(element->segment))
                    continue;
                element->registerTick = tick;
                element->registerPass = view;
                core::aabbox3df segmentBox;
                element->node->getTransformedBoundingBox(element->segment, segmentBox);
                const E_CULLING_TYPE type = element->node->getAutomaticCulling(element->segment);
                if (!inside)
                    ++m_testCount;
                // The frustum test runs only for parts of a straddling cell; the size test is
                // switched off here.
                if (IsBoxCulled(segmentBox, camera.get(), type, !inside, true, false))
                {
                    ++m_culledCount;
                    continue;
                }
                element->node->getRenderDelegate().onRegisterSceneNodeInternal(element->segment);
            }
        }
}

void CPlanarGridCuller::start(CSceneManager& manager, std::span<const SceneNodePtr> roots)
{
    start(manager, roots.empty() ? SceneNodePtr() : roots.front());
}

}  // namespace ombrel::scene
