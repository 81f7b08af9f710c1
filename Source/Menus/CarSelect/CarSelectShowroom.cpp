#include "Menus/CarSelect/CarSelectShowroom.h"

namespace
{

CarSelectShowroom* s_replacement = nullptr;

}  // namespace

CarSelectShowroom* GetCarSelectShowroom()
{
    return s_replacement;
}

void SetCarSelectShowroom(CarSelectShowroom* showroom)
{
    s_replacement = showroom;
}
