/*
 * Declares the object at the centre of one GUI: it keeps the element tree, the focused and hovered
 * elements, the skin, and name-keyed lists of fonts, TrueType faces and sprite banks. Font lookups
 * search those lists first and add to them after a successful load, so a repeated request shares
 * one object. Elements named by type come from the registered factories, asked in order; loadGUI
 * builds trees that way from XML and saveGUI writes them back. The file system, driver and system
 * operator are counted references that may be null, so code that uses them has to cope with that.
 */
#pragma once

#include "ombrel/ISystemOperator.h"
#include "ombrel/gui/CGUITTFont.h"
#include "ombrel/gui/IGUIElement.h"
#include "ombrel/gui/IGUIElementFactory.h"
#include "ombrel/gui/IGUIEnvironment.h"
#include "ombrel/gui/IGUIFont.h"
#include "ombrel/gui/IGUISkin.h"
#include "ombrel/gui/IGUISpriteBank.h"
#include "ombrel/gui/IGUIStaticText.h"
#include "ombrel/io/IFileSystem.h"
#include "ombrel/video/IVideoDriver.h"

#include <vector>

namespace ombrel::gui
{

class CGUIRootElement;

/// The GUI environment. It owns the root of its element tree (type code 23, id 0, a tab group), which hands the
/// events that reach it, its attributes and its per-frame pass to the environment.
class CGUIEnvironment : public IGUIEnvironment
{
public:
    /// Each service may be null.
    CGUIEnvironment(io::IFileSystem* fileSystem, video::IVideoDriver* driver, ISystemOperator* systemOperator);
    // Defined in a source file because releasing Root needs the full CGUIRootElement, which is
    // only declared above.
    ~CGUIEnvironment() override;

    void drawGUI() override;
    bool setFocus(IGUIElement* element) override;
    // Null while no element has the focus.
    GUIPtr<IGUIElement> getFocus() const override { return Focus; }
    bool removeFocus(IGUIElement* element) override;
    // Compares identity only: a focused child does not count as focus for its parent, and a null
    // argument gives true when nothing has the focus.
    bool hasFocus(const IGUIElement* element) const override { return Focus.get() == element; }
    // This getter and the next two lend a raw pointer without adding a reference. The result is
    // null when the constructor was given null for that service.
    video::IVideoDriver* getVideoDriver() const override { return Driver.get(); }
    io::IFileSystem* getFileSystem() const override { return FileSystem.get(); }
    ISystemOperator* getSystemOperator() const override { return SystemOperator.get(); }
    void clear() override;
    GUIPtr<IGUISkin> getSkin() const override { return CurrentSkin; }
    // Null is accepted and leaves the environment without a skin, so callers of getSkin must test
    // the result.
    void setSkin(const GUIPtr<IGUISkin>& skin) override { CurrentSkin = skin; }
    GUIPtr<IGUISkin> createSkin(int32_t type) override;
    GUIPtr<IGUIElement> getElementById(int32_t id, IGUIElement* start = nullptr) override;
    GUIPtr<IGUIElement> getElementByName(const char* name, IGUIElement* start = nullptr) override;

    // Names are compared as given, not resolved to paths as TrueType names are: "a.png" and
    // "./a.png" become two separate fonts.
    GUIPtr<IGUIFont> getFont(const char* fileName) override;
    // The file's own name is the key, so a second file with the same name gets the font made from
    // the first.
    GUIPtr<IGUIFont> getFont(io::IReadFile& file) override;
    // Sizes share the parsed face: asking for 12 and then 24 pixels of one file makes two fonts
    // over a single face.
    GUIPtr<CGUITTFont> getTTFont(const char* fileName, int32_t size) override;
    GUIPtr<CGUITTFont> getTTFont(io::IReadFile& file, int32_t size) override;
    // False when no font of this name and size is stored. Removing the last size of a face drops
    // the face as well.
    bool removeTTFont(const char* fileName, int32_t size) override;
    bool removeTTFont(io::IReadFile& file, int32_t size) override;
    // False when the face is unknown or a font of any size still uses it.
    bool removeFace(const char* fileName) override;
    bool removeFace(io::IReadFile& file) override;
    GUIPtr<IGUIFont> getBuiltInFont() const override;
    GUIPtr<IGUISpriteBank> getSpriteBank(const char* fileName) override;
    GUIPtr<IGUISpriteBank> addEmptySpriteBank(const char* name) override;

    // The pointer is lent; Root holds the reference.
    IGUIElement* getRootElement() override;

    // Default arguments come from the static type of the call, not from the override that runs.
    // The defaults in these add methods must therefore match those in IGUIEnvironment, or the same
    // call would mean different things through the two types.
    GUIPtr<IGUIButton> addButton(const Rect& rectangle, IGUIElement* parent = nullptr, int32_t id = -1,
                                 const wchar_t* text = nullptr, const wchar_t* toolTipText = nullptr) override;
    GUIPtr<IGUIWindow> addWindow(const Rect& rectangle, bool modal = false, const wchar_t* text = nullptr,
                                 IGUIElement* parent = nullptr, int32_t id = -1) override;
    GUIPtr<IGUIElement> addModalScreen(IGUIElement* parent) override;
    GUIPtr<IGUIWindow> addMessageBox(const wchar_t* caption, const wchar_t* text = nullptr, bool modal = true,
                                     int32_t flags = 1, IGUIElement* parent = nullptr, int32_t id = -1) override;
    GUIPtr<IGUIScrollBar> addScrollBar(bool horizontal, const Rect& rectangle, IGUIElement* parent = nullptr,
                                       int32_t id = -1) override;
    GUIPtr<IGUIImage> addImage(const video::TexturePtr& texture, core::vector2d<int32_t> position,
                               bool useAlphaChannel = true, IGUIElement* parent = nullptr, int32_t id = -1,
                               const wchar_t* text = nullptr) override;
    GUIPtr<IGUIImage> addImage(const Rect& rectangle, IGUIElement* parent = nullptr, int32_t id = -1,
                               const wchar_t* text = nullptr) override;
    GUIPtr<IGUICheckBox> addCheckBox(bool checked, const Rect& rectangle, IGUIElement* parent = nullptr,
                                     int32_t id = -1, const wchar_t* text = nullptr) override;
    GUIPtr<IGUIListBox> addListBox(const Rect& rectangle, IGUIElement* parent = nullptr, int32_t id = -1,
                                   bool drawBackground = false) override;
    GUIPtr<IGUIStaticText> addStaticText(const wchar_t* text, const Rect& rectangle, bool border = false,
                                         bool wordWrap = true, IGUIElement* parent = nullptr, int32_t id = -1,
                                         bool fillBackground = false) override;
    GUIPtr<IGUIInOutFader> addInOutFader(const Rect* rectangle = nullptr, IGUIElement* parent = nullptr,
                                         int32_t id = -1) override;
    GUIPtr<IGUITabControl> addTabControl(const Rect& rectangle, IGUIElement* parent = nullptr,
                                         bool fillBackground = false, bool border = true, int32_t id = -1) override;
    GUIPtr<IGUITab> addTab(const Rect& rectangle, IGUIElement* parent = nullptr, int32_t id = -1) override;
    GUIPtr<IGUIContextMenu> addContextMenu(const Rect& rectangle, IGUIElement* parent = nullptr,
                                           int32_t id = -1) override;
    GUIPtr<IGUIContextMenu> addMenu(IGUIElement* parent = nullptr, int32_t id = -1) override;
    GUIPtr<IGUIToolBar> addToolBar(IGUIElement* parent = nullptr, int32_t id = -1) override;
    GUIPtr<IGUIComboBox> addComboBox(const Rect& rectangle, IGUIElement* parent = nullptr, int32_t id = -1) override;
    GUIPtr<IGUITable> addTable(const Rect& rectangle, IGUIElement* parent = nullptr, int32_t id = -1,
                               bool drawBackground = false) override;
    GUIPtr<IGUIMeshViewer> addMeshViewer(const Rect& rectangle, IGUIElement* parent = nullptr, int32_t id = -1,
                                         const wchar_t* text = nullptr) override;
    GUIPtr<IGUIFileOpenDialog> addFileOpenDialog(const wchar_t* title = nullptr, bool modal = true,
                                                 IGUIElement* parent = nullptr, int32_t id = -1) override;
    GUIPtr<IGUIColorSelectDialog> addColorSelectDialog(const wchar_t* title = nullptr, bool modal = true,
                                                       IGUIElement* parent = nullptr, int32_t id = -1) override;
    GUIPtr<IGUIEditBox> addEditBox(const wchar_t* text, const Rect& rectangle, bool border = true,
                                   IGUIElement* parent = nullptr, int32_t id = -1) override;
    GUIPtr<IGUISpinBox> addSpinBox(const wchar_t* text, const Rect& rectangle, IGUIElement* parent = nullptr,
                                   int32_t id = -1) override;

    // The first factory registered is the default one; null when none has been registered.
    GUIPtr<IGUIElementFactory> getDefaultElementFactory() const override { return getElementFactory(0); }
    void registerElementFactory(const GUIPtr<IGUIElementFactory>& factory) override;
    int32_t getElementFactoryCount() const override { return static_cast<int32_t>(Factories.size()); }
    // An index past the end gives null. A negative number converts to a huge unsigned one and so
    // gives null too.
    GUIPtr<IGUIElementFactory> getElementFactory(uint32_t index) const override;
    // Null when no registered factory makes an element for the type name.
    GUIPtr<IGUIElement> addGUIElement(const char* typeName, IGUIElement* parent = nullptr) override;
    // A null start saves the whole tree. The root is written under its own tag; when start is
    // another element, the outermost tag is an ordinary element tag with a type.
    bool saveGUI(const char* fileName, IGUIElement* start = nullptr) override;
    bool saveGUI(const boost::intrusive_ptr<io::IWriteFile>& file, IGUIElement* start = nullptr) override;
    // Adds to the tree as it stands; loading does not remove existing elements first.
    bool loadGUI(const char* fileName, IGUIElement* parent = nullptr) override;
    bool loadGUI(const boost::intrusive_ptr<io::IReadFile>& file, IGUIElement* parent = nullptr) override;
    void writeAttributes(io::IAttributes* out, const io::SAttributeExchangeOptions* options = nullptr) const override;
    void readAttributes(io::IAttributes* in, const io::SAttributeExchangeOptions* options = nullptr) override;
    void writeGUIElement(io::CXMLWriter* writer, IGUIElement* element) override;
    // The reader must stand on an opening tag; at any other node the call returns without reading
    // on.
    void readGUIElement(const boost::intrusive_ptr<io::CXMLReaderImpl<wchar_t>>& reader, IGUIElement* parent) override;

    /// Both the framework's events and those that reach the root from its children end here.
    bool OnEvent(const dravo::CoreEvent& event) override;
    /// The root's pass after drawing: shows a tool tip once the pointer has rested long enough.
    void afterDraw(uint32_t timeMs);

    void updateHoveredElement(core::vector2d<int32_t> position);
    /// The element that the tab key moves the focus to; null when there is none.
    GUIPtr<IGUIElement> getNextTabElement(bool reverse, bool group);
    // Must run before any other font is stored, because getBuiltInFont returns the first entry of
    // Fonts.
    void loadBuiltInFont();

    GUIPtr<IGUIElement> getHovered() const { return Hovered; }

private:
    struct SToolTip
    {
        uint32_t LastTime = 0;        ///< ms of virtual time; the base of the launch delay
        uint32_t LaunchDelay = 1000;  ///< ms the pointer rests before a tool tip shows
        GUIPtr<IGUIStaticText> Element;
    };
    // One entry of Fonts; the name is the file name as the caller wrote it, or the fixed name of
    // the built-in font.
    struct SFont
    {
        std::string Name;
        GUIPtr<IGUIFont> Font;
    };
    // One entry of TTFonts. Name and Size together form the key, so a face appears here once for
    // each size in use.
    struct STTFont
    {
        std::string Name;  ///< the face's key
        int32_t Size = 0;  ///< pixels
        GUIPtr<CGUITTFont> Font;
    };
    struct SFace
    {
        std::string Name;  ///< the face file's absolute path
        GUIPtr<CGUITTFace> Face;
    };
    // One entry of Banks. Names are unique, and a null name is stored as the empty string.
    struct SSpriteBank
    {
        std::string Name;
        GUIPtr<IGUISpriteBank> Bank;
    };

    /// The parent given, or the root.
    IGUIElement* parentOrRoot(IGUIElement* parent);
    // Decides which tag writeGUIElement gives an element.
    bool isRoot(const IGUIElement* element) const;
    /// A new modal screen under the parent when `modal`, else the parent itself.
    IGUIElement* modalParent(bool modal, IGUIElement* parent);
    bool deliverPointerEvent(const dravo::CoreEvent& event, core::vector2d<int32_t> position, bool pressed);
    bool deliverKeyEvent(const dravo::CoreEvent& event);
    // Needs a file system and a non-null name, both of which getFont checks first. On success it
    // has already stored the font, so the caller must not add it again.
    GUIPtr<IGUIFont> loadXMLFont(const char* fileName);
    GUIPtr<IGUIFont> findFont(const std::string& name) const;
    /// The face file's key: its absolute path in the file system.
    std::string faceKey(const std::string& fileName) const;
    // The face must already be in Faces under this key; getTTFont sees to that before calling.
    GUIPtr<CGUITTFont> attachTTFont(const std::string& key, int32_t size, const GUIPtr<CGUITTFace>& face);
    core::rect<int32_t> getScreenRect() const;

    boost::intrusive_ptr<CGUIRootElement> Root;
    SToolTip ToolTip;
    // In order of registration, which is also the order in which addGUIElement asks them.
    std::vector<GUIPtr<IGUIElementFactory>> Factories;
    // The front entry serves as the built-in font, so new fonts must go to the back.
    std::vector<SFont> Fonts;
    // Each entry relies on a face of the same name in Faces; removeFace refuses to break that
    // link.
    std::vector<STTFont> TTFonts;
    std::vector<SFace> Faces;
    std::vector<SSpriteBank> Banks;
    boost::intrusive_ptr<video::IVideoDriver> Driver;
    // An owning reference, as Focus is: an element taken out of the tree stays alive for as long
    // as it is held here.
    GUIPtr<IGUIElement> Hovered;
    GUIPtr<IGUIElement> Focus;
    core::vector2d<int32_t> LastHoverPos;  ///< pointer position of the last mouse or touch event
    GUIPtr<IGUISkin> CurrentSkin;
    boost::intrusive_ptr<io::IFileSystem> FileSystem;
    boost::intrusive_ptr<ISystemOperator> SystemOperator;
    // Raw pointers to events owned by whoever dispatches them, so an entry must be gone before its
    // dispatch returns.
    std::vector<const dravo::CoreEvent*> EventStack;  ///< events being dispatched, innermost last
};

/// The engine factory's default way of making the environment.
boost::intrusive_ptr<IGUIEnvironment> createGUIEnvironment(io::IFileSystem* fileSystem, video::IVideoDriver* driver,
                                                           ISystemOperator* systemOperator);

}  // namespace ombrel::gui
