#pragma once

#include "sociallib/FacebookClient.h"

#include <functional>
#include <string>

namespace sociallib
{

/// Shows the platform's native share dialog for a wall post, over the game's view. Without a game view (the
/// desktop has none) it shows nothing and the caller falls back to the web feed dialog.
class SocialViewController
{
public:
    using Finished = std::function<void(FacebookClient::ShareResult, std::optional<FacebookError>)>;

    SocialViewController(FacebookClient& client, Finished finished);

    /// False when nothing could be shown.
    bool Initialize(const void* gameView, const std::string& message, const std::string& pictureUrl,
                    const std::string& link);
    bool tryAndShowNativeDialog(const std::string& message, const std::string& pictureUrl, const std::string& link);

private:
    FacebookClient& m_client;
    Finished m_finished;
};

}  // namespace sociallib
