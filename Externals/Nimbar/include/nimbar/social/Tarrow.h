#pragma once

#include "nimbar/services/ServiceManager.h"

#include <string>
#include <string_view>
#include <vector>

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

    /// 0 "friend", 1 "neighbor".
    static std::vector<std::string> CreateTarrowConnectionsVector();
    /// 0 "connection_approval", 1 "group_invitation", 2 "" (no request type).
    static std::vector<std::string> CreateTarrowRequestTypesVector();
    /// 0 "open", 1 "owner_approved", 2 "private", 3 "member_approved".
    static std::vector<std::string> CreateTarrowGroupMembershipVector();
    /// 0 "accounts", 1 "groups", 2 "events", 3 "game_objects".
    static std::vector<std::string> CreateTarrowWallPostObjectTypesVector();

    static const std::vector<std::string> s_TarrowConnectionsVector;
    static const std::vector<std::string> s_TarrowRequestTypesVector;
    static const std::vector<std::string> s_TarrowGroupMembershipVector;
    static const std::vector<std::string> s_TarrowWallPostObjectTypesVector;

    /// The first membership kind (0 open, 1 owner_approved, 2 private, 3 member_approved) whose name occurs in the
    /// text; 4 when none does.
    static int32_t GetGroupMembershipType(std::string_view text);
};

}  // namespace nimbar
