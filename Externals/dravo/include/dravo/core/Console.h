#pragma once

namespace dravo
{

/// The framework's debug output: information lines of the host's log, at most 1023 characters each.
/// Markup such as `{push:red}` or `{pop}` is removed.
class Console
{
public:
    [[gnu::format(printf, 1, 2)]] static void Print(const char* format, ...);
    [[gnu::format(printf, 1, 2)]] static void Println(const char* format, ...);

    /// Off at first. Answers the previous state.
    static bool SetEnabled(bool enabled);

    /// The log has no colours.
    static int SetColor(int colour) { return colour; }
    static void ResetColor() {}
};

}  // namespace dravo
