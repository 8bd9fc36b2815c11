#pragma once
// The cells an edit changes besides the edited one, by design: the reviewed
// table the round-trip tests hold every unexplained change against.
#include "CellLook.h"

#include <vector>

namespace roundtrip {

// An edit of one cell that changes what another shows, by design. Reviewed:
// each entry says why the other cells follow.
struct Follower {
    std::vector<int> edited;
    std::vector<int> followers;  // none: every cell of the bank sheets
    bool sameIndex;              // only the edited cell's own channel or record
    bool markOnly;               // only the error or warning mark, not the value
    const char* reason;
    bool whileLocked = false;    // only where the follower takes no input of its own
    bool onNewRow = false;       // only when the edited cell showed nothing: a bank's new-channel row
    bool showsOrHides = false;   // only a follower that starts or stops showing its value (a locked cell shows nothing)
};

// The reviewed table.
const std::vector<Follower>& Followers();

// The edit of a cell: what it showed before and after.
struct Edit {
    Shown was;
    Shown now;
};

// Whether changed, the cell at where that showed was, follows the edit.
bool Follows(const Edit& edit, const Place& where, const Shown& was, const Shown& changed);

}  // namespace roundtrip
