/*
 * Saves a GUI to XML, loads it again and checks that nothing is lost, then covers damaged files,
 * the element factory and drawing. One helper fills the screen with many kinds of element under
 * fixed ids, and the round trip test finds them again by those ids after a reload. The drawing
 * tests load stored fixture files instead, compare pixels of screenshots and count draw calls.
 * Files that the tests save or damage live in a temporary folder owned by the fixture.
 */
#include "Ombrel/Gui/GuiTest.h"
#include "Support/TestFiles.h"
#include "ombrel/gui/IGUIButton.h"
#include "ombrel/gui/IGUICheckBox.h"
#include "ombrel/gui/IGUIColorSelectDialog.h"
#include "ombrel/gui/IGUIComboBox.h"
#include "ombrel/gui/IGUIContextMenu.h"
#include "ombrel/gui/IGUIEditBox.h"
#include "ombrel/gui/IGUIElementFactory.h"
#include "ombrel/gui/IGUIFileOpenDialog.h"
#include "ombrel/gui/IGUIImage.h"
#include "ombrel/gui/IGUIInOutFader.h"
#include "ombrel/gui/IGUIListBox.h"
#include "ombrel/gui/IGUIMeshViewer.h"
#include "ombrel/gui/IGUIScrollBar.h"
#include "ombrel/gui/IGUISkin.h"
#include "ombrel/gui/IGUISpinBox.h"
#include "ombrel/gui/IGUIStaticText.h"
#include "ombrel/gui/IGUITabControl.h"
#include "ombrel/gui/IGUITable.h"
#include "ombrel/gui/IGUIToolBar.h"
#include "ombrel/gui/IGUIWindow.h"
#include "ombrel/video/IVideoDriver.h"

namespace ombrel::gui
{
namespace
{

class FileTests : public GuiTest
{
protected:
    /// One element of every kind that the toolkit makes, some inside a modal window.
    void BuildEveryKind()
    {
        // Being modal, the window gets a screen between itself and the root. The round trip test
        // checks that this screen stays out of the file.
        auto window = gui.addWindow({10, 10, 200, 150}, true, L"Options", nullptr, 1);
        gui.addCheckBox(true, {10, 30, 120, 50}, window.get(), 2, L"Music");
        gui.addButton({10, 60, 90, 90}, window.get(), 3, L"OK", L"Keeps the options")->setPushButton(true);
        gui.addStaticText(L"Ünïcode & <markup>", {10, 100, 180, 140}, true, true, window.get(), 4, true);
        gui.addImage({220, 10, 260, 50}, nullptr, 5, L"logo");
        const core::rect<int32_t> fade(0, 0, 50, 50);
        gui.addInOutFader(&fade, nullptr, 6);
        gui.addToolBar(nullptr, 7);
        gui.addMessageBox(L"Note", L"A message", false, 5, nullptr, 8);
        gui.addScrollBar(true, {10, 210, 200, 226}, nullptr, 9)->setPos(30);
        auto tabs = gui.addTabControl({220, 60, 310, 200}, nullptr, true, true, 10);
        tabs->addTab(L"One", 11);
        tabs->addTab(L"Two", 12);
        // Selecting index 1 shows the tab with id 12 and hides the one with id 11, which is what
        // the test looks for after loading.
        tabs->setActiveTab(1);
        auto list = gui.addListBox({10, 230, 120, 300}, nullptr, 13, true);
        list->addItem(L"Alder Park");
        list->addItem(L"Lumen Quay");
        list->setItemOverrideColor(1, video::SColor(200, 30, 30, 255));
        auto combo = gui.addComboBox({130, 230, 250, 250}, nullptr, 14);
        combo->addItem(L"Manual");
        combo->addItem(L"Automatic");
        combo->setSelected(1);

        auto edit = gui.addEditBox(L"Driver", {10, 310, 120, 330}, true, nullptr, 15);
        edit->setMax(16);
        edit->setPasswordBox(true, L'#');
        // With one decimal place the text 3 is shown as 3.0, and that longer form is what comes
        // back from the file.
        auto spin = gui.addSpinBox(L"3", {130, 310, 200, 330}, nullptr, 16);
        spin->setRange(1, 8);
        spin->setDecimalPlaces(1);
        auto table = gui.addTable({10, 340, 200, 420}, nullptr, 19, true);
        table->addColumn(L"Lap");
        table->addColumn(L"Time");
        table->setColumnOrdering(1, EGCO_ASCENDING);
        table->addRow(0);
        table->setCellText(0, 0, L"1");
        table->setCellText(0, 1, L"1:02.3", video::SColor(255, 0, 0, 255));
        gui.addMeshViewer({210, 340, 300, 420}, nullptr, 20, L"car");
        gui.addFileOpenDialog(L"Replays", true, nullptr, 21);
        gui.addColorSelectDialog(L"Paint", true, nullptr, 22);
        auto bar = gui.addMenu(nullptr, 18);
        bar->addItem(L"File", 1, true, true);
        // Submenus are fetched by the position of their item, not by its command id.
        bar->getSubMenu(0)->addItem(L"Quit", 2);
        // A context menu closes when it loses the focus, so it comes last.
        auto menu = gui.addContextMenu({200, 100, 210, 110}, nullptr, 17);
        menu->addItem(L"Copy", 3, true, false, true);
        menu->addSeparator();
        menu->addItem(L"More", 4, true, true);
        // The separator takes up a position of its own, so Copy is 0, the separator 1 and More 2.
        menu->getSubMenu(2)->addItem(L"Deeper", 5, false);
    }

    // A member of the fixture, so the folder is there for as long as the test body runs.
    test::TempDir folder;
};

TEST_F(FileTests, SavingWhatWasLoadedGivesTheSameBytes)
{
    BuildEveryKind();
    const std::string first = (folder / "first.xml").string();
    const std::string second = (folder / "second.xml").string();
    ASSERT_TRUE(gui.saveGUI(first.c_str()));
    // The elements are dropped first, so the second file can only hold what the load brought back.
    gui.clear();
    ASSERT_TRUE(gui.loadGUI(first.c_str()));
    ASSERT_TRUE(gui.saveGUI(second.c_str()));
    EXPECT_EQ(test::ReadFile(first), test::ReadFile(second));

    // Equal bytes cannot reveal a value that both saves leave out, so the loaded elements are also
    // checked one by one.
    const auto window = gui.getElementById(1);
    ASSERT_TRUE(window);
    EXPECT_EQ(window->getParent(), gui.getRootElement()) << "the modal screen is not stored";
    EXPECT_EQ(std::wstring(gui.getElementById(4)->getText()), L"Ünïcode & <markup>");
    EXPECT_TRUE(static_cast<IGUICheckBox&>(*gui.getElementById(2)).isChecked());
    EXPECT_EQ(static_cast<IGUITabControl&>(*gui.getElementById(10)).getActiveTab(), 1);
    EXPECT_FALSE(gui.getElementById(11)->isVisible());

    // An independent parser confirms that the file is well formed XML. The script decodes the
    // bytes itself because the file is written in units of wchar_t, here four bytes wide, and the
    // parser does not read UTF-32 on its own.
    const test::ProcessResult parsed =
        test::RunPython("import sys, xml.etree.ElementTree as ET\n"
                        "root = ET.fromstring(open(sys.argv[1], 'rb').read().decode('utf-32'))\n"
                        "print(root.tag, sorted(e.get('type') for e in root.iter('element')))\n",
                        {first});
    EXPECT_EQ(parsed.exitCode, 0) << parsed.output;
    // Three context menus are expected: the one with id 17, its submenu, and the submenu of File
    // in the menu bar. Parts that a control builds for itself must not be written, or they would
    // show up here as extra entries.
    EXPECT_EQ(parsed.output, "ombrel_gui ['button', 'checkBox', 'colorSelectDialog', 'comboBox', 'contextMenu', "
                             "'contextMenu', 'contextMenu', 'editBox', 'fileOpenDialog', 'image', 'inOutFader', "
                             "'listBox', 'menu', 'meshViewer', 'messageBox', 'scrollBar', 'spinBox', 'staticText', "
                             "'tab', 'tab', 'tabControl', 'table', 'toolbar', 'window']\n");
    EXPECT_EQ(static_cast<IGUIContextMenu&>(*gui.getElementById(17)).getSubMenu(2)->getItemCount(), 1u);
    EXPECT_STREQ(gui.getElementById(16)->getText(), L"3.0");
    EXPECT_STREQ(static_cast<IGUITable&>(*gui.getElementById(19)).getCellText(0, 1), L"1:02.3");
}

TEST_F(FileTests, ElementsWithoutASkinStandAtTheTopLevel)
{
    gui.setSkin(nullptr);
    gui.addButton({0, 0, 10, 10}, nullptr, 9);
    const std::string file = (folder / "bare.xml").string();
    ASSERT_TRUE(gui.saveGUI(file.c_str()));
    const std::wstring rootTag = L"ombrel_gui";
    // The file holds wide characters, so the tag is searched for as the raw bytes of its wchar_t
    // units, without the terminator.
    const std::string rootTagBytes(reinterpret_cast<const char*>(rootTag.data()), rootTag.size() * sizeof(wchar_t));
    EXPECT_EQ(test::ReadFile(file).find(rootTagBytes), std::string::npos) << "no ombrel_gui element";

    auto parent = Probe({0, 0, 100, 100});
    gui.clear();
    // Clearing took the first probe out of the tree, so a new one is made to receive the loaded
    // elements.
    parent = Probe({0, 0, 100, 100});
    // With a parent given, the top level elements of the file become its children rather than the
    // root's, so the button is the single child here.
    ASSERT_TRUE(gui.loadGUI(file.c_str(), parent.get()));
    ASSERT_EQ(parent->getChildren().size(), 1u);
    EXPECT_EQ(parent->getChildren().front()->getID(), 9);
}

TEST_F(FileTests, DamagedFilesFailWithTheirName)
{
    struct Case
    {
        const char* what;
        std::string content;
        const char* message;
    };
    // These 200 windows are never closed. The loader has to stop at its depth limit, and say so,
    // before it comes to the missing end tags.
    const std::string deep = [] {
        std::string text;
        for (int i = 0; i < 200; ++i)
            text += "<element type=\"window\">";
        return text;
    }();
    const Case cases[] = {
        {"cut short", "<?xml version=\"1.0\"?><ombrel_gui><attributes><int name=\"Id\" val", "GUI is not a valid"},
        {"nested deep", deep, "nests its elements too deep"},
        {"an unknown kind", "<element type=\"rocket\"></element>", ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const std::string file = (folder / "damaged.xml").string();
        // This text has one byte per character, unlike the files that saveGUI writes, so the
        // loader has to accept both forms.
        test::WriteFile(file, c.content);
        gui.loadGUI(file.c_str());
        const std::string log = TakeLog();
        EXPECT_NE(log.find(c.message), std::string::npos) << log;
        gui.clear();
    }
    // A file that cannot be opened makes the load return false, and the log names the path.
    EXPECT_FALSE(gui.loadGUI((folder / "absent.xml").c_str()));
    EXPECT_NE(TakeLog().find("absent.xml"), std::string::npos);
}

TEST_F(FileTests, TheDefaultFactoryNamesEveryKind)
{
    const auto factory = gui.getDefaultElementFactory();
    // Valid indices run from 0 to 21. Index 22 is one past the end and gives a null name and the
    // root type, which here stands for no type. Adding a kind to the factory changes these
    // numbers.
    EXPECT_EQ(factory->getCreatableTypeCount(), 22);
    EXPECT_STREQ(factory->getCreatableTypeName(18), "tabControl");
    EXPECT_EQ(factory->getCreatableTypeName(22), nullptr);
    EXPECT_EQ(factory->getCreatableType(22), EGUIET_ROOT);
    // Names must match in case: button can be created but Button cannot. The name unknown is what
    // a bare probe reports as its type, yet the factory does not make it.
    for (const char* name : {"unknown", "", "Button"})
        EXPECT_EQ(gui.addGUIElement(name), nullptr) << name;
    // The index into the factory's list must equal the type value of the element it makes. A name
    // inserted out of step with the enumeration fails here.
    for (int32_t type = 0; type < factory->getCreatableTypeCount(); ++type)
    {
        const char* name = factory->getCreatableTypeName(type);
        const auto element = gui.addGUIElement(name);
        ASSERT_TRUE(element) << name;
        EXPECT_EQ(element->getType(), type) << name;
    }
    gui.clear();
    const auto button = gui.addGUIElement("button");
    ASSERT_TRUE(button);
    // An element made by name alone starts with id -1 and a 100 by 100 rectangle at the origin.
    EXPECT_EQ(button->getID(), -1);
    EXPECT_EQ(button->getRelativePosition(), core::rect<int32_t>(0, 0, 100, 100));
}

}  // namespace
}  // namespace ombrel::gui

namespace ombrel::gui
{
namespace
{

// Loads one fixture file for each of three skins and draws it. The skin is part of the file, so
// its type is checked after the load instead of being set by the test.
TEST_F(FileTests, DrawsTheToolsFileInEverySkin)
{
    // The pictures go beside the data folder rather than into the temporary one, so they are still
    // there to look at after the run.
    const std::filesystem::path pictures = test::DataRoot().parent_path() / "gui-pictures";
    std::filesystem::create_directories(pictures);
    for (const char* skin : {"windowsClassic", "windowsMetallic", "burning"})
    {
        SCOPED_TRACE(skin);
        gui.clear();
        ASSERT_TRUE(gui.loadGUI(test::Fixture(std::string("every-kind-") + skin + ".xml").c_str()));
        EXPECT_EQ(TakeLog(), "");
        EXPECT_STREQ(getSkinTypeNames()[gui.getSkin()->getType()], skin);
        for (int32_t id = 1; id <= 24; ++id)
            EXPECT_TRUE(gui.getElementById(id)) << id;
        // The checked cast gives null for an element of another kind, and the assertion then stops
        // the test before the pointer is used.
        const auto bar = boost::dynamic_pointer_cast<IGUIContextMenu>(gui.getElementById(18));
        ASSERT_TRUE(bar);
        EXPECT_EQ(bar->getItemCount(), 2u);
        EXPECT_TRUE(bar->isItemEnabled(0));

        device.BeginFrame(video::SColor(40, 60, 90, 255));
        device.Driver().beginScene2D();
        gui.drawGUI();
        device.Driver().endScene2D();
        const auto image = device.Screenshot();
        // The picture is saved before the pixel is compared, so it also exists when that
        // comparison fails.
        ASSERT_TRUE(test::SavePng(*image, pictures / (std::string(skin) + ".png")));
        EXPECT_NE(image->getPixel(30, 40), video::SColor(40, 60, 90, 255)) << "the window is drawn";
    }
}

// Draws the same GUI twice, once straight through the root element and once through drawGUI, which
// holds quads back to join them. The joined version must need fewer than half the draw calls and
// still match pixel for pixel, so holding back may not change what covers what.
TEST_F(FileTests, HeldBackQuadsDrawTheSamePicture)
{
    ASSERT_TRUE(gui.loadGUI(test::Fixture("every-kind-burning.xml").c_str()));
    // The newer kinds come into the small window, over the older ones.
    for (const auto& child : gui.getRootElement()->getChildren())
        if (child->getAbsolutePosition().UpperLeft.X >= 320)
            child->move({-320, 0});
    // Both pictures start from the same background colour and the same scene calls, so the way of
    // drawing is the only difference between them.
    const auto picture = [this](bool heldBack) {
        device.BeginFrame(video::SColor(40, 60, 90, 255));
        device.Driver().beginScene2D();
        if (heldBack)
            gui.drawGUI();
        else
            gui.getRootElement()->draw();
        device.Driver().endScene2D();
        return device.Screenshot();
    };
    const auto inOrder = picture(false);
    // The count is stored now because the next picture draws a new frame on the same driver.
    const uint32_t drawsInOrder = device.Driver().getFrameCounters().drawCalls();
    const auto heldBack = picture(true);
    // The halving rounds down: 101 calls in order would allow at most 49 here.
    EXPECT_LT(device.Driver().getFrameCounters().drawCalls(), drawsInOrder / 2);
    // Pixels are compared by position, so the sizes must agree before the loops read both images.
    ASSERT_EQ(inOrder->getSize(), heldBack->getSize());
    // Counting all the differences, instead of stopping at the first, shows in a failure whether a
    // few pixels or a whole element went wrong.
    int differing = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            differing += inOrder->getPixel(x, y) != heldBack->getPixel(x, y);
    EXPECT_EQ(differing, 0);
}

}  // namespace
}  // namespace ombrel::gui
