#pragma once

#include "nimbar/services/ServiceManager.h"

#include <string_view>

namespace nimbar
{

/// The manager of the social-graph service ("social"): connections, friend and group requests, account data,
/// groups and members, events, walls, feeds and trophies. Its requests are rows 4001 to 4040 of `ServiceRows.h`. An
/// identifier that names the addressed thing in a path must not be empty (the parent would be addressed instead),
/// and a kind outside its table is refused; both with -22 and nothing sent.
class Tarrow : public ServiceManager
{
public:
    using ServiceManager::ServiceManager;

    /// The first membership kind (0 open, 1 owner_approved, 2 private, 3 member_approved) whose name occurs in the
    /// text; 4 when none does.
    static int32_t GetGroupMembershipType(std::string_view text);
};

}  // namespace nimbar
