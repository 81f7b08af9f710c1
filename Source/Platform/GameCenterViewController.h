#pragma once

#include "Platform/SharePhotoViewController.h"
#include "ombrel/video/image/CImage.h"

#include <memory>
#include <string>
#include <vector>

namespace sociallib
{
struct GameCenterError;
}

/// Reports the player's achievements to the platform's Game Center, and catches up after each log-in there with
/// the achievements earned while signed out; and shows the share-photo screen, whose photo goes to the social
/// manager. Nothing happens on a device without Game Center, which presents the screen.
class GameCenterViewController
{
public:
    /// The one instance, made on first use.
    static GameCenterViewController& Instance();

    /// Reports the achievement's progress; the outcome is only logged.
    void reportAchievementIdentifier(const std::string& identifier, double percentage, bool showsCompletionBanner);
    /// The outcomes of a report, which are only logged; from whichever thread Game Center answers on.
    static void didReportAchievementSuccess();
    static void didReportAchievementError(const std::string& identifier, const sociallib::GameCenterError& error);
    /// Reports the achievement as complete, without a banner.
    void reportCompleteAchievement(const std::string& identifier);
    /// Reads the achievements that Game Center knows and reports each earned one that it lacks, once, on the game
    /// thread. A failed read reports nothing.
    void reportAchievementListOnLogin(const std::vector<std::string>& identifiers);

    /// The share-photo screen with the message (empty for none), its two buttons' titles and the photo.
    void showSharePhotoView(const std::string& message, const std::string& cancelText, const std::string& shareText,
                            ombrel::video::ImagePtr image);
    void didCancelSharePhotoView();
    /// The photo, 960 points wide, as JPEG of the best quality, and the message go to the social manager.
    void didSharePhoto(const std::string& message, const ombrel::video::CImage& image);
    /// The screen on show; null for none.
    SharePhotoViewController* sharePhotoView() const { return m_sharePhotoView.get(); }
    /// The JPEG bytes of the last photo shared.
    const std::string& lastSharedPhoto() const { return m_lastSharedPhoto; }

private:
    std::unique_ptr<SharePhotoViewController> m_sharePhotoView;
    std::string m_lastSharedPhoto;
};

namespace Platform
{

/// The catch-up report after a Game Center log-in.
void ReportAchievementListOnLogin(const std::vector<std::string>& identifiers);

}  // namespace Platform
