#pragma once

#include <string>

/// The archive or folder of the game data that `dataRoot` lacks, relative to it; empty when all are there.
std::string FindMissingGameData(const std::string& dataRoot);

/// Checks what the game needs before it opens its window: the game data, and a home that no other game is using. When
/// one is missing it says so in one line on the standard error and returns false; the caller then exits with a
/// non-zero status, having written nothing.
bool CheckGameCanStart();
