#pragma once

#include "ombrel/video/image/CImage.h"

#include <memory>
#include <string>

namespace host
{
class WebView;
struct WebNavigation;
}  // namespace host

class GameCenterViewController;

/// The share-photo screen: the race's screenshot, the message that the player edits, and the share and cancel
/// buttons, whose results go to the delegate. It shows only in landscape. On the desktop the screen is a page of
/// the host's browser engine over the game: its buttons' presses reach the controller through the page's
/// navigation filter, in the run loop's next turn.
class SharePhotoViewController
{
public:
    /// What the page's buttons ask for; the filter refuses every other navigation.
    static constexpr const char* kShareAddress = "speedhall-share:share";
    static constexpr const char* kCancelAddress = "speedhall-share:cancel";

    SharePhotoViewController();
    ~SharePhotoViewController();
    SharePhotoViewController(const SharePhotoViewController&) = delete;
    SharePhotoViewController& operator=(const SharePhotoViewController&) = delete;

    using Result = void (GameCenterViewController::*)();
    using ShareResult = void (GameCenterViewController::*)(const std::string& message,
                                                           const ombrel::video::CImage& image);

    /// Keeps copies of the texts and the photo, and whom to tell.
    void initWithMessage(const std::string& message, const std::string& shareMessage, const std::string& cancelMessage,
                         ombrel::video::ImagePtr image, GameCenterViewController* delegate, Result dismissSelector,
                         ShareResult shareSelector);
    /// The buttons take their titles, the text field the default message, the image view the photo.
    void viewDidLoad();
    void didPressCancelButton();
    /// Hands the text field's text and the photo to the delegate.
    void didPressShareButton();
    /// The player ends the message; the text field gives up the keyboard.
    void textFieldReturn() { m_editing = false; }
    /// One of `dravo::Orientation`: the view turns by a quarter for each landscape one.
    void didDeviceOrientationChange(int orientation);
    void viewDidUnload();

    /// Shows the screen over the game, as loaded by `viewDidLoad`; hides it again.
    void present();
    void dismiss();
    /// The page that shows the screen: the photo, the message field and the two buttons, texts escaped.
    std::string pageHtml() const;
    /// The navigation filter of the screen's page: true for the page itself, false for all else. A button's address
    /// takes its press to the next turn of the run loop, with the message that the page sends as the field's text.
    bool decideNavigation(const host::WebNavigation& navigation);
    /// The page on show; null before `present`.
    host::WebView* pageView() const { return m_view.get(); }

    // What the screen shows
    std::string m_barButton;    ///< the cancel button's title
    std::string m_shareButton;  ///< the share button's title
    ombrel::video::ImagePtr m_screenshotImage;
    std::string m_shareTextField;  ///< the message that the player edits
    std::string m_DefaultShareMessage;
    std::string m_shareString;
    std::string m_cancelString;
    ombrel::video::ImagePtr m_image;
    GameCenterViewController* m_delegate = nullptr;
    Result m_dismissSelector = nullptr;
    ShareResult m_shareSelector = nullptr;
    float m_rotation = 0.0f;  ///< radians of the view
    bool m_editing = false;

private:
    std::unique_ptr<host::WebView> m_view;  ///< the page; null until `present`
    /// Expires with the controller, so that a press posted to the run loop finds it gone.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

namespace Platform
{

/// The image as the bytes of a JPEG file of that quality (1 to 100); empty when it cannot be encoded.
std::string JpegBytes(const ombrel::video::CImage& image, uint32_t quality);

}  // namespace Platform
