#pragma once
#include <cstdint>
#include <vector>

// An inclusive address range of a radio image. A list of them ends at the
// first pair whose last address is below its first (or at the list's end).
struct cmcRange {
    int32_t first = 0;
    int32_t last = -1;
    bool IsEnd() const { return last < first; }
    bool operator==(const cmcRange&) const = default;
};

using cmcRangeList = std::vector<cmcRange>;
