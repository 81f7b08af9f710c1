#pragma once

#include "App/Text/StringManager.h"

#include <string>

/// A text of the string packs by packed id; empty when there is none.
inline std::string OnlineText(int id)
{
    const char* text = g_stringManager ? g_stringManager->GetText(id) : nullptr;
    return text ? text : "";
}
