#pragma once

#include <string>

// How the game names itself to servers and in links.

const char* GetGameCode();
const char* GetProductId();
int GetProductIdNumber();
const char* GetGameVersion();
/// "game code:product id:version:platform:store".
std::string GetClientId();
