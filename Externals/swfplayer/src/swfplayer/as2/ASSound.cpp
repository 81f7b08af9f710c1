/*
 * Ties a script's sound object to the sound handler through an integer handle. `attachSound`
 * borrows the handle of an exported sample, while `loadSound` obtains one that the object owns,
 * and the playback functions pass on whichever is current. `withHandler` checks `this` and the
 * handler before they run.
 */
#include "swfplayer/as2/ASSound.h"

#include "swfplayer/core/function/FunctionCall.h"
#include "swfplayer/core/io/Log.h"
#include "swfplayer/core/player/Natives.h"
#include "swfplayer/core/player/Player.h"
#include "swfplayer/movie/SoundSample.h"

namespace swfplayer
{

namespace
{

constexpr int kMaxVolume = 100;

void attachSound(const FunctionCall& fn)
{
    if (fn.nargs < 1)
        return logError("attach sound needs one argument\n");
    auto* sound = fn.thisAs<ASSound>();
    if (!sound)
        return;
    // The object's own target is preferred. Without one, or once it has been destroyed, the export
    // is searched from the environment's current target.
    Character* target = sound->getTarget() ? sound->getTarget() : objectCast<Character>(fn.env->getTarget());
    CharacterDef* resource = target ? target->findExportedResource(fn.arg(0).getString()) : nullptr;
    // The handle still belongs to the sample, so it is stored as not owned and is not deleted with
    // this object.
    if (const auto* sample = objectCast<SoundSample>(resource))
        sound->setSound(sample->getHandle(), false);
    else if (resource)
        logError("sound sample is NULL\n");
}

/// The first argument, an offset in seconds, has no effect.
void start(ASSound& sound, SoundHandler& handler, const FunctionCall& fn)
{
    handler.playSound(sound.getHandle(), fn.intArg(1, 0));
}

void stop(ASSound& sound, SoundHandler& handler, const FunctionCall&)
{
    handler.stopSound(sound.getHandle());
}

void changeVolume(ASSound& sound, SoundHandler& handler, const FunctionCall& fn)
{
    // A volume out of range is ignored, not clamped: 150 leaves the present volume as it was.
    if (const int volume = fn.arg(0).toInt(); volume >= 0 && volume <= kMaxVolume)
        handler.setVolume(sound.getHandle(), volume);
}

void loadSound(ASSound& sound, SoundHandler& handler, const FunctionCall& fn)
{
    if (fn.nargs < 2)
        return;
    const String path = makeFullPath(sound.getPlayer()->getWorkDir(), fn.arg(0).toCString());
    // A negative handle means that loading failed, and the object then keeps its previous sound.
    if (const int handle = handler.loadSound(path.c_str()); handle >= 0)
        sound.setSound(handle, true);
}

void getPosition(ASSound& sound, SoundHandler& handler, const FunctionCall& fn)
{
    *fn.result = handler.getPosition(sound.getHandle());
}

// Taking the function as a template argument gives each instantiation the plain callback signature
// that the method table needs.
template <void (*Method)(ASSound&, SoundHandler&, const FunctionCall&)>
void withHandler(const FunctionCall& fn)
{
    auto* sound = fn.thisAs<ASSound>();
    if (SoundHandler* handler = getSoundHandler(); sound && handler)
        Method(*sound, *handler, fn);
}

void setVolume(const FunctionCall& fn)
{
    // The count is checked before `withHandler`, so the error is logged even when there is no
    // sound handler.
    if (fn.nargs < 1)
        return logError("set volume of sound needs one argument\n");
    withHandler<changeVolume>(fn);
}

constexpr NativeMethod kMethods[] = {
    {"attachSound", attachSound},          {"start", withHandler<start>},
    {"stop", withHandler<stop>},           {"setVolume", setVolume},
    {"loadSound", withHandler<loadSound>}, {.name = "position", .callback = withHandler<getPosition>, .isGetter = true},
};

}  // namespace

ASSound::ASSound(Player* player, Character* target) : Typed(player), m_target(target)
{
    addNativeMethods(*this, kMethods);
}

ASSound::~ASSound()
{
    setSound(kNoSound, false);
}

void ASSound::setSound(int handle, bool isOwned)
{
    // The old handle must be deleted before it is overwritten, as nothing else here remembers it.
    // A borrowed handle is just forgotten.
    if (SoundHandler* handler = m_isOwned ? getSoundHandler() : nullptr)
        handler->deleteSound(m_handle);
    m_handle = handle;
    m_isOwned = isOwned;
}

void asSoundConstructor(const FunctionCall& fn)
{
    const ASValue target = fn.arg(0);
    *fn.result = new ASSound(fn.getPlayer(), objectCast<Character>(fn.env->findTarget(target)));
}

}  // namespace swfplayer
