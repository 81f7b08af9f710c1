// The online save: the device's save file kept as the storage item "save_data", read back at each log-in, and the
// player's choice when the two differ.

#include "Online/COnlineManager.h"
#include "Online/OnlineText.h"

#include "App/Core/Log.h"
#include "App/Text/TextUtils.h"
#include "Online/OnlineServices.h"
#include "Online/SocialNetwork.h"
#include "Profile/ProfileSaveManager.h"
#include "Profile/Storage/IOManager.h"
#include "Profile/Storage/SaveFile.h"
#include "cvwebtools/Base64.h"
#include "cvwebtools/Json.h"

#include <ctime>

namespace
{

namespace json = cvwebtools::json;

// The upload, the read and the delete must all name the same item.
constexpr const char* kSaveKey = "save_data";
// Stands for the logged-in player's own account. The save handlers compare the credential with it,
// and any other value means an account that is about to be linked.
constexpr const char* kOwnAccount = "me";
// Retries after the first attempt: with 3, a read that keeps failing is sent four times before it
// is given up.
constexpr int32_t kSaveReadRetries = 3;
constexpr int kConflictText = 196711;
constexpr int kUseOnlineSaveText = 196712;
constexpr int kUseDeviceSaveText = 196713;

// Checks the form before anything is sized or decoded: a length that is a multiple of four, the
// plain alphabet, and at most two "=" at the end. For "TWE=" the padding is 1, so the first three
// characters are checked. An "=" anywhere earlier, a blank or a line break refuses the text.
bool IsBase64Text(std::string_view text)
{
    if (text.empty() || text.size() % 4 != 0)
        return false;
    const size_t padding = text.ends_with("==") ? 2 : text.ends_with('=') ? 1 : 0;
    for (size_t i = 0; i < text.size() - padding; ++i)
    {
        const char c = text[i];
        const bool inAlphabet =
            (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
        if (!inAlphabet)
            return false;
    }
    return true;
}

std::string Grey(const std::string& text)
{
    return "<font color='#585858'>" + text + "</font>";
}

}  // namespace

// Fills bytes and returns true only when the text is well formed and its decoded size is the
// declared one. After false, bytes may already be resized and must not be used.
bool DecodeOnlineSave(const std::string& text, int32_t declaredSize, std::vector<uint8_t>& bytes)
{
    // The text's own length sizes the buffer; the server's count only has to agree with it.
    if (!IsBase64Text(text))
        return false;
    const size_t size = cvwebtools::Base64DecodedSize(text);
    // For "TWE=", which decodes to 2 bytes, only a declared 2 passes. The negative test comes
    // before the cast, which would turn -1 into a huge unsigned number.
    if (size == 0 || declaredSize < 0 || size != static_cast<size_t>(declaredSize))
        return false;
    // The decoder writes through a bare pointer, so the room has to be there first.
    bytes.resize(size);
    return cvwebtools::Base64Decode(text, bytes.data()) == size;
}

// Stamps the profile, saves it to the file, then sends that file. The stamp must be saved before
// the file is read: onOnlineSaveReceived compares it to tell whether the online copy came from
// this profile.
void COnlineManager::uploadSave()
{
    // Until this tutorial step is done there is no upload.
    if (!GetCurrentProfile().IsTutorialDone(TutorialStep::FirstUpgradeDone))
        return;
    GetCurrentProfile().online.SaveSent = getServerTime();
    ProfileSaveManager::GetInstance().SaveCurrentProfile();
    std::string text;
    int32_t size = 0;
    // With no file to send, the countdown below is not restarted.
    if (!encodeSaveFile(text, size))
        return;
    // The period is in seconds and the countdown in milliseconds: a period of 60 gives 60000.
    m_saveUploadCountdownMs = m_saveUploadPeriodS * 1000;
    Json::Value item(Json::objectValue);
    item["data_size"] = size;
    item["actual_data"] = text;
    Json::Value params(Json::objectValue);
    params["accountType"] = m_credentialType;
    params["credential"] = kOwnAccount;
    params["key"] = kSaveKey;
    // The item travels as JSON text inside the parameters, so onOnlineSaveReceived has to parse
    // the reply's text before it can reach the two members.
    params["data"] = json::Write(item);
    // Private: the save holds what only its owner may read.
    params["visibility"] = "private";
    sendRequest(OnlineOp::kStoreItem, std::move(params), RouterCallback::Social, this);
}

bool COnlineManager::encodeSaveFile(std::string& text, int32_t& size) const
{
    // A current slot below kDeviceSlot is raised to it.
    const int32_t slot = std::max(ProfileSaveManager::GetInstance().GetCurrentSlot(), ProfileSaveManager::kDeviceSlot);
    std::vector<uint8_t> bytes;
    // An empty file counts as unreadable, so it cannot replace a good save online.
    if (!IOManager::ReadFile(ProfileSaveManager::GetSaveFilePath(slot), bytes) || bytes.empty())
        return false;
    text.clear();
    // The size is that of the file's bytes and not of the longer Base64 text; DecodeOnlineSave
    // checks against the same measure.
    size = static_cast<int32_t>(bytes.size());
    return cvwebtools::Base64Encode(bytes.data(), bytes.size(), text);
}

void COnlineManager::requestOnlineSave(const std::string& credential)
{
    Json::Value params(Json::objectValue);
    // Another account's save is read with that account's own token.
    params["accountType"] = credential == kOwnAccount ? m_credentialType : ToCredentialType(m_pendingLinkNetwork);
    params["credential"] = credential;
    params["key"] = kSaveKey;
    sendRequest(OnlineOp::kReadItem, std::move(params), RouterCallback::Social, this);
    // Down while a read is under way. A copy received, or the news that the player's own account
    // has none, raises it again.
    m_onlineSaveFetched = false;
}

// The online copy has a slot of its own, so it can be checked and summed up while the device's
// save stays untouched. Only writeLoginSave, after the player's choice, writes over the device's
// slot.
bool COnlineManager::writeSaveFile(std::span<const uint8_t> bytes, bool toOnlineCopy)
{
    const int32_t slot = toOnlineCopy ? ProfileSaveManager::kOnlineSlot : ProfileSaveManager::kDeviceSlot;
    return IOManager::ReplaceFile(ProfileSaveManager::GetSaveFilePath(slot), bytes);
}

// Stores the copy in the online slot, checks it there, then decides. A linked account's save goes
// to the link handlers; the player's own is compared with the profile and is either replaced by a
// new upload or kept for the player to choose.
void COnlineManager::onOnlineSaveReceived(const std::string& text, const std::string& credential)
{
    queueConnectionStatus("data", "PROGRESS_SUCCESS");
    removeNetworkError(ENetworkError::OnlineSave);
    m_onlineSaveFetched = true;
    closeErrorDialogWhenFetched();
    m_saveFetchFailures = 0;

    Json::Value item;
    json::Parse(text, item);
    const std::string data = json::AsString(json::Member(item, "actual_data"));
    // A missing size reads as -1, which DecodeOnlineSave refuses.
    const int32_t size = json::AsInt(json::Member(item, "data_size"), -1);
    std::vector<uint8_t> bytes;
    // A copy that does not decode, or does not read as a save, is no online save at all.
    bool usable = DecodeOnlineSave(data, size, bytes) && writeSaveFile(bytes, true);
    // SaveFile reads from a path, so the copy is written first and judged afterwards. The slot may
    // therefore hold a refused copy, and it is the usable flag that counts.
    if (usable)
    {
        const std::string path = ProfileSaveManager::GetSaveFilePath(ProfileSaveManager::kOnlineSlot);
        SaveFile copy;
        if (const std::optional<SaveFile::Problem> problem = copy.Read(path))
        {
            LogWarning("%s: the online save is refused: %s", path.c_str(), problem->reason.c_str());
            usable = false;
        }
    }
    // This branch returns before the conflict fields are touched: another account's save is no
    // rival to the device's own.
    if (credential != kOwnAccount)
    {
        if (usable)
            onLinkedAccountSaveReceived(data, size);
        else
            onLinkedAccountSaveMissing();
        return;
    }
    if (!usable)
    {
        onOnlineSaveMissing(credential);
        return;
    }
    const ProfileSaveManager::SaveSummary online = ProfileSaveManager::ReadSaveSummary(ProfileSaveManager::kOnlineSlot);
    m_onlineSaveChecked = true;
    // Both stamps are the one value that the upload wrote into the profile before saving it.
    if (GetCurrentProfile().online.SaveSent == online.saveSent || online.carsOwned == 0)
    {
        // The same stamp, or an online save without a single car, leaves nothing to choose. The
        // device's save is the one to keep, so its upload is made due at once.
        m_saveConflictPending = false;
        m_saveUploadCountdownMs = 0;
        m_saveUploadNow = true;
        return;
    }
    // The copy is kept as text with its size, ready for writeLoginSave to decode should the player
    // take it.
    m_saveConflictPending = true;
    m_conflictingSave = data;
    m_conflictingSaveSize = size;
}

// Reached when the server has no item, and also when the player's own copy turned out unusable.
// Neither is an error: the check counts as done and no choice is asked for.
void COnlineManager::onOnlineSaveMissing(const std::string& credential)
{
    queueConnectionStatus("Matchmaking ", "PROGRESS_SUCCESS_NO_DATA");
    if (credential != kOwnAccount)
    {
        onLinkedAccountSaveMissing();
        return;
    }
    removeNetworkError(ENetworkError::OnlineSave);
    m_onlineSaveFetched = true;
    closeErrorDialogWhenFetched();
    m_saveFetchFailures = 0;
    m_saveConflictPending = false;
    m_onlineSaveChecked = true;
}

// Asks again up to kSaveReadRetries times: failures 1, 2 and 3 each send a new read, and the
// fourth gives up.
void COnlineManager::onOnlineSaveFailed(int32_t resultCode, const std::string& credential)
{
    queueConnectionStatus("data", IsConnectionFailure(resultCode) ? "PROGRESS_CONNECTION_FAILED" : "PROGRESS_FAILED");
    ++m_saveFetchFailures;
    if (m_saveFetchFailures <= kSaveReadRetries)
    {
        requestOnlineSave(credential);
        return;
    }
    // A linked account's unreadable save is told to the listener and leaves the player's own
    // log-in state alone.
    if (credential != kOwnAccount)
    {
        if (m_listener)
            m_listener(kLinkSaveUnreadableEvent, 1);
        return;
    }
    // For the player's own account the log-in as a whole fails. The check is still marked as done,
    // while m_onlineSaveFetched stays false from the last request.
    m_loginState = LoginState::Failed;
    m_saveConflictPending = false;
    m_onlineSaveChecked = true;
    addNetworkError(ENetworkError::OnlineSave);
}

void COnlineManager::onSaveUploaded()
{
    m_saveProfileNow = true;
    removeNetworkError(ENetworkError::SaveUpload);
    m_saveDirty = false;
}

// Shows the figures of the online save, read from the slot that onOnlineSaveReceived filled, and
// offers both saves by a button each.
void COnlineManager::showSaveConflictDialog()
{
    OnlineServices* game = services();
    if (!game)
        return;
    const ProfileSaveManager::SaveSummary online = ProfileSaveManager::ReadSaveSummary(ProfileSaveManager::kOnlineSlot);
    const std::time_t stamp = online.timestamp;
    std::tm local{};
    localtime_r(&stamp, &local);
    char year[16];
    char month[8];
    char day[8];
    char time[16];
    // The tm fields count years from 1900 and months from 0, so 125 and 0 print as 2025 and 01.
    // The time is in the device's own zone.
    std::snprintf(year, sizeof year, "%d", local.tm_year + 1900);
    std::snprintf(month, sizeof month, "%02d", local.tm_mon + 1);
    std::snprintf(day, sizeof day, "%02d", local.tm_mday);
    std::snprintf(time, sizeof time, "%02d:%02d", local.tm_hour, local.tm_min);

    std::string text = OnlineText(kConflictText);
    const std::string iconSize = "width='32' height='32'";
    const std::pair<const char*, std::string> replacements[] = {
        {"%year%", Grey(year)},
        {"%month%", Grey(month)},
        {"%day%", Grey(day)},
        {"%time%", Grey(time)},
        {"%star_amount%", std::to_string(online.totalStars)},
        {"%cash_amount%", std::to_string(online.cash)},
        {"%coin_amount%", std::to_string(online.coins)},
        {"%cars_amount%", std::to_string(online.carsOwned)},
        {"%stars_icon%", MakeImageTag("gp_ico_stars.NOMIPMAP.tga", iconSize)},
        {"%cash_icon%", MakeImageTag("gp_ico_cash.NOMIPMAP.tga", iconSize)},
        {"%coins_icon%", MakeImageTag("gp_ico_coins.NOMIPMAP.tga", iconSize)},
        {"%car_icons%", MakeImageTag("gp_ico_cars.NOMIPMAP.tga", iconSize)},
    };
    for (const auto& [placeholder, value] : replacements)
        ReplaceFirst(text, placeholder, value);
    game->ShowSaveConflictPopUp(text, OnlineText(kUseOnlineSaveText), OnlineText(kUseDeviceSaveText));
}

// Keeps the device's save: the copy held for the choice is dropped and an upload is made due.
// writeLoginSave is the opposite choice.
void COnlineManager::requestImmediateSync()
{
    m_conflictingSave.clear();
    m_conflictingSaveSize = 0;
    m_saveConflictPending = false;
    m_firstMainMenuEventPending = true;
    m_saveUploadCountdownMs = 0;
    m_saveUploadNow = true;
}

void COnlineManager::writeLoginSave()
{
    std::vector<uint8_t> bytes;
    const bool decoded = DecodeOnlineSave(m_conflictingSave, m_conflictingSaveSize, bytes);
    m_saveConflictPending = false;
    // The choice was made on the copy already checked as a save; one that no longer decodes leaves the device's.
    if (decoded && writeSaveFile(bytes, false))
    {
        ProfileSaveManager& saves = ProfileSaveManager::GetInstance();
        // The file has changed beneath the loaded profile, so the slot is marked unloaded before
        // it is selected again.
        saves.MarkSlotUnloaded(ProfileSaveManager::kDeviceSlot);
        saves.SelectSlot(ProfileSaveManager::kDeviceSlot);
        if (OnlineServices* game = services())
            game->RefreshCurrencyBar();
    }
    // Done even when the copy could not be used: the choice is over, and whichever save the device
    // now has is due for upload.
    m_conflictingSave.clear();
    m_conflictingSaveSize = 0;
    m_firstMainMenuEventPending = true;
    m_saveUploadCountdownMs = 0;
    m_saveUploadNow = true;
}

// Raises the flag on the first visit to the main menu, and only without a conflict. A first call
// with a conflict still marks the menu as seen, so later calls give false as well;
// requestImmediateSync and writeLoginSave raise the flag once the choice is made.
void COnlineManager::updateMainMenuEventFlag(bool saveConflictPending)
{
    m_firstMainMenuEventPending = !saveConflictPending && !m_mainMenuSeen;
    m_mainMenuSeen = true;
}

// Sends the request and waits for nothing: its reply ends in onSocialRequestFinished without any
// action.
void COnlineManager::deleteOnlineSave()
{
    Json::Value params(Json::objectValue);
    params["accountType"] = m_credentialType;
    params["key"] = kSaveKey;
    sendRequest(OnlineOp::kDeleteItem, std::move(params), RouterCallback::Social, this);
}
