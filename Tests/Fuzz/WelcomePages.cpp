// The welcome pages that the game keeps in its cache: the page and its entity tag are read back when the CRM asks
// whether a page is ready and when its download is asked again with the stored tag, and a downloaded page's value is
// looked up before the page is stored.
//
// Input: one byte of the player's language, then the files: the page ids as the CRM names them (joined with ","),
// the cached page and its tag, stored under the first id, and the ad server's answer to each download: its body, and
// its "Etag". A request whose header carries a line break, or whose address or header is not text, aborts.

#include "Fuzz/Support/FuzzInput.h"
#include "Online/Ads/Platform/AdDeployment.h"
#include "Online/Ads/Platform/AdHttp.h"
#include "Online/Ads/Platform/WelcomeScreen.h"
#include "host/RunLoop.h"
#include "nimbar/crm/CrmManager.h"

#include <cstdlib>
#include <fstream>

namespace
{

constexpr int kStatuses[] = {200, 304, 404, 500};

/// The ad server as the fuzzer plays it: every request is checked as the network would see it, and answered in the
/// run loop's next turn with the input's reply.
class ScriptedAdHttp final : public AdHttp
{
public:
    RequestId get(const AdHttpRequest& request, Done done) override
    {
        CheckHeaderText(request.url);
        for (const auto& [name, value] : request.headers)
        {
            CheckHeaderText(name);
            CheckHeaderText(value);
        }
        const RequestId id = ++m_lastId;
        host::RunLoop::Main().Post([this, id, done = std::move(done)] {
            if (id <= m_cancelledUpTo)
                return;
            done(reply);
        });
        return id;
    }

    void cancel(RequestId id) override { m_cancelledUpTo = std::max(m_cancelledUpTo, id); }

    AdHttpReply reply;

private:
    /// What may stand in a request line or a header: a break or a control byte would end it and start another.
    static void CheckHeaderText(const std::string& text)
    {
        for (const char c : text)
            if (static_cast<unsigned char>(c) < 0x20 && c != '\t')
                std::abort();
    }

    RequestId m_lastId = 0;
    RequestId m_cancelledUpTo = 0;
};

ScriptedAdHttp* g_http = nullptr;

void SetUp()
{
    auto http = std::make_unique<ScriptedAdHttp>();
    g_http = http.get();
    AdHttp::SetShared(std::move(http));
    AdDeployment::Shared().adServer = "https://127.0.0.1:9";
}

void Write(const std::string& path, std::string_view bytes)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), std::streamsize(bytes.size()));
}

void Read(std::string_view input)
{
    if (input.empty())
        return;
    const int32_t language = static_cast<int8_t>(input[0]);
    const auto files = fuzz::SplitFiles(input.substr(1));
    const std::string ids(files[0]);
    const std::string page(fuzz::FileAt(files, 1));
    const std::string tag(fuzz::FileAt(files, 2));
    const std::string_view body = fuzz::FileAt(files, 3);

    WelcomeScreen& welcome = WelcomeScreen::sharedWelcomeScreen();
    welcome.setLangIndex(language);
    const std::string first = ids.substr(0, ids.find(','));
    if (nimbar::CrmManager::IsSafePopupId(first))
    {
        std::filesystem::create_directories(
            std::filesystem::path(welcome.getFilePathForWSWithId(first, language)).parent_path());
        Write(welcome.getFilePathForWSWithId(first, language), page);
        Write(welcome.getETagFilePathForWSWithId(first, language), tag);
    }
    // The page's own value, as a download of it would be checked.
    WelcomeScreen::FindValidation(page);

    g_http->reply = {};
    g_http->reply.arrived = !body.empty();
    g_http->reply.status = body.empty() ? 0 : kStatuses[static_cast<uint8_t>(body[0]) % std::size(kStatuses)];
    g_http->reply.body = body.empty() ? std::string() : std::string(body.substr(1));
    g_http->reply.etag = fuzz::FileAt(files, 4);
    welcome.isWSReadyForId(first);
    welcome.downloadWSWithIdArrayString(ids, language, "2.0.1");
    for (int turn = 0; turn < 4 && welcome.isDownloading(); ++turn)
        host::RunLoop::Main().PumpEvents();
    welcome.isWSReadyForId(first);
    welcome.deleteWSForId(first);
}

}  // namespace

const fuzz::Fuzzer fuzz::kFuzzer = {.setUp = &SetUp, .read = &Read};
