/*
 * Builds the relative file path of a car's picture from its number, variant and picture kind.
 */
#include "Render/Nodes/CarThumbnail.h"

#include <iomanip>
#include <sstream>

void MakeCarThumbnailPath(std::string& out, int carId, int variant, int kind)
{
    const bool garage = kind == static_cast<int>(CarPictureKind::Garage);
    std::ostringstream path;
    // The width pads just the car number; the variant stays unpadded, as in 000057_3.
    path << (garage ? "Garage/" : "Showroom/") << "car_" << std::setw(6) << std::setfill('0') << carId << std::setw(0)
         << "_" << (garage ? variant : 0);
    if (kind == static_cast<int>(CarPictureKind::Showroom))
        path << "_sh";
    else if (garage)
        path << "_g";
    path << ".tga";
    out = path.str();
}
