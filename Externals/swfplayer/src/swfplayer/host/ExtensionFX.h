#pragma once

#include "swfplayer/host/FlashFX.h"

namespace cvuic
{

struct SoundRequest
{
    const char* name = nullptr;  ///< null when the script gave none
    float volume = 1.0f;
    bool loop = false;
};

/// The two arguments of a script's getKeyState.
struct KeyQuery
{
    int first = 0;
    int second = 0;
};

/// A surface whose movies can ask their host for sounds, texts, the language, input and data: through global
/// functions, and in ActionScript 3 through the classes of the package cvuic.extensions. A menu overrides the hooks.
/// Only pointer 0 starts enabled.
class ExtensionFX : public swfplayer::FlashFX, public swfplayer::FlashFXListener
{
public:
    ExtensionFX();

    void unload() override;
    void markReferences() override;
    /// Also tells an ActionScript 2 root clip of presses and releases, through its onReceiveCursorState.
    void setCursorState(const swfplayer::CursorState& state, int index) override;

    virtual bool playSound(const SoundRequest&) { return false; }
    virtual bool stopSound(const SoundRequest&) { return false; }
    /// Either argument may be null, and so may the result.
    virtual const char* getString(const char* /*first*/, const char* /*id*/) { return nullptr; }
    /// True has every movie clip's onChangeLanguage called.
    virtual bool setLanguage(const char* /*name*/) { return false; }
    virtual int getKeyState(const KeyQuery&) { return 0; }
    /// An object with the pointer's x, y and state, the same at every call; null in ActionScript 3.
    virtual swfplayer::ASObject* getCursorObject(int index);
    virtual bool getGameData(const char* /*name*/, swfplayer::ASValue&) { return false; }
    virtual bool setGameData(const char* /*name*/, swfplayer::ASValue&) { return false; }

    /// Binds the native methods of the extension classes.
    void onClassDefined(swfplayer::ASClass& definedClass) override;
    void onFSCommand(const char* /*command*/, const char* /*arguments*/) override {}

private:
    std::array<swfplayer::WeakPtr<swfplayer::ASObject>, swfplayer::kPointerCount> m_cursorObjects;
};

}  // namespace cvuic
