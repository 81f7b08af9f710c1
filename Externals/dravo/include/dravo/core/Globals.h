#pragma once

#include <memory>
#include <string>
#include <vector>

namespace dravo
{

class App;
class EventManager;
class Fs;
class InputManager;
class PropertyMap;
class ThreadRegistry;

/// A text that debugging code wants drawn in this frame.
struct DrawInfo
{
    std::string text;
};

/// The parts of the framework that exist once, whether or not an application does.
class GlobalsBase
{
public:
    GlobalsBase();
    virtual ~GlobalsBase();

    ThreadRegistry& GetThreadRegistry() { return *m_threadRegistry; }
    PropertyMap& GetPropertyMap() { return *m_propertyMap; }
    std::vector<DrawInfo>& GetDrawList() { return m_drawList; }
    Fs& GetFs() { return *m_fs; }
    InputManager& GetInputManager() { return *m_inputManager; }
    EventManager& GetEventManager() { return *m_eventManager; }

    /// The command line, with the program's name first.
    const std::vector<std::string>& GetArguments() const { return m_arguments; }
    void SetArguments(int argc, const char* const* argv) { m_arguments.assign(argv, argv + argc); }

private:
    std::unique_ptr<ThreadRegistry> m_threadRegistry;
    std::unique_ptr<PropertyMap> m_propertyMap;
    std::vector<DrawInfo> m_drawList;
    std::unique_ptr<Fs> m_fs;
    std::unique_ptr<InputManager> m_inputManager;
    std::unique_ptr<EventManager> m_eventManager;
    std::vector<std::string> m_arguments;
};

/// The root object: made on first use and never destroyed.
class Globals final : public GlobalsBase
{
public:
    static Globals* GetInstance();

private:
    Globals() = default;
};

inline Globals* GetGlobals()
{
    return Globals::GetInstance();
}

}  // namespace dravo
