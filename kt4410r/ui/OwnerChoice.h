#pragma once
#include "ui/cuiSheetEnv.h"

#include <string>

class cmcCellCapsule;

// Hands an editor's result to the owner cell: a copy of the owner's capsule in
// list-choice mode, command 0, with the result as input text and a probe cell
// (cell id 1) as the chosen cell, goes to the cell dispatcher with
// notification. Returns the dispatcher's answer (0 without one).
int HandBackToOwner(const cuiCellHandler& dispatch, const cmcCellCapsule& owner, std::string result);
