#pragma once

#include "App/Text/Language.h"
#include "App/Text/StringPack.h"

#include <array>
#include <bitset>
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace ombrel::io
{
class IFileSystem;
}

constexpr int kStringPackCount = 13;
constexpr int kNoText = -1;

/// Fixes the running index by which the game data names texts, whatever the files hold.
constexpr std::array<int, kStringPackCount> StringPackEntryCounts = {115, 24, 8,  463, 103, 17, 171,
                                                                     94,  25, 61, 104, 12,  28};

/// The packed id by which code names a text.
constexpr int MakeTextId(int pack, int entry)
{
    return pack << 16 | entry;
}

/// Holds the game's localised texts, in UTF-8.
///
/// A text stays valid until the next LoadPack(), or for another language until
/// ClearLanguageCache(). A look-up gives null for no text, "ERR!!" for an id outside the packs and
/// "!!NOT LOADED!!" for a pack that is not in memory.
class StringManager
{
public:
    enum class LoadResult : int
    {
        Ok = 0,
        CannotOpen = -2,
        BadFormat = -3,
    };

    /// Runs at the end of every SetLanguage().
    using LanguageListener = std::function<void(Language)>;

    /// Makes `g_stringManager`, in place of an earlier one. The file system must outlive it.
    static void Create(ombrel::io::IFileSystem& fileSystem);
    static void Destroy();
    /// Between Create() and Destroy() only.
    static StringManager& GetInstance();

    explicit StringManager(ombrel::io::IFileSystem& fileSystem) : m_fileSystem(fileSystem) {}

    /// The texts change with the next LoadPack().
    void SetLanguage(Language language);
    /// True when the data holds that language's texts.
    bool HasTexts(Language language) const;
    void SetLanguageByName(std::string_view name);
    /// Selects the language and loads the packs that the game shows. False when that fails.
    bool SetLanguageAndLoadAll(Language language);
    void SetLanguageListener(LanguageListener listener) { m_listener = std::move(listener); }

    /// Reads the current language's texts and the names of all texts. Without `reload`, packs that
    /// are in memory stay as they are.
    LoadResult LoadPack(bool reload);

    Language GetLanguage() const { return m_language; }
    int GetServiceLanguageIndex() const { return GetLanguageInfo(m_language).serviceIndex; }
    std::string GetLanguageCode() const { return std::string(GetLanguageInfo(m_language).code); }

    /// By packed id.
    const char* GetText(int id) const;
    const char* GetTextByName(std::string_view name) const { return GetText(FindId(name)); }
    /// The packed id of a named text, or kNoText.
    int FindId(std::string_view name) const;
    /// By the running index that the game data uses.
    const char* FindText(int index) const;

    /// For messages to other players. The pack is read on first use.
    const char* GetTextInLanguage(int id, Language language);
    const char* GetTextByIndexInLanguage(int index, Language language);
    void ClearLanguageCache() { m_languageCache.clear(); }

private:
    using Packs = std::array<StringPack, kStringPackCount>;

    LoadResult ReadPacks(Language language, Packs& packs) const;
    LoadResult ReadNames();
    const StringPack* GetLanguagePack(Language language, int pack);

    ombrel::io::IFileSystem& m_fileSystem;
    Language m_language = Language::None;
    std::bitset<kStringPackCount> m_loadSet;
    Packs m_packs;
    std::map<std::string, int, std::less<>> m_nameIndex;
    std::map<std::pair<Language, int>, StringPack> m_languageCache;
    LanguageListener m_listener;
};

extern StringManager* g_stringManager;
extern bool g_languageIsArabic;
extern bool g_languageIsJapanese;

/// With the thousands separator of the current language.
std::string FormatNumber(int value, bool absolute = false);
/// "mm:ss.hh"; hours are dropped.
std::string FormatRaceTime(int milliseconds);
