#pragma once

#include "nimbar/services/ServiceManager.h"

namespace nimbar
{

/// The manager of the asset service ("asset"): files under the client's id, with entity tags and byte ranges, and
/// coupons. Its requests are rows 4501 to 4509 of `ServiceRows.h`; only the upload and the coupon creation carry a
/// token.
class Corla : public ServiceManager
{
public:
    using ServiceManager::ServiceManager;

    /// The "Range" value of a download: "bytes=" and the bounds, a negative one being absent; empty (no header) when
    /// both are absent, since "bytes=-" asks for nothing that HTTP defines. A last byte below the first is dropped.
    static std::string RangeText(int32_t fromOffset, int32_t toOffset);
};

}  // namespace nimbar
