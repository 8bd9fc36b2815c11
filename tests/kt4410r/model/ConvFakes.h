#pragma once
#include "core/cmcTextSource.h"
#include "platform/FatalError.h"

#include <map>
#include <string>
#include <vector>

// Overlay entries for the model tests. Reading past an entry's last line
// gives the next key line ("#..."), as in the real file; a missing key ends
// the program.
class FakeOverlay : public cmcTextSource {
public:
    std::string GetLine(std::string_view key, int n) override
    {
        auto it = entries.find(key);
        if (it == entries.end() || n < 0) {
            platform::Fatal("GTEX Error !\nThe index '" + std::string(key) + "' was not found.");
        }
        if (n >= static_cast<int>(it->second.size())) {
            return "#Next";
        }
        return it->second[static_cast<size_t>(n)];
    }

    std::map<std::string, std::vector<std::string>, std::less<>> entries;
};
