/*
 * Signs in to Facebook through the desktop's browser engine on a virtual display, with the
 * reference service as the network. The fixture points the library at the service and clears
 * shared state; the test then builds a facade, starts the log-in and works the page by running
 * scripts in the client's dialog view. TurnUntilReported ties this together by turning the main
 * run loop and the facade, so the test waits in it both for script answers and for finished
 * requests. An engine that does not come up leads to another attempt and in the end to a skipped
 * test.
 */
#include "Online/Social/SocialFixture.h"
#include "Online/Support/ReferenceService.h"
#include "Support/TestFiles.h"
#include "Support/VirtualDisplay.h"

#include "sociallib/FacebookClient.h"
#include "sociallib/FacebookGraphClient.h"
#include "sociallib/FacebookiOSCVSocialLib.h"

#include "host/KeyValueStore.h"
#include "host/Reachability.h"
#include "host/RunLoop.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

using sociallib::ClientSNSInterface;

namespace
{

constexpr int kFacebook = sociallib::CLIENT_SNS_FACEBOOK;

/// Turns the run loop and the facade until `done` holds, for at most 60 s; the reported request, when one ends.
std::optional<test::Reported> TurnUntilReported(ClientSNSInterface& facade, const std::function<bool()>& stop = {})
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < end)
    {
        host::RunLoop::Main().PumpEvents();
        // Checked before the facade is updated, so a finished request stays in the queue when the
        // condition holds. An empty result also means that time ran out, so callers look at their
        // own flag to tell the two apart.
        if (stop && stop())
            return std::nullopt;
        if (facade.update() == 1)
        {
            // Copied out first, because the state belongs to the request that removeCurrentRequest
            // takes away.
            const sociallib::SNSRequestState* state = facade.getCurrentActiveRequestState();
            test::Reported reported{state->id, state->network, state->requestType, state->status,
                                    facade.retrieveErrorMessage()};
            facade.removeCurrentRequest();
            return reported;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return std::nullopt;
}

class SocialFacebookWebView : public test::SocialTest
{
protected:
    void SetUp() override
    {
        m_service.ExportSettings();
        setenv("SPEEDHALL_FACEBOOK_URL", m_service.FacebookUrl().c_str(), 1);
        host::SetReachability(host::Reachability::WiFi);
        // With a stored session the player could be logged in without the page this test needs.
        host::Keychain().Remove("facebook.session.424242");
        sociallib::setFacebookClient(nullptr);
    }

    void TearDown() override
    {
        // The service is a member and still runs here; it goes only after TearDown.
        sociallib::FacebookiOSCVSocialLib::reset();
        sociallib::setFacebookClient(nullptr);
        host::RunLoop::Main().Reset();
        host::SetReachability(std::nullopt);
        unsetenv("SPEEDHALL_FACEBOOK_URL");
    }

    test::ReferenceService m_service;
};

}  // namespace

// The desktop's browser engine shows the network's log-in page; the player's "Allow" ends in the redirect to the
// application's address, which the navigation filter catches, and the log-in is done.
TEST_F(SocialFacebookWebView, SignsInThroughTheBrowserEngine)
{
    // A display that fails to start now and then on a loaded machine is tried again, twice at most.
    for (int attempt = 0; attempt < 3; ++attempt)
    {
        test::VirtualDisplay display{"1136x640x24"};
        if (display.Name().empty())
            continue;
        // Set before the log-in opens a web view, so that the engine finds this attempt's display.
        setenv("DISPLAY", display.Name().c_str(), 1);
        // A failed attempt leaves a library object and a client behind; both are dropped so that
        // this one starts afresh.
        sociallib::FacebookiOSCVSocialLib::reset();
        sociallib::setFacebookClient(nullptr);
        ClientSNSInterface& facade = MakeFacadeFor(R"("Facebook": {"appID": "424242"})");
        facade.initNetwork(kFacebook);
        // Takes the report of initNetwork, which the waits below would otherwise mistake for the
        // log-in's.
        ASSERT_TRUE(TurnUntilReported(facade));
        facade.login(kFacebook);
        // The dialog view is reached through the concrete client, hence the cast. The pointer owns
        // nothing and is used only within this attempt.
        auto* client = dynamic_cast<sociallib::FacebookGraphClient*>(sociallib::getFacebookClient().get());
        ASSERT_NE(client, nullptr);

        // Wait for the page, then look at it.
        std::optional<std::string> ready;
        // Lets one script run at a time; without it, each turn of about 10 ms would send another
        // before the last had answered.
        bool asking = false;
        const auto ended = TurnUntilReported(facade, [&] {
            if (!asking && client->dialogView())
            {
                asking = true;
                client->dialogView()->Evaluate("document.querySelector('button[value=allow]') ? 'ready' : ''",
                                               [&](std::optional<std::string> value) {
                                                   asking = false;
                                                   // A page still loading answers with an empty string
                                                   // and a failed script with no value. Neither equals
                                                   // "ready", so the next turn asks again.
                                                   if (value == std::string("ready"))
                                                       ready = value;
                                               });
            }
            return ready.has_value();
        });
        if (!ready)
        {
            // Only a log-in that ended with status 4 counts as an engine that did not start;
            // running out of time or any other ending fails the test.
            ASSERT_TRUE(ended && ended->status == 4) << "the log-in page did not show";
            continue;  // the engine did not come up, and the log-in failed cleanly: once more
        }
        const test::TempDir dir;
        const std::string png = (dir / "login.png").string();
        // Unset until the snapshot is answered, which keeps "not yet" apart from "failed"; no
        // answer within the time limit counts as a failure below.
        std::optional<bool> written;
        client->dialogView()->Snapshot(png, [&](bool ok) { written = ok; });
        TurnUntilReported(facade, [&] { return written.has_value(); });
        EXPECT_TRUE(written.value_or(false));
        // The variable must name an existing directory, since copy_file throws when it cannot
        // write there.
        if (const char* keep = std::getenv("SPEEDHALL_KEEP_SNAPSHOTS"))
            std::filesystem::copy_file(png, std::filesystem::path(keep) / "facebook-login.png",
                                       std::filesystem::copy_options::overwrite_existing);

        // The name goes in before the click, because the click sends the form. The script's answer
        // is ignored: the log-in's report shows whether it worked.
        client->dialogView()->Evaluate("document.querySelector('input[name=user]').value = 'Ann Lee';"
                                       "document.querySelector('button[value=allow]').click(); 'sent'",
                                       [](std::optional<std::string>) {});
        const auto login = TurnUntilReported(facade);
        ASSERT_TRUE(login);
        EXPECT_EQ(login->type, sociallib::SNS_REQUEST_TYPE_LOGIN);
        EXPECT_EQ(login->status, 2) << login->text;
        EXPECT_TRUE(facade.isLoggedIn(kFacebook));

        facade.getName(kFacebook);
        const auto name = TurnUntilReported(facade);
        ASSERT_TRUE(name);
        EXPECT_EQ(name->text, "Ann Lee");
        return;
    }
    // Reached only when all three attempts ended without a page, so a machine that cannot run the
    // engine skips the test instead of failing it.
    GTEST_SKIP() << "the browser engine could not show a page on a virtual display";
}
