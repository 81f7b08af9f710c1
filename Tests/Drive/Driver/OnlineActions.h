#pragma once

#include <map>
#include <string>

/// `online ACTION [ARGUMENT]`: what a player does in the menus that the challenges, inbox and teams answer, called
/// on the managers as the menus would. An empty text when the action was taken, else why not.
std::string RunOnlineAction(const std::string& action, const std::string& argument);

/// The dump's fields of the challenges, the inbox and the player's team.
void AddOnlineFields(std::map<std::string, double>& fields);

/// Their names, in the dump's order.
extern const char* const kOnlineFieldNames[];
extern const size_t kOnlineFieldCount;
