#pragma once

#include "swfplayer/builtins/ASEventDispatcher.h"
#include "swfplayer/core/player/EventId.h"
#include "swfplayer/display/Geometry3D.h"
#include "swfplayer/display/Placement.h"

#include <memory>
#include <span>

namespace swfplayer
{

class Character;
class CharacterDef;
class DisplayObjectContainer;
class MovieDefinitionSub;
class Root;
class SpriteInstance;
struct BitmapCache;
struct TransformBlock;

/// What a display callback is told.
struct DisplayState
{
    Character* character = nullptr;
    Matrix worldMatrix;
    CxForm worldCxForm;
};

/// Draws the host's own content at a character's place in the drawing order.
using DisplayCallback = void (*)(const DisplayState& state, void* userData);

enum class PlayState : uint8_t
{
    Play,
    Stop
};

/// Base of every display object. Coordinates are pixels.
///
/// A parent owns its children; a child only looks at its parent, and is an orphan once that is gone.
class Character : public Typed<SWFType::Character, ASEventDispatcher>
{
public:
    /// The id of a root clip, and of most characters that scripts make.
    static constexpr int kNoId = -1;
    /// Walks of the tree recurse, so it may be no deeper than this.
    static constexpr int kMaxNesting = 128;

    Character(Player* player, Character* parent, int id);
    ~Character() override;

    /// The characters of all players that exist now.
    static int getLiveCount();

    // The place in the tree.

    int getId() const { return m_id; }
    const String& getName() const { return m_name; }
    void setName(const String& name);
    /// "/a/b"; "/" without a parent.
    String getFullPath() const;

    Character* getParent() const { return m_parent.get(); }
    /// Only sets the link: the parent's display list is the caller's concern.
    void setParent(Character* parent);
    /// What moves with this character, in drawing order. Invalid once a script has run.
    virtual std::span<const Ptr<Character>> getChildren() const { return {}; }
    /// False, and logged, when a new child would make the tree too deep or the characters too many.
    bool hasRoomForChild() const;
    /// Null without a display list; text fields answer the container's type id but have none.
    virtual DisplayObjectContainer* asContainer() { return nullptr; }

    /// The player's current root, or null.
    Root* getRoot() const;
    /// The root clip of the movie that the character came from.
    virtual SpriteInstance* getRootMovie();
    virtual CharacterDef* getDefinition() const { return nullptr; }
    /// The nearest timeline.
    virtual MovieDefinitionSub* getMovieDefinition();
    virtual CharacterDef* findExportedResource(const String& name);

    /// The character itself counts.
    int countAncestors() const;
    /// 0 outside a display list.
    int getDepth() const { return m_depth; }
    void setDepth(int depth) { m_depth = depth; }
    int getClipDepth() const { return m_clipDepth; }
    float getRatio() const { return m_ratio; }
    Placement getPlacement() const { return {m_depth, m_cxForm, m_matrix, m_effect, m_ratio, m_clipDepth}; }
    /// Null records stand for the identity and for no effect.
    void setPlacement(const Placement& placement);
    /// Takes the ratio and those records that are not null.
    void move(const Placement& placement);
    /// Shares the other's records, or copies those that are its own, where `placement` has none.
    void inheritPlacement(const Character& other, const Placement& placement);

    bool isPlacedByTimeline() const { return m_placedByTimeline; }
    void setPlacedByTimeline() { m_placedByTimeline = true; }
    /// False when the timeline's moves leave the character alone.
    virtual bool followsTimeline() const { return true; }

    bool isOnStage() const { return m_onStage; }
    /// Raises addedToStage or removedFromStage here and below; false when nothing changed.
    bool onStageChange(bool onStage);
    /// Raises the player's shared Event, if anything listens for it.
    void raiseEvent(const String& type, bool bubbles = false);

    // Local and world transforms. The setters copy.

    const Matrix& getMatrix() const { return *m_matrix; }
    void setMatrix(const Matrix& matrix);
    const CxForm& getColorTransform() const { return *m_cxForm; }
    void setColorTransform(const CxForm& cxForm);
    const EffectList& getEffect() const { return *m_effect; }
    void setEffect(const EffectList& effect);
    bool isVisible() const { return m_visible; }
    void setVisible(bool visible);
    /// True when the colour transform leaves no alpha.
    bool isTransparent() const { return m_cxForm->a.multiply == 0.0f && m_cxForm->a.add == 0.0f; }

    const Matrix& getWorldMatrix();
    const CxForm& getWorldCxForm();
    /// Brings both up to date, given that the parent's are, as they are while the tree is drawn.
    void updateWorldTransform();
    /// The bound and the cached picture of this character and its ancestors are out of date.
    void invalidate();

    /// Null until the character has a value of its own.
    const TransformBlock* findTransformBlock() const { return m_transformBlock.get(); }
    TransformBlock& getTransformBlock();

    bool is3D() const;
    /// Makes the character 3D, and everything between it and a 3D ancestor or descendant.
    TransformBlock& mark3D();
    Matrix4 getLocalMatrix3D() const;
    Matrix4 getWorldMatrix3D() const;

    // Bounds and hit tests. Bounds are in the parent's coordinates, and so are the points that are tested.

    /// Without regard to 3D.
    virtual Rect getBound();
    /// Of a 3D character, the projection of its box.
    Rect getBoundInParent();
    /// On the stage, through the 3D transforms of the ancestors.
    Rect getStageBound();
    /// `getBoundInParent` through the parent's world matrix.
    Rect getWorldBound();
    /// Widens the box to hold the character, whose parent `matrix` places.
    virtual void accumulateBound3D(const Matrix4& matrix, Box3& box);
    float getWidth();
    float getHeight();

    Point parentToLocal(Point point) const;
    Point globalToLocal(Point point);
    /// Where the pointer is on the stage, or on the 3D surface that the character is shown on.
    Point getMousePosition() const;

    virtual Character* pointTest(Point) { return nullptr; }
    /// The object under the pointer that should get its events.
    virtual Character* findMouseEntity(Point point, const PickRay&) { return pointTest(point); }
    virtual bool hitTestPoint(Point, bool /*shapeFlag*/) { return false; }
    /// Whether the bounds on the stage overlap or touch.
    bool hitTestObject(Character& other);

    // Input.

    virtual bool canHandleMouseEvent() const { return false; }
    virtual bool isEnabled() const { return true; }
    bool isMouseEnabled() const { return m_mouseEnabled; }
    void setMouseEnabled(bool enabled) { m_mouseEnabled = enabled; }
    /// The keyboard focus.
    virtual bool acceptsFocus() const { return false; }
    virtual void setFocus() {}
    virtual void killFocus() {}
    /// Whether the character has a handler for key presses.
    virtual bool onKeyPress() { return false; }
    /// A pointer event in an ActionScript 1/2 movie. Tags know it by its id, and scripts by the name of a method.
    virtual void onPointerEvent(EventId::Id id, const String& methodName);

    // Time.

    /// The frame step. A parent gives it only to children with pending actions.
    void doActions(float /*seconds*/) override { m_pendingActions = false; }
    bool hasPendingActions() const { return m_pendingActions; }
    void setPendingActions(bool pending) { m_pendingActions = pending; }
    /// Sets the flag here and on every ancestor.
    void requestFrameStep();
    /// Follows the pointer, if the root drags this character.
    void doMouseDrag();
    virtual void executeFrameTags(int /*frame*/, bool /*stateOnly*/) {}
    virtual PlayState getPlayState() const { return PlayState::Stop; }

    // Drawing.

    virtual void display() {}
    /// How a parent draws a child: through its mask and its bitmap cache, if it has them.
    void displayAsChild();
    void setDisplayCallback(DisplayCallback callback, void* userData);
    /// What can be drawn calls this after drawing itself. Without a callback it does nothing.
    void invokeDisplayCallback();

    Character* getMask() const;
    void setMask(Character* mask);
    /// True while it is another character's `mask`.
    bool isMask() const { return m_isMask; }
    void setCacheAsBitmap(bool enabled);

    // Scripts.

    bool getStandardMember(StandardMember id, ASValue& result) override;
    bool setStandardMember(StandardMember id, const ASValue& value) override;
    ASEventDispatcher* getEventParent() const override { return getParent(); }
    bool isOnTimeline() const override { return m_depth != 0 || (!getParent() && m_id == kNoId); }
    SymbolDefinition* findExportedSymbol(const String& name) override;
    void markReferences() override;
    void clearRefs(int collectionId) override;

protected:
    /// True once after each change of the character's matrix or of anything below it.
    bool takeBoundDirty() { return std::exchange(m_boundDirty, false); }

private:
    friend class DisplayList;

    void shareMatrix(const Matrix* matrix);
    void shareColorTransform(const CxForm* cxForm);
    void shareEffect(const EffectList* effect);
    void invalidateParent();
    void updateWorldMatrix();
    void updateWorldCxForm();
    void remark3DDescendants();
    Rect projectBound(const Matrix4& parentMatrix);

    bool getGeometryMember(StandardMember id, ASValue& result);
    void setPosition(StandardMember axis, float value);
    void setScaleOrRotation(StandardMember id, float value);
    bool getLoaderInfo(ASValue& result);

    bool drawsFromCache() const;
    void displayMasked(Character& mask);
    void updateBitmapCache();
    void renderIntoCache(BitmapCache& cache);
    void drawBitmapCache(Character* mask);

    WeakPtr<Character> m_parent;
    String m_name;

    // Each points at a shared default, at a tag's record or into the block.
    const Matrix* m_matrix = &Matrix::identity;
    const CxForm* m_cxForm = &CxForm::identity;
    const EffectList* m_effect = nullptr;
    std::unique_ptr<TransformBlock> m_transformBlock;

    Matrix m_worldMatrix;
    CxForm m_worldCxForm;

    int m_id = kNoId;
    int m_depth = 0;
    int m_clipDepth = 0;
    float m_ratio = 0.0f;

    bool m_worldMatrixDirty = true;
    bool m_worldCxFormDirty = true;
    bool m_boundDirty = true;
    bool m_cacheDirty = true;
    bool m_cacheAsBitmap = false;
    bool m_visible = true;
    bool m_mouseEnabled = false;
    bool m_pendingActions = true;
    bool m_isMask = false;
    bool m_isDrawingAsMask = false;
    bool m_isBeingRemoved = false;  ///< while the handlers of its removal run
    bool m_onStage = false;
    bool m_placedByTimeline = false;
    bool m_has3DDescendants = false;
};

/// Calls a script method of a movie clip, or of the clip that the character stands in; undefined without one.
ASValue callMethod(Character& character, const String& name, std::span<const ASValue> arguments = {});

}  // namespace swfplayer
