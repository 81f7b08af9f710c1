#pragma once

#include "swfplayer/core/geom/Matrix.h"
#include "swfplayer/core/geom/RGBA.h"
#include "swfplayer/core/geom/Viewport.h"
#include "swfplayer/core/memory/WeakPtrList.h"
#include "swfplayer/core/player/MovieHooks.h"
#include "swfplayer/display/Geometry3D.h"
#include "swfplayer/host/LoadQueue.h"
#include "swfplayer/host/LocalConnectionManager.h"

#include <optional>

namespace swfplayer
{

class ASBitmapData;
class Character;
class MovieDefImpl;
class SpriteInstance;

enum class ScaleMode
{
    ExactFit = 0,
    NoBorder = 1,
    ShowAll = 2,
    NoScale = 3
};

/// Where a movie lies in a viewport of another shape; without a flag, in the centre.
enum StageAlignFlags
{
    AlignBottom = 0x01,
    AlignTop = 0x02,
    AlignLeft = 0x10,
    AlignRight = 0x20
};

/// The last that was heard of any pointer.
struct PointerReport
{
    Point position;  ///< window pixels
    int index = 0;
};

struct DragState
{
    WeakPtr<Character> character;
    bool lockCentre = false;
    std::optional<Rect> bounds;
    std::optional<Point> offset;  ///< from the character to the pointer; taken by the first frame step
};

/// One playing movie: it fits the movie into the window, keeps its frame clock, schedules the collector and draws it.
class Root final : public ScriptRoot
{
public:
    /// Becomes the player's current root.
    Root(Player& player, MovieDefImpl& definition);
    ~Root() override;

    /// Null once the player is gone.
    Player* getPlayer() const;
    SpriteInstance* getRootMovie() const { return m_rootMovie.get(); }
    void setRootMovie(SpriteInstance* clip);
    /// The top of the display tree: the Stage in ActionScript 3, otherwise the root clip.
    Character* getDisplayRoot() const;
    ASObject* getRootObject() const override;
    /// Another movie has been loaded in this one's place: it gets the viewport, and lives at least as long as this.
    void handOverTo(Root& successor);

    int getMovieWidth() const;
    int getMovieHeight() const;
    int getMovieVersion() const;

    // The window.

    /// Does nothing when the rectangle is the one last given, whatever the mode. Raises the Stage's "resize".
    void setViewport(int x, int y, int width, int height, ScaleMode mode);
    /// Fits the movie into the rectangle without remembering that as the viewport.
    void setViewportSilent(int x, int y, int width, int height, ScaleMode mode);
    void setAlign(int flags);
    const Viewport& getViewport() const { return m_viewport; }
    /// Where the movie's frame lies.
    const Viewport& getDisplayViewport() const { return m_displayViewport; }
    /// What the viewport shows, in movie pixels.
    Rect getVisibleFrame() const;
    ScaleMode getScaleMode() const { return m_scaleMode; }
    /// Window pixels per movie pixel.
    float getPixelScale() const { return m_pixelScale; }
    Point stageToMovie(Point point) const { return m_stageToMovie.transform(point); }
    Point movieToStage(Point point) const;

    // Perspective.

    /// In degrees.
    float getFieldOfView() const { return m_fieldOfView; }
    void setFieldOfView(float degrees);
    /// From the eye to the stage, in movie pixels.
    float getPerspectiveDistance() const { return m_perspectiveDistance; }
    Point projectToStage(Point3 point) const;
    PickRay getPickRay(Point moviePoint) const;

    // The pointer.

    /// In whole movie pixels.
    Point getMouseState() const { return m_mouse; }
    void setMouseState(Point moviePoint) { m_mouse = {std::trunc(moviePoint.x), std::trunc(moviePoint.y)}; }
    const PointerReport& getPointerReport() const { return m_pointerReport; }
    void setPointerReport(const PointerReport& report) { m_pointerReport = report; }
    int getActiveController() const override { return m_pointerReport.index; }

    DragState& getDragState() { return m_drag; }
    /// The bounds are in the coordinates of the character's parent.
    void setDrag(Character& character, bool lockCentre, const std::optional<Rect>& bounds);
    void clearDrag() { m_drag = {}; }

    // Time.

    /// Rates outside 1 to 120 frames per second are ignored.
    void setFrameRate(float rate);
    /// Runs the timers, then a frame if one is due; with `catchUp`, every frame that is.
    void advance(float seconds, bool catchUp);
    /// Their `doActions` runs at every advance, whether or not a frame is due.
    WeakPtrList& getTimers() { return m_timers; }
    /// Their messages are delivered at every advance.
    LocalConnectionManager& getLocalConnections() { return m_localConnections; }
    /// Delivered at every advance.
    LoadQueue& getLoadQueue() { return m_loadQueue; }
    /// Makes the next frame start a collection.
    void requestCollection() { m_isCollectionRequested = true; }

    // Drawing.

    RGBA getBackgroundColor() const { return m_backgroundColor; }
    void setBackgroundColor(RGBA colour) { m_backgroundColor = colour; }
    float getBackgroundAlpha() const { return m_backgroundColor.a / 255.0f; }
    /// Whether texts are drawn after, and so above, everything else.
    bool defersCharacters() const { return m_defersCharacters; }
    void setDefersCharacters(bool defers) { m_defersCharacters = defers; }

    /// Has the bitmap carry out its queued draws before the next frame is drawn.
    void addPendingDraw(ASBitmapData& bitmap);

    void display();
    /// For callers that draw characters themselves; `RenderHandler::flush` ends the frame.
    void beginDisplay();

private:
    void computeDisplayViewport(Viewport area);
    void publishVisibleArea();

    void runFrames(float seconds, bool catchUp);
    void applyStartParameters();
    void prepareFirstFrame();
    void startCollectionIfDue(Player& player);

    WeakPtr<Player> m_player;
    Ptr<MovieDefImpl> m_definition;
    Ptr<SpriteInstance> m_rootMovie;
    Ptr<Root> m_successor;

    Viewport m_viewport;
    Viewport m_displayViewport;
    ScaleMode m_scaleMode = ScaleMode::ExactFit;
    int m_alignFlags = 0;
    float m_pixelScale = 1.0f;
    Matrix m_stageToMovie;
    float m_fieldOfView = 55.0f;
    float m_perspectiveDistance = 0.0f;
    RGBA m_backgroundColor = {0, 0, 0, 255};

    Point m_mouse;
    PointerReport m_pointerReport;
    DragState m_drag;

    WeakPtrList m_timers;
    LocalConnectionManager m_localConnections;
    LoadQueue m_loadQueue;
    std::vector<Ptr<ASBitmapData>> m_pendingDraws;
    float m_accumulator = 1.0f;          ///< s; starts full, so that the first advance runs a frame
    float m_frameTime = 1.0f;            ///< s
    float m_collectionCountdown = 0.0f;  ///< s
    bool m_isCollectionRequested = false;
    bool m_isAdvancing = false;
    bool m_advanced = false;
    bool m_defersCharacters = false;
};

}  // namespace swfplayer
