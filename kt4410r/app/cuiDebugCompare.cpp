/*
 * Lists the working image's changed bytes, one line each, and keeps the compared image as the next
 * baseline.
 */
#include "app/cuiDebugCompare.h"

#include <cstdio>

std::vector<std::string> cuiDebugCompare::CompareLines(const cmcEeprom& before, const cmcEeprom& after)
{
    if (before.Size() != after.Size()) {
        return {"Not match size !"};
    }
    std::vector<std::string> lines;
    for (int a = 0; a < before.Size(); ++a) {
        if (before.GetByte(a) != after.GetByte(a)) {
            char line[32];
            // Address 0x1A changing from 05 to 3C gives "001A : 05 -> 3C".
            std::snprintf(line, sizeof line, "%04X : %02X -> %02X", a, before.GetByte(a), after.GetByte(a));
            lines.emplace_back(line);
        }
    }
    return lines;
}

std::vector<std::string> cuiDebugCompare::ChangesSinceSnapshot(const cmcEeprom& image)
{
    std::vector<std::string> lines = CompareLines(snapshot_, image);
    // Replaced even after a size mismatch, so the next compare starts from this image.
    snapshot_ = image;
    return lines;
}
