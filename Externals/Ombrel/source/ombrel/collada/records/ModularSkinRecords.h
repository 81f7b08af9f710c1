#pragma once

#include "ombrel/collada/records/CRecordChecker.h"

namespace ombrel::collada
{

struct SModularSkinInstance
{
    uint32_t reserved[4];
    int32_t renderingLayer;
};

}  // namespace ombrel::collada
