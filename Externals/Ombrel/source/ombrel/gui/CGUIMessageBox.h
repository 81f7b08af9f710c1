#pragma once

#include "ombrel/gui/CGUIWindow.h"
#include "ombrel/gui/IGUIStaticText.h"

namespace ombrel::gui
{

/// A window that shows a text and up to four answer buttons, tells its parent the answer and removes itself.
class CGUIMessageBox : public CGUIWindow
{
public:
    /// `flags`: bit 0 OK, 1 Cancel, 2 Yes, 3 No.
    CGUIMessageBox(IGUIEnvironment* environment, const wchar_t* caption, const wchar_t* text, int32_t flags,
                   IGUIElement* parent, int32_t id, const core::rect<int32_t>& rectangle);

    bool OnEvent(const dravo::CoreEvent& event) override;
    void writeAttributes(io::IAttributes* out, const io::SAttributeExchangeOptions* options = nullptr) const override;
    void readAttributes(io::IAttributes* in, const io::SAttributeExchangeOptions* options = nullptr) override;

private:
    enum EFlag : int32_t
    {
        Ok = 1,
        Cancel = 2,
        Yes = 4,
        No = 8,
    };

    void refreshControls();
    /// Tells the parent and leaves; true.
    bool answer(E_GUI_EVENT_TYPE type);
    bool onKey(const dravo::KeyEvent& key, bool pressed);

    boost::intrusive_ptr<IGUIButton> OkButton;
    boost::intrusive_ptr<IGUIButton> CancelButton;
    boost::intrusive_ptr<IGUIButton> YesButton;
    boost::intrusive_ptr<IGUIButton> NoButton;
    boost::intrusive_ptr<IGUIStaticText> StaticText;
    int32_t Flags = 0;
    std::wstring MessageText;
    bool Pressed = false;  ///< an answer key is held
};

}  // namespace ombrel::gui
