#pragma once

#include "ombrel/gui/IGUIButton.h"
#include "ombrel/gui/IGUIScrollBar.h"

namespace ombrel::gui
{

class CGUIScrollBar : public IGUIScrollBar
{
public:
    CGUIScrollBar(bool horizontal, IGUIEnvironment* environment, IGUIElement* parent, int32_t id,
                  const core::rect<int32_t>& rectangle, bool noClip = false);

    bool OnEvent(const dravo::CoreEvent& event) override;
    void updateAbsoluteRect() override;
    void draw() override;
    void writeAttributes(io::IAttributes* out, const io::SAttributeExchangeOptions* options = nullptr) const override;
    void readAttributes(io::IAttributes* in, const io::SAttributeExchangeOptions* options = nullptr) override;

    int32_t getMax() const override { return Max; }
    void setMax(int32_t max) override;
    int32_t getSmallStep() const override { return SmallStep; }
    void setSmallStep(int32_t step) override;
    int32_t getLargeStep() const override { return LargeStep; }
    void setLargeStep(int32_t step) override;
    int32_t getPos() const override { return Pos; }
    void setPos(int32_t pos) override;

    const core::rect<int32_t>& getSliderRect() const { return SliderRect; }

private:
    void refreshControls();
    void updateThumb();
    /// Pixels of the bar's thickness and of the thumb's travel.
    int32_t thickness() const;
    int32_t travel() const;
    /// The position under a pointer point.
    int32_t posFromPoint(const core::vector2d<int32_t>& point) const;
    /// Moves the position and tells the parent when it changed.
    void moveTo(int32_t pos);
    bool onPointer(const dravo::CoreEvent& event);
    void tellParent();

    boost::intrusive_ptr<IGUIButton> UpButton;  ///< the left or upper one
    boost::intrusive_ptr<IGUIButton> DownButton;
    core::rect<int32_t> SliderRect;  ///< screen pixels of the thumb, set while drawing
    bool Dragging = false;
    bool Horizontal = false;
    bool DraggedBySlider = false;
    bool TrayClick = false;
    int32_t Pos = 0;
    int32_t DrawPos = 0;     ///< pixels from the first button to the thumb's centre
    int32_t DrawHeight = 0;  ///< pixels of the thumb along the bar
    int32_t Max = 100;
    int32_t SmallStep = 10;
    int32_t LargeStep = 50;
    int32_t DesiredPos = 0;   ///< where a track click heads
    uint64_t LastChange = 0;  ///< ms of real time of the last paging step
};

}  // namespace ombrel::gui
