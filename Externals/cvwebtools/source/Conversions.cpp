#include "cvwebtools/Conversions.h"

#include <iomanip>
#include <locale>
#include <sstream>

namespace cvwebtools
{
namespace
{

/// Streams in the classic locale, so that texts do not follow the user's decimal separator.
std::ostringstream OutStream()
{
    std::ostringstream out;
    out.imbue(std::locale::classic());
    return out;
}

template <class T>
bool Extract(const std::string& text, T& out)
{
    std::istringstream in(text);
    in.imbue(std::locale::classic());
    if constexpr (std::is_same_v<T, bool>)
        in >> std::boolalpha;
    T value{};
    if (!(in >> value))
    {
        out = T{};
        return false;
    }
    out = value;
    return true;
}

}  // namespace

std::string ToString(bool value)
{
    return value ? "true" : "false";
}

std::string ToString(unsigned long value)
{
    std::ostringstream out = OutStream();
    out << value;
    return out.str();
}

std::string ToString(int value)
{
    std::ostringstream out = OutStream();
    out << value;
    return out.str();
}

std::string ToString(double value, int precision)
{
    std::ostringstream out = OutStream();
    out << std::fixed << std::setprecision(precision) << value;
    return out.str();
}

bool FromString(const std::string& text, int& out)
{
    return Extract(text, out);
}

bool FromString(const std::string& text, unsigned& out)
{
    // A stream reads "-1" as a huge unsigned number; a sign is no unsigned text.
    if (text.find('-') != std::string::npos)
    {
        out = 0;
        return false;
    }
    return Extract(text, out);
}

bool FromString(const std::string& text, double& out)
{
    return Extract(text, out);
}

bool FromString(const std::string& text, bool& out)
{
    return Extract(text, out);
}

}  // namespace cvwebtools
