#include "Platform/SharePhotoViewController.h"

#include "App/Core/Log.h"
#include "dravo/app/CreationSettings.h"

#include <numbers>

void SharePhotoViewController::initWithMessage(const std::string& message, const std::string& shareMessage,
                                               const std::string& cancelMessage, ombrel::video::ImagePtr image,
                                               GameCenterViewController* delegate, Result dismissSelector,
                                               ShareResult shareSelector)
{
    m_delegate = delegate;
    m_dismissSelector = dismissSelector;
    m_shareSelector = shareSelector;
    m_DefaultShareMessage = message;
    m_shareString = shareMessage;
    m_cancelString = cancelMessage;
    m_image = std::move(image);
}

void SharePhotoViewController::viewDidLoad()
{
    m_shareButton = m_shareString;
    m_barButton = m_cancelString;
    m_shareTextField = m_DefaultShareMessage;
    m_screenshotImage = m_image;
}

void SharePhotoViewController::didPressCancelButton()
{
    if (m_delegate && m_dismissSelector)
        (m_delegate->*m_dismissSelector)();
}

void SharePhotoViewController::didPressShareButton()
{
    if (m_delegate && m_shareSelector && m_image)
        (m_delegate->*m_shareSelector)(m_shareTextField, *m_image);
}

void SharePhotoViewController::didDeviceOrientationChange(int orientation)
{
    LogDebug("Did device orientation change");
    if (orientation != dravo::Orientation::LandscapeLeft && orientation != dravo::Orientation::LandscapeRight)
        return;
    LogDebug("Device orientation is landscape");
    m_rotation = orientation == dravo::Orientation::LandscapeLeft ? std::numbers::pi_v<float> / 2
                                                                  : -std::numbers::pi_v<float> / 2;
}

void SharePhotoViewController::viewDidUnload()
{
    *this = SharePhotoViewController();
}
