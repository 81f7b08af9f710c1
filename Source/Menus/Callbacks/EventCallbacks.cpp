// The texts and logos of tracks and championships, facts about brackets, and the daily-race mode.

#include "App/Game.h"
#include "App/Text/StringManager.h"
#include "Data/GameDataManager.h"
#include "Data/TrackList.h"
#include "Menus/Callbacks/CallbackSupport.h"
#include "Menus/MenuCallbacks.h"
#include "Profile/PlayerProfile.h"
#include "Profile/ProfileSaveManager.h"
#include "Profile/ProfileTexts.h"

namespace
{

using namespace menu_callbacks;

/// An unknown bracket is not open.
void IsBracketIdOpenBracket(const FunctionCall& fn)
{
    const int bracketId = IntArg(fn, 0);
    const GameDataManager& data = GameDataManager::GetInstance();
    *fn.result = data.FindBracket(bracketId) && data.IsOpenBracket(bracketId);
}

void GetOwnedCarForBracket(const FunctionCall& fn)
{
    *fn.result = GetCurrentProfile().GetOwnedCarInBracket(IntArg(fn, 0));
}

/// An unknown track is the first.
void GetTrackNameString(const FunctionCall& fn)
{
    *fn.result = FindTextOrEmpty(FindTrack(GetTrackList(), IntArg(fn, 0)).m_nameTextId).c_str();
}

void GetTrackStringId(const FunctionCall& fn)
{
    *fn.result = FindTrack(GetTrackList(), IntArg(fn, 0)).m_logo.c_str();
}

/// Empty for a negative id.
void GetTrackLogoString(const FunctionCall& fn)
{
    *fn.result = GetTrackLogo(GetTrackList(), IntArg(fn, 0)).c_str();
}

/// An unknown championship has empty texts.
void GetChampionshipLogoString(const FunctionCall& fn)
{
    *fn.result = GameDataManager::GetInstance().GetChampionship(IntArg(fn, 0)).m_logo.c_str();
}

void GetChampionshipNameString(const FunctionCall& fn)
{
    const CTemplateChampionship& championship = GameDataManager::GetInstance().GetChampionship(IntArg(fn, 0));
    *fn.result = FindTextOrEmpty(championship.m_nameTextId).c_str();
}

void SetDailyRaceMode(const FunctionCall& fn)
{
    if (!g_game)
        return;
    g_game->m_dailyRace = BoolArg(fn, 0);
    g_game->m_dailyRaceType = -1;
}

void IsDailyRaceMode(const FunctionCall& fn)
{
    *fn.result = g_game && g_game->m_dailyRace;
}

/// What the daily race being driven cost to enter, as the pause menu's leave dialog names it ("1,000 coins"); the
/// empty text outside a daily race or for a free one. Leaving does not pay it back.
void GetDailyRaceEntryText(const FunctionCall& fn)
{
    *fn.result = swfplayer::ASValue(swfplayer::String(""));
    if (!g_game || !g_game->m_dailyRace)
        return;
    const std::vector<CTemplateDailyRace>& templates = GameDataManager::GetInstance().GetDailyRaces();
    const int tab = g_game->m_dailyRaceType;
    if (tab < 0 || tab >= static_cast<int>(templates.size()) || templates[static_cast<size_t>(tab)].m_value6 <= 0)
        return;
    const CTemplateDailyRace& offer = templates[static_cast<size_t>(tab)];
    const std::string text = FormatNumber(offer.m_value6) + (offer.m_value7 == ePriceType::Coins ? " coins" : " cash");
    *fn.result = swfplayer::ASValue(swfplayer::String(text.c_str()));
}

void FreeMPAsyncDiscard(const FunctionCall&) {}

constexpr swfplayer::NativeMethod kCallbacks[] = {
    {"CBIsBracketIdOpenBracket", IsBracketIdOpenBracket},
    {"CBGGetOwnedCarForBracket", GetOwnedCarForBracket},
    {"CBGGetTrackNameString", GetTrackNameString},
    {"CBGGetTrackStringId", GetTrackStringId},
    {"CBGGetTrackLogoString", GetTrackLogoString},
    {"CBGGetChampionshipLogoString", GetChampionshipLogoString},
    {"CBGGetChampionshipNameString", GetChampionshipNameString},
    {"CBGSetDailyRaceMode", SetDailyRaceMode},
    {"CBGIsDailyRaceMode", IsDailyRaceMode},
    {"CBGGetDailyRaceEntryText", GetDailyRaceEntryText},
    {"CBGFreeMPAsyncDiscard", FreeMPAsyncDiscard},
};

}  // namespace

void RegisterMenuEventCallbacks()
{
    Register(kCallbacks);
}
