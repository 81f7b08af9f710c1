/*
 * Shows a photo with an editable message as an HTML page in a web view, and reports the player's
 * choice to a delegate through member-function pointers. The calls go in order: initWithMessage
 * stores the inputs, viewDidLoad copies them into the control fields, and present builds the page
 * from those. The page's buttons navigate to two special addresses, which decideNavigation
 * intercepts and turns into a queued press. viewDidUnload hides the view and drops all of it.
 */
#include "Platform/SharePhotoViewController.h"

#include "App/Core/Log.h"
#include "cvwebtools/Base64.h"
#include "dravo/app/CreationSettings.h"
#include "host/RunLoop.h"
#include "host/WebView.h"
#include "ombrel/io/IWriteFile.h"
#include "ombrel/video/image/formats/CImageWriterJPG.h"
#include "sociallib/Utils.h"

#include <numbers>

namespace
{

/// The page covers the game's window, which is landscape.
constexpr host::WebViewFrame kScreenFrame{0, 0, 1136, 640};
/// The page is loaded from text, with no address of its own to reach.
constexpr const char* kPageBase = "about:blank";
constexpr uint32_t kPhotoQuality = 90;

/// The text as HTML shows it, in an element or in a quoted attribute.
std::string Escaped(const std::string& text)
{
    // Each input character is looked at once, so an ampersand that an escape adds is not escaped
    // again. Bytes of multi-byte characters pass through unchanged.
    std::string out;
    for (const char c : text)
    {
        switch (c)
        {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&#39;"; break;
        default: out += c;
        }
    }
    return out;
}

/// The photo as a "data:" address of a JPEG; empty when there is none or it cannot be encoded.
std::string PhotoAddress(const ombrel::video::ImagePtr& image)
{
    // A missing image and a failed encoding both give empty bytes, so the page is still shown,
    // just without a picture.
    const std::string jpeg = image ? Platform::JpegBytes(*image, kPhotoQuality) : std::string();
    std::string text;
    if (jpeg.empty() || !cvwebtools::Base64Encode(jpeg.data(), jpeg.size(), text))
        return {};
    return "data:image/jpeg;base64," + text;
}

/// Bytes written to memory.
class MemoryWriteFile final : public ombrel::io::IWriteFile
{
public:
    // Appends and reports the full size as written. Since seek is refused, the write position is
    // always the number of bytes held.
    int32_t write(const void* buffer, uint32_t size) override
    {
        m_bytes.append(static_cast<const char*>(buffer), size);
        return static_cast<int32_t>(size);
    }
    bool seek(int32_t, bool) override { return false; }
    int32_t getPos() const override { return static_cast<int32_t>(m_bytes.size()); }
    const char* getFileName() const override { return "photo.jpg"; }
    const char* getFullPath() const override { return "photo.jpg"; }

    std::string m_bytes;
};

}  // namespace

namespace Platform
{

std::string JpegBytes(const ombrel::video::CImage& image, uint32_t quality)
{
    // The file object is reference-counted, so it is created on the heap and released when this
    // pointer goes.
    const boost::intrusive_ptr<MemoryWriteFile> jpeg(new MemoryWriteFile);
    // On failure the bytes written so far are discarded, so callers see either a complete JPEG or
    // an empty string.
    if (!ombrel::video::CImageWriterJPG().writeImage(*jpeg, image, quality))
        return {};
    // Moves the buffer out instead of copying it; the file object is released right after.
    return std::move(jpeg->m_bytes);
}

}  // namespace Platform

SharePhotoViewController::SharePhotoViewController() = default;

SharePhotoViewController::~SharePhotoViewController() = default;

// Only stores the inputs. The delegate is kept as a pointer and must stay valid until
// viewDidUnload clears it, because a button press calls through it.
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

// Must run after initWithMessage and before present, since pageHtml reads these control fields and
// not the stored inputs.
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
    // Without an image the press does nothing, as the delegate takes the photo by reference. The
    // message passed is the player's edited text, which decideNavigation stored beforehand.
    if (m_delegate && m_shareSelector && m_image)
        (m_delegate->*m_shareSelector)(m_shareTextField, *m_image);
}

void SharePhotoViewController::didDeviceOrientationChange(int orientation)
{
    LogDebug("Did device orientation change");
    // Any orientation other than the two landscape ones keeps the previous rotation.
    if (orientation != dravo::Orientation::LandscapeLeft && orientation != dravo::Orientation::LandscapeRight)
        return;
    LogDebug("Device orientation is landscape");
    // The angle is in radians: about 1.571 for LandscapeLeft and -1.571 for LandscapeRight.
    m_rotation = orientation == dravo::Orientation::LandscapeLeft ? std::numbers::pi_v<float> / 2
                                                                  : -std::numbers::pi_v<float> / 2;
}

// Hides the view while it still exists, then destroys it. Both references to the photo are
// dropped, and with the delegate cleared a press still in the queue has no effect. initWithMessage
// and viewDidLoad must run again before the next present.
void SharePhotoViewController::viewDidUnload()
{
    dismiss();
    m_view.reset();
    m_barButton.clear();
    m_shareButton.clear();
    m_screenshotImage = nullptr;
    m_shareTextField.clear();
    m_DefaultShareMessage.clear();
    m_shareString.clear();
    m_cancelString.clear();
    m_image = nullptr;
    m_delegate = nullptr;
    m_dismissSelector = nullptr;
    m_shareSelector = nullptr;
    m_rotation = 0.0f;
    m_editing = false;
}

void SharePhotoViewController::present()
{
    host::WebViewEvents events;
    // The token is tested before anything on `this` is used, so a navigation event that arrives
    // after the screen is gone is refused without touching it.
    events.shouldLoad = [this, alive = std::weak_ptr<bool>(m_alive)](const host::WebNavigation& navigation) {
        return !alive.expired() && decideNavigation(navigation);
    };
    events.loadFailed = [](const host::WebLoadError& error) {
        // An interrupted load is not reported as a failure to show the screen.
        if (!error.interrupted)
            LogWarning("the share-photo screen could not be shown: %s", error.description.c_str());
    };
    m_view = host::CreateWebView(std::move(events));
    m_view->SetFrame(kScreenFrame);
    // decideNavigation lets through only this same base address, so the two must stay equal for
    // the page to load.
    m_view->LoadHtml(pageHtml(), kPageBase);
    m_view->SetHidden(false);
    m_editing = true;
}

// Only hides the view, which stays in existence until viewDidUnload or the next present replaces
// it.
void SharePhotoViewController::dismiss()
{
    if (m_view)
        m_view->SetHidden(true);
    m_editing = false;
}

// Caller texts are escaped before they enter the markup, so a quote in the message cannot end the
// input's value attribute. The script encodes the message in the share address, so an "&" typed by
// the player does not split the query.
std::string SharePhotoViewController::pageHtml() const
{
    // Enter ends the message as the keyboard's return key does; only the buttons share or cancel.
    return std::string("<!DOCTYPE html><html><head><meta charset=\"utf-8\"><style>"
                       "body{margin:0;height:100vh;display:flex;flex-direction:column;background:#101820;"
                       "color:#f0f0f0;font:22px sans-serif}"
                       ".bar{display:flex;gap:16px;align-items:center;padding:12px 24px;background:#1c2a38}"
                       "button{font:bold 22px sans-serif;padding:10px 28px;border:0;border-radius:6px}"
                       "#cancel{background:#44525f;color:#f0f0f0}#share{background:#f0a020;color:#101820}"
                       "input{flex:1;font:22px sans-serif;padding:10px}"
                       ".photo{flex:1;display:flex;justify-content:center;align-items:center;min-height:0}"
                       "img{max-width:92%;max-height:92%;border:3px solid #f0f0f0}"
                       "</style></head><body><form class=\"bar\" onsubmit=\"return false\"><button id=\"cancel\" "
                       "type=\"button\">") +
           Escaped(m_barButton) + "</button><input id=\"message\" type=\"search\" value=\"" +
           Escaped(m_shareTextField) + "\" autofocus><button id=\"share\" type=\"button\">" + Escaped(m_shareButton) +
           "</button></form><div class=\"photo\"><img id=\"photo\" alt=\"\" src=\"" + PhotoAddress(m_screenshotImage) +
           "\"></div><script>"
           "const message=document.getElementById('message');"
           "message.addEventListener('keydown',e=>{if(e.key==='Enter'){e.preventDefault();message.blur();}});"
           "document.getElementById('cancel').onclick=()=>{location.href='" +
           kCancelAddress +
           "';};"
           "document.getElementById('share').onclick=()=>{location.href='" +
           kShareAddress +
           "?message='+encodeURIComponent(message.value);};"
           "</script></body></html>";
}

// Returns true for the page itself and false for everything else. The button addresses are signals
// and not pages: refusing them leaves the screen showing while the press is handled.
bool SharePhotoViewController::decideNavigation(const host::WebNavigation& navigation)
{
    const std::string& url = navigation.url;
    if (url == kPageBase)
        return true;
    const std::string share = kShareAddress;
    // Accepts the share address alone or followed by "?", so a longer address that merely starts
    // with the same text does not match. Searching backwards from position 0 tests the beginning
    // only.
    const bool shared = url == share || url.rfind(share + "?", 0) == 0;
    if (!shared && url != kCancelAddress)
        return false;
    if (shared)
    {
        const size_t query = url.find('?');
        const std::map<std::string, std::string> pairs =
            sociallib::Utils::decodeQueryPairs(query == std::string::npos ? std::string() : url.substr(query + 1));
        // Takes over the text as the player left it. A share address without a query or without
        // this key gives an empty message, not the default one.
        const auto message = pairs.find("message");
        m_shareTextField = message == pairs.end() ? std::string() : message->second;
    }
    // The delegate lets this screen go when told, so the press waits until the view is out of its own event.
    host::RunLoop::Main().Post([this, shared, alive = std::weak_ptr<bool>(m_alive)] {
        // Checked again because the screen may have been destroyed between the navigation event
        // and this turn of the run loop.
        if (alive.expired())
            return;
        if (shared)
            didPressShareButton();
        else
            didPressCancelButton();
    });
    return false;
}
