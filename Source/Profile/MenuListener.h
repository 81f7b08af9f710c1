#pragma once

#include <cstdint>
#include <functional>

/// How a manager tells a menu that something happened: an event code and a value, usually 1 for success.
using MenuListener = std::function<void(int32_t code, int32_t value)>;
