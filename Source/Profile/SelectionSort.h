#pragma once

#include <algorithm>

/// For short lists whose order among equals must be the same with every standard library. It is not stable.
template <typename List, typename Less>
void SelectionSort(List& list, Less less)
{
    for (auto position = list.begin(); position != list.end(); ++position)
    {
        if (const auto first = std::min_element(position, list.end(), less); first != position)
            std::iter_swap(position, first);
    }
}
