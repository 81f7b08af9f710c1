#pragma once

#include "host/Motion.h"
#include "host/Window.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

/// The phone's views: rectangles that draw over the game's picture and take the touches that land on them. They are
/// drawn as the main window is presented, and a touch that begins on one goes to it instead of the game.
/// For the run loop's thread.
namespace host
{

struct Point
{
    float x = 0.0f;
    float y = 0.0f;
};

/// Points; the top left corner and the size.
struct Rect
{
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    bool Contains(Point point) const
    {
        return point.x >= x && point.y >= y && point.x < x + width && point.y < y + height;
    }
};

/// Straight, not premultiplied.
struct Colour
{
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
    uint8_t alpha = 0;
};

/// A rectangle that draws its background, then its content, then its subviews, each in its own points. Its frame
/// is in its superview's points, and a rotation turns it about its centre. A view that dies leaves its superview,
/// and its subviews leave it; nobody else owns it.
class View
{
public:
    explicit View(const Rect& frame = {});
    virtual ~View();
    View(const View&) = delete;
    View& operator=(const View&) = delete;

    /// The box round the turned view, in the superview's points. Setting it keeps the rotation.
    Rect Frame() const;
    void SetFrame(const Rect& frame);
    /// Its own points, from 0.
    float Width() const { return m_width; }
    float Height() const { return m_height; }
    /// Radians, clockwise on the screen.
    float Rotation() const { return m_rotation; }
    void SetRotation(float radians) { m_rotation = radians; }

    /// On top of the others; from its old superview, if any.
    void AddSubview(View& view);
    void RemoveFromSuperview();
    View* Superview() const { return m_superview; }
    const std::vector<View*>& Subviews() const { return m_subviews; }

    float alpha = 1.0f;  ///< 0 to 1; it multiplies the subviews' own
    bool hidden = false;
    bool userInteractionEnabled = true;
    /// The phone's; the desktop's one finger leaves nothing for these two to decide.
    bool multipleTouchEnabled = false;
    bool exclusiveTouch = false;
    Colour backgroundColor;  ///< clear

    /// The deepest view at a point of this one's own that is shown and takes touches, or null: a hidden view, one
    /// with alpha below 0.01 and one that does not take touches are passed over with their subviews.
    View* HitTest(Point local);
    /// The point of the window's pixels in this view's own points.
    Point FromWindow(Point window) const;
    /// This view's own points in the window's pixels: the map from its points, as x' = a x + c y + tx and
    /// y' = b x + d y + ty.
    struct Transform
    {
        float a = 1.0f, b = 0.0f, c = 0.0f, d = 1.0f, tx = 0.0f, ty = 0.0f;

        Point Apply(Point p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
        Transform Then(const Transform& outer) const;
        Transform Inverse() const;
    };
    Transform ToWindow() const;

    /// A touch that began on this view, and what follows of it, in its own points.
    virtual void TouchesBegan(Point /*local*/) {}
    virtual void TouchesMoved(Point /*local*/) {}
    virtual void TouchesEnded(Point /*local*/) {}

    /// What it draws over its background, stretched over `ContentRect`; null for nothing. `ContentVersion`
    /// changes whenever the picture does.
    virtual const Image* Content() const { return nullptr; }
    virtual Rect ContentRect() const { return {0.0f, 0.0f, m_width, m_height}; }
    virtual uint64_t ContentVersion() const { return m_contentVersion; }
    /// Unique for the program's run.
    uint64_t Id() const { return m_id; }

protected:
    void ContentChanged() { ++m_contentVersion; }
    /// Roots are placed in the window by the screen, not by a superview.
    void SetRootTransform(const Transform& transform) { m_rootTransform = transform; }

private:
    Transform ToSuperview() const;

    uint64_t m_id = 0;
    float m_centreX = 0.0f;
    float m_centreY = 0.0f;
    float m_width = 0.0f;
    float m_height = 0.0f;
    float m_rotation = 0.0f;
    Transform m_rootTransform;
    View* m_superview = nullptr;
    std::vector<View*> m_subviews;
    uint64_t m_contentVersion = 0;
};

/// A line of text in the system's font, left aligned and centred from top to bottom.
class Label : public View
{
public:
    using View::View;

    const std::string& Text() const { return m_text; }
    void SetText(std::string utf8);
    void SetTextColor(Colour colour);

    const Image* Content() const override;

private:
    static constexpr float kFontSize = 17.0f;  ///< points

    std::string m_text;
    Colour m_textColor{0, 0, 0, 255};
    mutable Image m_picture;
    mutable bool m_drawn = false;
};

/// The events of a control, as bits.
enum class ControlEvent : unsigned
{
    TouchDown = 1u << 0,
    TouchUpInside = 1u << 6,
};

/// A button with a title: a white rounded rectangle with a grey edge and a blue title.
class Button : public View
{
public:
    enum class Type
    {
        RoundedRect,
    };
    using Action = std::function<void(Button&)>;

    explicit Button(Type type = Type::RoundedRect) : m_type(type) {}

    const std::string& Title() const { return m_title; }
    void SetTitle(std::string utf8);
    void SetFont(float points, bool bold);
    Type GetType() const { return m_type; }

    /// A disabled button takes touches but answers none.
    bool enabled = true;
    void AddTarget(ControlEvent events, Action action);

    /// As a touch would.
    void SendActions(ControlEvent event);

    void TouchesBegan(Point local) override;
    void TouchesEnded(Point local) override;
    const Image* Content() const override;

private:
    Type m_type;
    std::string m_title;
    float m_fontSize = 15.0f;  ///< points
    bool m_bold = false;
    bool m_tracking = false;
    std::vector<std::pair<unsigned, Action>> m_actions;
    mutable Image m_picture;
    mutable bool m_drawn = false;
};

/// The window that the phone's own views are added to. It stands upright, as the phone does in its hand: its
/// width is the main window's height and its height the main window's width. The status bar's orientation says
/// how it lies in the landscape window.
View& KeyWindow();
/// The views that view controllers present over the whole window, unturned, in its pixels; beneath the key
/// window's.
View& PresentedViews();

/// Landscape left at first. The portrait orientations are shown as landscape left.
DeviceOrientation GetStatusBarOrientation();
void SetStatusBarOrientation(DeviceOrientation orientation);

}  // namespace host
