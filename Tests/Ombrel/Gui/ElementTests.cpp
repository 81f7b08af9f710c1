/*
 * Checks how a GUI element gets its rectangle, its clipping area, its place in the tree, its tab
 * order and its stored attributes. The tests build small trees of probe elements under a 100 by
 * 100 parent, change a property and read the outcome back through the getters. Placement depends
 * on the order of calls: alignment and size limits come first, then the rectangle, and only then
 * does the parent change its width.
 */
#include "Ombrel/Gui/GuiTest.h"
#include "ombrel/io/IAttributes.h"
#include "ombrel/io/IFileSystem.h"

namespace ombrel::gui
{
namespace
{

using Rect = core::rect<int32_t>;

class ElementTests : public GuiTest
{
protected:
    // The test framework makes a new fixture object for each test, so resizing or filling this
    // parent in one test does not reach the next.
    boost::intrusive_ptr<EventProbe> parent = Probe({0, 0, 100, 100});
};

TEST_F(ElementTests, PlacesEdgesByAlignmentAndSizeLimits)
{
    struct Case
    {
        const char* what;
        Rect desired;
        E_GUI_ALIGNMENT left, right;
        // A maximum of zero sets no limit. Otherwise the maximum is tried first and wins when it
        // applies: with a minimum of 10 and a maximum of 5, a width of 7 is cut to 5 and not
        // raised again, while a width of 3 passes the maximum and is then raised to 10.
        core::dimension2d<int32_t> minSize, maxSize;
        // A centred edge moves by half the growth, rounded towards zero: 7 / 2 gives 3, so 10
        // becomes 13, and -7 / 2 gives -3, so 10 becomes 7. A lower right edge moves by the full
        // growth. A scaled edge at 50 of 100 lands on 100 of 200.
        int32_t parentGrowth;  ///< pixels added to the parent's width
        int32_t expectedLeft, expectedRight;
    };
    const Case cases[] = {
        {"inverted width is below the minimum",
         {10, 10, 5, 20},
         EGUIA_UPPERLEFT,
         EGUIA_UPPERLEFT,
         {1, 1},
         {0, 0},
         0,
         10,
         11},
        {"zero width becomes one", {10, 0, 10, 10}, EGUIA_UPPERLEFT, EGUIA_UPPERLEFT, {1, 1}, {0, 0}, 0, 10, 11},
        {"seven wide under a maximum of five",
         {0, 0, 7, 10},
         EGUIA_UPPERLEFT,
         EGUIA_UPPERLEFT,
         {10, 1},
         {5, 0},
         0,
         0,
         5},
        {"three wide over a minimum of ten",
         {0, 0, 3, 10},
         EGUIA_UPPERLEFT,
         EGUIA_UPPERLEFT,
         {10, 1},
         {5, 0},
         0,
         0,
         10},
        {"centre and lower right as the parent grows",
         {10, 0, 20, 10},
         EGUIA_CENTER,
         EGUIA_LOWERRIGHT,
         {1, 1},
         {0, 0},
         7,
         13,
         27},
        {"centre and lower right as the parent shrinks",
         {10, 0, 20, 10},
         EGUIA_CENTER,
         EGUIA_LOWERRIGHT,
         {1, 1},
         {0, 0},
         -7,
         7,
         13},
        {"scaled edges keep their fraction", {50, 0, 60, 10}, EGUIA_SCALE, EGUIA_SCALE, {1, 1}, {0, 0}, 100, 100, 120},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The case before left the parent at another width, and the edges are worked out from a
        // width of 100.
        parent->setRelativeRect({0, 0, 100, 100});
        auto child = Probe(c.desired, parent.get());
        child->setAlignment(c.left, c.right, EGUIA_UPPERLEFT, EGUIA_UPPERLEFT);
        child->setMinSize(c.minSize);
        child->setMaxSize(c.maxSize);
        // The probe was placed before it had its alignment and limits, so the rectangle is given
        // again now that they are in force.
        child->setRelativeRect(c.desired);
        parent->setRelativeRect({0, 0, 100 + c.parentGrowth, 100});
        EXPECT_EQ(child->getRelativePosition().UpperLeft.X, c.expectedLeft);
        EXPECT_EQ(child->getRelativePosition().LowerRight.X, c.expectedRight);
        child->remove();
    }
}

TEST_F(ElementTests, ClipsAgainstTheParentUnlessTold)
{
    auto inner = Probe({50, 50, 150, 150}, parent.get());
    EXPECT_EQ(inner->getAbsoluteClippingRect(), Rect(50, 50, 100, 100));

    inner->setNotClipped(true);
    inner->updateAbsoluteRect();
    EXPECT_EQ(inner->getAbsoluteClippingRect(), Rect(50, 50, 150, 150)) << "clipped against the root only";
    // Relative to the inner element this reaches from 50 to 250, and the inner element's own
    // clipping area cuts it back to 150.
    auto grandchild = Probe({0, 0, 200, 200}, inner.get());
    EXPECT_EQ(grandchild->getAbsoluteClippingRect(), Rect(50, 50, 150, 150)) << "still clipped against its parent";

    inner->setNotClipped(false);
    inner->setIgnoreAllClipping(true);
    inner->updateAbsoluteRect();
    EXPECT_EQ(inner->getAbsoluteClippingRect(), inner->getAbsolutePosition());
}

TEST_F(ElementTests, HitsTheTopmostVisibleElementWithEdgesInside)
{
    // The two overlap from 30 to 60. Where both contain the point, the child added later wins.
    auto first = Probe({10, 10, 60, 60}, parent.get());
    auto second = Probe({30, 30, 80, 80}, parent.get());
    EXPECT_EQ(parent->findElementAt({40, 40}), second);
    EXPECT_EQ(parent->findElementAt({60, 60}), second);
    EXPECT_EQ(parent->findElementAt({20, 20}), first);
    EXPECT_EQ(parent->findElementAt({80, 80}), second) << "the right and bottom edges are inside";

    auto hidden = Probe({0, 0, 100, 100}, parent.get());
    // This child is not hidden itself and covers the point, but a hidden parent takes its whole
    // subtree out of the search.
    auto underHidden = Probe({0, 0, 100, 100}, hidden.get());
    hidden->setVisible(false);
    EXPECT_EQ(parent->findElementAt({40, 40}), second);

    second->setEnabled(false);
    EXPECT_EQ(parent->findElementAt({40, 40}), second) << "disabled elements are hit";
}

TEST_F(ElementTests, GivesTabStopsTheNextOrderOfTheirGroup)
{
    parent->setTabGroup(true);
    std::vector<int32_t> orders;
    for (int i = 0; i < 3; ++i)
    {
        auto stop = Probe({0, 0, 10, 10}, parent.get());
        stop->setTabStop(true);
        // An order of -1 asks for the next free number in the tab group, so three stops get 1, 2
        // and 3.
        stop->setTabOrder(-1);
        orders.push_back(stop->getTabOrder());
    }
    EXPECT_EQ(orders, (std::vector<int32_t>{1, 2, 3}));

    // No tab group stands above this element, so there is nothing to count and -1 gives 0.
    auto outside = Probe({0, 0, 10, 10}, Probe({0, 0, 10, 10}).get());
    outside->setTabOrder(-1);
    EXPECT_EQ(outside->getTabOrder(), 0);
}

TEST_F(ElementTests, KeepsTheTreeWithoutCycles)
{
    auto child = Probe({0, 0, 10, 10}, parent.get());
    EXPECT_TRUE(parent->isAncestorOf(child.get()));
    EXPECT_FALSE(child->isAncestorOf(parent.get()));
    EXPECT_TRUE(gui.getRootElement()->isAncestorOf(gui.getRootElement())) << "a root is its own ancestor";
    EXPECT_FALSE(parent->bringToFront(gui.getRootElement()));

    auto other = Probe({0, 0, 10, 10});
    // Adding a child that already has a parent moves it, so the old parent ends up with no
    // children.
    other->addChild(child.get());
    EXPECT_EQ(child->getParent(), other.get());
    EXPECT_TRUE(parent->getChildren().empty());

    EXPECT_STREQ(child->getTypeName(), "unknown");
}

TEST_F(ElementTests, ReadsWhatItWroteAndNeutralValuesFromNothing)
{
    auto element = Probe({5, 6, 70, 80}, parent.get(), 42);
    element->setName("probe");
    element->setText(L"Caption €");
    element->setAlignment(EGUIA_LOWERRIGHT, EGUIA_SCALE, EGUIA_CENTER, EGUIA_UPPERLEFT);
    element->setTabStop(true);
    element->setTabOrder(7);

    const auto attributes = device.Device().getFileSystem()->createEmptyAttributes();
    element->writeAttributes(attributes.get());
    auto copy = Probe({0, 0, 1, 1}, parent.get());
    copy->readAttributes(attributes.get());
    EXPECT_EQ(copy->getID(), 42);
    EXPECT_STREQ(copy->getName(), "probe");
    EXPECT_EQ(std::wstring(copy->getText()), L"Caption €");
    EXPECT_EQ(copy->getDesiredRect(), Rect(5, 6, 70, 80));
    EXPECT_EQ(copy->getTabOrder(), 7);
    EXPECT_TRUE(copy->isTabStop() && copy->isVisible() && copy->isEnabled());

    // A missing attribute overwrites the value with zero or false instead of leaving it alone, so
    // the 42 and the set flags from the first read must vanish here.
    copy->readAttributes(device.Device().getFileSystem()->createEmptyAttributes().get());
    EXPECT_EQ(copy->getID(), 0);
    EXPECT_FALSE(copy->isVisible() || copy->isEnabled() || copy->isTabStop());
    EXPECT_EQ(copy->getRelativePosition(), Rect(0, 0, 1, 1)) << "a zero rectangle at the minimum size";
}

}  // namespace
}  // namespace ombrel::gui
