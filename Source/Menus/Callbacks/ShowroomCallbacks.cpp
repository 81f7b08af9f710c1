// The car that the menu scene shows behind the dealer, the garage and the lottery, its headlights, and the two car
// filters of the car lists.

#include "Data/CarFilter.h"
#include "Menus/CarSelect/MenuCarSelect.h"
#include "Menus/Callbacks/CallbackSupport.h"
#include "Menus/MenuCallbacks.h"
#include "swfplayer/core/ASObject.h"

namespace
{

using namespace menu_callbacks;

/// Anything but an object leaves the filter as it is.
template <CarFilter* Filter>
void SetFilter(const FunctionCall& fn)
{
    if (swfplayer::ASObject* object = ObjectArg(fn, 0))
        Filter->ReadFromMenuObject(*object);
}

template <CarFilter* Filter>
void GetFilter(const FunctionCall& fn)
{
    Filter->WriteToMenuObject(*Answer(fn));
}

constexpr swfplayer::NativeMethod kCallbacks[] = {
    {"CBGSetCarDealerFilter", SetFilter<&MenuCarSelect::m_carDealerFilter>},
    {"CBGGetCarDealerFilter", GetFilter<&MenuCarSelect::m_carDealerFilter>},
    {"CBGSetCarGridFilter", SetFilter<&MenuCarSelect::m_carGridFilter>},
    {"CBGGetCarGridFilter", GetFilter<&MenuCarSelect::m_carGridFilter>},
};

}  // namespace

void RegisterMenuShowroomCallbacks()
{
    Register(kCallbacks);
}
