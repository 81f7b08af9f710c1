/*
 * Builds and runs a colour dialog with a hue ring and seven rows, each with a label, an edit box
 * and a scroll bar. The constructor lays the rows out from kRows and stores their controls in
 * Battery in the same order, so one index serves both. OnEvent copies a moved scroll bar into its
 * edit box, ends the dialog through finish on a button click, and otherwise lets the mouse drag
 * the window. The ring is computed pixel by pixel with toRGB and kept in the texture manager under
 * a fixed name for later dialogs.
 */
#include "ombrel/gui/CGUIColorSelectDialog.h"

#include "ombrel/core/Text.h"
#include "ombrel/gui/GUIKeys.h"
#include "ombrel/gui/IGUIEnvironment.h"
#include "ombrel/gui/IGUISkin.h"
#include "ombrel/gui/IGUIStaticText.h"
#include "ombrel/video/IVideoDriver.h"
#include "ombrel/video/image/CImage.h"
#include "ombrel/video/texture/CTextureManager.h"

#include <cmath>
#include <numbers>

namespace ombrel::gui
{
namespace
{

constexpr int32_t kWidth = 350;   ///< pixels
constexpr int32_t kHeight = 300;  ///< pixels
// Width and height of the ring texture in pixels.
constexpr int32_t kRingSize = 128;
constexpr const char* kRingName = "#colorring";
constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kTwoPi = 6.2831855f;

// Layout and value range of one row; X and Y are the upper left corner of its label, relative to
// the dialog.
struct SRow
{
    const wchar_t* Label;
    const wchar_t* Unit;  ///< null for none
    int32_t X;
    int32_t Y;
    int32_t Min;
    int32_t Max;
};
// The order is fixed: OnEvent pairs kRows[i] with Battery[i], and the row numbers of getRowEditBox
// and getRowScrollBar follow it.
constexpr SRow kRows[] = {
    {L"A:", nullptr, 20, 165, 0, 255}, {L"R:", nullptr, 20, 205, 0, 255},    {L"G:", nullptr, 20, 230, 0, 255},
    {L"B:", nullptr, 20, 255, 0, 255}, {L"H:", L"\u00b0", 180, 205, 0, 360}, {L"S:", L"%", 180, 230, 0, 100},
    {L"L:", L"%", 180, 255, 0, 100},
};

}  // namespace

CGUIColorSelectDialog::CGUIColorSelectDialog(const wchar_t* title, IGUIEnvironment* environment, IGUIElement* parent,
                                             int32_t id)
    : IGUIColorSelectDialog(environment, parent, id, centredIn(parent, kWidth, kHeight))
{
    Text = title ? title : L"";
    Buttons = addDialogButtons(*Environment, this);

    if (video::IVideoDriver* driver = Environment->getVideoDriver())
    {
        // A ring made by an earlier dialog is reused; only if none is found is it computed.
        ColorRingTexture = driver->getTextureManager()->findTexture(kRingName);
        if (!ColorRingTexture)
            ColorRingTexture = buildColorRing(kRingSize, kRingSize, 1);
    }
    ColorRing = Environment->addImage(ColorRingTexture, {20, 20}, true, this, -1, nullptr);
    ColorRing->setSubElement(true);

    // For a row at x 20 the label covers 20 to 35, the edit box 35 to 70, the unit 72 to 87 and
    // the scroll bar 90 to 150, which leaves room for the second column at 180.
    for (const SRow& row : kRows)
    {
        const int32_t x = row.X;
        const int32_t y = row.Y;
        Environment->addStaticText(row.Label, {x, y, x + 15, y + 20}, false, false, this, -1, false)
            ->setSubElement(true);
        if (row.Unit)
            Environment->addStaticText(row.Unit, {x + 52, y, x + 67, y + 20}, false, false, this, -1, false)
                ->setSubElement(true);
        SBatteryItem item;
        item.Edit = Environment->addEditBox(L"0", {x + 15, y, x + 50, y + 20}, true, this, -1);
        item.Edit->setSubElement(true);
        item.Scrollbar = Environment->addScrollBar(true, {x + 70, y + 4, x + 130, y + 16}, this, -1);
        item.Scrollbar->setSubElement(true);
        // The bar's maximum is the length of the range; OnEvent adds Min again when it shows the
        // value.
        item.Scrollbar->setMax(row.Max - row.Min);
        item.Scrollbar->setSmallStep(1);
        Battery.push_back(std::move(item));
    }
    // The buttons were made before the rows, so they are raised above them once all rows exist.
    bringToFront(Buttons.CancelButton.get());
    bringToFront(Buttons.OKButton.get());
}

CGUIColorSelectDialog::~CGUIColorSelectDialog()
{
    ColorRingTexture = nullptr;
    ColorRing = nullptr;
    Battery.clear();
}

boost::intrusive_ptr<IGUIEditBox> CGUIColorSelectDialog::getRowEditBox(uint32_t row) const
{
    // A row number past the end gives null, so callers must test the result.
    return row < Battery.size() ? Battery[row].Edit : nullptr;
}

boost::intrusive_ptr<IGUIScrollBar> CGUIColorSelectDialog::getRowScrollBar(uint32_t row) const
{
    return row < Battery.size() ? Battery[row].Scrollbar : nullptr;
}

void CGUIColorSelectDialog::toRGB(const SColorHSL& color, uint8_t& red, uint8_t& green, uint8_t& blue)
{
    // Without saturation there is no hue, and all three channels take the lightness: 0.5 gives
    // 127, because the cast cuts off the fraction.
    if (color.Saturation == 0.0f)
    {
        red = green = blue = uint8_t(color.Luminance * 255.0f);
        return;
    }
    const float l = color.Luminance;
    const float s = color.Saturation;
    // q is the highest and p the lowest channel value. Lightness 0.5 with saturation 1 gives q = 1
    // and p = 0, the full range.
    const float q = l <= 0.5f ? l * (1.0f + s) : l + s - l * s;
    const float p = 2.0f * l - q;
    // One channel over the hue circle: it rises from p to q in the first 60 degrees, stays at q up
    // to 180, falls back to p by 240 and stays there. The loops first bring the hue into one turn,
    // since the shifts below can leave it.
    const auto channel = [p, q](float hue) {
        while (hue < 0.0f)
            hue += kTwoPi;
        while (hue > kTwoPi)
            hue -= kTwoPi;
        float value = p;
        if (hue < kPi / 3.0f)
            value = p + (q - p) * hue / (kPi / 3.0f);
        else if (hue < kPi)
            value = q;
        else if (hue < 4.0f * kPi / 3.0f)
            value = p + (q - p) * (4.0f * kPi / 3.0f - hue) / (kPi / 3.0f);
        return uint8_t(std::clamp(value, 0.0f, 1.0f) * 255.0f);
    };
    // The same curve, shifted by a third of a turn, serves each channel. Hue 0 reads it at 120
    // degrees for red (255), at 0 for green (0) and at 240 for blue (0), which is pure red.
    red = channel(color.Hue + 2.0f * kPi / 3.0f);
    green = channel(color.Hue);
    blue = channel(color.Hue - 2.0f * kPi / 3.0f);
}

video::TexturePtr CGUIColorSelectDialog::buildColorRing(int32_t width, int32_t height, int32_t supersampling)
{
    video::IVideoDriver* driver = Environment->getVideoDriver();
    const int32_t w = supersampling * width;
    const int32_t h = supersampling * height;
    video::ImagePtr image = video::CImage::create(video::E_PIXEL_FORMAT::R8G8B8A8, {w, h});
    uint8_t* pixels = image->getData();
    const uint32_t pitch = image->getPitch();
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x)
        {
            uint8_t* pixel = pixels + size_t(y) * pitch + size_t(x) * 4;
            // Starts with grey at alpha 0, so whatever the ring does not cover stays transparent.
            pixel[0] = pixel[1] = pixel[2] = 128;
            pixel[3] = 0;
        }

    const int32_t half = w / 2;
    // Leaves a margin of 4 pixels: a width of 128 gives a half of 64 and a radius of 60.
    const int32_t radius = half - 4;
    for (int32_t dy = -radius; dy <= radius; ++dy)
        for (int32_t dx = -radius; dx <= radius; ++dx)
        {
            const int32_t d2 = dx * dx + dy * dy;
            const int32_t column = half + dx;
            const int32_t row = half + dy;
            // The radius comes from the width alone, so the row test matters when the height is
            // smaller.
            if (d2 >= radius * radius || column < 0 || row < 0 || column >= w || row >= h)
                continue;
            const float dist = std::sqrt(float(d2));
            const float ratio = dist / float(radius);
            // Leaves the inner half of the disc empty. It also skips the centre, where dist is 0
            // and the division below would fail.
            if (ratio < 0.5f)
                continue;
            const float angle = std::acos(-float(dx) / dist);
            SColorHSL hsl;
            // Red (hue 0) lies at the top and the hue grows clockwise: the right is a quarter
            // turn, the bottom half a turn. The left comes out as minus a quarter turn, which
            // toRGB wraps.
            hsl.Hue = (dy <= 0 ? angle : kTwoPi - angle) - kPi / 2.0f;
            hsl.Saturation = 1.0f;
            hsl.Luminance = 0.5f;
            uint8_t* pixel = pixels + size_t(row) * pitch + size_t(column) * 4;
            toRGB(hsl, pixel[0], pixel[1], pixel[2]);
            uint8_t& alpha = pixel[3];
            alpha = 255;
            // Both edges fade over 5 percent of the radius, as 0.05 * 5100 = 255: inside, alpha
            // climbs from 0 at ratio 0.5 to 255 at 0.55, and outside it falls from 255 at 0.95
            // towards 0 at 1.
            if (ratio <= 0.55f)
                alpha = uint8_t((ratio - 0.5f) * 5100.0f);
            if (ratio >= 0.95f)
                alpha = uint8_t(std::max(0.0f, 255.0f - (ratio - 0.95f) * 5100.0f));
        }

    // A larger factor draws the ring enlarged and scales it down for smoother edges; the
    // constructor passes 1, which skips this.
    if (supersampling > 1)
    {
        video::ImagePtr scaled = video::CImage::create(video::E_PIXEL_FORMAT::R8G8B8A8, {width, height});
        image->copyToScaling(*scaled);
        image = scaled;
    }
    // The ring is drawn at its own size: mipmaps would only cost memory.
    const video::CScopedDriverOption noMipmaps(*driver, video::EDO_CREATE_MIPMAPS, false);
    return driver->getTextureManager()->addTexture(kRingName, image).texture;
}

void CGUIColorSelectDialog::finish(E_GUI_EVENT_TYPE type)
{
    if (Parent)
        Parent->OnEvent(GUIEvent(this, type));
    // remove() may give up the last other reference to the dialog, so this one keeps the object
    // alive until the function ends.
    const boost::intrusive_ptr<IGUIElement> self(this);
    remove();
}

bool CGUIColorSelectDialog::OnEvent(const dravo::CoreEvent& event)
{
    if (!Enabled)
        return IGUIElement::OnEvent(event);

    if (const GUIEvent* gui = asGUIEvent(event))
    {
        switch (gui->EventType)
        {
        case EGET_ELEMENT_FOCUS_LOST: Drag.Dragging = false; break;
        case EGET_BUTTON_CLICKED:
            if (gui->Caller == Buttons.CloseButton.get() || gui->Caller == Buttons.CancelButton.get())
            {
                // The dialog may be gone after finish, so return without touching a member.
                finish(EGET_DIALOG_CANCELLED);
                return true;
            }
            if (gui->Caller == Buttons.OKButton.get())
            {
                finish(EGET_DIALOG_CONFIRMED);
                return true;
            }
            break;
        case EGET_SCROLL_BAR_CHANGED:
            // Finds the row by its scroll bar and shows the real value: with Min 0, position 120
            // of the hue row puts "120" into its edit box.
            for (size_t i = 0; i < Battery.size(); ++i)
                if (gui->Caller == Battery[i].Scrollbar.get())
                    Battery[i].Edit->setText(core::intToWString(kRows[i].Min + Battery[i].Scrollbar->getPos()).c_str());
            return true;
        default: break;
        }
        return IGUIElement::OnEvent(event);
    }

    if (dragDialog(*this, Drag, event, true))
        return true;
    return IGUIElement::OnEvent(event);
}

void CGUIColorSelectDialog::draw()
{
    if (!Visible)
        return;
    // The frame comes first, because it would otherwise cover the controls.
    drawDialogFrame(*this);
    IGUIElement::draw();
}

}  // namespace ombrel::gui
