#pragma once

#include <string>
#include <string_view>

/// Where the game keeps a file of its own that must last.
std::string GetDocumentFilePath(std::string_view fileName);

/// Where the game keeps a file that it can download again.
std::string GetCachesFilePath(std::string_view fileName);

/// True for a name that cannot lead out of its folder. Names that come from a server must pass before they are used.
bool IsPlainFileName(std::string_view name);
