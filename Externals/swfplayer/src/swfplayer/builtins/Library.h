#pragma once

#include <span>

namespace swfplayer
{

class ASPackage;

/// A built-in ActionScript 3 package.
struct NativePackage
{
    const char* name = "";
    void (*fill)(ASPackage&) = nullptr;
};

/// In the order in which they are built: a package comes after those that hold its base classes.
std::span<const NativePackage> getNativePackages();

}  // namespace swfplayer
