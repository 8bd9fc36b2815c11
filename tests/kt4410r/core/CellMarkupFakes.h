/*
 * Stands in for the cell-name vocabulary and the text store in the mark-up tests. The tables are
 * public, so a test can add names or text lines before it runs.
 */
#pragma once
#include "core/cmcCellNames.h"
#include "core/cmcTextSource.h"
#include "platform/FatalError.h"

#include <map>
#include <string>
#include <vector>

// A small vocabulary and text store for the mark-up tests; unknown names and
// keys end the way the real ones do.
class FakeCellNames : public cmcCellNames {
public:
    int CategoryIndexOf(std::string_view name) const override
    {
        // An empty name returns the fixed value at once, without a lookup.
        return Look(categories, name, 23, "Cannot use the specified category.\n'");
    }
    int CellIndexOf(std::string_view name) const override
    {
        return Look(cells, name, 975, "Cannot use the specified cell.\n'");
    }

    std::map<std::string, int, std::less<>> categories{{"CT_Null", 0}, {"CT_PopupMenu", 1}, {"CT_Mch", 2}};
    std::map<std::string, int, std::less<>> cells{
        {"CL_Null", 0}, {"Flex0", 1}, {"CL_Misc_QuarterPillar", 105}, {"CL_Mch_No", 106}, {"CL_Mch_Nar", 112}};

private:
    // The maps use std::less<>, so find takes the string_view directly. An unknown name ends in
    // platform::Fatal, with the name quoted in the message.
    static int Look(const std::map<std::string, int, std::less<>>& table, std::string_view name, int none,
                    const std::string& message)
    {
        if (name.empty()) {
            return none;
        }
        auto it = table.find(name);
        if (it == table.end()) {
            platform::Fatal(message + std::string(name) + "'");
        }
        return it->second;
    }
};

class FakeTexts : public cmcTextSource {
public:
    std::string GetLine(std::string_view key, int n) override
    {
        // Failing lookups are counted as well. With entries {"A", {"x", "y"}}, GetLine("A", 1)
        // returns "y", while GetLine("A", 2) or a negative n is fatal.
        ++lookups;
        auto it = entries.find(key);
        if (it == entries.end() || n < 0 || n >= static_cast<int>(it->second.size())) {
            platform::Fatal("GTEX Error !\nThe index '" + std::string(key) + "' was not found.");
        }
        return it->second[static_cast<size_t>(n)];
    }

    std::map<std::string, std::vector<std::string>, std::less<>> entries;
    int lookups = 0;
};
