#pragma once
#include "core/cmcCellObj.h"

#include <functional>
#include <list>
#include <memory>

// The cells a tree or a menu owns, one per node or item. Nodes and items only
// borrow them; cells whose node went away stay here until a purge.
class cuiCellRing {
public:
    // A new default cell, owned by the ring.
    cmcCellObj* Keep();
    // Frees the cell when the ring owns it; false otherwise.
    bool Drop(const cmcCellObj* cell);
    // Frees every cell for which inUse says false; returns how many went.
    int Purge(const std::function<bool(const cmcCellObj*)>& inUse);
    void Clear() { cells_.clear(); }

    bool Contains(const cmcCellObj* cell) const;
    int Size() const { return static_cast<int>(cells_.size()); }

private:
    std::list<std::unique_ptr<cmcCellObj>> cells_;
};
