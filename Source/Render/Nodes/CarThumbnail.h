#pragma once

#include <string>

/// Which picture of a car.
enum class CarPictureKind : int
{
    Garage = 0,
    Showroom = 1,
};

/// The file of a car's picture: "Garage/car_000057_3_g.tga" or "Showroom/car_000057_0_sh.tga". Any other kind gives a
/// showroom name without an ending before ".tga".
void MakeCarThumbnailPath(std::string& out, int carId, int variant, int kind);
