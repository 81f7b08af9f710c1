/*
 * Builds the framework's shared services and hands out the single object that owns them.
 */
#include "dravo/core/Globals.h"

#include "dravo/core/PropertyMap.h"
#include "dravo/event/EventManager.h"
#include "dravo/file/Fs.h"
#include "dravo/input/InputManager.h"
#include "dravo/thread/ThreadRegistry.h"

namespace dravo
{
namespace
{

constexpr size_t kDrawListCapacity = 64;

}  // namespace

GlobalsBase::GlobalsBase()
    : m_threadRegistry(std::make_unique<ThreadRegistry>()), m_propertyMap(std::make_unique<PropertyMap>()),
      m_fs(std::make_unique<Fs>()), m_inputManager(std::make_unique<InputManager>()),
      m_eventManager(std::make_unique<EventManager>())
{
    // App::Update clears the list but keeps this capacity.
    m_drawList.reserve(kDrawListCapacity);
}

GlobalsBase::~GlobalsBase() = default;

Globals* Globals::GetInstance()
{
    // Never deleted, so destructors of static objects can still use it at exit.
    static Globals* const instance = new Globals;
    return instance;
}

}  // namespace dravo
