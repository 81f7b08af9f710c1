#pragma once

#include "swfplayer/core/function/ASFunction.h"
#include "swfplayer/core/io/HostInterface.h"
#include "swfplayer/core/player/Player.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace swfplayer
{

/// A host that keeps the log.
class RecordingHost : public HostInterface
{
public:
    void log(LogLevel, const char* line) override { text += line; }

    std::string text;
};

/// The script runtime with one player and no movie. A test fails when it leaves pooled blocks behind.
class ScriptTest : public testing::Test
{
protected:
    ScriptTest();
    ~ScriptTest() override;

    /// A whole collection, from the player's own roots.
    void collect();

    /// Calls a member of any value.
    ASValue call(const ASValue& receiver, const char* name, const std::vector<ASValue>& arguments = {});

    /// The log since the last call.
    std::string takeLog() { return std::exchange(host.text, {}); }

    RecordingHost host;
    Ptr<Player> player;
};

inline std::string text(const ASValue& value)
{
    return value.toString().c_str();
}

}  // namespace swfplayer
