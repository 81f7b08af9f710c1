// The game's configuration documents and "onlineConfig.json": the configuration service's documents, current and
// looked ahead, as they arrive and as the cache of their chain is read back at a start without the service, each
// starting the CRM with its actions; and the online configuration file, read into the game's settings.
//
// Input: the documents, each after the file separator, each led by one byte of `Kind` that says how it arrives.

#include "Fuzz/Support/FuzzInput.h"
#include "Fuzz/Support/OnlineGame.h"
#include "Profile/Storage/FilePaths.h"
#include "Profile/Storage/IOManager.h"

namespace
{

enum Kind : uint8_t
{
    kCurrent,       ///< a reply to the request of the current document
    kLookAhead,     ///< a reply to the request of the document that follows the last of the chain
    kNotModified,   ///< the current document is unchanged (304): the stored chain stays
    kCache,         ///< the stored chain, "quorraconfig", read back
    kOnlineConfig,  ///< "onlineConfig.json"
    kKindCount,
};

fuzz::OnlineGame* g_game = nullptr;

void SetUp()
{
    g_game = new fuzz::OnlineGame;
}

void Hand(Kind kind, std::string_view document)
{
    COnlineManager& online = COnlineManager::GetInstance();
    switch (kind)
    {
    case kCurrent:
    case kLookAhead:
    case kNotModified: {
        OnlineReply reply = fuzz::OnlineGame::Reply(kind == kNotModified ? OnlineResult::kNotModified : 0, document);
        reply.opCode = OnlineOp::kGetConfig;
        reply.etag = "fuzz";
        reply.params["now"] = kind == kLookAhead ? "2090-01-01 00:00:00" : "";
        online.onConfigReceived(reply, kind != kNotModified);
        break;
    }
    case kCache: {
        // One record, as the game writes it: a little-endian 32-bit length, then the text; the fuzzer's bytes follow
        // it as they are, so that a length that does not fit is reached too.
        std::vector<uint8_t> record(document.begin(), document.end());
        IOManager::ReplaceFile(GetDocumentFilePath("quorraconfig"), record);
        online.loadConfigCache();
        online.pruneExpiredConfigs();
        break;
    }
    case kOnlineConfig: {
        online.onOnlineConfigReceived(std::string(document));
        Json::Value parsed;
        cvwebtools::json::Parse(document, parsed);
        online.parseOnlineConfig(parsed);
        break;
    }
    case kKindCount: break;
    }
    g_game->Frame();
    // The CRM's actions of the document, triggered by events of the kinds that the game sends.
    Json::Value level(Json::objectValue);
    level["level"] = 6;
    g_game->crm.pushEvent("level_up", level);
    Json::Value section(Json::objectValue);
    section["section"] = "shop";
    g_game->crm.pushEvent("enter_section", section);
    g_game->Frame();
}

void Read(std::string_view input)
{
    for (const std::string_view file : fuzz::SplitFiles(input))
        if (!file.empty())
            Hand(static_cast<Kind>(static_cast<uint8_t>(file[0]) % kKindCount), file.substr(1));
    g_game->client->Drop();
}

}  // namespace

const fuzz::Fuzzer fuzz::kFuzzer = {.setUp = &SetUp, .read = &Read};
