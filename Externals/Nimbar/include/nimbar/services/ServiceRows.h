#pragma once

#include "nimbar/services/WireRow.h"

#include <span>

/// The wire rows of the authentication, storage, asset, messaging, leaderboard, lobby and social-graph services.
/// Each row's arguments are named as the request form of its call names its parameters; "token" is the access token
/// and "client_id" the client's id, which the managers add.
namespace nimbar
{

/// Every row, by service and opcode.
std::span<const WireRow> AllWireRows();

/// The row of an opcode, or none. Where a manager operation serves two calls (1005 and 1006, 4502) the row is that of
/// the plain call; rows that differ by a fixed path piece have opcodes of their own (4504, 4505).
const WireRow* FindWireRow(int opcode);

}  // namespace nimbar
