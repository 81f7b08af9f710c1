// A root's life, its frame clock and its drawing.

#include "swfplayer/host/Root.h"

#include "swfplayer/as3/ASBitmapData.h"
#include "swfplayer/core/function/ScriptGuard.h"
#include "swfplayer/core/io/Random.h"
#include "swfplayer/core/io/Time.h"
#include "swfplayer/display/SpriteInstance.h"
#include "swfplayer/host/Context.h"
#include "swfplayer/host/FlashFX.h"
#include "swfplayer/movie/MovieDefImpl.h"
#include "swfplayer/render/RenderHandler.h"

namespace swfplayer
{

namespace
{

constexpr float kMinFrameRate = 1.0f;
constexpr float kMaxFrameRate = 120.0f;

constexpr uint64_t kCollectionBudgetMs = 10;  ///< per advance
constexpr float kCollectionPeriodSeconds = 2.0f;
constexpr int kCollectionThreshold = 256;  ///< new objects

}  // namespace

Root::Root(Player& player, MovieDefImpl& definition) : m_player(&player), m_definition(&definition)
{
    setFieldOfView(m_fieldOfView);
    // Until a window is set, the viewport is the movie's own size.
    m_viewport = {0, 0, getMovieWidth(), getMovieHeight()};
    computeDisplayViewport(m_viewport);
    // A definition without a positive rate leaves the default of one second per frame.
    if (definition.getFrameRate() > 0.0f)
        m_frameTime = 1.0f / definition.getFrameRate();
    player.setRoot(this);
}

Root::~Root() = default;

Player* Root::getPlayer() const
{
    return m_player.get();
}

void Root::setRootMovie(SpriteInstance* clip)
{
    m_rootMovie = clip;
}

ASObject* Root::getRootObject() const
{
    return m_rootMovie.get();
}

Character* Root::getDisplayRoot() const
{
    const Player* player = getPlayer();
    Character* stage = player && player->isAs3() ? objectCast<Character>(player->getStage()) : nullptr;
    // The root clip also stands in while an ActionScript 3 player has no Stage.
    return stage ? stage : m_rootMovie.get();
}

void Root::handOverTo(Root& successor)
{
    // Besides keeping the successor alive, this stops the old root from starting collections.
    m_successor = &successor;
    successor.m_defersCharacters = m_defersCharacters;
    // Copied by hand because setViewportSilent() does not remember the rectangle.
    successor.m_viewport = m_viewport;
    successor.setViewportSilent(m_viewport.x, m_viewport.y, m_viewport.width, m_viewport.height, m_scaleMode);
}

int Root::getMovieWidth() const
{
    return static_cast<int>(m_definition->getWidth());
}

int Root::getMovieHeight() const
{
    return static_cast<int>(m_definition->getHeight());
}

int Root::getMovieVersion() const
{
    return m_definition->getVersion();
}

void Root::setDrag(Character& character, bool lockCentre, const std::optional<Rect>& bounds)
{
    m_drag = {&character, lockCentre, bounds, std::nullopt};
    character.requestFrameStep();
}

void Root::setFrameRate(float rate)
{
    // Written as a negation so that NaN is refused as well.
    if (!(rate >= kMinFrameRate && rate <= kMaxFrameRate))
        return;
    m_frameTime = 1.0f / rate;
    m_definition->setFrameRate(rate);
}

void Root::advance(float seconds, bool catchUp)
{
    const Ptr<Player> player = getPlayer();
    // Scripts run below may drop the last other reference to the player or to this root.
    const Ptr<Root> held = this;
    // The flag is exchanged last, so it is set only when the advance goes ahead. A script that
    // calls back into advance() returns here at once.
    if (!player || !m_rootMovie || std::exchange(m_isAdvancing, true))
        return;

    // Timers, messages and finished loads come before the frame, so its scripts already see their
    // effects.
    m_timers.advanceAll(seconds);
    m_localConnections.deliver(*m_rootMovie);
    m_loadQueue.deliverAll();
    m_accumulator += seconds;
    m_collectionCountdown -= seconds;
    // Taken before runFrames() spends the accumulated time, since the collector needs the answer
    // too.
    const bool isFrameDue = m_accumulator >= m_frameTime;
    if (isFrameDue)
        runFrames(seconds, catchUp);

    // Counted from here, so a slow frame does not eat into the collector's time. A running
    // collection goes on at every advance, but a new one starts only with a frame.
    const uint64_t deadline = getTicksMs() + kCollectionBudgetMs;
    if (isFrameDue)
        startCollectionIfDue(*player);
    player->collectStep(deadline);
    m_isAdvancing = false;
}

void Root::runFrames(float seconds, bool catchUp)
{
    random();
    do
    {
        if (!m_advanced)
            prepareFirstFrame();
        // With 0.1 s accumulated and frames of 0.04 s, catching up runs two frames of 0.04 s each
        // and leaves 0.02 s. Otherwise one frame gets the whole `seconds`, and the fmod below
        // discards the other whole frame, leaving 0.02 s too.
        getDisplayRoot()->doActions(catchUp ? m_frameTime : seconds);
        // Load is raised once, after the actions of the first frame.
        if (!std::exchange(m_advanced, true))
            m_rootMovie->onEvent({EventId::Load});
        m_accumulator -= m_frameTime;
    } while (catchUp && m_accumulator >= m_frameTime);
    m_accumulator = std::fmod(m_accumulator, m_frameTime);
}

void Root::prepareFirstFrame()
{
    // Comes first so that the entry script finds the parameters as members of the root clip.
    applyStartParameters();
    m_rootMovie->runEntryScript();
    if (getPlayer()->isAs3())
        m_rootMovie->construct();
    else
        m_rootMovie->init();
}

void Root::applyStartParameters()
{
    // "a=1,b=2" sets a to "1" and b to "2", both as strings. Only the first equals sign divides,
    // so "a=b=c" sets a to "b=c".
    for (const String& pair : getPlayer()->getStartParameters().split(','))
    {
        const std::string_view text = pair.view();
        const size_t equals = text.find('=');
        // A piece without an equals sign ends the reading, and the pairs after it are not applied.
        if (equals == text.npos)
            return;
        m_rootMovie->writeMember(String(text.substr(0, equals)), String(text.substr(equals + 1)));
    }
}

void Root::startCollectionIfDue(Player& player)
{
    // Both the pause and the number of new objects must be reached; a request overrides both. If
    // the checks below refuse, the request stays set for a later frame.
    const bool isDue = m_collectionCountdown <= 0.0f && player.getNewObjectCount() >= kCollectionThreshold;
    // A root that has been replaced knows nothing of what is reachable, and nor is it known while a script runs.
    if ((!isDue && !m_isCollectionRequested) || m_successor || ScriptGuard::isRunning())
        return;
    m_isCollectionRequested = false;
    m_collectionCountdown = kCollectionPeriodSeconds;

    // What native code holds has to be marked between this call and the next collectStep(). A new
    // member that holds script objects needs its marking here.
    player.beginCollection();
    player.markRoots();
    m_rootMovie->thisAlive();
    m_timers.markAllAlive();
    m_localConnections.markAllAlive();
    if (FlashFX* surface = FlashFX::of(&player))
        surface->markReferences();
}

void Root::addPendingDraw(ASBitmapData& bitmap)
{
    if (std::ranges::find(m_pendingDraws, &bitmap, &Ptr<ASBitmapData>::get) == m_pendingDraws.end())
        m_pendingDraws.emplace_back(&bitmap);
}

void Root::display()
{
    const Ptr<Player> player = getPlayer();
    const Ptr<Root> held = this;
    if (!player || !m_rootMovie || !m_rootMovie->isVisible())
        return;
    // The first frame must have run before there is anything to draw; the accumulator starts full,
    // so one is due.
    if (!m_advanced)
        advance(1.0f, false);
    beginDisplay();
    getDisplayRoot()->display();
    RenderHandler::flush();
}

void Root::beginDisplay()
{
    RenderHandler* renderer = getRenderHandler();
    if (!renderer || !getPlayer())
        return;
    // The list is emptied before the draws run, so a bitmap that is queued meanwhile waits for the
    // next frame and does not disturb the loop.
    for (const Ptr<ASBitmapData>& bitmap : std::exchange(m_pendingDraws, {}))
        bitmap->executeDraws();

    const Rect& frame = m_definition->getFrameRect();
    const Rect visible = getVisibleFrame();
    renderer->setPerspective(m_fieldOfView, static_cast<int>(frame.xMax), static_cast<int>(frame.yMax));
    renderer->setPixelScale(m_pixelScale);
    renderer->resetClip(visible);
    renderer->getDrawState().blendMode = BlendMode::None;
    renderer->setGlyphTextureSource(getPlayer()->getContext());
    renderer->setCurrentRoot(this);
    renderer->beginDisplay(m_backgroundColor, m_viewport, visible);
}

}  // namespace swfplayer
