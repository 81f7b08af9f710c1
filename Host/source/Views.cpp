/*
 * Keeps the tree of views, with its geometry, hit testing and the label and button behaviour.
 * Views hang below two roots, the upright key window and the presented views, and each point goes
 * from a view through its superviews to window pixels, or back by the inverse. The tree does not
 * own its views: they unlink themselves on destruction, and a table of live ids tells whether one
 * still exists. Labels and buttons draw their pictures when asked for content and keep them.
 * LayOutScreen sizes both roots and must have run before points are converted, which LayOutOnce
 * sees to.
 */
#include "host/Views.h"

#include "ViewScreen.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace host
{
namespace
{

// Below this a view takes no touches, though DrawView still draws any alpha above zero.
constexpr float kLeastVisibleAlpha = 0.01f;
constexpr int kDefaultWindowWidth = 1136;  ///< pixels, until the main window says otherwise
constexpr int kDefaultWindowHeight = 640;

/// cos and sin with the rounding noise of a quarter turn removed, so that a turned box keeps whole sizes.
std::pair<double, double> CosSin(float radians)
{
    // The cosine of a quarter turn in float comes out near -4e-8 instead of 0.
    const auto snap = [](double v) { return std::abs(v) < 1e-6 ? 0.0 : v; };
    return {snap(std::cos(double{radians})), snap(std::sin(double{radians}))};
}

/// Views held by static objects may die after every function's statics.
std::unordered_map<uint64_t, View*>& LiveViews()
{
    static auto* const views = new std::unordered_map<uint64_t, View*>;
    return *views;
}

// Counts up and is not reused, so an old id cannot find a newer view.
uint64_t g_lastViewId = 0;
DeviceOrientation g_statusBarOrientation = DeviceOrientation::LandscapeLeft;
int g_windowWidth = kDefaultWindowWidth;
int g_windowHeight = kDefaultWindowHeight;

class RootView final : public View
{
public:
    using View::SetRootTransform;
};

RootView& KeyWindowRoot()
{
    static RootView* const root = new RootView;  // views of other static objects may leave it at exit
    return *root;
}

RootView& PresentedRoot()
{
    static RootView* const root = new RootView;
    return *root;
}

/// The key window stands upright; the phone held with its top to the left shows its x down the screen.
View::Transform UprightToLandscape(DeviceOrientation orientation, float uprightWidth, float uprightHeight)
{
    // For an upright size of 640 by 1136 the upright origin lands at (1136, 0) of the window here,
    // and at (0, 640) for every other orientation.
    if (orientation == DeviceOrientation::LandscapeRight)
        return {0.0f, 1.0f, -1.0f, 0.0f, uprightHeight, 0.0f};
    return {0.0f, -1.0f, 1.0f, 0.0f, 0.0f, uprightWidth};
}

}  // namespace

View::Transform View::Transform::Then(const Transform& outer) const
{
    // Applies this transform first and outer second; swapping them gives another result.
    return {outer.a * a + outer.c * b,
            outer.b * a + outer.d * b,
            outer.a * c + outer.c * d,
            outer.b * c + outer.d * d,
            outer.a * tx + outer.c * ty + outer.tx,
            outer.b * tx + outer.d * ty + outer.ty};
}

View::Transform View::Transform::Inverse() const
{
    const float determinant = a * d - b * c;
    // A flat transform has no inverse; all zeros avoid the division and send every point to the
    // origin.
    if (determinant == 0.0f)
        return {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
    const float ia = d / determinant;
    const float ib = -b / determinant;
    const float ic = -c / determinant;
    const float id = a / determinant;
    return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
}

View::View(const Rect& frame) : m_id(++g_lastViewId)
{
    SetFrame(frame);
    LiveViews()[m_id] = this;
}

View::~View()
{
    // Leaves the table first, so that FindLiveView answers null from here on.
    LiveViews().erase(m_id);
    RemoveFromSuperview();
    // Subviews are not owned, only cut loose, so that none keeps a pointer to a dead superview.
    for (View* subview : m_subviews)
        subview->m_superview = nullptr;
}

// The upright box around the turned view: 100 by 40 after a quarter turn has a frame of 40 by 100.
Rect View::Frame() const
{
    const auto [c, s] = CosSin(m_rotation);
    const auto width = static_cast<float>(m_width * std::abs(c) + m_height * std::abs(s));
    const auto height = static_cast<float>(m_width * std::abs(s) + m_height * std::abs(c));
    return {m_centreX - width / 2, m_centreY - height / 2, width, height};
}

// The reverse of Frame: keeps the rotation and solves for the size whose surrounding box is the
// given one. After a quarter turn a frame of 40 by 100 gives back 100 by 40.
void View::SetFrame(const Rect& frame)
{
    m_centreX = frame.x + frame.width / 2;
    m_centreY = frame.y + frame.height / 2;
    const auto [c, s] = CosSin(m_rotation);
    const double ac = std::abs(c);
    const double as = std::abs(s);
    const double determinant = ac * ac - as * as;
    // At 45 degrees both equations say the same and fix only width plus height, so a square is
    // chosen: a frame 100 wide gives sides of about 70.7.
    if (std::abs(determinant) < 1e-6)
    {
        m_width = m_height = static_cast<float>(frame.width / (ac + as));
        return;
    }
    m_width = static_cast<float>((frame.width * ac - frame.height * as) / determinant);
    m_height = static_cast<float>((frame.height * ac - frame.width * as) / determinant);
}

void View::AddSubview(View& view)
{
    // A view has one superview at most. Adding it again to the same one moves it to the end, which
    // is the front.
    view.RemoveFromSuperview();
    view.m_superview = this;
    m_subviews.push_back(&view);
}

void View::RemoveFromSuperview()
{
    if (!m_superview)
        return;
    std::erase(m_superview->m_subviews, this);
    m_superview = nullptr;
}

View::Transform View::ToSuperview() const
{
    const auto [c, s] = CosSin(m_rotation);
    const auto cf = static_cast<float>(c);
    const auto sf = static_cast<float>(s);
    // Own points from the centre, turned, then placed at the centre.
    const float ox = -m_width / 2;
    const float oy = -m_height / 2;
    // Maps the view's own top left corner to where the turn about the centre puts it.
    return {cf, sf, -sf, cf, cf * ox - sf * oy + m_centreX, sf * ox + cf * oy + m_centreY};
}

View::Transform View::ToWindow() const
{
    // The top of the chain uses its root transform in place of its centre and rotation.
    if (!m_superview)
        return m_rootTransform;
    return ToSuperview().Then(m_superview->ToWindow());
}

Point View::FromWindow(Point window) const
{
    return ToWindow().Inverse().Apply(window);
}

// Tries the subviews from the front backwards, the reverse of the drawing order, and itself last.
// Its own bounds are tested only for itself, so a subview that sticks out can still be hit. Hidden
// or disabled interaction shuts out the whole subtree.
View* View::HitTest(Point local)
{
    if (hidden || alpha < kLeastVisibleAlpha || !userInteractionEnabled)
        return nullptr;
    for (auto subview = m_subviews.rbegin(); subview != m_subviews.rend(); ++subview)
    {
        const Point inSubview = (*subview)->ToSuperview().Inverse().Apply(local);
        if (View* hit = (*subview)->HitTest(inSubview))
            return hit;
    }
    return Rect{0.0f, 0.0f, m_width, m_height}.Contains(local) ? this : nullptr;
}

void Label::SetText(std::string utf8)
{
    if (utf8 != m_text)
    {
        m_text = std::move(utf8);
        m_drawn = false;
        ContentChanged();
    }
}

void Label::SetTextColor(Colour colour)
{
    m_textColor = colour;
    m_drawn = false;
    ContentChanged();
}

const Image* Label::Content() const
{
    if (m_text.empty())
        return nullptr;
    // Setters only clear m_drawn; the drawing waits until the content is asked for. The answer
    // points into the label and is overwritten by a later redraw.
    if (!m_drawn || m_picture.width != static_cast<int>(Width()) || m_picture.height != static_cast<int>(Height()))
    {
        m_picture = DrawLabelPicture(m_text, kFontSize, m_textColor, Width(), Height());
        m_drawn = true;
    }
    return &m_picture;
}

void Button::SetTitle(std::string utf8)
{
    m_title = std::move(utf8);
    m_drawn = false;
    ContentChanged();
}

void Button::SetFont(float points, bool bold)
{
    m_fontSize = points;
    m_bold = bold;
    m_drawn = false;
    ContentChanged();
}

void Button::AddTarget(ControlEvent events, Action action)
{
    // events is a bit mask, so one action can serve several events.
    m_actions.emplace_back(static_cast<unsigned>(events), std::move(action));
}

void Button::SendActions(ControlEvent event)
{
    // An action may remove others; each runs from a copy.
    const auto actions = m_actions;
    for (const auto& [events, action] : actions)
        if ((events & static_cast<unsigned>(event)) != 0)
            action(*this);
}

void Button::TouchesBegan(Point /*local*/)
{
    // A press on a disabled button is not tracked, so its release sends nothing either.
    m_tracking = enabled;
    if (m_tracking)
        SendActions(ControlEvent::TouchDown);
}

void Button::TouchesEnded(Point local)
{
    // Tracking ends whatever the outcome. enabled is tested again because a TouchDown action may
    // have switched it off, and a release outside the button sends nothing.
    if (std::exchange(m_tracking, false) && enabled && Rect{0.0f, 0.0f, Width(), Height()}.Contains(local))
        SendActions(ControlEvent::TouchUpInside);
}

const Image* Button::Content() const
{
    if (!m_drawn || m_picture.width != static_cast<int>(Width()) || m_picture.height != static_cast<int>(Height()))
    {
        m_picture = DrawButtonPicture(m_title, m_fontSize, m_bold, Width(), Height());
        m_drawn = true;
    }
    return &m_picture;
}

View& KeyWindow()
{
    LayOutOnce();
    return KeyWindowRoot();
}

View& PresentedViews()
{
    LayOutOnce();
    return PresentedRoot();
}

DeviceOrientation GetStatusBarOrientation()
{
    return g_statusBarOrientation;
}

void SetStatusBarOrientation(DeviceOrientation orientation)
{
    g_statusBarOrientation = orientation;
    // Turns the key window at once, at the window size last known.
    LayOutScreen(g_windowWidth, g_windowHeight);
}

void LayOutScreen(int windowWidth, int windowHeight)
{
    g_windowWidth = windowWidth;
    g_windowHeight = windowHeight;
    const auto width = static_cast<float>(windowWidth);
    const auto height = static_cast<float>(windowHeight);
    // The key window is upright, so the sides are swapped: a window of 1136 by 640 gives it 640 by
    // 1136. The roots are taken directly, since KeyWindow() would call LayOutOnce again during its
    // own first run.
    KeyWindowRoot().SetFrame({0.0f, 0.0f, height, width});
    KeyWindowRoot().SetRootTransform(UprightToLandscape(g_statusBarOrientation, height, width));
    PresentedRoot().SetFrame({0.0f, 0.0f, width, height});
}

View* FindLiveView(uint64_t id)
{
    const auto found = LiveViews().find(id);
    return found == LiveViews().end() ? nullptr : found->second;
}

View* ViewAtWindowPoint(Point window)
{
    // Only subviews of the roots are tried, so a touch on empty space gives null.
    LayOutOnce();
    // The key window lies over what is presented.
    for (View* root : {static_cast<View*>(&KeyWindowRoot()), static_cast<View*>(&PresentedRoot())})
        for (auto subview = root->Subviews().rbegin(); subview != root->Subviews().rend(); ++subview)
            if (View* hit = (*subview)->HitTest((*subview)->FromWindow(window)))
                return hit;
    return nullptr;
}

std::pair<int, int> ScreenSize()
{
    return {g_windowWidth, g_windowHeight};
}

bool HasViewsOnScreen()
{
    return !KeyWindowRoot().Subviews().empty() || !PresentedRoot().Subviews().empty();
}

bool IsViewPresented()
{
    return !PresentedRoot().Subviews().empty();
}

void LayOutOnce()
{
    // The static's initialiser runs once. If a window was laid out before, it merely repeats that
    // size.
    static const bool laidOut = (LayOutScreen(g_windowWidth, g_windowHeight), true);
    (void)laidOut;
}

}  // namespace host
