/*
 * Plays the libraries of an animation set on a timeline. `setLibrary` is where it comes together:
 * it gives the timeline the library's clips or time range, and installs its event track as the
 * timeline's listener. A new timeline and a dictionary entry both lead there. Clips are chosen
 * through the dictionary if there is one, whose entries name a library and a clip, and otherwise
 * by the timeline itself.
 */
#include "ombrel/collada/animation/animators/CSceneNodeAnimator.h"

#include "ombrel/IEngineFactory.h"
#include "ombrel/collada/animation/CAnimationSet.h"
#include "ombrel/collada/animation/CTimelineController.h"
#include "ombrel/collada/animation/IAnimationDictionary.h"

namespace ombrel::collada
{
namespace
{

boost::intrusive_ptr<CAnimationSet> makeSetOf(const CColladaDatabase& database)
{
    auto set = makeCounted<CAnimationSet>();
    set->addAnimationLibrary(database);
    // Has to come before the set is handed on, as the constructor sizes the key hints by its track
    // count.
    set->compile();
    return set;
}

}  // namespace

CSceneNodeAnimator::CSceneNodeAnimator(boost::intrusive_ptr<CAnimationSet> set)
    : m_set(std::move(set)), m_keyHints(m_set->getTrackCount())
{
    CSceneNodeAnimator::setTimelineController(getEngineFactory().createTimelineController());
}

CSceneNodeAnimator::CSceneNodeAnimator(const CColladaDatabase& database) : CSceneNodeAnimator(makeSetOf(database)) {}

CSceneNodeAnimator::~CSceneNodeAnimator()
{
    // The timeline is counted and may outlive this animator, but must not go on sending it events.
    detachTimeline();
}

boost::intrusive_ptr<CAnimationSet> CSceneNodeAnimator::getAnimationSet() const
{
    return m_set;
}

const CColladaDatabase& CSceneNodeAnimator::getLibrary() const
{
    // Stands in for an index out of range, such as the -1 of an unset clip id; static, because a
    // reference is returned.
    static const CColladaDatabase noLibrary;
    const bool exists = m_currentLibrary >= 0 && m_currentLibrary < m_set->getLibraryCount();
    return exists ? m_set->getLibrary(m_currentLibrary) : noLibrary;
}

void CSceneNodeAnimator::setLibrary(int index)
{
    m_currentLibrary = index;
    const SRootRecord& root = getLibrary().getRoot();
    m_libraryIsAdditive = root.flags & SRootRecord::EF_RELATIVE_ANIMATION;

    // Any other kind of timeline belongs to another animator, which chooses its clips.
    scene::ITimelineController& timeline = *getTimelineController();
    if (auto* own = dynamic_cast<CTimelineController*>(&timeline))
    {
        own->setClipTable(root.animationClips.span(), getLibrary());
        // The empty table has just made the range 0 to 1, so the file's own range replaces it.
        if (root.animationClips.empty())
            own->setRange(static_cast<float>(root.startTime), static_cast<float>(root.endTime), true);
    }
    m_duration = timeline.getCurrentClipDuration();
    installEventTrack(getEventTrack(root));
}

void CSceneNodeAnimator::installEventTrack(const SAnimationEventTrack* track)
{
    if (!track)
        m_eventDispatcher = nullptr;
    else if (m_eventDispatcher)
        m_eventDispatcher->setEventTrack(*track);
    else
        m_eventDispatcher = makeCounted<CAnimationEventDispatcher>(*track);

    // A dispatcher made just now does not know the callback yet.
    if (m_eventDispatcher && m_eventCallback)
        m_eventDispatcher->setCallback(m_eventCallback);
    getTimelineController()->setEventListener(m_eventDispatcher);
}

void CSceneNodeAnimator::setEventsCallback(AnimationEventCallback callback)
{
    m_eventCallback = std::move(callback);
    if (m_eventDispatcher)
        m_eventDispatcher->setCallback(m_eventCallback);
}

void CSceneNodeAnimator::setTimelineController(boost::intrusive_ptr<scene::ITimelineController> controller)
{
    // Must come first, since afterwards the old timeline can no longer be reached. In the
    // constructor there is none yet.
    detachTimeline();
    ISceneNodeAnimator::setTimelineController(controller ? std::move(controller)
                                                         : makeCounted<CNoTimelineController>());
    setLibrary(m_currentLibrary);
}

void CSceneNodeAnimator::detachTimeline()
{
    if (const auto& timeline = getTimelineController())
        timeline->setEventListener(nullptr);
}

void CSceneNodeAnimator::setCurrentClip(int index)
{
    if (m_dictionary)
        selectDictionaryEntry(index);
    else
        getTimelineController()->setCurrentClip(index);
}

int CSceneNodeAnimator::setCurrentClip(std::string_view name)
{
    if (!m_dictionary)
        return getTimelineController()->setCurrentClip(name);
    const int entry = m_dictionary->getClipIndex(name);
    if (entry < 0)
        return -1;
    selectDictionaryEntry(entry);
    // This is the clip's index within its library, whereas `findClip` returns the dictionary
    // entry. For entry 5, naming clip 2 of library 1, they give 2 and 5; the overload that takes
    // an index expects the 5.
    return getTimelineController()->getCurrentClip();
}

int CSceneNodeAnimator::findClip(std::string_view name) const
{
    return m_dictionary ? m_dictionary->getClipIndex(name) : getTimelineController()->findClip(name);
}

void CSceneNodeAnimator::setAnimationDictionary(const boost::intrusive_ptr<IAnimationDictionary>& dictionary)
{
    m_dictionary = dictionary;
    if (m_dictionary)
        selectDictionaryEntry(m_dictionaryEntry);
}

void CSceneNodeAnimator::selectDictionaryEntry(int entry)
{
    const SAnimationClipID* id = m_dictionary->getClipAt(entry);
    if (!id)
        return;
    // The library goes first: it replaces the clip table that `id->clip` counts in, and selects
    // clip 0.
    setLibrary(id->library);
    getTimelineController()->setCurrentClip(id->clip);
    m_dictionaryEntry = entry;
}

}  // namespace ombrel::collada
