/*
 * Loads string packs from a language's file and finds texts by packed id, by name or by running
 * index. Names and running indexes are first turned into a packed id, whose high half picks the
 * pack and low half the entry. Choosing a language and loading its texts are separate steps, so a
 * load has to follow SetLanguage(). Texts in other languages go through a cache of their own and
 * leave the loaded packs alone.
 */
#include "App/Text/StringManager.h"

#include "App/Core/Log.h"
#include "Data/DataFile.h"
#include "Online/COnlineManager.h"
#include "ombrel/core/ByteReader.h"
#include "ombrel/io/IFileSystem.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>

StringManager* g_stringManager = nullptr;
bool g_languageIsArabic = false;
bool g_languageIsJapanese = false;

namespace
{

constexpr char kBadId[] = "ERR!!";
constexpr char kNotLoaded[] = "!!NOT LOADED!!";
constexpr std::string_view kNoName = " ";

/// The two others hold only messages to other players.
constexpr int kShownPacks[] = {0, 1, 3, 4, 5, 6, 7, 8, 9, 10, 12};

std::unique_ptr<StringManager> g_ownedManager;

// The shift keeps the sign, so a negative id gives a negative pack, which IsValidPack() rejects.
int PackOf(int id)
{
    return id >> 16;
}

bool IsValidPack(int pack)
{
    return pack >= 0 && pack < kStringPackCount;
}

const char* TextOf(const StringPack& pack, int id)
{
    if (!pack.IsLoaded())
        return kNotLoaded;
    const int entry = id & 0xFFFF;
    return entry < pack.GetCount() ? pack.GetText(entry) : kBadId;
}

// Walks the packs, taking off each one's fixed count. Index 140 loses 115 and then 24, which
// leaves 1, below the 8 of pack 2: the result is pack 2, entry 1. A negative index, or one from
// 1225 on, gives kNoText.
int IdOfIndex(int index)
{
    for (int pack = 0; pack < kStringPackCount && index >= 0; ++pack)
    {
        if (index < StringPackEntryCounts[pack])
            return MakeTextId(pack, index);
        index -= StringPackEntryCounts[pack];
    }
    return kNoText;
}

}  // namespace

void StringManager::Create(ombrel::io::IFileSystem& fileSystem)
{
    g_ownedManager = std::make_unique<StringManager>(fileSystem);
    g_stringManager = g_ownedManager.get();
}

void StringManager::Destroy()
{
    // The shared pointer is cleared before the object goes, so it never points at a destroyed
    // manager.
    g_stringManager = nullptr;
    g_ownedManager.reset();
}

StringManager& StringManager::GetInstance()
{
    return *g_stringManager;
}

// The flags, the listener and GetLanguage() follow at once, while GetText() still answers from the
// packs loaded before. The listener runs even when the language stays the same.
void StringManager::SetLanguage(Language language)
{
    // The online profile names the player's language.
    if (language != m_language)
        COnlineManager::GetInstance().setSyncNeeded(true, true);
    g_languageIsArabic = language == Language::Arabic;
    g_languageIsJapanese = language == Language::Japanese;
    m_language = language;
    if (m_listener)
        m_listener(language);
}

void StringManager::SetLanguageByName(std::string_view name)
{
    SetLanguage(FindLanguage(name));
}

// The packs join the load set for good, so later LoadPack() calls cover them too.
bool StringManager::SetLanguageAndLoadAll(Language language)
{
    SetLanguage(language);
    for (const int pack : kShownPacks)
        m_loadSet.set(pack);
    return LoadPack(true) == LoadResult::Ok;
}

StringManager::LoadResult StringManager::LoadPack(bool reload)
{
    // Reading into a local array keeps the loaded texts intact when the file is missing or broken.
    Packs packs;
    if (const LoadResult result = ReadPacks(m_language, packs); result != LoadResult::Ok)
        return result;

    for (int pack = 0; pack < kStringPackCount; ++pack)
    {
        // Only packs in the load set are kept; the others were read just to get past them in the
        // file.
        if (m_loadSet[pack] && (reload || !m_packs[pack].IsLoaded()))
            m_packs[pack] = std::move(packs[pack]);
    }
    // The texts are already replaced here, so a failure from this step reports an error with the
    // new texts in place.
    return ReadNames();
}

const char* StringManager::GetText(int id) const
{
    // Without this test kNoText would count as a bad pack and show "ERR!!" instead of giving null.
    if (id == kNoText)
        return nullptr;
    return IsValidPack(PackOf(id)) ? TextOf(m_packs[PackOf(id)], id) : kBadId;
}

int StringManager::FindId(std::string_view name) const
{
    const auto found = m_nameIndex.find(name);
    return found == m_nameIndex.end() ? kNoText : found->second;
}

const char* StringManager::FindText(int index) const
{
    return GetText(IdOfIndex(index));
}

// The current language is answered from the loaded packs, where a pack outside the load set gives
// "!!NOT LOADED!!". Another language gives null when its file cannot be read.
const char* StringManager::GetTextInLanguage(int id, Language language)
{
    if (language == m_language)
        return GetText(id);
    const StringPack* pack = GetLanguagePack(language, PackOf(id));
    return pack ? TextOf(*pack, id) : nullptr;
}

const char* StringManager::GetTextByIndexInLanguage(int index, Language language)
{
    return GetTextInLanguage(IdOfIndex(index), language);
}

// Language::None is a valid value, but its file holds names, not texts.
bool StringManager::HasTexts(Language language) const
{
    return language != Language::None && IsValidLanguage(language) &&
           m_fileSystem.fileExists(GetLanguageInfo(language).fileName);
}

StringManager::LoadResult StringManager::ReadPacks(Language language, Packs& packs) const
{
    const char* fileName = GetLanguageInfo(language).fileName;
    const auto bytes = ReadWholeFile(m_fileSystem, fileName);
    if (!bytes)
    {
        LogError("%s: the file cannot be read", fileName);
        return LoadResult::CannotOpen;
    }

    // The file holds a 16-bit pack count, one 32-bit text size for each pack, and then the records
    // in pack order. A record can only be found by reading those before it, so the loop stops at
    // the first bad one.
    ombrel::core::ByteReader reader(*bytes);
    bool sound = reader.readU16() == kStringPackCount;
    const auto textSizes = reader.read<std::array<uint32_t, kStringPackCount>>();
    for (int pack = 0; pack < kStringPackCount && sound; ++pack)
        sound = packs[pack].Read(reader, textSizes[pack]);
    if (!sound || !reader.ok())
    {
        LogError("%s: not a whole string-pack file", fileName);
        return LoadResult::BadFormat;
    }
    return LoadResult::Ok;
}

// The file of Language::None has the same layout, with a text's name in the place of the text.
// Pack and entry there therefore give the packed id directly. If a name occurs twice, the later
// entry wins.
StringManager::LoadResult StringManager::ReadNames()
{
    Packs names;
    if (const LoadResult result = ReadPacks(Language::None, names); result != LoadResult::Ok)
        return result;

    for (int pack = 0; pack < kStringPackCount; ++pack)
    {
        for (int entry = 0; entry < names[pack].GetCount(); ++entry)
        {
            // A single space marks an entry without a name. The comparison is by content, because
            // one side is a string view.
            if (const char* name = names[pack].GetText(entry); name != kNoName)
                m_nameIndex[name] = MakeTextId(pack, entry);
        }
    }
    return LoadResult::Ok;
}

// Reads the whole file but caches only the pack asked for. A failed read is not cached, so the
// next call tries again.
const StringPack* StringManager::GetLanguagePack(Language language, int pack)
{
    if (!IsValidPack(pack) || !IsValidLanguage(language))
        return nullptr;
    if (const auto cached = m_languageCache.find({language, pack}); cached != m_languageCache.end())
        return &cached->second;

    Packs packs;
    if (ReadPacks(language, packs) != LoadResult::Ok)
        return nullptr;
    // Map elements do not move when others are added, so this pointer holds until the cache is
    // cleared.
    return &(m_languageCache[{language, pack}] = std::move(packs[pack]));
}

std::string FormatNumber(int value, bool absolute)
{
    constexpr int kGroupSize = 3;
    const Language language = g_stringManager ? g_stringManager->GetLanguage() : Language::None;
    // The 64-bit absolute value also covers the lowest int, whose positive counterpart does not
    // fit in an int.
    std::string digits = std::to_string(std::llabs(value));

    // In French and Spanish 1234 stays "1234", while 12345 becomes "12 345".
    const bool leavesFourDigitsWhole = language == Language::French || language == Language::Spanish;
    if (digits.size() != kGroupSize + 1 || !leavesFourDigitsWhole)
    {
        // Works from the right, so an insertion does not shift the places still to come: 1234567
        // gets separators at 4 and then at 1.
        for (auto gap = std::ssize(digits) - kGroupSize; gap > 0; gap -= kGroupSize)
            digits.insert(digits.begin() + gap, GetLanguageInfo(language).thousandsSeparator);
    }
    return value < 0 && !absolute ? '-' + digits : digits;
}

// The sign is taken from the whole value, since -500 has zero minutes and would lose it. The parts
// are made positive one by one: -83456 gives "-01:23.45", with the last digit cut off, not
// rounded.
std::string FormatRaceTime(int milliseconds)
{
    char text[16];
    std::snprintf(text, sizeof text, "%s%02d:%02d.%02d", milliseconds < 0 ? "-" : "",
                  std::abs(milliseconds / 60000 % 60), std::abs(milliseconds / 1000 % 60),
                  std::abs(milliseconds % 1000) / 10);
    return text;
}
