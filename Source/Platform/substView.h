#pragma once

#include "host/RunLoop.h"
#include "host/Views.h"

#include <memory>

/// The overlay over a playing film: empty subtitle labels and a skip button, in two sets, one for each way up that
/// the phone can be held. The skip buttons are hidden until a touch shows them; they fade out by themselves.
class substView : public host::View
{
public:
    /// The fade begins after this many ticks of the timer.
    static constexpr float kTicksBeforeFade = 20.0f;
    static constexpr double kTickSeconds = 0.05;
    /// Alpha taken off the skip buttons at each tick of the fade.
    static constexpr float kFadeStep = 0.05f;

    /// The frame is in the key window's points; `upsideDown` chooses the set that is shown.
    substView(const host::Rect& frame, bool upsideDown);
    ~substView() override;

    /// Shows the upside-down set when the flag is set, the normal set otherwise.
    void Rotate(bool upsideDown);
    /// Shows the skip buttons and starts their fade, or hides them at once when both are shown.
    void TouchesBegan(host::Point local) override;
    /// A tick of the fade's timer.
    void FadebuttonOnTime();
    void BtnTapped_Skip(host::Button& button);

    host::Button* GetBtnSkip() const { return m_btnSkip.get(); }
    host::Button* GetBtnSubtitles() const { return m_btnSubtitles.get(); }
    host::Button* GetBtnSkipRotate() const { return m_btnSkipRotate.get(); }
    host::Label* GetLabelRotate() const { return m_labelRotate.get(); }
    bool IsUpsideDown() const { return isUpsideDown; }
    bool IsFading() const { return m_fadeTimer != 0; }

private:
    std::unique_ptr<host::Button> MakeSkipButton(const char* title, const host::Rect& frame);
    void StopFadeTimer();

    std::unique_ptr<host::Label> m_label;  ///< subtitles; no caller sets their text
    std::unique_ptr<host::Label> m_shadowLabel;
    std::unique_ptr<host::Button> m_btnSubtitles;  ///< never created
    std::unique_ptr<host::Button> m_btnSkip;
    float m_btnsTimeBeforeFade = 0.0f;  ///< ticks
    std::unique_ptr<host::Label> m_labelRotate;
    std::unique_ptr<host::Label> m_shadowLabelRotate;
    std::unique_ptr<host::Button> m_btnSubtitlesRotate;  ///< never created
    std::unique_ptr<host::Button> m_btnSkipRotate;
    bool isUpsideDown = false;
    host::RunLoop::TimerId m_fadeTimer = 0;  ///< 0 while none runs
};
