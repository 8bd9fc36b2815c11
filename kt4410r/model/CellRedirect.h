#pragma once
#include "core/cmcCellCapsule.h"
#include "core/cmcCellObj.h"
#include "model/CellRequests.h"

#include <functional>

// Where the caller's cursor went for a go-to request: the cell now under it,
// or null when the target is missing or cannot be selected.
using CellGoTo = std::function<cmcCellObj*(const cmcCellRedirect& target)>;

// Runs a request, then follows the go-to requests it answers with: the
// cursor moves to the target and, when a repeat command is given, that
// command runs on the target cell. The chain stops when the cursor cannot
// reach the target or lands on another cell, and after kMaxRedirects passes,
// so a redirect that cannot be carried out is never repeated forever.
// Returns the result of the last request that ran.
inline constexpr int kMaxRedirects = 8;
int RunWithRedirects(cmcCellCapsule& capsule, const CellHandler& handle, const CellGoTo& goTo);
