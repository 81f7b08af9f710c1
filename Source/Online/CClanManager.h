#pragma once

#include "App/Core/LazySingleton.h"

/// The teams that players found and join.
class CClanManager : public LazySingleton<CClanManager>
{
public:
    bool hasMyClan() const;
    bool isMyClanOwner() const;
};
