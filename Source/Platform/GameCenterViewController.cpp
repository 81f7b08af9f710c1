/*
 * Reports achievements to Game Center and runs the screen on which the player shares a photo. At
 * login the achievements already known there are loaded first, and only the missing ones are
 * reported, from the update thread. The share screen ends in one of two callbacks, cancel or
 * share. Both give up the controller and dismiss the modal state announced before the screen was
 * shown; sharing also scales the photo, encodes it as JPEG and hands it to the social manager.
 */
#include "Platform/GameCenterViewController.h"

#include "App/Core/Log.h"
#include "Online/CSocialManager.h"
#include "sociallib/ClientSNSInterface.h"
#include "sociallib/GameCenterClient.h"
#include "sociallib/GameCenterSNSWrapper.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <set>

GameCenterViewController& GameCenterViewController::Instance()
{
    static GameCenterViewController instance;
    return instance;
}

// Does nothing without a Game Center client or with an empty identifier.
void GameCenterViewController::reportAchievementIdentifier(const std::string& identifier, double percentage,
                                                           bool showsCompletionBanner)
{
    const std::shared_ptr<sociallib::GameCenterClient> center = sociallib::getGameCenterClient();
    if (!center || identifier.empty())
        return;
    // The desktop's Game Center has no banners of its own to show.
    static_cast<void>(showsCompletionBanner);
    // The identifier is copied into the callback, since the answer may come after this call has
    // returned.
    center->reportAchievement({identifier, percentage}, [identifier](std::optional<sociallib::GameCenterError> error) {
        if (error)
            didReportAchievementError(identifier, *error);
        else
            didReportAchievementSuccess();
    });
}

void GameCenterViewController::didReportAchievementSuccess()
{
    LogDebug("Achievement reported SUCCESSFULLY!");
}

void GameCenterViewController::didReportAchievementError(const std::string& identifier,
                                                         const sociallib::GameCenterError& error)
{
    // The description is optional; without one the log gives the error's domain.
    LogWarning("Error while reporting achievement %s: %s", identifier.c_str(),
               error.description.value_or(error.domain).c_str());
}

void GameCenterViewController::reportCompleteAchievement(const std::string& identifier)
{
    reportAchievementIdentifier(identifier, 100.0, false);
}

void GameCenterViewController::reportAchievementListOnLogin(const std::vector<std::string>& identifiers)
{
    const std::shared_ptr<sociallib::GameCenterClient> center = sociallib::getGameCenterClient();
    if (!center)
        return;
    center->loadAchievements([identifiers](std::optional<std::vector<sociallib::GameCenterAchievement>> known,
                                           std::optional<sociallib::GameCenterError> error) {
        // After a failed load it is unknown what is missing, so nothing is reported.
        if (error)
            return;
        std::set<std::string> reported;
        // A list that is absent without an error counts as empty, so all the identifiers given are
        // reported.
        if (known)
            for (const sociallib::GameCenterAchievement& achievement : *known)
                reported.insert(achievement.identifier);
        std::vector<std::string> missing;
        // The insertion succeeds only for a new entry, which also drops duplicates: with "a" known
        // and "a", "b", "b" given, only "b" is reported, once.
        for (const std::string& identifier : identifiers)
            if (reported.insert(identifier).second)
                missing.push_back(identifier);
        // Game Center may answer on a thread of its own; the reports go out from the game's.
        sociallib::ClientSNSInterface::getInstance()->postToUpdateThread([missing] {
            for (const std::string& identifier : missing)
                GameCenterViewController::Instance().reportCompleteAchievement(identifier);
        });
    });
}

namespace
{

/// The share view draws the photo this many points wide.
constexpr int kSharedPhotoWidth = 960;
constexpr uint32_t kBestJpegQuality = 100;

}  // namespace

void GameCenterViewController::showSharePhotoView(const std::string& message, const std::string& cancelText,
                                                  const std::string& shareText, ombrel::video::ImagePtr image)
{
    m_sharePhotoView = std::make_unique<SharePhotoViewController>();
    // The share text goes before the cancel text here, the reverse of this method's own
    // parameters.
    m_sharePhotoView->initWithMessage(message, shareText, cancelText, std::move(image), this,
                                      &GameCenterViewController::didCancelSharePhotoView,
                                      &GameCenterViewController::didSharePhoto);
    m_sharePhotoView->viewDidLoad();
    // Game Center, where there is one, learns that a screen of the game's own is up; the desktop has none, and the
    // host's browser engine shows the screen.
    sociallib::gameCenterPresentModal(false);
    m_sharePhotoView->present();
}

void GameCenterViewController::didCancelSharePhotoView()
{
    LogDebug("Did cancel share photo view");
    sociallib::gameCenterDismissModal();
    m_sharePhotoView.reset();
}

void GameCenterViewController::didSharePhoto(const std::string& message, const ombrel::video::CImage& image)
{
    // The screen that calls this goes once the photo is sent, and its texts and photo with it.
    const std::unique_ptr<SharePhotoViewController> closing = std::move(m_sharePhotoView);
    const ombrel::core::dimension2d<int> size = image.getSize();
    // Keeps a zero width out of the division below; an empty photo is not sent, but the screen
    // still closes.
    if (size.Width > 0 && size.Height > 0)
    {
        // Keeps the proportions: 1920 by 1080 becomes 960 by 540. For a very flat photo, such as
        // 2000 by 2, the division gives 0, so the height is held to at least 1.
        const int height = std::max(1, size.Height * kSharedPhotoWidth / size.Width);
        ombrel::video::CImage drawn(ombrel::video::E_PIXEL_FORMAT::R8G8B8, {kSharedPhotoWidth, height});
        image.copyToScaling(drawn);
        // An empty result means that no JPEG was made; the last shared photo then stays as it was.
        if (std::string jpeg = Platform::JpegBytes(drawn, kBestJpegQuality); !jpeg.empty())
        {
            m_lastSharedPhoto = std::move(jpeg);
            if (CSocialManager* social = CSocialManager::FindInstance())
                social->onPhotoShared(m_lastSharedPhoto, message);
        }
    }
    LogDebug("Did share photo");
    // Reached whether or not a photo was handed on, so that the modal state does not stay
    // announced.
    sociallib::gameCenterDismissModal();
}

namespace Platform
{

void ReportAchievementListOnLogin(const std::vector<std::string>& identifiers)
{
    GameCenterViewController::Instance().reportAchievementListOnLogin(identifiers);
}

}  // namespace Platform
