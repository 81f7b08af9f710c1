/*
 * Lays two sets of subtitle labels and a skip button over a film and runs the skip buttons' timed
 * fade. The constructor builds both sets and Rotate shows one of them, while alpha changes on both
 * skip buttons together, so a turn of the phone in mid-fade carries on at the same alpha. A touch
 * starts a repeating run-loop timer, whose ticks first count down and then lower the alpha. The
 * timer's callback holds a bare pointer to the view, so the destructor has to cancel it.
 */
#include "Platform/substView.h"

#include "Platform/Platform.h"
#include "ombrel/core/Math.h"

#include <utility>

namespace
{

using ombrel::core::kHalfPi;
constexpr float kSkipFontSize = 15.0f;  ///< points
constexpr float kSkipWidth = 70.0f;
constexpr float kSkipHeight = 40.0f;
constexpr float kSkipSideInset = 20.0f;  ///< from the window's left or right edge
constexpr float kSkipEndInset = 40.0f;   ///< from the window's top or bottom edge
constexpr float kSubtitleTop = 10.0f;
constexpr float kSubtitleBottom = 20.0f;
constexpr float kShadowOffset = 2.0f;   ///< the subtitle's shadow lies this far down and to the left
constexpr float kSubtitleLine = 40.0f;  ///< a new subtitle's height and its distance from the top
constexpr host::Colour kWhite{255, 255, 255, 255};
constexpr host::Colour kClear{};

/// Subtitles run down the upright key window, so that they read across the phone held sideways.
void TurnAndPlace(host::Label& label, host::Label& shadow, host::Button& skipButton, float height)
{
    for (host::View* view :
         {static_cast<host::View*>(&label), static_cast<host::View*>(&shadow), static_cast<host::View*>(&skipButton)})
        view->SetRotation(kHalfPi);
    // Read back from the label, so the caller must have given it a frame before this call.
    const float width = label.Frame().width;
    const float length = height - kSubtitleTop - kSubtitleBottom;
    label.SetFrame({0.0f, kSubtitleTop, width, length});
    shadow.SetFrame({-kShadowOffset, kSubtitleTop + kShadowOffset, width, length});
}

}  // namespace

substView::substView(const host::Rect& frame, bool upsideDown) : host::View(frame)
{
    const float w = frame.width;
    const float h = frame.height;
    backgroundColor = kClear;

    // Only the width of this frame lasts. In a 320 by 480 view the labels start 40 high at 40, and
    // TurnAndPlace makes them 450 high, with the subtitle's top at 10.
    const host::Rect labelFrame{0.0f, kSubtitleLine, w, kSubtitleLine};
    m_label = std::make_unique<host::Label>(labelFrame);
    m_shadowLabel = std::make_unique<host::Label>(labelFrame);
    m_labelRotate = std::make_unique<host::Label>(labelFrame);
    m_shadowLabelRotate = std::make_unique<host::Label>(labelFrame);
    m_label->SetTextColor(kWhite);
    m_labelRotate->SetTextColor(kWhite);

    // The two buttons are half-turn images of each other. In a 320 by 480 view this one sits at
    // (20, 400) and the other at (230, 40).
    m_btnSkip = MakeSkipButton("◀◀", {kSkipSideInset, h - kSkipEndInset - kSkipHeight, kSkipWidth, kSkipHeight});
    m_btnSkipRotate = MakeSkipButton("▶▶", {w - kSkipSideInset - kSkipWidth, kSkipEndInset, kSkipWidth, kSkipHeight});

    TurnAndPlace(*m_label, *m_shadowLabel, *m_btnSkip, h);
    TurnAndPlace(*m_labelRotate, *m_shadowLabelRotate, *m_btnSkipRotate, h);
    for (host::View* view :
         {static_cast<host::View*>(m_shadowLabel.get()), static_cast<host::View*>(m_label.get()),
          static_cast<host::View*>(m_btnSkip.get()), static_cast<host::View*>(m_shadowLabelRotate.get()),
          static_cast<host::View*>(m_labelRotate.get()), static_cast<host::View*>(m_btnSkipRotate.get())})
        AddSubview(*view);
    // Comes last because it dereferences the labels and buttons of both sets.
    Rotate(upsideDown);
}

substView::~substView()
{
    StopFadeTimer();
}

std::unique_ptr<host::Button> substView::MakeSkipButton(const char* title, const host::Rect& frame)
{
    auto button = std::make_unique<host::Button>(host::Button::Type::RoundedRect);
    button->SetFrame(frame);
    button->SetTitle(title);
    button->SetFont(kSkipFontSize, true);
    button->exclusiveTouch = true;
    button->alpha = 0.0f;
    button->AddTarget(host::ControlEvent::TouchUpInside, [this](host::Button& tapped) { BtnTapped_Skip(tapped); });
    return button;
}

void substView::Rotate(bool upsideDown)
{
    isUpsideDown = upsideDown;
    m_btnSkip->hidden = upsideDown;
    m_label->hidden = upsideDown;
    m_shadowLabel->hidden = upsideDown;
    m_btnSkipRotate->hidden = !upsideDown;
    m_labelRotate->hidden = !upsideDown;
    m_shadowLabelRotate->hidden = !upsideDown;
}

void substView::TouchesBegan(host::Point /*local*/)
{
    // Hiding leaves the timer running. Its next fade step takes the alpha below 0 and stops it,
    // unless another touch replaces it first.
    if (m_btnSkip->alpha != 0.0f && m_btnSkipRotate->alpha != 0.0f)
    {
        for (host::Button* button : {m_btnSkip.get(), m_btnSkipRotate.get()})
        {
            button->alpha = 0.0f;
            button->enabled = false;
        }
        return;
    }
    for (host::Button* button : {m_btnSkip.get(), m_btnSkipRotate.get()})
    {
        button->alpha = 1.0f;
        button->enabled = true;
    }
    m_btnsTimeBeforeFade = kTicksBeforeFade;
    // One fade at a time: a timer left from an earlier touch would make the next fade twice as fast.
    StopFadeTimer();
    m_fadeTimer =
        host::RunLoop::Main().AddTimer(kTickSeconds, host::RunLoop::Repeat::Interval, [this] { FadebuttonOnTime(); });
}

void substView::FadebuttonOnTime()
{
    // With 20 ticks of 0.05 s, nineteen calls return early and the twentieth takes the first step,
    // one second after the touch. About twenty steps of 0.05 then end the fade a second later.
    m_btnsTimeBeforeFade -= 1.0f;
    if (m_btnsTimeBeforeFade > 0.0f)
        return;
    m_btnSkip->alpha -= kFadeStep;
    m_btnSkipRotate->alpha -= kFadeStep;
    if (m_btnSkip->alpha <= 0.0f || m_btnSkipRotate->alpha <= 0.0f)
    {
        for (host::Button* button : {m_btnSkip.get(), m_btnSkipRotate.get()})
        {
            // Set to exactly 0, because TouchesBegan compares with 0 and would take a small or
            // negative remainder for a button on show.
            button->alpha = 0.0f;
            button->enabled = false;
        }
        StopFadeTimer();
    }
}

void substView::BtnTapped_Skip(host::Button& /*button*/)
{
    Platform::StopMovie();
}

void substView::StopFadeTimer()
{
    // The id is cleared as the timer is cancelled, so a repeated call does nothing.
    if (m_fadeTimer != 0)
        host::RunLoop::Main().CancelTimer(std::exchange(m_fadeTimer, 0));
}
