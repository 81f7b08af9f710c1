#pragma once

#include "swfplayer/avm2/ClassManager.h"
#include "swfplayer/core/object/ASObject.h"
#include "swfplayer/core/player/MovieHooks.h"
#include "swfplayer/core/strings/PermanentStringTable.h"

#include <vector>

namespace swfplayer
{

class Character;
class Context;
class MovieDefImpl;
class MovieDefinitionSub;
class Root;
class SpriteInstance;

/// One script world: the objects, classes and names that the movies on one surface share.
class Player final : public RefCounted
{
public:
    explicit Player(Context* context = nullptr);
    ~Player() override;

    Context* getContext() const { return m_context; }
    ASObject* getGlobal() const { return m_global.get(); }
    ASObject* getStage() const { return m_stage.get(); }
    ClassManager& getClassManager() { return m_classManager; }

    /// The current root, which the player does not keep alive.
    ScriptRoot* getScriptRoot() const { return m_root.get(); }
    void setRoot(ScriptRoot* root) { m_root = root; }

    Root* getRoot() const;
    /// The current root's movie clip, or null.
    ASObject* getRootObject() const;

    /// Reads a movie, or finds it among those that the player has read, ignoring letter case. It lives as long as the
    /// player. A failure is logged and gives null.
    MovieDefImpl* createMovie(const char* path);
    /// Makes a movie the current root, ready for its first advance.
    Ptr<Root> loadRoot(const char* path);
    Ptr<Root> createRoot(MovieDefImpl& movie);
    SpriteInstance* createSpriteInstance(MovieDefinitionSub& definition, SpriteInstance* root, Character* parent,
                                         int id);

    /// "name=value,name=value": the variables that a root clip starts with.
    const String& getStartParameters() const { return m_startParameters; }

    /// The constructor that every new movie clip is given: the global "MovieClip" as the player was made with.
    const ASValue& getMovieClipConstructor() const { return m_movieClipConstructor; }

    ScriptHost* getHostSurface() const { return m_hostSurface; }
    void setHostSurface(ScriptHost* surface) { m_hostSurface = surface; }
    void sendFsCommand(const char* command, const char* arguments) const;

    bool isAs3() const { return m_isAs3; }
    void enableAs3() { m_isAs3 = true; }

    /// What relative paths start from.
    const char* getWorkDir() const { return m_workDir.c_str(); }
    void setWorkDir(const char* directory);

    bool getTextOption() const { return m_textOption; }
    void setTextOption(bool enabled) { m_textOption = enabled; }

    /// `getClockMs` when the player was made.
    uint64_t getStartTime() const { return m_startTime; }

    /// A permanent string with the same text, valid for the player's life.
    const String& internString(const String& text) { return m_strings.intern(text); }

    /// Storage for what lives as long as the player: tags and byte code.
    BlockAllocator& getBlockAllocator() { return m_blocks; }

    /// Holds the characters of a display list while it is walked.
    Array<Ptr<ASObject>>& getKeepAliveStack() { return m_keepAliveStack; }

    /// The collector counts one reference to each listed object.
    void addToHeap(ASObject& object);
    void removeFromHeap(const ASObject& object);
    bool isInHeap(const ASObject* object) const;
    int getHeapSize() const { return m_heap.size(); }

    /// Objects made since the last collection began.
    int getNewObjectCount() const { return m_newObjectCount; }
    int getCollectionId() const { return m_collectionId; }

    /// Finishes the running pass and starts a collection. Before the next step the caller marks what is reachable:
    /// `markRoots`, and `thisAlive` of what the movie holds. No script may be running.
    void beginCollection();

    /// Marks the global object, the stage and the classes.
    void markRoots();

    /// Stamps the object and whatever it leads to, without recursion.
    void mark(ASObject& object);

    /// Goes on with the running collection until `getTicksMs` passes the deadline.
    void collectStep(uint64_t deadlineMs = UINT64_MAX);

    /// Breaks up and releases every object, reachable or not.
    void collectAll();

private:
    enum class CollectionState
    {
        Idle,
        Sweep,  ///< unreached objects let go of each other and leave the list
        Clear   ///< the others let go of those that outlived the sweep
    };

    void initGlobalObject();
    void joinContext();
    void leaveContext();
    /// Reports the movies that something else still holds.
    void clearLibrary();
    void startPass(CollectionState state);
    void sweep(int index);

    Context* m_context = nullptr;
    ScriptHost* m_hostSurface = nullptr;

    // Everything below may point into these two.
    PermanentStringTable m_strings;
    BlockAllocator m_blocks;

    Array<Ptr<ASObject>> m_heap;
    std::vector<ASObject*> m_markedUnvisited;
    CollectionState m_collectionState = CollectionState::Idle;
    int m_collectionId = 1;
    int m_collectionCursor = 0;  ///< passes walk the list from its end
    int m_newObjectCount = 0;
    bool m_hasSurvivors = false;
    bool m_isMarking = false;

    ClassManager m_classManager;
    Ptr<ASObject> m_global;
    Ptr<ASObject> m_stage;
    ASValue m_movieClipConstructor;
    WeakPtr<ScriptRoot> m_root;
    Array<Ptr<ASObject>> m_keepAliveStack;
    StringHash<Ptr<SymbolDefinition>, String> m_library;  ///< the movies, by path
    String m_startParameters;
    String m_workDir;
    uint64_t m_startTime = 0;
    bool m_textOption = false;
    bool m_isAs3 = false;
};

}  // namespace swfplayer
