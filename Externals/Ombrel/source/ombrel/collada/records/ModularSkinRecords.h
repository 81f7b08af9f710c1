#pragma once

#include "ombrel/collada/records/CRecordChecker.h"
#include "ombrel/collada/records/NodeRecords.h"

namespace ombrel::collada
{

/// One part that can fill a category; it goes by the URL of its controller.
struct SModularSkinOption
{
    bool validate(CRecordChecker& check) const { return check(instance); }

    uint32_t reserved;
    Rel<SMeshInstance> instance;
};

struct SModularSkinCategory
{
    bool validate(CRecordChecker& check) const { return check(name, defaultUrl, options); }

    Text name;
    Text defaultUrl;
    Table<SModularSkinOption> options;
};
static_assert(sizeof(SModularSkinCategory) == 16);

/// A skinned figure that is put together from interchangeable parts.
struct SModularSkinInstance
{
    static constexpr uint32_t kMaxFurtherSlots = 256;

    bool validate(CRecordChecker& check) const
    {
        return check(categories) && check.require(furtherSlots <= kMaxFurtherSlots, "a figure has too many slots");
    }

    Table<SModularSkinCategory> categories;
    uint32_t furtherSlots;  ///< categories beyond those described, which have no options
    uint32_t reserved;
    int32_t renderingLayer;
};
static_assert(sizeof(SModularSkinInstance) == 20);

}  // namespace ombrel::collada
