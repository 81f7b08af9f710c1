#pragma once

#include <string>

namespace nimbar
{

/// The welcome screen that downloads, caches and shows the popup pages that CRM names; the game provides it. While it
/// shows a local page it reports "quit" when the page closes and the text of a followed "goto:" link to
/// `CrmManager::OnPopupEvent`.
class IWelcomeScreen
{
public:
    virtual ~IWelcomeScreen() = default;

    /// Whether the cached page of that id exists and is not being downloaded.
    virtual bool isWSReadyForId(const std::string& pageId) = 0;
    virtual bool isInWelcomeScreen() = 0;
    virtual void showLocalWSWithID(const std::string& pageId) = 0;
    /// The ids joined with ","; ignored while a download runs. Called on the platform's main thread.
    virtual void downloadWSWithIdArrayString(const std::string& pageIds) = 0;
    virtual void deleteWSForId(const std::string& pageId) = 0;
};

}  // namespace nimbar
