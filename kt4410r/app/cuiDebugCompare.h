#pragma once
#include "core/cmcEeprom.h"

#include <string>
#include <vector>

// The debug window's compare: which bytes of the working image changed since
// the last snapshot ("Set Comp", or the compare before).
class cuiDebugCompare {
public:
    // "AAAA : BB -> CC" per differing byte in address order, or the size mismatch.
    static std::vector<std::string> CompareLines(const cmcEeprom& before, const cmcEeprom& after);

    void TakeSnapshot(const cmcEeprom& image) { snapshot_ = image; }
    const cmcEeprom& Snapshot() const { return snapshot_; }
    // The bytes image changed since the snapshot; image becomes the next snapshot.
    std::vector<std::string> ChangesSinceSnapshot(const cmcEeprom& image);

private:
    cmcEeprom snapshot_;
};
