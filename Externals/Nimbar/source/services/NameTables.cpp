#include "nimbar/messaging/Pellin.h"
#include "nimbar/social/Tarrow.h"
#include "nimbar/storage/Dorvane.h"

namespace nimbar
{

std::vector<std::string> Dorvane::CreateVisibilityVector()
{
    return {"private", "public", "public_write", ""};
}

std::vector<std::string> Pellin::CreateTransportsVector()
{
    return {"c2dm", "apns", "inbox", "secured", "wns", "mpns", "gcm", "adm"};
}

std::vector<std::string> Tarrow::CreateTarrowConnectionsVector()
{
    return {"friend", "neighbor"};
}

std::vector<std::string> Tarrow::CreateTarrowRequestTypesVector()
{
    return {"connection_approval", "group_invitation", ""};
}

std::vector<std::string> Tarrow::CreateTarrowGroupMembershipVector()
{
    return {"open", "owner_approved", "private", "member_approved"};
}

std::vector<std::string> Tarrow::CreateTarrowWallPostObjectTypesVector()
{
    return {"accounts", "groups", "events", "game_objects"};
}

// Built once before any call, read without a lock afterwards.
const std::vector<std::string> Dorvane::s_VisibilityVector = Dorvane::CreateVisibilityVector();
const std::vector<std::string> Pellin::s_TransportsVector = Pellin::CreateTransportsVector();
const std::vector<std::string> Tarrow::s_TarrowConnectionsVector = Tarrow::CreateTarrowConnectionsVector();
const std::vector<std::string> Tarrow::s_TarrowRequestTypesVector = Tarrow::CreateTarrowRequestTypesVector();
const std::vector<std::string> Tarrow::s_TarrowGroupMembershipVector = Tarrow::CreateTarrowGroupMembershipVector();
const std::vector<std::string> Tarrow::s_TarrowWallPostObjectTypesVector =
    Tarrow::CreateTarrowWallPostObjectTypesVector();

}  // namespace nimbar
