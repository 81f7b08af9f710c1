// A movie clip's life and its timeline.

#include "swfplayer/display/SpriteInstance.h"

#include "swfplayer/avm1/ActionBuffer.h"
#include "swfplayer/avm2/ASClass.h"
#include "swfplayer/core/io/Log.h"
#include "swfplayer/core/player/Player.h"
#include "swfplayer/host/Root.h"
#include "swfplayer/movie/MovieDefImpl.h"
#include "swfplayer/movie/SoundHandler.h"

namespace swfplayer
{

namespace
{

/// Jumps whose actions jump again are followed this often in one frame step.
constexpr int kMaxGotoBatches = 12;
constexpr int kInlineActions = 32;

}  // namespace

SpriteInstance::SpriteInstance(Player* player, MovieDefinitionSub& definition, SpriteInstance* root, Character* parent,
                               int id)
    : Typed(player, parent, id), m_definition(&definition), m_root(root ? root : this)
{
    // `queueInitActions` relies on there being one flag for each frame.
    if (definition.hasInitActions())
        m_ranInitActions.resize(definition.getFrameCount());
    setConstructor(player->getMovieClipConstructor());
    if (player->isAs3())
    {
        setMouseEnabled(true);
        setClass(player->getClassManager().getClass("flash.display", "MovieClip", true));
    }
}

SpriteInstance::~SpriteInstance() = default;

// Made on first use, so code that reads `m_environment` directly has to allow for null.
ASEnvironment* SpriteInstance::getEnvironment()
{
    if (!m_environment)
        m_environment = std::make_unique<ASEnvironment>(getPlayer(), this);
    return m_environment.get();
}

void SpriteInstance::runEntryScript()
{
    if (auto* movie = objectCast<MovieDefImpl>(m_definition.get()); movie && getPlayer()->isAs3())
        movie->runEntryScripts(*this);
    runAndClear(m_initActions);
}

// Works once, and only for ActionScript 2; an ActionScript 3 clip gets its class in `construct`.
// The clip has its class before its children are initialised.
void SpriteInstance::init()
{
    if (std::exchange(m_initialised, true) || getPlayer()->isAs3())
        return;
    m_definition->applyRegisteredClass(*this);
    getDisplayList().notifyAll();
}

void SpriteInstance::construct()
{
    m_definition->applyRegisteredClass(*this);
    ASObject::construct();
}

// The first step initialises the clip and raises Load, even when it is hidden, but neither moves
// the playhead nor raises EnterFrame. Later steps run parked jumps, move the playhead, raise
// EnterFrame, run the frame's actions and then step the children. A hidden clip skips all of that.
void SpriteInstance::doActions(float seconds)
{
    // A handler may drop the last other reference to the clip.
    const Ptr<SpriteInstance> held = this;
    if (!m_advanced)
    {
        init();
        onEvent({EventId::Load});
    }
    else if (!isVisible())
    {
        return;
    }

    // Starts the flag afresh; the stages below raise it again when they need another step.
    setPendingActions(!m_gotoActions.empty());
    doMouseDrag();
    runGotoActions();
    if (m_playState == PlayState::Play && getFrameCount() > 1)
    {
        setPendingActions(true);
        // Frame 0 keeps its first step: a clip of three frames shows 0, 1, 2 and then 0 again.
        if (m_advanced)
            advancePlayhead();
    }
    if (m_hasEnterFrame)
    {
        if (m_advanced)
            onEvent({EventId::EnterFrame});
        setPendingActions(true);
    }
    runFrameActions();
    DisplayObjectContainer::doActions(seconds);
    // Set last, because the tests above must still see the first step as such.
    m_advanced = true;
}

void SpriteInstance::runGotoActions()
{
    for (int batch = 1; !m_gotoActions.empty(); ++batch)
    {
        // The list is emptied before its actions run, so a jump made by one of them fills it for
        // the next batch.
        runAndClear(m_gotoActions);
        if (batch == kMaxGotoBatches)
        {
            logMessage("stop recursive loop gotoAndPlay/gotoAndStop (more than 10)");
            break;
        }
    }
    runAndClear(m_gotoFrameScript);
}

void SpriteInstance::advancePlayhead()
{
    // The caller makes sure that there is more than one frame. In a clip of ten, frame 9 is
    // followed by 10 % 10 = 0.
    m_currentFrame = (m_currentFrame + 1) % getFrameCount();
    if (m_currentFrame == 0)
        removeObjectsNotOnFirstFrame();
    executeFrameTags(m_currentFrame, false);
}

// Spares the depths that frame 0 fills itself, so a character that stands there from the start can
// live on through the loop.
void SpriteInstance::removeObjectsNotOnFirstFrame()
{
    Array<int, kInlineActions> depths;
    for (const auto& tag : m_definition->getPlaylist(0))
        if (tag->getDepthIdOfReplaceOrAddTag() != kNoPlacementKey)
            depths.push_back(tag->getDepth());
    getDisplayList().removeTimelineObjectsExcept({depths.begin(), depths.end()});
}

void SpriteInstance::runFrameActions()
{
    runAndClear(m_initActions);
    // Has to be asked before the list is emptied.
    if (!m_actions.empty())
        setPendingActions(true);
    runAndClear(m_actions);
    runAndClear(m_pendingFrameScript);
}

// Works on a copy, since a running action may queue more on the same list. Those stay for a later
// run; clearing afterwards would lose them.
void SpriteInstance::runAndClear(ActionList& actions)
{
    Array<ActionBuffer*, kInlineActions> taken;
    taken.append(actions);
    actions.clear();
    executeActions({taken.begin(), taken.end()});
}

void SpriteInstance::runAndClear(ASValue& frameScript)
{
    // Emptied before the call, so that a script set during it is kept.
    if (!frameScript.isUndefined())
        callFunction(getPlayer(), std::exchange(frameScript, {}), this, {}, "<Frame Script>");
}

void SpriteInstance::addActionBuffer(ActionBuffer& actions)
{
    m_actions.push_back(&actions);
    requestFrameStep();
}

void SpriteInstance::executeActions(std::span<ActionBuffer* const> actions)
{
    for (ActionBuffer* buffer : actions)
    {
        ASEnvironment& env = *getEnvironment();
        const int stackSize = env.stack.size();
        buffer->executeAll(env);
        // Drops whatever the buffer left on the stack, so that nothing piles up for the next one.
        env.stack.truncate(stackSize);
    }
}

// With `stateOnly` the tags only bring the display list up to date, which is what a jump needs for
// the frames it passes over.
void SpriteInstance::executeFrameTags(int frame, bool stateOnly)
{
    const Ptr<SpriteInstance> held = this;
    queueInitActions(frame);
    for (const auto& tag : m_definition->getPlaylist(frame))
        stateOnly ? tag->executeState(*this) : tag->execute(*this);
    if (!stateOnly)
        restartStreamSound(frame);

    const ASValue* script = m_frameScripts.get(frame);
    // Also overwrites with undefined, so the script of a frame that was passed over does not run.
    m_pendingFrameScript = script ? *script : ASValue();
    requestFrameStep();
}

void SpriteInstance::queueInitActions(int frame)
{
    if (m_ranInitActions.empty() || m_ranInitActions[frame])
        return;
    m_ranInitActions[frame] = true;
    // The tags queue with `addActionBuffer`.
    std::swap(m_actions, m_initActions);
    for (const auto& tag : m_definition->getInitActions(frame))
        tag->execute(*this);
    // While the lists were swapped, the tags' actions went to the end of the init actions.
    // Swapping back restores the frame's own queue untouched.
    std::swap(m_actions, m_initActions);
}

void SpriteInstance::restartStreamSound(int frame)
{
    const SoundStream& stream = m_definition->getSoundStream();
    if (SoundHandler* handler = getSoundHandler(); handler && stream.handle >= 0 && frame == stream.startFrame)
    {
        // Stopped first, so that a looping clip does not play the stream over itself.
        handler->stopSound(stream.handle);
        handler->playSound(stream.handle, 0);
    }
}

// Goes from the last tag to the first, so that a later change is undone before the one it was
// built on.
void SpriteInstance::executeFrameTagsReverse(int frame)
{
    const TagList tags = m_definition->getPlaylist(frame);
    for (auto tag = tags.rbegin(); tag != tags.rend(); ++tag)
        (*tag)->executeStateReverse(*this, frame);
}

void SpriteInstance::setPlayState(PlayState state)
{
    const SoundStream& stream = m_definition->getSoundStream();
    // Compared before the new state is stored, so the sound is only touched by a real change.
    if (SoundHandler* handler = getSoundHandler(); handler && stream.handle >= 0 && state != m_playState)
        handler->pauseSound(stream.handle, state == PlayState::Stop);
    m_playState = state;
    requestFrameStep();
}

void SpriteInstance::setFPS(float rate)
{
    if (Root* root = getRoot())
        root->setFrameRate(rate);
}

// Going from frame 5 to 2 undoes 5, 4 and 3 and then runs 2. Going from 2 to 5 applies only the
// state of 3 and 4 and then runs 5. A jump to the current frame just stops the clip and repeats
// nothing.
bool SpriteInstance::gotoFrame(int frame)
{
    const bool exists = frame >= 0 && frame < getFrameCount();
    if (!exists || frame == m_currentFrame)
    {
        m_playState = PlayState::Stop;
        return exists;
    }

    const Ptr<SpriteInstance> held = this;
    // What the frame being left has not yet run is parked, to run ahead of the new frame's
    // actions.
    m_gotoActions = std::exchange(m_actions, {});
    const int from = m_currentFrame;
    for (int undone = from; undone > frame; --undone)
        executeFrameTagsReverse(undone);
    for (int skipped = from + 1; skipped < frame; ++skipped)
        executeFrameTags(skipped, true);
    // Anything queued on the way belongs to frames that were passed over.
    m_actions.clear();
    executeFrameTags(frame, false);

    m_currentFrame = frame;
    m_playState = PlayState::Stop;
    m_gotoActions.append(std::exchange(m_actions, {}));
    // Moved out of the way, as the next `executeFrameTags` overwrites the pending script.
    m_gotoFrameScript = std::exchange(m_pendingFrameScript, {});
    if (getPlayer()->isAs3())
        getDisplayList().notifyAll();
    invalidate();
    return true;
}

bool SpriteInstance::gotoLabeledFrame(const String& label)
{
    const std::optional<int> frame = m_definition->getLabeledFrame(label);
    if (frame)
        gotoFrame(*frame);
    return frame.has_value();
}

bool SpriteInstance::gotoFrameByString(const String& frame)
{
    double number = 0.0;
    // "5" goes to frame 4 and "2.7" to frame 1. Text that reads as a number is not looked up as a
    // label.
    return stringToNumber(frame.c_str(), number) ? gotoFrame(numberToInt(std::trunc(number) - 1.0))
                                                 : gotoLabeledFrame(frame);
}

void SpriteInstance::callFrame(const ASValue& frame)
{
    // Only a number counts from 1.
    const int index = frame.isString() ? m_definition->getLabeledFrame(frame.getString()).value_or(frame.toInt())
                                       : std::max(frame.toInt(), 0) - 1;
    // The numbers 0 and below end up as -1 and are refused here.
    if (index < 0 || index >= getFrameCount())
        return logError("error: call_frame('%s') -- unknown frame\n", frame.toString().c_str());

    // An empty list stands in, so that only the called frame's actions are collected. The real
    // queue is back before they run, and receives whatever they add.
    ActionList called;
    std::swap(m_actions, called);
    for (const auto& tag : m_definition->getPlaylist(index))
        if (tag->isActionTag())
            tag->execute(*this);
    std::swap(m_actions, called);
    runAndClear(called);
}

void SpriteInstance::addFrameScript(int frame, const ASValue& function)
{
    if (frame < 0 || frame >= getFrameCount())
        return;
    m_frameScripts.set(frame, function);
    // The tags of this frame have already run and will not fetch the script, so it is made pending
    // here.
    if (frame == m_currentFrame)
    {
        m_pendingFrameScript = function;
        requestFrameStep();
    }
}

// Has to reach the same values that `clearRefs` goes through; a new member that holds a script
// value needs a line in both.
void SpriteInstance::markReferences()
{
    DisplayObjectContainer::markReferences();
    if (m_environment)
        m_environment->thisAlive();
    for (const auto& script : m_frameScripts)
        script.value.thisAlive();
    m_pendingFrameScript.thisAlive();
    m_gotoFrameScript.thisAlive();
    m_definition->markFrameLabels();
    for (const Ptr<ASObject>& object : m_scriptObjects)
        markAlive(object.get());
}

void SpriteInstance::clearRefs(int collectionId)
{
    DisplayObjectContainer::clearRefs(collectionId);
    if (m_environment)
        m_environment->clearRefs(collectionId);
    for (auto& script : m_frameScripts)
        script.value.clearRefs(collectionId);
    m_pendingFrameScript.clearRefs(collectionId);
    m_gotoFrameScript.clearRefs(collectionId);
    for (Ptr<ASObject>& object : m_scriptObjects)
        clearIfUnreached(object, collectionId);
}

}  // namespace swfplayer
