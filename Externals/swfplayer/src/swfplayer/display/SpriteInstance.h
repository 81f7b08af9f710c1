#pragma once

#include "swfplayer/core/player/EventId.h"
#include "swfplayer/display/DisplayObjectContainer.h"
#include "swfplayer/movie/MovieDefinitionSub.h"

namespace swfplayer
{

class ActionBuffer;
class ASArray;
class ASGraphics;
class CanvasDefinition;
class ASTransform;

/// A handler that a placement tag gives its clip.
struct SwfEvent
{
    EventId event;
    ASValue handler;
};

/// A character that a timeline puts on the display list.
struct PlacedSymbol
{
    int id = 0;
    String className;  ///< finds an imported character when the id is unknown
    String name;
    Array<SwfEvent> events;
    bool replaces = true;  ///< what stands at its depth
    bool cacheAsBitmap = false;
};

/// A movie clip: a container that plays a timeline. Frames count from 0.
class SpriteInstance : public Typed<SWFType::MovieClip, DisplayObjectContainer>
{
public:
    /// A clip without a root clip is its own.
    SpriteInstance(Player* player, MovieDefinitionSub& definition, SpriteInstance* root, Character* parent, int id);
    ~SpriteInstance() override;

    CharacterDef* getDefinition() const override { return m_definition.get(); }
    MovieDefinitionSub* getMovieDefinition() override { return m_definition.get(); }
    SpriteInstance* getRootMovie() override { return m_root.get(); }
    CharacterDef* findExportedResource(const String& name) override;
    /// Both are 0 for a clip that is not a whole movie.
    uint32_t getBytesLoaded() const;
    uint32_t getBytesTotal() const;

    // The timeline.

    int getCurrentFrame() const { return m_currentFrame; }
    int getFrameCount() const { return m_definition->getFrameCount(); }
    int getFramesLoaded() const { return m_definition->getLoadingFrame(); }
    PlayState getPlayState() const override { return m_playState; }
    void setPlayState(PlayState state);
    /// Of the whole movie.
    void setFPS(float rate);

    /// A jump stops the clip, even when there is no such frame. The frame's scripts run at the next frame step.
    bool gotoFrame(int frame);
    /// An unknown label changes nothing.
    bool gotoLabeledFrame(const String& label);
    /// A number, counted from 1, or a label.
    bool gotoFrameByString(const String& frame);
    /// Runs a frame's actions now, without going there.
    void callFrame(const ASValue& frame);
    void addFrameScript(int frame, const ASValue& function);

    /// Runs the movie's ActionScript 3 entry script and the queued init actions.
    void runEntryScript();
    void init() override;
    void construct() override;
    void doActions(float seconds) override;
    void executeFrameTags(int frame, bool stateOnly) override;

    /// Queues actions for the end of the frame step. They belong to a definition.
    void addActionBuffer(ActionBuffer& actions);
    /// Runs them now, in the clip's environment.
    void executeActions(std::span<ActionBuffer* const> actions);

    // What placement tags do.

    /// Null when the id is unknown, or when the same character already stands there and has only been moved.
    Character* addDisplayObject(const PlacedSymbol& symbol, const Placement& placement);
    void replaceDisplayObject(const PlacedSymbol& symbol, const Placement& placement);
    /// Puts back what stood at a depth before the frame, as it stood then; false when nothing was placed there.
    bool restorePreviousPlacement(int frame, int depth, int id);
    void removeDisplayObjectByName(const String& name);

    // What scripts do. Each gives the new character, or null.

    SpriteInstance* attachMovie(const String& exportName, const String& name, int depth);
    SpriteInstance* createEmptyMovieClip(const String& name, int depth);
    Character* createTextField(const String& name, int depth, int x, int y, int width, int height);
    /// A sibling with the same timeline, placement, drawing and members.
    SpriteInstance* clone(const String& name, int depth);
    Character* replaceMe(CharacterDef& definition);
    /// A clip without a parent makes the movie the player's root.
    SpriteInstance* replaceWithMovie(MovieDefImpl& movie);

    // Drawing by script. Each drawing is a child, put on top when it is first asked for.

    /// ActionScript 2's, for being drawn into.
    CanvasDefinition& getCanvas();
    void removeCanvas();
    /// ActionScript 3's.
    ASGraphics& getGraphics();

    // Variables, by path.

    void setVariable(const char* path, const char* text);
    void setVariable(const char* path, const char16_t* text);
    /// Empty for anything but a string.
    String getVariable(const char* path);
    void setDisplayCallbackByPath(const char* path, DisplayCallback callback, void* userData);

    bool isEnabled() const override { return m_enabled; }
    bool canHandleMouseEvent() const override;
    bool onKeyPress() override;
    void display() override;

    const char* typeOf() const override { return "movieclip"; }
    ASEnvironment* getEnvironment() override;
    bool getStandardMember(StandardMember id, ASValue& result) override;
    bool setStandardMember(StandardMember id, const ASValue& value) override;
    /// A child hides a member of its name.
    bool getMember(const String& name, ASValue& result) override;
    void onMemberSet(const String& name, const ASValue& value) override;
    bool onEvent(const EventId& event) override;
    void enumerate(Array<ASValue>& names) override;
    void dump(const String& indentation) const override;
    void markReferences() override;
    void clearRefs(int collectionId) override;

private:
    using ActionList = Array<ActionBuffer*>;

    /// What a clip only has once a script has asked for it.
    enum ScriptObject
    {
        CanvasCharacter,
        GraphicsObject,
        TransformObject,
        FilterArray,  ///< as it was last assigned
        ScriptObjectCount
    };

    /// The length of a frame step that is given out of turn.
    static constexpr float kFirstStepSeconds = 1.0f;

    void runGotoActions();
    void advancePlayhead();
    void removeObjectsNotOnFirstFrame();
    void runFrameActions();
    void runAndClear(ActionList& actions);
    void runAndClear(ASValue& frameScript);
    void queueInitActions(int frame);
    void restartStreamSound(int frame);
    void executeFrameTagsReverse(int frame);

    CharacterDef* findSymbol(int id) const;
    Character* createPlacedCharacter(CharacterDef& definition, int id);
    void constructPlaced(Character& character);
    SpriteInstance* addScriptClip(MovieDefinitionSub& definition, int id, const String& name,
                                  const Placement& placement);
    void takeMyPlace(DisplayObjectContainer& parent, Character& successor);

    ASValue getCurrentLabel();
    ASTransform& getTransformObject();
    void setTransform(ASTransform& source);
    void setFilters(ASArray& filters);
    void addDrawing(Character& drawing);
    void copyCanvasTo(SpriteInstance& copy);
    void drawReflection();

    Ptr<MovieDefinitionSub> m_definition;
    WeakPtr<SpriteInstance> m_root;
    std::unique_ptr<ASEnvironment> m_environment;

    ActionList m_actions;      ///< of the current frame
    ActionList m_gotoActions;  ///< parked by a jump
    ActionList m_initActions;
    std::vector<bool> m_ranInitActions;  ///< by frame; empty when the movie has none
    IdHash<ASValue> m_frameScripts;
    ASValue m_pendingFrameScript;
    ASValue m_gotoFrameScript;

    std::array<Ptr<ASObject>, ScriptObjectCount> m_scriptObjects;

    int m_currentFrame = 0;
    PlayState m_playState = PlayState::Play;
    bool m_hasEnterFrame = false;
    bool m_enabled = true;
    bool m_initialised = false;
    bool m_advanced = false;
};

}  // namespace swfplayer
