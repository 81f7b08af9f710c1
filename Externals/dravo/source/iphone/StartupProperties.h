#pragma once

#include <string>
#include <vector>

/// The facts that the property map learns once, in the order in which they become known.
namespace dravo
{

class PropertyMap;

void RecordHardware(PropertyMap& properties);
void RecordBuildComponents(PropertyMap& properties);
/// Device, locale and build. Also counts this launch in the user defaults.
void RecordPlatform(PropertyMap& properties);
/// Needs a current context.
void RecordGraphics(PropertyMap& properties);
/// The command line, and identifiers of this launch and the last.
void RecordLaunch(PropertyMap& properties, const std::vector<std::string>& arguments);

}  // namespace dravo
