#pragma once

#include "dravo/event/EventReceiver.h"
#include "ombrel/IReferenceCounted.h"
#include "ombrel/core/rect.h"
#include "ombrel/video/texture/TexturePtr.h"

#include <boost/intrusive_ptr.hpp>

#include <string>

namespace ombrel
{
class ISystemOperator;
}
namespace ombrel::io
{
class IAttributes;
class IFileSystem;
class IReadFile;
class IWriteFile;
class CXMLWriter;
template <class Char>
class CXMLReaderImpl;
struct SAttributeExchangeOptions;
}  // namespace ombrel::io
namespace ombrel::video
{
class IVideoDriver;
}

namespace ombrel::gui
{

class CGUITTFont;
class IGUIButton;
class IGUICheckBox;
class IGUIColorSelectDialog;
class IGUIComboBox;
class IGUIContextMenu;
class IGUIEditBox;
class IGUIFileOpenDialog;
class IGUIMeshViewer;
class IGUISpinBox;
class IGUITable;
class IGUIElement;
class IGUIElementFactory;
class IGUIFont;
class IGUIImage;
class IGUIInOutFader;
class IGUIListBox;
class IGUIScrollBar;
class IGUISkin;
class IGUISpriteBank;
class IGUIStaticText;
class IGUITab;
class IGUITabControl;
class IGUIToolBar;
class IGUIWindow;

template <class T>
using GUIPtr = boost::intrusive_ptr<T>;
using Rect = core::rect<int32_t>;

/// The factory and registry through which an application builds and finds GUI elements, fonts, sprite banks and the
/// skin, and the root of the element tree. It takes the framework's input events and hands the GUI events that reach
/// the root to the application. Main thread only. A null parent means the root; creating operations answer null on
/// failure.
class IGUIEnvironment : public IReferenceCounted, public dravo::EventReceiver
{
public:
    /// Draws the tree and runs the tool tips.
    virtual void drawGUI() = 0;
    /// False when the element has the focus already, or when either side refuses.
    virtual bool setFocus(IGUIElement* element) = 0;
    virtual GUIPtr<IGUIElement> getFocus() const = 0;
    /// False when the focused element refuses to lose it.
    virtual bool removeFocus(IGUIElement* element) = 0;
    virtual bool hasFocus(const IGUIElement* element) const = 0;
    virtual video::IVideoDriver* getVideoDriver() const = 0;
    virtual io::IFileSystem* getFileSystem() const = 0;
    virtual ISystemOperator* getSystemOperator() const = 0;
    /// Removes every element from the root, the topmost first.
    virtual void clear() = 0;
    virtual GUIPtr<IGUISkin> getSkin() const = 0;
    virtual void setSkin(const GUIPtr<IGUISkin>& skin) = 0;
    /// Does not make the skin current.
    virtual GUIPtr<IGUISkin> createSkin(int32_t type) = 0;
    virtual GUIPtr<IGUIElement> getElementById(int32_t id, IGUIElement* start = nullptr) = 0;
    virtual GUIPtr<IGUIElement> getElementByName(const char* name, IGUIElement* start = nullptr) = 0;

    virtual GUIPtr<IGUIFont> getFont(const char* fileName) = 0;
    virtual GUIPtr<IGUIFont> getFont(io::IReadFile& file) = 0;
    /// A TrueType font of the face file at a pixel size; a second size shares the face. Null when the face or the size
    /// does not load.
    virtual GUIPtr<CGUITTFont> getTTFont(const char* fileName, int32_t size) = 0;
    virtual GUIPtr<CGUITTFont> getTTFont(io::IReadFile& file, int32_t size) = 0;
    /// Forgets the font, and its face when no other size uses it; false when there is no such font.
    virtual bool removeTTFont(const char* fileName, int32_t size) = 0;
    virtual bool removeTTFont(io::IReadFile& file, int32_t size) = 0;
    /// False when there is no such face or a font still uses it.
    virtual bool removeFace(const char* fileName) = 0;
    virtual bool removeFace(io::IReadFile& file) = 0;
    /// "#DefaultFont", or the first font loaded when it failed.
    virtual GUIPtr<IGUIFont> getBuiltInFont() const = 0;
    /// Sprite banks are registered, never loaded from files.
    virtual GUIPtr<IGUISpriteBank> getSpriteBank(const char* fileName) = 0;
    /// Null when the name is taken.
    virtual GUIPtr<IGUISpriteBank> addEmptySpriteBank(const char* name) = 0;

    virtual IGUIElement* getRootElement() = 0;

    virtual GUIPtr<IGUIButton> addButton(const Rect& rectangle, IGUIElement* parent = nullptr, int32_t id = -1,
                                         const wchar_t* text = nullptr, const wchar_t* toolTipText = nullptr) = 0;
    virtual GUIPtr<IGUIWindow> addWindow(const Rect& rectangle, bool modal = false, const wchar_t* text = nullptr,
                                         IGUIElement* parent = nullptr, int32_t id = -1) = 0;
    virtual GUIPtr<IGUIElement> addModalScreen(IGUIElement* parent) = 0;
    /// `flags`: bit 0 OK, 1 Cancel, 2 Yes, 3 No. Null without a skin.
    virtual GUIPtr<IGUIWindow> addMessageBox(const wchar_t* caption, const wchar_t* text = nullptr, bool modal = true,
                                             int32_t flags = 1, IGUIElement* parent = nullptr, int32_t id = -1) = 0;
    virtual GUIPtr<IGUIScrollBar> addScrollBar(bool horizontal, const Rect& rectangle, IGUIElement* parent = nullptr,
                                               int32_t id = -1) = 0;
    virtual GUIPtr<IGUIImage> addImage(const video::TexturePtr& texture, core::vector2d<int32_t> position,
                                       bool useAlphaChannel = true, IGUIElement* parent = nullptr, int32_t id = -1,
                                       const wchar_t* text = nullptr) = 0;
    virtual GUIPtr<IGUIImage> addImage(const Rect& rectangle, IGUIElement* parent = nullptr, int32_t id = -1,
                                       const wchar_t* text = nullptr) = 0;
    virtual GUIPtr<IGUICheckBox> addCheckBox(bool checked, const Rect& rectangle, IGUIElement* parent = nullptr,
                                             int32_t id = -1, const wchar_t* text = nullptr) = 0;
    /// Its icons come from the skin's sprite bank, or from the built-in font's.
    virtual GUIPtr<IGUIListBox> addListBox(const Rect& rectangle, IGUIElement* parent = nullptr, int32_t id = -1,
                                           bool drawBackground = false) = 0;
    virtual GUIPtr<IGUIMeshViewer> addMeshViewer(const Rect& rectangle, IGUIElement* parent = nullptr, int32_t id = -1,
                                                 const wchar_t* text = nullptr) = 0;
    /// Lists the file system's working directory; entering folders never changes it.
    virtual GUIPtr<IGUIFileOpenDialog> addFileOpenDialog(const wchar_t* title = nullptr, bool modal = true,
                                                         IGUIElement* parent = nullptr, int32_t id = -1) = 0;
    virtual GUIPtr<IGUIColorSelectDialog> addColorSelectDialog(const wchar_t* title = nullptr, bool modal = true,
                                                               IGUIElement* parent = nullptr, int32_t id = -1) = 0;
    virtual GUIPtr<IGUIStaticText> addStaticText(const wchar_t* text, const Rect& rectangle, bool border = false,
                                                 bool wordWrap = true, IGUIElement* parent = nullptr, int32_t id = -1,
                                                 bool fillBackground = false) = 0;
    virtual GUIPtr<IGUIEditBox> addEditBox(const wchar_t* text, const Rect& rectangle, bool border = true,
                                           IGUIElement* parent = nullptr, int32_t id = -1) = 0;
    virtual GUIPtr<IGUISpinBox> addSpinBox(const wchar_t* text, const Rect& rectangle, IGUIElement* parent = nullptr,
                                           int32_t id = -1) = 0;
    /// Without a rectangle the fader covers the screen.
    virtual GUIPtr<IGUIInOutFader> addInOutFader(const Rect* rectangle = nullptr, IGUIElement* parent = nullptr,
                                                 int32_t id = -1) = 0;
    virtual GUIPtr<IGUITabControl> addTabControl(const Rect& rectangle, IGUIElement* parent = nullptr,
                                                 bool fillBackground = false, bool border = true, int32_t id = -1) = 0;
    /// A page outside any tab control, numbered -1.
    virtual GUIPtr<IGUITab> addTab(const Rect& rectangle, IGUIElement* parent = nullptr, int32_t id = -1) = 0;
    /// Takes the focus, and closes when it loses it.
    virtual GUIPtr<IGUIContextMenu> addContextMenu(const Rect& rectangle, IGUIElement* parent = nullptr,
                                                   int32_t id = -1) = 0;
    /// A menu bar across the top of the parent.
    virtual GUIPtr<IGUIContextMenu> addMenu(IGUIElement* parent = nullptr, int32_t id = -1) = 0;
    virtual GUIPtr<IGUIToolBar> addToolBar(IGUIElement* parent = nullptr, int32_t id = -1) = 0;
    virtual GUIPtr<IGUIComboBox> addComboBox(const Rect& rectangle, IGUIElement* parent = nullptr, int32_t id = -1) = 0;
    virtual GUIPtr<IGUITable> addTable(const Rect& rectangle, IGUIElement* parent = nullptr, int32_t id = -1,
                                       bool drawBackground = false) = 0;

    /// The first factory, which makes every standard kind.
    virtual GUIPtr<IGUIElementFactory> getDefaultElementFactory() const = 0;
    virtual void registerElementFactory(const GUIPtr<IGUIElementFactory>& factory) = 0;
    virtual int32_t getElementFactoryCount() const = 0;
    virtual GUIPtr<IGUIElementFactory> getElementFactory(uint32_t index) const = 0;
    /// Asks each factory in turn.
    virtual GUIPtr<IGUIElement> addGUIElement(const char* typeName, IGUIElement* parent = nullptr) = 0;
    /// Writes the tree from the start element (null: the root) as a GUI file.
    virtual bool saveGUI(const char* fileName, IGUIElement* start = nullptr) = 0;
    virtual bool saveGUI(const boost::intrusive_ptr<io::IWriteFile>& file, IGUIElement* start = nullptr) = 0;
    virtual bool loadGUI(const char* fileName, IGUIElement* parent = nullptr) = 0;
    virtual bool loadGUI(const boost::intrusive_ptr<io::IReadFile>& file, IGUIElement* parent = nullptr) = 0;
    /// The root's attributes: the skin's type and values.
    virtual void writeAttributes(io::IAttributes* out,
                                 const io::SAttributeExchangeOptions* options = nullptr) const = 0;
    virtual void readAttributes(io::IAttributes* in, const io::SAttributeExchangeOptions* options = nullptr) = 0;
    virtual void writeGUIElement(io::CXMLWriter* writer, IGUIElement* element) = 0;
    virtual void readGUIElement(const boost::intrusive_ptr<io::CXMLReaderImpl<wchar_t>>& reader,
                                IGUIElement* parent) = 0;
};

}  // namespace ombrel::gui
