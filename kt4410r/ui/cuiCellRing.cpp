/*
 * Owns cells as unique_ptr in a list and hands out raw pointers. Drop and Purge destroy cells, so
 * a node or item that still holds a freed pointer is left dangling. Lookups compare addresses one
 * by one.
 */
#include "ui/cuiCellRing.h"

#include <algorithm>

cmcCellObj* cuiCellRing::Keep()
{
    cells_.push_back(std::make_unique<cmcCellObj>());
    return cells_.back().get();
}

bool cuiCellRing::Drop(const cmcCellObj* cell)
{
    auto it = std::find_if(cells_.begin(), cells_.end(), [cell](const auto& c) { return c.get() == cell; });
    if (it == cells_.end()) {
        return false;
    }
    cells_.erase(it);
    return true;
}

int cuiCellRing::Purge(const std::function<bool(const cmcCellObj*)>& inUse)
{
    const size_t before = cells_.size();
    // inUse is called once per cell, and a cell it reports as unused is destroyed right there
    // inside remove_if.
    cells_.remove_if([&inUse](const auto& c) { return !inUse(c.get()); });
    return static_cast<int>(before - cells_.size());
}

bool cuiCellRing::Contains(const cmcCellObj* cell) const
{
    return std::any_of(cells_.begin(), cells_.end(), [cell](const auto& c) { return c.get() == cell; });
}
