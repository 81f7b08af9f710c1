/*
 * Calls the hub's script callbacks from C++ and reads what they answer. The fixture sets a manual
 * clock and a temporary home directory, starts the career run and then the menus, and takes the
 * hub once the main menu has loaded it. Call hands a callback's name and arguments to the probe's
 * "call" function and wraps the result in an Answer, whose lookups give further Answers, so nested
 * results can be read in one chain.
 */
#pragma once

#include "Game/CareerMenus/CareerRig.h"
#include "Game/Menus/MenuRig.h"
#include "Menus/Multiplayer/MenuMultiplayer.h"
#include "Support/TestFiles.h"
#include "host/Clock.h"
#include "host/Directories.h"
#include "swfplayer/builtins/ASArray.h"
#include "swfplayer/core/object/ASObject.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <optional>
#include <string>

namespace multiplayer_test
{

/// A value that the hub's callbacks answered: members by name, elements by position.
class Answer
{
public:
    Answer(swfplayer::ASValue value) : m_value(std::move(value)) {}

    // If the value is no object or lacks the member, the result is the default value, so a chain
    // of lookups can go on without a check at each step.
    Answer operator[](const char* member) const
    {
        swfplayer::ASValue found;
        if (swfplayer::ASObject* object = m_value.toObject())
            object->getMember(member, found);
        return Answer(found);
    }
    Answer operator[](int index) const
    {
        swfplayer::ASValue element;
        const auto* array = m_value.to<swfplayer::ASArray>();
        return array && array->getAt(index, element) ? Answer(element) : Answer({});
    }
    /// -1 for anything but an array.
    int Size() const
    {
        const auto* array = m_value.to<swfplayer::ASArray>();
        return array ? array->size() : -1;
    }
    int Int() const { return m_value.toInt(); }
    bool Bool() const { return m_value.toBool(); }
    bool IsBool() const { return m_value.isBool(); }
    std::string Text() const { return m_value.toString().c_str(); }
    bool IsUndefined() const { return m_value.isUndefined(); }

private:
    swfplayer::ASValue m_value;
};

/// The hub's probe movie over the generated career and a new player with no network: the callbacks are called as
/// the movie's script calls them.
class MultiplayerScreens : public ::testing::Test
{
protected:
    MultiplayerScreens()
    {
        // The home directory comes first, so that whatever the run and the menus read or write
        // goes to the temporary one.
        host::SetHomeDirectory(home.Path());
        run.emplace();
        rig.emplace();
        rig->Go(eMenus::MainMenu101);
        hub = MenuMultiplayer::GetLoaded();
    }

    ~MultiplayerScreens() override
    {
        // The menus go before the run they were built over, and both go while the temporary home
        // still exists.
        rig.reset();
        run.reset();
    }

    Answer Call(const char* name, std::initializer_list<swfplayer::ASValue> arguments = {})
    {
        // ASSERT_ cannot be used in a function that returns a value, so the null hub is reported
        // here and then handled by hand.
        EXPECT_NE(hub, nullptr);
        if (!hub)
            return Answer({});
        std::vector<swfplayer::ASValue> values{swfplayer::ASValue(name)};
        values.insert(values.end(), arguments);
        return Answer(hub->getRootHandle().invokeMethod("call", values));
    }

    static PlayerProfile& Profile() { return GetCurrentProfile(); }

    host::ManualClock clock{1371751200};  ///< 2013-06-20 18:00:00 UTC
    test::TempDir home;
    std::optional<career_test::CareerRun> run;
    std::optional<menus_test::MenuRig> rig;
    MenuMultiplayer* hub = nullptr;
};

}  // namespace multiplayer_test
