#pragma once

#include "sociallib/CSingleton.h"
#include "sociallib/ClientSNSInterface.h"
#include "sociallib/NetworkKeys.h"
#include "sociallib/SocialPlatform.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace test
{

/// One finished request as the game sees it through the facade.
struct Reported
{
    int id = -1;
    int network = 0;
    int type = 0;
    int status = 0;
    std::string text;  ///< the string result: an answer or a failure's text
};

/// Each test gets a new facade over a configuration text of its own (none: no file).
class SocialTest : public ::testing::Test
{
protected:
    ~SocialTest() override
    {
        sociallib::CSingleton<sociallib::ClientSNSInterface>::DestroyInstance();
        sociallib::resetSocialPlatform();
        sociallib::clearNetworkKeys();
    }

    /// Makes a new facade that reads `config` as "snsconfig.json"; an empty text is a missing file.
    sociallib::ClientSNSInterface& MakeFacade(const std::string& config)
    {
        sociallib::CSingleton<sociallib::ClientSNSInterface>::DestroyInstance();
        sociallib::SocialPlatform platform;
        platform.readConfigFile = [config](const std::string& name) {
            return name == "snsconfig.json" ? config : std::string();
        };
        sociallib::setSocialPlatform(platform);
        return *sociallib::ClientSNSInterface::getInstance();
    }

    /// A facade that serves the given networks of the "iPhone" entry, e.g. R"("Test": {}, "Ldap": {})".
    sociallib::ClientSNSInterface& MakeFacadeFor(const std::string& members)
    {
        return MakeFacade(R"({"snsConfig": {"iPhone": {)" + members + "}}}");
    }

    /// Updates until the facade reports a finished request, reads it as the game does and removes it.
    static std::optional<Reported> NextReported(sociallib::ClientSNSInterface& facade, int maxUpdates = 50)
    {
        for (int update = 0; update < maxUpdates; ++update)
        {
            if (facade.update() != 1)
                continue;
            const sociallib::SNSRequestState* state = facade.getCurrentActiveRequestState();
            Reported reported{state->id, state->network, state->requestType, state->status,
                              facade.retrieveErrorMessage()};
            EXPECT_EQ(facade.removeCurrentRequest(), 1);
            return reported;
        }
        return std::nullopt;
    }
};

}  // namespace test
