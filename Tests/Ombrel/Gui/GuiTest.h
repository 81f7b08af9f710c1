/*
 * Gives GUI tests a device with a GUI environment, probes that record the events they hear, and
 * helpers that send mouse and key input. Input goes through the global event manager to the
 * elements, and what these report lands in the lists of an EventProbe above them or of an
 * ApplicationProbe. While a test runs, the current logger keeps warnings and errors. The
 * destructor fails the test if any were not fetched with TakeLog, then puts the former logger
 * back.
 */
#pragma once

#include "Ombrel/Support/TestDevice.h"
#include "dravo/core/Globals.h"
#include "dravo/event/EventManager.h"
#include "ombrel/ILogger.h"
#include "ombrel/gui/IGUIElement.h"
#include "ombrel/gui/IGUIEnvironment.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace ombrel::gui
{

/// Records the GUI events that an element hears, and answers them as told.
class EventProbe : public IGUIElement
{
public:
    EventProbe(IGUIEnvironment* environment, IGUIElement* parent, int32_t id, const core::rect<int32_t>& rectangle)
        : IGUIElement(EGUIET_ELEMENT, environment, parent, id, rectangle)
    {
    }

    bool OnEvent(const dravo::CoreEvent& event) override
    {
        // GUI events go to events and callers, other input to inputs. The base class is not asked,
        // so the answer comes from refuse or answerInput alone.
        if (event.type == GUIEvent::getEventType())
        {
            const auto& gui = static_cast<const GUIEvent&>(event);
            events.push_back(gui.EventType);
            callers.push_back(gui.Caller);
            return refuse.count(gui.EventType) != 0;
        }
        inputs.push_back(event.type);
        return answerInput;
    }

    std::vector<int32_t> events;
    // Filled in step with events: the same index in both lists belongs to one event, until a test
    // clears just one of them. The pointers hold no reference.
    std::vector<IGUIElement*> callers;
    std::vector<int> inputs;
    std::set<int32_t> refuse;  ///< GUI event types answered true
    bool answerInput = false;
};

/// The GUI events that reach the application.
class ApplicationProbe : public dravo::EventReceiver
{
public:
    ApplicationProbe() { events().AddEventReceiver(this, 100, {GUIEvent::getEventType()}); }
    ~ApplicationProbe() override { events().RemoveEventReceiver(this); }

    bool OnEvent(const dravo::CoreEvent& event) override
    {
        // The cast relies on the constructor having asked for GUI events and no other type.
        received.push_back(static_cast<const GUIEvent&>(event).EventType);
        return false;
    }

    static dravo::EventManager& events() { return dravo::GetGlobals()->GetEventManager(); }

    std::vector<int32_t> received;
};

/// A device with its GUI environment on a 320 by 240 offscreen window. Warnings and errors land in `log`, and a
/// test that leaves any there fails.
class GuiTest : public testing::Test
{
protected:
    static constexpr int kWidth = 320;
    static constexpr int kHeight = 240;

    // Members exist before this body runs, so the device starts up under the former logger and
    // what it logs then is not counted here.
    GuiTest() { setCurrentLogger(m_log); }
    ~GuiTest() override
    {
        // Members of a derived fixture are already destroyed at this point, so what they log on
        // the way out counts too. Google Test allows EXPECT in a destructor, but not ASSERT.
        EXPECT_EQ(TakeLog(), "");
        setCurrentLogger(m_previousLogger);
    }

    std::string TakeLog() { return std::exchange(m_log->problems, {}); }

    /// Sends a framework event the way the input devices do.
    static bool Send(const dravo::CoreEvent& event) { return ApplicationProbe::events().SendEvent(event); }
    static bool Mouse(uint16_t type, int x, int y, int button = 0)
    {
        dravo::MouseEvent event;
        event.type = type;
        event.button = button;
        event.position = {static_cast<int16_t>(x), static_cast<int16_t>(y)};
        return Send(event);
    }
    static bool Click(int x, int y)
    {
        // Both answers are stored first, so that a press answered false does not keep the release
        // from being sent.
        const bool down = Mouse(dravo::IET_MOUSE_BTN_DOWN, x, y);
        const bool up = Mouse(dravo::IET_MOUSE_BTN_UP, x, y);
        return down && up;
    }
    static bool Key(uint16_t type, int keyIndex, int modifiers = 0, int character = 0)
    {
        dravo::KeyEvent event;
        event.type = type;
        event.keyIndex = keyIndex;
        event.keyCode = character;
        event.character = character;
        event.modifiers = modifiers;
        return Send(event);
    }
    static bool Tap(int keyIndex, int modifiers = 0, int character = 0)
    {
        const bool pressed = Key(dravo::IET_KEY_PRESSED, keyIndex, modifiers, character);
        Key(dravo::IET_KEY_RELEASED, keyIndex, modifiers, character);
        return pressed;
    }

    /// A probe under the parent (the root when null).
    boost::intrusive_ptr<EventProbe> Probe(const core::rect<int32_t>& rectangle, IGUIElement* parent = nullptr,
                                           int32_t id = 0)
    {
        return new EventProbe(&gui, parent ? parent : gui.getRootElement(), id, rectangle);
    }

    test::TestDevice device{kWidth, kHeight};
    // Must stay below device, from which it is taken: members are initialised in the order of
    // their declaration.
    IGUIEnvironment& gui = *device.Device().getGUIEnvironment();

private:
    struct ProblemLog : ILogger
    {
        void write(std::string_view line, E_LOG_LEVEL level) override
        {
            // Messages that name one of these two files are dropped, even at warning level or
            // above.
            const bool aboutOptionalFile = line.find("glsl.config") != line.npos || line.find("file.map") != line.npos;
            if (level >= ELL_WARNING && !aboutOptionalFile)
                problems.append(line).append("\n");
        }

        std::string problems;
    };

    boost::intrusive_ptr<ILogger> m_previousLogger = getCurrentLogger();
    boost::intrusive_ptr<ProblemLog> m_log = makeCounted<ProblemLog>();
};

}  // namespace ombrel::gui
