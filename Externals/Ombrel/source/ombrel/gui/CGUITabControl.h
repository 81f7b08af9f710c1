#pragma once

#include "ombrel/gui/IGUIButton.h"
#include "ombrel/gui/IGUITabControl.h"

#include <vector>

namespace ombrel::gui
{

class CGUITab : public IGUITab
{
public:
    CGUITab(int32_t number, IGUIEnvironment* environment, IGUIElement* parent, const core::rect<int32_t>& rectangle,
            int32_t id);

    void draw() override;
    void writeAttributes(io::IAttributes* out, const io::SAttributeExchangeOptions* options = nullptr) const override;
    void readAttributes(io::IAttributes* in, const io::SAttributeExchangeOptions* options = nullptr) override;

    int32_t getNumber() const override { return Number; }
    void setDrawBackground(bool draw) override { DrawBackground = draw; }
    void setBackgroundColor(video::SColor color) override { BackColor = color; }
    bool isDrawingBackground() const override { return DrawBackground; }
    video::SColor getBackgroundColor() const override { return BackColor; }
    void setTextColor(video::SColor color) override { TextColor = color; }
    video::SColor getTextColor() const override { return TextColor; }
    void setNumber(int32_t number) override { Number = number; }

private:
    int32_t Number = -1;  ///< the tab's place in its control
    bool DrawBackground = false;
    video::SColor BackColor;
    video::SColor TextColor = video::kBlack;
};

class CGUITabControl : public IGUITabControl
{
public:
    CGUITabControl(IGUIEnvironment* environment, IGUIElement* parent, const core::rect<int32_t>& rectangle,
                   bool fillBackground, bool border, int32_t id);

    bool OnEvent(const dravo::CoreEvent& event) override;
    void updateAbsoluteRect() override;
    void removeChild(IGUIElement* child) override;
    void draw() override;
    void writeAttributes(io::IAttributes* out, const io::SAttributeExchangeOptions* options = nullptr) const override;
    void readAttributes(io::IAttributes* in, const io::SAttributeExchangeOptions* options = nullptr) override;

    boost::intrusive_ptr<IGUITab> addTab(const wchar_t* caption, int32_t id = -1) override;
    int32_t getTabCount() const override { return static_cast<int32_t>(Tabs.size()); }
    boost::intrusive_ptr<IGUITab> getTab(int32_t index) const override;
    bool setActiveTab(int32_t index) override;
    bool setActiveTab(IGUITab* tab) override;
    int32_t getActiveTab() const override { return ActiveTab; }
    void setTabHeight(int32_t height) override;
    int32_t getTabHeight() const override { return TabHeight; }
    void setTabVerticalAlignment(E_GUI_ALIGNMENT alignment) override;
    E_GUI_ALIGNMENT getTabVerticalAlignment() const override { return VerticalAlignment; }
    void setTabExtraWidth(int32_t width) override;
    int32_t getTabExtraWidth() const override { return TabExtraWidth; }
    void addTab(IGUITab* tab) override;

private:
    void refreshSprites();
    void recalculateScrollBar();
    /// Whether the tabs from `startIndex` on overflow the row.
    bool needScrollControl(int32_t startIndex, bool withScrollControl) const;
    /// Pixels of a tab's button along the row.
    int32_t tabWidth(const IGUIFont& font, const IGUITab* tab) const;
    /// Makes the tab under the point active; false when the point hits none.
    bool selectTab(const core::vector2d<int32_t>& point);
    bool rowOnTop() const { return VerticalAlignment == EGUIA_UPPERLEFT; }

    std::vector<boost::intrusive_ptr<IGUITab>> Tabs;  ///< by number; an entry may be empty
    int32_t ActiveTab = -1;
    bool Border = true;
    bool FillBackground = false;
    bool ScrollControl = false;  ///< the scroll buttons are shown
    int32_t TabHeight = 32;      ///< pixels of the row
    E_GUI_ALIGNMENT VerticalAlignment = EGUIA_UPPERLEFT;
    boost::intrusive_ptr<IGUIButton> UpButton;
    boost::intrusive_ptr<IGUIButton> DownButton;
    int32_t TabMaxWidth = 0;  ///< pixels kept free at the row's right end for the scroll buttons
    int32_t CurrentScrollTabIndex = 0;
    int32_t TabExtraWidth = 20;  ///< pixels added to every caption
};

}  // namespace ombrel::gui
