#pragma once
#include "core/cmcHashTable.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class cmcCellMarkup;
class cmcTextSource;

// The choice lists that the value converters show: for a list name N and a cell
// identifier K, the cells with identifier K in the overlay entry N"_Cells"
// (rows of cell mark-up, read up to the first line that begins with "#"). A
// cell's index is its value, its link text (else its caption) the value's text.
// Each list is built once, on first use of Text, and kept.
class cmcFCache {
public:
    struct Entry {
        int line;
        int column;
        int value;
        std::string text;
    };
    struct ChoiceList {
        int lineCount = 0;
        int widestLine = 0;  // cells in the widest line
        std::vector<Entry> byValue;
        // The order the list is shown in: down the columns first.
        std::vector<Entry> byDisplay;
    };

    cmcFCache(const cmcCellMarkup& markup, cmcTextSource& texts);
    cmcFCache(const cmcFCache&) = delete;
    cmcFCache& operator=(const cmcFCache&) = delete;

    // The text of value in the list; "error" when the list does not hold it.
    const std::string& Text(std::string_view listName, int cellId, int value);
    // The value step places away from current in display order: past the end
    // wraps to the first entry, before the start to the last; a current value
    // that the list does not hold counts as one past the end. Nothing when the
    // list was never built (Text builds it) or has no entries.
    std::optional<int> Step(std::string_view listName, int cellId, int current, int step);

    // The list, built on first use.
    const ChoiceList& List(std::string_view listName, int cellId);

private:
    static std::string Key(std::string_view listName, int cellId);
    std::unique_ptr<ChoiceList> Build(std::string_view listName, int cellId) const;

    const cmcCellMarkup& markup_;
    cmcTextSource& texts_;
    cmcHash2<ChoiceList> index_{0};
    std::vector<std::unique_ptr<ChoiceList>> lists_;
};
