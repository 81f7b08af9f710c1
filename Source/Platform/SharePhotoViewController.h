#pragma once

#include "ombrel/video/image/CImage.h"

#include <string>

class GameCenterViewController;

/// The share-photo screen: the race's screenshot, the message that the player edits, and the share and cancel
/// buttons, whose results go to the delegate. It shows only in landscape.
class SharePhotoViewController
{
public:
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
};
