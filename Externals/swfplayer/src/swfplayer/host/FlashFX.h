#pragma once

#include "swfplayer/core/player/Player.h"
#include "swfplayer/host/CharacterHandle.h"
#include "swfplayer/host/PointerInput.h"
#include "swfplayer/host/Root.h"

#include <array>

namespace swfplayer
{

/// Hears what happens on a surface.
class FlashFXListener
{
public:
    virtual ~FlashFXListener() = default;

    /// Before the movie gets the event.
    virtual void onPointerEvent(PointerEvent&) {}
    /// False suppresses the event. Presses, clicks and releases outside are not asked about.
    virtual bool acceptPointerEvent(PointerEvent&) { return true; }
    virtual void onFSCommand(const char* /*command*/, const char* /*arguments*/) {}
    virtual void onClassDefined(ASClass&) {}
};

/// Hosts one movie, in a player of its own, as a surface of the user interface. A script may unload or reload the
/// surface that it runs on, but not destroy it.
class FlashFX : public ScriptHost
{
public:
    /// The bits that narrow `collectCharacters`. The first, second and fourth leave out whole subtrees.
    enum CollectFlags
    {
        CollectVisible = 0x01,
        CollectEnabled = 0x02,
        CollectNamed = 0x04,
        CollectMovieClips = 0x08,
        CollectAll = 0x10,
        CollectExactName = 0x40
    };

    FlashFX();
    virtual ~FlashFX();
    FlashFX(const FlashFX&) = delete;
    FlashFX& operator=(const FlashFX&) = delete;

    /// The surface that hosts the player, or null.
    static FlashFX* of(const Player* player);

    /// A null context stands for the global one. A movie that cannot be loaded leaves `getRoot` null.
    virtual void load(const char* path, Context* context = nullptr);
    virtual void unload();
    /// Without `catchUp` at most one frame runs.
    virtual void update(int milliseconds, bool catchUp);
    void render();

    void setViewport(int x, int y, int width, int height, ScaleMode mode);
    void setViewportSilent(int x, int y, int width, int height, ScaleMode mode);
    void setPlayerTextFlag(bool enabled);
    /// Draws texts after, and so above, everything else.
    void setRootBatchFlag(bool enabled);

    Player* getPlayer() const { return m_player.get(); }
    Root* getRoot() const;
    const String& getFileName() const { return m_fileName; }
    /// The root clip.
    CharacterHandle getRootHandle() const;

    /// Follows the path from `start`, then from the root clip. Failing that it searches below each, breadth first:
    /// every name of a dotted path may then lie at any depth below the one before.
    Character* findCharacter(const char* path, Character* start = nullptr);
    CharacterHandle find(const char* path, const CharacterHandle& start = {});
    /// `start` and what lies below it, depth first, whose names contain the pattern; null matches every name.
    static std::vector<CharacterHandle> collectCharacters(const CharacterHandle& start, const char* pattern,
                                                          unsigned flags);
    /// Lays out the text fields at or below `start`, by default the root clip.
    void refreshTexts(const CharacterHandle& start = {});

    /// An index outside 0 to 3 is ignored.
    virtual void setCursorState(const CursorState& state, int index);
    void setFocus(const CharacterHandle& object, int index, bool fromPress);
    void dispatchPointerEvent(PointerEvent& event);
    const PointerState& getPointerState(int index) const { return m_pointers[index]; }
    void setPointerEnabled(int index, bool enabled) { m_pointers[index].enabled = enabled; }
    /// Keeps the objects that the surface holds through the running collection.
    virtual void markReferences();

    bool isInputActive() const { return m_inputActive; }
    void setInputMode(int mode) { m_inputMode = mode; }
    /// True forces `InputPlainFlash` alone; false brings back the mode from before.
    virtual void setInputEnabled(bool plainFlash);

    /// Null restores the default, which accepts everything.
    void setListener(FlashFXListener* listener) { m_listener = listener ? listener : &m_defaultListener; }
    void onClassDefined(ASClass& definedClass) override { m_listener->onClassDefined(definedClass); }
    void onFSCommand(const char* command, const char* arguments) override;

protected:
    bool isAs3() const { return m_player && m_player->isAs3(); }

private:
    class MovieLock;
    class PointerStep;

    /// A place from which the search goes on, with what is left of the path.
    struct SearchEntry
    {
        Character* character = nullptr;
        std::string_view path;
    };

    bool hasInputMode(InputMode bit) const { return (m_inputMode & bit) != 0; }
    Character* searchBreadthFirst(Character& start, std::string_view path);
    void followCurrentRoot();
    void releaseMovie();
    void completeFinishedReleases();
    void releasePointerTargets();

    Ptr<Player> m_player;
    Ptr<Root> m_root;
    String m_fileName;
    std::vector<SearchEntry> m_searchQueue;  ///< only kept for its capacity

    std::array<PointerState, kPointerCount> m_pointers;
    int m_inputMode = 0;
    std::optional<int> m_savedInputMode;
    bool m_inputActive = true;

    FlashFXListener m_defaultListener;
    FlashFXListener* m_listener = &m_defaultListener;
};

}  // namespace swfplayer
