#pragma once

namespace trevik
{

/// Where the application's life-cycle reaches the tracking library. The platform glue calls these from its
/// did-finish-launching, did-enter-background and will-enter-foreground handlers.
class PlatformBridge
{
public:
    /// Creates and sets up the manager, if the game has not yet.
    static void OnLaunched();
    /// The session's end is recorded, so that the next start knows it ended cleanly.
    static void OnBackground();
    /// A new session begins.
    static void OnForeground();
};

}  // namespace trevik
