/*
 * Tests the file, colour and mesh viewer elements by sending them the events that a user's actions
 * would cause. An event probe of 800 by 600 is their parent and records the events that reach it,
 * which Count then tallies. Child finds a dialog's inner elements by type and position, and Press
 * reports a click straight to the button's parent. The tests hold counted pointers to their
 * dialogs, so a dialog can still be questioned after it has left its parent.
 */
#include "Ombrel/Gui/GuiTest.h"
#include "Support/TestFiles.h"
#include "ombrel/Timer.h"
#include "ombrel/gui/CGUIColorSelectDialog.h"
#include "ombrel/gui/CGUIFileOpenDialog.h"
#include "ombrel/gui/IGUIMeshViewer.h"
#include "ombrel/io/IFileSystem.h"
#include "ombrel/video/IVideoDriver.h"
#include "ombrel/video/texture/CTextureManager.h"

#include <filesystem>

namespace ombrel::gui
{
namespace
{

class DialogTests : public GuiTest
{
protected:
    // Returns the match after skipping the given number of earlier ones, or null if there are too
    // few. The skip count drops for children of the right type alone: with skip 1, the first match
    // lowers it to 0 and the second is returned. The cast is unchecked, so T has to fit the type
    // asked for.
    template <class T>
    static T* Child(const IGUIElement& element, E_GUI_ELEMENT_TYPE type, int skip = 0)
    {
        for (const auto& child : element.getChildren())
            if (child->getType() == type && skip-- == 0)
                return static_cast<T*>(child.get());
        return nullptr;
    }
    /// What a click on one of the dialog's buttons tells the dialog (the dialog lies partly off the screen).
    static void Press(IGUIElement& button) { button.getParent()->OnEvent(GUIEvent(&button, EGET_BUTTON_CLICKED)); }
    size_t Count(int32_t type) const { return size_t(std::count(parent->events.begin(), parent->events.end(), type)); }

    boost::intrusive_ptr<EventProbe> parent = Probe({0, 0, 800, 600});
};

TEST_F(DialogTests, TheFileDialogKeepsItsOwnFolder)
{
    test::TempDir folder;
    std::filesystem::create_directories(folder / "replays");
    test::WriteFile(folder / "replays" / "lap.rpl", "lap");
    test::WriteFile(folder / "notes.txt", "notes");
    io::IFileSystem& files = *gui.getFileSystem();
    const std::string before = files.getWorkingDirectory();
    ASSERT_TRUE(files.setWorkingDirectory(folder.Path().string()));

    // The dialog opens while the temporary folder is the working directory, and the old directory
    // comes back straight after. Later listings can then be right only if the dialog remembers its
    // own folder.
    auto dialog =
        boost::static_pointer_cast<CGUIFileOpenDialog>(gui.addFileOpenDialog(L"Open a replay", false, parent.get(), 3));
    files.setWorkingDirectory(before);
    // The dialog is 350 by 250 and centred in the parent: (800 - 350) / 2 = 225 and (600 - 250) /
    // 2 = 175.
    EXPECT_EQ(dialog->getRelativePosition(), core::rect<int32_t>(225, 175, 575, 425));
    auto* list = Child<IGUIListBox>(*dialog, EGUIET_LIST_BOX);
    ASSERT_TRUE(list);
    ASSERT_EQ(list->getItemCount(), 2u);
    EXPECT_STREQ(list->getListItem(0), L"replays") << "folders come first";

    // Of the dialog's buttons, index 1 is OK; 0 and 2 both cancel, as the next test shows.
    auto* ok = Child<IGUIElement>(*dialog, EGUIET_BUTTON, 1);
    // Moves the selection and then sends the dialog the change event by hand, as a click in the
    // list would.
    const auto choose = [&](int32_t index) {
        list->setSelected(index);
        dialog->OnEvent(GUIEvent(list, EGET_LISTBOX_CHANGED));
    };
    Press(*ok);
    EXPECT_EQ(dialog->getParent(), parent.get()) << "OK without a file keeps the dialog";

    choose(1);
    EXPECT_EQ(std::filesystem::path(dialog->getFileName()).filename(), "notes.txt");
    choose(0);
    EXPECT_STREQ(dialog->getFileName(), L"") << "choosing a folder forgets the file";
    // Choosing a folder a second time enters it, and the list is filled again with the single file
    // inside.
    dialog->OnEvent(GUIEvent(list, EGET_LISTBOX_SELECTED_AGAIN));
    EXPECT_EQ(dialog->getDirectory(), (folder / "replays").string());
    EXPECT_EQ(files.getWorkingDirectory(), before) << "the file system's working directory stays";
    ASSERT_EQ(list->getItemCount(), 1u);
    choose(0);
    dialog->OnEvent(GUIEvent(list, EGET_LISTBOX_SELECTED_AGAIN));
    EXPECT_EQ(dialog->getParent(), parent.get()) << "a file chosen twice keeps the dialog open";

    Press(*ok);
    EXPECT_EQ(Count(EGET_DIALOG_CONFIRMED), 1u);
    EXPECT_EQ(dialog->getParent(), nullptr);
    EXPECT_EQ(std::filesystem::path(dialog->getFileName()).filename(), "lap.rpl");
}

TEST_F(DialogTests, CloseAndCancelTellTheParentOnce)
{
    for (const int button : {0, 2})
    {
        SCOPED_TRACE(button);
        // The parent is shared by both rounds, so its record is emptied to count one dialog's
        // events at a time.
        parent->events.clear();
        auto dialog = gui.addFileOpenDialog(L"Open", false, parent.get());
        Press(*Child<IGUIElement>(*dialog, EGUIET_BUTTON, button));
        EXPECT_EQ(Count(EGET_DIALOG_CANCELLED), 1u);
        EXPECT_EQ(dialog->getParent(), nullptr);
    }
}

TEST_F(DialogTests, DraggingStopsAtTheParentsEdge)
{
    auto dialog = gui.addFileOpenDialog(L"Open", false, parent.get());
    // The dialog starts at (225, 175), so this press lands 5 pixels below its top edge. Moving the
    // pointer by (10, 10) brings the corner to (235, 185).
    Mouse(dravo::IET_MOUSE_BTN_DOWN, 300, 180);
    Mouse(dravo::IET_MOUSE_MOVED, 310, 190);
    EXPECT_EQ(dialog->getRelativePosition().UpperLeft, core::vector2d<int32_t>(235, 185));
    // Following the pointer to x = 0 would put the dialog at 235 - 310 = -75. On the parent's edge
    // the move is ignored and the last position stands.
    Mouse(dravo::IET_MOUSE_MOVED, 0, 190);
    EXPECT_EQ(dialog->getRelativePosition().UpperLeft, core::vector2d<int32_t>(235, 185)) << "the outermost pixel";
    Mouse(dravo::IET_MOUSE_BTN_UP, 0, 190);
}

TEST_F(DialogTests, TheColourDialogSharesItsRingAndShowsItsBars)
{
    auto first =
        boost::static_pointer_cast<CGUIColorSelectDialog>(gui.addColorSelectDialog(L"Paint", false, parent.get()));
    const auto ring = device.Driver().getTextureManager()->findTexture("#colorring");
    ASSERT_TRUE(ring);
    auto second = gui.addColorSelectDialog(L"Paint", true, parent.get());
    EXPECT_EQ(device.Driver().getTextureManager()->findTexture("#colorring"), ring) << "built once";

    auto hue = first->getRowScrollBar(4);
    ASSERT_TRUE(hue);
    EXPECT_EQ(hue->getMax(), 360);
    // Row 4 is the hue, which runs to 360. The change event is sent by hand, and the row's edit
    // box must then show the bar's new position while row 0 keeps its 0.
    hue->setPos(200);
    first->OnEvent(GUIEvent(hue.get(), EGET_SCROLL_BAR_CHANGED));
    EXPECT_STREQ(first->getRowEditBox(4)->getText(), L"200");
    EXPECT_STREQ(first->getRowEditBox(0)->getText(), L"0");

    struct Case
    {
        float hue;
        uint8_t red, green, blue;
    };
    // Here the hue is an angle in radians, unlike the scroll bar's degrees: a third of the circle
    // is about 2.094.
    constexpr float third = 2.0f * 3.14159265f / 3.0f;
    for (const Case& c : {Case{0, 255, 0, 0}, Case{third, 0, 255, 0}, Case{2 * third, 0, 0, 255}})
    {
        // Starting at 1, which no case expects, shows up a channel that toRGB leaves unwritten.
        uint8_t r = 1, g = 1, b = 1;
        CGUIColorSelectDialog::toRGB({c.hue, 1.0f, 0.5f}, r, g, b);
        EXPECT_EQ(std::tuple(r, g, b), std::tuple(c.red, c.green, c.blue)) << c.hue;
    }

    // Press goes straight to the first dialog, so the second one, still open, does not get in the
    // way.
    Press(*Child<IGUIElement>(*first, EGUIET_BUTTON, 0));
    EXPECT_EQ(Count(EGET_DIALOG_CANCELLED), 1u);
}

TEST_F(DialogTests, AMeshViewerWithoutAMeshDrawsItsFrameAndKeepsTheViewport)
{
    auto viewer = gui.addMeshViewer({20, 20, 120, 100}, parent.get(), 4, L"car");
    device.BeginFrame(video::SColor(0, 0, 0, 255));
    const core::rect<int32_t> before = device.Driver().getViewport();
    device.Driver().beginScene2D();
    gui.drawGUI();
    device.Driver().endScene2D();
    EXPECT_EQ(device.Driver().getViewport(), before);
    // The viewer spans x 20 to 120 and y 20 to 100. This pixel lies on its left edge, and the next
    // one, (70, 60), at its centre, where the black of the cleared frame must show through.
    EXPECT_NE(device.PixelAt(20, 50), video::SColor(0, 0, 0, 255)) << "the frame";
    EXPECT_EQ(device.PixelAt(70, 60), video::SColor(0, 0, 0, 255)) << "nothing inside";
}

}  // namespace
}  // namespace ombrel::gui
