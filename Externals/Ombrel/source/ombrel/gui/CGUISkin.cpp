/*
 * Holds a skin's colours, sizes, texts, fonts and icon numbers in tables indexed by kind, and
 * paints panes, bars and tabs from them. The constructor fills the tables by type; after that
 * UseGradient and Type choose between the flat, metallic and burning looks. Most panes are filled
 * rectangles laid over one another, so the order of the fills forms the edges. The pane methods
 * return early without a driver, and helpers such as fill() rely on that check. The attribute
 * methods store and load the tables, except the fonts, by name.
 */
#include "ombrel/gui/CGUISkin.h"

#include "ombrel/io/IAttributes.h"
#include "ombrel/video/IVideoDriver.h"

#include <algorithm>

namespace ombrel::gui
{
namespace
{

using core::rect;
using video::SColor;

// This list and the ones below end in nullptr, so a reader can walk them without knowing their
// length.
const char* const kSkinTypeNames[] = {"windowsClassic", "windowsMetallic", "burning", nullptr};

// Ordered by colour kind, since the index is shared with Colors. The strings are also the
// attribute keys, so renaming one cuts it off from files already saved.
const char* const kColorNames[EGDC_COUNT + 1] = {
    "3DDarkShadow",      "3DShadow",      "3DFace",         "3DHighlight",     "3DLight",
    "ActiveBorder",      "ActiveCaption", "AppWorkspace",   "ButtonText",      "GrayText",
    "Highlight",         "HighlightText", "InactiveBorder", "InactiveCaption", "ToolTip",
    "ToolTipBackground", "ScrollBar",     "Window",         "WindowSymbol",    "Icon",
    "IconHighlight",     nullptr};

// Ordered by size kind and used as attribute keys, in step with the rows of kDefaultSizes.
const char* const kSizeNames[EGDS_COUNT + 1] = {"ScrollBarSize",
                                                "MenuHeight",
                                                "WindowButtonWidth",
                                                "CheckBoxWidth",
                                                "MessageBoxWidth",
                                                "MessageBoxHeight",
                                                "ButtonWidth",
                                                "ButtonHeight",
                                                "TextDistanceX",
                                                "TextDistanceY",
                                                nullptr};

// Ordered by text kind, in step with kDefaultTexts.
const char* const kTextNames[EGDT_COUNT + 1] = {"MessageBoxOkay",       "MessageBoxCancel",    "MessageBoxYes",
                                                "MessageBoxNo",         "WindowButtonClose",   "WindowButtonMaximize",
                                                "WindowButtonMinimize", "WindowButtonRestore", nullptr};

// Ordered by icon kind, in step with kDefaultIcons.
const char* const kIconNames[EGDI_COUNT + 1] = {
    "windowMaximize", "windowRestore",   "windowClose",        "windowMinimize", "windowResize",    "cursorUp",
    "cursorDown",     "cursorLeft",      "cursorRight",        "menuMore",       "checkBoxChecked", "dropDown",
    "smallCursorUp",  "smallCursorDown", "radioButtonChecked", "moreLeft",       "moreRight",       "moreUp",
    "moreDown",       "expand",          "collapse",           "file",           "directory",       nullptr};

/// 0xAARRGGBB: the classic and metallic column, then the burning one.
constexpr uint32_t kDefaultColors[EGDC_COUNT][2] = {
    {0x65323232, 0x60827976}, {0x65828282, 0x50F1E8E4}, {0x65D2D2D2, 0xC0D9D2CB}, {0x65FFFFFF, 0x40DCCCC7},
    {0x65D2D2D2, 0x803A312E}, {0x65730E10, 0x80404040}, {0xC8FFFFFF, 0xF0D0D0D0}, {0x65646464, 0xC0646464},
    {0xF00A0A0A, 0xD0161616}, {0xF0828282, 0x3C141414}, {0x656B2408, 0x6C606060}, {0xF0FFFFFF, 0xD0E0E0E0},
    {0x65A5A5A5, 0xF0A5A5A5}, {0x65D2D2D2, 0xF0D2D2D2}, {0xC8000000, 0xF033200F}, {0xC8E1FFFF, 0xC0D9D2CB},
    {0x65E6E6E6, 0xF0E0E0E0}, {0x65FFFFFF, 0xF0F0F0F0}, {0xC80A0A0A, 0xD0161616}, {0xC8FFFFFF, 0xD0161616},
    {0xC86B2408, 0xD0606060}};

// The same two columns as the colours: the menu height, for instance, is 30 for classic and
// metallic and 48 for burning.
constexpr int32_t kDefaultSizes[EGDS_COUNT][2] = {{14, 14},   {30, 48}, {15, 15}, {18, 18}, {500, 500},
                                                  {200, 200}, {80, 80}, {30, 30}, {2, 3},   {0, 2}};

const wchar_t* const kDefaultTexts[EGDT_COUNT] = {L"OK",    L"Cancel",   L"Yes",      L"No",
                                                  L"Close", L"Maximize", L"Minimize", L"Restore"};

/// Sprite numbers of the built-in font's bank.
constexpr uint32_t kDefaultIcons[EGDI_COUNT] = {225, 226, 227, 228, 242, 229, 230, 231, 232, 232, 233, 234,
                                                235, 236, 237, 238, 239, 240, 241, 243, 244, 245, 246};

/// Each channel moved toward the target by the factor, in single precision.
SColor mix(SColor c, SColor target, float factor)
{
    // A factor of 0 keeps the channel and 1 reaches the target. The fraction is cut off, not
    // rounded: 210 moved toward 255 by a tenth is 214.5 and gives 214.
    const auto channel = [factor](uint8_t from, uint8_t to) {
        const float v = float(from) + (float(to) - float(from)) * factor;
        return std::clamp(static_cast<int>(v), 0, 255);
    };
    return {channel(c.R, target.R), channel(c.G, target.G), channel(c.B, target.B), channel(c.A, target.A)};
}

SColor lighten(SColor c, float factor)
{
    // The target is opaque white, so alpha rises along with the colours: an alpha of 240 lightened
    // by a tenth becomes 241.
    return mix(c, SColor(255, 255, 255, 255), factor);
}

// These differences aren't exactly 0.1f and 0.2f in single precision, and mix() cuts fractions
// off, so a literal could shift a channel by one. A channel of 5 lightened by kFifth gives 54,
// where 0.2f would give 55.
const float kTenth = 1.0f - 0.9f;
const float kFifth = 1.0f - 0.8f;

}  // namespace

// The getters below hand out static arrays, which stay valid for the whole run and aren't the
// caller's to free.
const char* const* getSkinTypeNames()
{
    return kSkinTypeNames;
}
const char* const* getSkinColorNames()
{
    return kColorNames;
}
const char* const* getSkinSizeNames()
{
    return kSizeNames;
}
const char* const* getSkinTextNames()
{
    return kTextNames;
}
const char* const* getSkinIconNames()
{
    return kIconNames;
}

CGUISkin::CGUISkin(int32_t type, video::IVideoDriver* driver)
    : Driver(driver), UseGradient(type == EGST_WINDOWS_METALLIC || type == EGST_BURNING_SKIN), Type(type)
{
    // A type above metallic takes the second column, though the burning way of drawing needs
    // exactly EGST_BURNING_SKIN.
    const int column = type > EGST_WINDOWS_METALLIC ? 1 : 0;
    for (int32_t i = 0; i < EGDC_COUNT; ++i)
        Colors[i] = SColor::fromARGB(kDefaultColors[i][column]);
    for (int32_t i = 0; i < EGDS_COUNT; ++i)
        Sizes[i] = kDefaultSizes[i][column];
    for (int32_t i = 0; i < EGDT_COUNT; ++i)
        Texts[i] = kDefaultTexts[i];
    std::copy(std::begin(kDefaultIcons), std::end(kDefaultIcons), Icons);
}

SColor CGUISkin::getColor(int32_t kind) const
{
    // A kind outside the table gives a default colour instead of reading past the array; the
    // setters ignore such a kind.
    return kind >= 0 && kind < EGDC_COUNT ? Colors[kind] : SColor();
}

void CGUISkin::setColor(int32_t kind, SColor color)
{
    if (kind >= 0 && kind < EGDC_COUNT)
        Colors[kind] = color;
}

int32_t CGUISkin::getSize(int32_t kind) const
{
    // An unknown kind counts as size 0, so layouts that use it collapse but still work.
    return kind >= 0 && kind < EGDS_COUNT ? Sizes[kind] : 0;
}

void CGUISkin::setSize(int32_t kind, int32_t size)
{
    if (kind >= 0 && kind < EGDS_COUNT)
        Sizes[kind] = size;
}

const wchar_t* CGUISkin::getDefaultText(int32_t kind) const
{
    // An unknown kind gives the first text, so the result is never null. The pointer refers to the
    // stored string and may dangle once that text is set or read again.
    return (kind >= 0 && kind < EGDT_COUNT ? Texts[kind] : Texts[0]).c_str();
}

void CGUISkin::setDefaultText(int32_t kind, const wchar_t* text)
{
    // Null is stored as an empty text, because a std::wstring can't be built from a null pointer.
    if (kind >= 0 && kind < EGDT_COUNT)
        Texts[kind] = text ? text : L"";
}

boost::intrusive_ptr<IGUIFont> CGUISkin::getFont(int32_t kind) const
{
    // A kind without a font of its own falls back to the default font, which is itself null until
    // one is set. Callers must be ready for null.
    return kind >= 0 && kind < EGDF_COUNT && Fonts[kind] ? Fonts[kind] : Fonts[EGDF_DEFAULT];
}

void CGUISkin::setFont(const boost::intrusive_ptr<IGUIFont>& font, int32_t kind)
{
    if (kind >= 0 && kind < EGDF_COUNT)
        Fonts[kind] = font;
}

uint32_t CGUISkin::getIcon(int32_t kind) const
{
    // An unknown kind gives 0, which is also a possible sprite number, so it doesn't tell the
    // caller of a failure.
    return kind >= 0 && kind < EGDI_COUNT ? Icons[kind] : 0;
}

void CGUISkin::setIcon(int32_t kind, uint32_t sprite)
{
    if (kind >= 0 && kind < EGDI_COUNT)
        Icons[kind] = sprite;
}

// Uses Driver without a test, as do the gradient, button face and frame line helpers; the drawing
// methods check it before calling them.
void CGUISkin::fill(int32_t colorKind, const rect<int32_t>& r, const rect<int32_t>* clip) const
{
    Driver->draw2DRectangle(getColor(colorKind), r, clip);
}

void CGUISkin::drawHorizontalGradient(const rect<int32_t>& r, SColor left, SColor right,
                                      const rect<int32_t>* clip) const
{
    // The driver takes one colour for each corner. Alternating the pair instead, as the title and
    // tool bars do, makes the colours run in another direction.
    Driver->draw2DRectangle(r, left, left, right, right, clip);
}

void CGUISkin::drawButtonFace(const rect<int32_t>& r, const rect<int32_t>* clip) const
{
    // The gradient ends at the face colour moved 0.6 of the way to the dark shadow; the flat look
    // uses the plain face.
    if (UseGradient)
        drawHorizontalGradient(r, getColor(EGDC_3D_FACE),
                               mix(getColor(EGDC_3D_FACE), getColor(EGDC_3D_DARK_SHADOW), 0.6f), clip);
    else
        fill(EGDC_3D_FACE, r, clip);
}

void CGUISkin::drawButtonPane(IGUIElement* element, rect<int32_t> r, const rect<int32_t>* clip)
{
    if (!Driver)
        return;
    const auto [x0, y0] = r.UpperLeft;
    const auto [x1, y1] = r.LowerRight;
    if (Type == EGST_BURNING_SKIN)
    {
        // The burning look borrows the sunken pane, widened by one pixel on each side, so its
        // outer edge lies outside the given rectangle.
        drawSunkenPane(element, lighten(getColor(EGDC_WINDOW), kTenth), false, true, {x0 - 1, y0 - 1, x1 + 1, y1 + 1},
                       clip);
        return;
    }
    // Each fill covers all but a strip of the one before. For a pane from (0, 0) to (100, 30) the
    // dark shadow stays visible in column 99 and row 29, the highlight in column 0 and row 0, and
    // the shadow in column 98 and row 28. Reordering the fills would lose those edges.
    fill(EGDC_3D_DARK_SHADOW, {x0, y0, x1, y1}, clip);
    fill(EGDC_3D_HIGH_LIGHT, {x0, y0, x1 - 1, y1 - 1}, clip);
    fill(EGDC_3D_SHADOW, {x0 + 1, y0 + 1, x1 - 1, y1 - 1}, clip);
    drawButtonFace({x0 + 1, y0 + 1, x1 - 2, y1 - 2}, clip);
}

void CGUISkin::drawPressedButtonPane(IGUIElement* /*element*/, rect<int32_t> r, const rect<int32_t>* clip)
{
    if (!Driver)
        return;
    const auto [x0, y0] = r.UpperLeft;
    const auto [x1, y1] = r.LowerRight;
    // The raised pane with highlight and dark shadow exchanged, so the light seems to fall on the
    // lower right edge.
    fill(EGDC_3D_HIGH_LIGHT, {x0, y0, x1, y1}, clip);
    fill(EGDC_3D_DARK_SHADOW, {x0, y0, x1 - 1, y1 - 1}, clip);
    fill(EGDC_3D_SHADOW, {x0 + 1, y0 + 1, x1 - 1, y1 - 1}, clip);
    // The face keeps the size it has in drawButtonPane() but sits one pixel further right and
    // down, which makes the button look pushed in.
    drawButtonFace({x0 + 2, y0 + 2, x1 - 1, y1 - 1}, clip);
}

void CGUISkin::drawSunkenPane(IGUIElement* /*element*/, SColor background, bool flat, bool fillBackground,
                              rect<int32_t> r, const rect<int32_t>* clip)
{
    if (!Driver)
        return;
    const auto [x0, y0] = r.UpperLeft;
    const auto [x1, y1] = r.LowerRight;
    if (flat)
    {
        // The background goes first so that the four edge lines stay on top of it.
        if (fillBackground)
            Driver->draw2DRectangle(background, r, clip);
        fill(EGDC_3D_SHADOW, {x0, y0, x1, y0 + 1}, clip);
        fill(EGDC_3D_SHADOW, {x0, y0, x0 + 1, y1}, clip);
        fill(EGDC_3D_HIGH_LIGHT, {x1 - 1, y0, x1, y1}, clip);
        fill(EGDC_3D_HIGH_LIGHT, {x0, y1 - 1, x1, y1}, clip);
        return;
    }
    if (fillBackground)
        fill(EGDC_3D_HIGH_LIGHT, r, clip);
    // Nested fills again: the right and bottom edges keep the highlight, the left and top ones the
    // shadow. The next two fills make an inner edge, and the background starts two pixels in.
    fill(EGDC_3D_SHADOW, {x0, y0, x1 - 1, y1 - 1}, clip);
    fill(EGDC_3D_LIGHT, {x0 + 1, y0 + 1, x1 - 1, y1 - 1}, clip);
    fill(EGDC_3D_DARK_SHADOW, {x0 + 1, y0 + 1, x1 - 2, y1 - 2}, clip);
    Driver->draw2DRectangle(background, {x0 + 2, y0 + 2, x1 - 2, y1 - 2}, clip);
}

void CGUISkin::drawFrameLines(const rect<int32_t>& r, const rect<int32_t>* clip) const
{
    const auto [x0, y0] = r.UpperLeft;
    const auto [x1, y1] = r.LowerRight;
    fill(EGDC_3D_HIGH_LIGHT, {x0, y0, x1, y0 + 1}, clip);
    fill(EGDC_3D_HIGH_LIGHT, {x0, y0, x0 + 1, y1}, clip);
    // Drawn after the highlight, so the dark shadow owns the upper right corner, and through the
    // bottom line the lower left one too.
    fill(EGDC_3D_DARK_SHADOW, {x1 - 1, y0, x1, y1}, clip);
    fill(EGDC_3D_SHADOW, {x1 - 2, y0 + 1, x1 - 1, y1 - 1}, clip);
    fill(EGDC_3D_DARK_SHADOW, {x0, y1 - 1, x1, y1}, clip);
    fill(EGDC_3D_SHADOW, {x0 + 1, y1 - 2, x1 - 1, y1 - 1}, clip);
}

// Returns the rectangle of the title bar whether or not it is painted, so the caller can place the
// caption and buttons in it. Without a driver the whole rectangle comes back unchanged.
rect<int32_t> CGUISkin::drawWindowBackground(IGUIElement* /*element*/, bool drawTitleBar, SColor titleBarColor,
                                             rect<int32_t> r, const rect<int32_t>* clip)
{
    if (!Driver)
        return r;
    const auto [x0, y0] = r.UpperLeft;
    const auto [x1, y1] = r.LowerRight;
    drawFrameLines(r, clip);

    // Lies inside the lines just drawn: one pixel from the left and top, two from the right and
    // bottom where the frame is double.
    const rect<int32_t> body(x0 + 1, y0 + 1, x1 - 2, y1 - 2);
    if (!UseGradient)
        fill(EGDC_3D_FACE, body, clip);
    else if (Type == EGST_BURNING_SKIN)
        drawHorizontalGradient(body, lighten(getColor(EGDC_WINDOW), kTenth), lighten(getColor(EGDC_WINDOW), kFifth),
                               clip);
    else
        Driver->draw2DRectangle(body, getColor(EGDC_3D_FACE), getColor(EGDC_3D_FACE), getColor(EGDC_3D_FACE),
                                getColor(EGDC_3D_SHADOW), clip);

    // For a window 300 wide at the origin with a button width of 15, this is (2, 2) to (298, 19):
    // the buttons' height plus two pixels.
    const rect<int32_t> titleBar(x0 + 2, y0 + 2, x1 - 2, y0 + getSize(EGDS_WINDOW_BUTTON_WIDTH) + 4);
    if (drawTitleBar)
    {
        if (Type == EGST_BURNING_SKIN)
            drawHorizontalGradient(titleBar, titleBarColor, lighten(titleBarColor, kFifth), clip);
        else
        {
            // Keeps a fifth of the brightness: a channel of 200 becomes 40.
            const SColor dark = mix(titleBarColor, SColor(0, 0, 0, 255), 0.8f);
            Driver->draw2DRectangle(titleBar, titleBarColor, dark, titleBarColor, dark, clip);
        }
    }
    return titleBar;
}

void CGUISkin::drawMenuPane(IGUIElement* element, rect<int32_t> r, const rect<int32_t>* clip)
{
    if (!Driver)
        return;
    const auto [x0, y0] = r.UpperLeft;
    const auto [x1, y1] = r.LowerRight;
    if (Type == EGST_BURNING_SKIN)
    {
        // The burning menu reuses the button pane and begins three pixels above the given
        // rectangle.
        drawButtonPane(element, {x0, y0 - 3, x1, y1}, clip);
        return;
    }
    drawFrameLines(r, clip);
    const rect<int32_t> body(x0 + 1, y0 + 1, x1 - 2, y1 - 2);
    if (UseGradient)
        drawHorizontalGradient(body, getColor(EGDC_3D_FACE), getColor(EGDC_3D_SHADOW), clip);
    else
        fill(EGDC_3D_FACE, body, clip);
}

void CGUISkin::drawToolBarPane(IGUIElement* /*element*/, rect<int32_t> r, const rect<int32_t>* clip)
{
    if (!Driver)
        return;
    const auto [x0, y0] = r.UpperLeft;
    const auto [x1, y1] = r.LowerRight;
    // The bottom row is a dividing line, so the flat and metallic fills below stop one pixel short
    // of it.
    fill(EGDC_3D_SHADOW, {x0, y1 - 1, x1, y1}, clip);
    if (!UseGradient)
        fill(EGDC_3D_FACE, {x0, y0, x1, y1 - 1}, clip);
    else if (Type == EGST_BURNING_SKIN)
    {
        SColor top = getColor(EGDC_3D_FACE);
        SColor bottom = getColor(EGDC_3D_SHADOW);
        // Raises the alpha to at least 0xF0 so the bar is nearly opaque: a stored 0x50 becomes
        // 0xF0. The copies are changed, not the skin's colours.
        top.A |= 0xF0;
        bottom.A |= 0xF0;
        Driver->draw2DRectangle(r, top, bottom, top, bottom, clip);
    }
    else
        drawHorizontalGradient({x0, y0, x1, y1 - 1}, getColor(EGDC_3D_FACE), getColor(EGDC_3D_SHADOW), clip);
}

// The active flag isn't used, so both states look alike here and a caller must mark the active tab
// in some other way, such as by its size.
void CGUISkin::drawTabButton(IGUIElement* /*element*/, bool /*active*/, rect<int32_t> r, const rect<int32_t>* clip,
                             E_GUI_ALIGNMENT alignment)
{
    if (!Driver)
        return;
    const auto [x0, y0] = r.UpperLeft;
    const auto [x1, y1] = r.LowerRight;
    if (alignment == EGUIA_UPPERLEFT)
    {
        // A tab above its body has no bottom line, so it runs into the body. The highlight stops
        // two pixels short and the dark shadow starts two pixels down, which cuts the upper right
        // corner.
        fill(EGDC_3D_HIGH_LIGHT, {x0 + 1, y0, x1 - 2, y0 + 1}, clip);
        fill(EGDC_3D_HIGH_LIGHT, {x0, y0 + 1, x0 + 1, y1}, clip);
        fill(EGDC_3D_FACE, {x0 + 1, y0 + 1, x1 - 2, y1}, clip);
        fill(EGDC_3D_SHADOW, {x1 - 2, y0 + 1, x1 - 1, y1}, clip);
        fill(EGDC_3D_DARK_SHADOW, {x1 - 1, y0 + 2, x1, y1}, clip);
    }
    else
    {
        // The mirrored tab below its body: the line is at the bottom, and the face starts one
        // pixel above the rectangle to overlap the body.
        fill(EGDC_3D_HIGH_LIGHT, {x0 + 1, y1 - 1, x1 - 2, y1}, clip);
        fill(EGDC_3D_HIGH_LIGHT, {x0, y0, x0 + 1, y1 - 1}, clip);
        fill(EGDC_3D_FACE, {x0 + 1, y0 - 1, x1 - 2, y1 - 1}, clip);
        fill(EGDC_3D_SHADOW, {x1 - 2, y0 - 1, x1 - 1, y1 - 1}, clip);
        fill(EGDC_3D_DARK_SHADOW, {x1 - 1, y0 - 1, x1, y1 - 2}, clip);
    }
}

void CGUISkin::drawTabBody(IGUIElement* /*element*/, bool border, bool background, rect<int32_t> r,
                           const rect<int32_t>* clip, int32_t tabHeight, E_GUI_ALIGNMENT alignment)
{
    if (!Driver)
        return;
    const auto [x0, y0] = r.UpperLeft;
    const auto [x1, y1] = r.LowerRight;
    // A tab height of -1 stands for the skin's button height. With 30 the body of tabs above
    // starts 32 pixels down, since two more pixels are left under the tabs.
    const int32_t h = tabHeight == -1 ? getSize(EGDS_BUTTON_HEIGHT) : tabHeight;
    const bool above = alignment == EGUIA_UPPERLEFT;
    if (border && above)
    {
        fill(EGDC_3D_HIGH_LIGHT, {x0, y0 + h + 2, x0 + 1, y1}, clip);
        fill(EGDC_3D_SHADOW, {x1 - 1, y0 + h + 2, x1, y1}, clip);
        fill(EGDC_3D_SHADOW, {x0, y1 - 1, x1, y1}, clip);
    }
    else if (border)
    {
        fill(EGDC_3D_HIGH_LIGHT, {x0, y0, x0 + 1, y1 - h - 2}, clip);
        fill(EGDC_3D_SHADOW, {x1 - 1, y0, x1, y1 - h - 2}, clip);
        // The side towards the tabs gets no line; with tabs below, the closing line is the top
        // one.
        fill(EGDC_3D_HIGH_LIGHT, {x0, y0, x1, y0 + 1}, clip);
    }
    if (!background)
        return;
    // The same area as the border, less one pixel at the sides.
    const rect<int32_t> area =
        above ? rect<int32_t>(x0 + 1, y0 + h + 2, x1 - 1, y1 - 1) : rect<int32_t>(x0 + 1, y0 - 1, x1 - 1, y1 - h - 2);
    if (UseGradient)
        drawHorizontalGradient(area, getColor(EGDC_3D_FACE), getColor(EGDC_3D_SHADOW), clip);
    else
        fill(EGDC_3D_FACE, area, clip);
}

void CGUISkin::drawIcon(IGUIElement* /*element*/, int32_t icon, core::vector2d<int32_t> position, uint32_t startTime,
                        uint32_t currentTime, bool loop, const rect<int32_t>* clip)
{
    // Icons need the sprite bank and not the driver, so this is the check that matters here.
    if (!SpriteBank)
        return;
    const SColor black(0, 0, 0, 255);
    SpriteBank->draw2DSprite(getIcon(icon), position, clip, &black, startTime, currentTime, loop, true);
}

void CGUISkin::draw2DRectangle(IGUIElement* /*element*/, const SColor& color, rect<int32_t> r,
                               const rect<int32_t>* clip)
{
    // Paints the given colour as it is, without looking it up by kind; widgets use it for edges
    // and fills of their own.
    if (Driver)
        Driver->draw2DRectangle(color, r, clip);
}

void CGUISkin::writeAttributes(io::IAttributes* out, const io::SAttributeExchangeOptions* /*options*/) const
{
    // Saved under the names in the lists above. Fonts, the sprite bank and the type aren't
    // written, so a loaded skin keeps those it was created with.
    for (int32_t i = 0; i < EGDC_COUNT; ++i)
        out->addColor(kColorNames[i], Colors[i]);
    for (int32_t i = 0; i < EGDS_COUNT; ++i)
        out->addInt(kSizeNames[i], Sizes[i]);
    for (int32_t i = 0; i < EGDT_COUNT; ++i)
        out->addStringW(kTextNames[i], Texts[i].c_str());
    for (int32_t i = 0; i < EGDI_COUNT; ++i)
        out->addInt(kIconNames[i], static_cast<int32_t>(Icons[i]));
}

// Replaces the whole of the four tables. There is no test for a missing name: whatever the store
// returns for it overwrites the current value.
void CGUISkin::readAttributes(io::IAttributes* in, const io::SAttributeExchangeOptions* /*options*/)
{
    for (int32_t i = 0; i < EGDC_COUNT; ++i)
        Colors[i] = in->getColor(kColorNames[i]);
    for (int32_t i = 0; i < EGDS_COUNT; ++i)
        Sizes[i] = in->getInt(kSizeNames[i]);
    for (int32_t i = 0; i < EGDT_COUNT; ++i)
        Texts[i] = in->getStringW(kTextNames[i]);
    for (int32_t i = 0; i < EGDI_COUNT; ++i)
        Icons[i] = static_cast<uint32_t>(in->getInt(kIconNames[i]));
}

}  // namespace ombrel::gui
