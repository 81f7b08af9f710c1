/*
 * Gives the application its session statistics, its FTP thread and the playback of one macro at a
 * time.
 */
#include "dravo/app/ImplAppBase.h"

#include "dravo/core/Globals.h"
#include "dravo/file/FileFlags.h"
#include "dravo/file/Fs.h"

namespace dravo
{

ImplAppBase::ImplAppBase(App& app)
    : m_app(app), m_statistics(GetGlobals()->GetEventManager(), GetGlobals()->GetPropertyMap()),
      m_ftpThread(*this, GetGlobals()->GetFs().GetLocationRoot(Location::Home))
{
}

ImplAppBase::~ImplAppBase() = default;

void ImplAppBase::Update()
{
    m_statistics.Update();
    // Polled once per update, so a finished macro is freed outside its own code.
    if (m_macro && m_macro->GetState() == Macro::State::Idle)
        m_macro.reset();
}

void ImplAppBase::PlayMacro(const std::string& fileName, unsigned location)
{
    // The assignment destroys a macro that is still held.
    m_macro = std::make_unique<Macro>(GetGlobals()->GetEventManager(), fileName, Macro::kPlaybackMode, location);
    m_macro->Play();
}

}  // namespace dravo
