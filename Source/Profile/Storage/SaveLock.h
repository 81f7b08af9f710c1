#pragma once

#include <optional>
#include <string>

/// Keeps two games on one home from writing each other's saves. The first process to ask holds an advisory lock on
/// "game.lock" in the documents folder until it exits; a second process is refused for as long as the first runs.
///
/// Returns nothing when this process holds the lock, or a sentence saying why it cannot.
std::optional<std::string> HoldSaveLock();
