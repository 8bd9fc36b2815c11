/*
 * Builds each choice list once and keeps it: List looks the list up by the key "name#id" and, when
 * it is absent, has Build read the entry's lines of cell mark-up. Build keeps every cell whose
 * identifier matches and stores it twice, once sorted by value and once in display order. Text
 * answers from the value order with a binary search. Step walks the display order, but it only
 * sees lists that List (through Text) has already built.
 */
#include "core/cmcFCache.h"

#include "core/cmcCellMarkup.h"
#include "core/cmcTextSource.h"

#include <algorithm>

namespace {

// Text returns a reference, so the text for a missing value needs static storage that outlives
// every call.
const std::string kMissing = "error";

}  // namespace

cmcFCache::cmcFCache(const cmcCellMarkup& markup, cmcTextSource& texts) : markup_(markup), texts_(texts) {}

std::string cmcFCache::Key(std::string_view listName, int cellId)
{
    return std::string(listName) + "#" + std::to_string(cellId);
}

std::unique_ptr<cmcFCache::ChoiceList> cmcFCache::Build(std::string_view listName, int cellId) const
{
    auto list = std::make_unique<ChoiceList>();
    const std::string key = std::string(listName) + "_Cells";
    cmcCellCounters counters{};
    cmcCellObj cell;
    // The loop ends only at a line that starts with "#"; lineCount is then the number of lines
    // read before that line.
    for (int n = 0;; ++n) {
        const std::string line = texts_.GetLine(key, n);
        if (line.starts_with('#')) {
            break;
        }
        list->lineCount = n + 1;
        std::string_view rest = line;
        int column = 0;
        // A do-while, so even an empty line parses one cell; column counts the cells in the line,
        // and the widest line's count goes to widestLine.
        do {
            rest = cell.Parse(markup_, rest, nullptr, &counters, false);
            if (cell.cellId == cellId) {
                list->byValue.push_back(Entry{n, column, cell.index, cell.linkText.value_or(cell.Caption())});
            }
            ++column;
        } while (!rest.empty());
        list->widestLine = std::max(list->widestLine, column);
    }
    // Copied while still in file order, so that each stable sort keeps entries with equal keys in
    // file order.
    list->byDisplay = list->byValue;
    std::stable_sort(list->byValue.begin(), list->byValue.end(),
                     [](const Entry& a, const Entry& b) { return a.value < b.value; });
    const long long lines = list->lineCount;
    auto place = [lines](const Entry& e) { return e.line + lines * e.column; };
    std::stable_sort(list->byDisplay.begin(), list->byDisplay.end(),
                     [&place](const Entry& a, const Entry& b) { return place(a) < place(b); });
    return list;
}

const cmcFCache::ChoiceList& cmcFCache::List(std::string_view listName, int cellId)
{
    const std::string key = Key(listName, cellId);
    if (const auto* found = index_.Find(key)) {
        return *found->value;
    }
    // lists_ owns each list through a unique_ptr, so the raw pointer held by index_ stays valid as
    // the vector grows.
    lists_.push_back(Build(listName, cellId));
    index_.Add(key, lists_.back().get());
    return *lists_.back();
}

const std::string& cmcFCache::Text(std::string_view listName, int cellId, int value)
{
    const auto& entries = List(listName, cellId).byValue;
    // This search relies on byValue being sorted; with duplicate values it finds the first one in
    // file order.
    auto it = std::lower_bound(entries.begin(), entries.end(), value,
                               [](const Entry& e, int v) { return e.value < v; });
    if (it == entries.end() || it->value != value) {
        return kMissing;
    }
    return it->text;
}

std::optional<int> cmcFCache::Step(std::string_view listName, int cellId, int current, int step)
{
    const auto* found = index_.Find(Key(listName, cellId));
    if (found == nullptr || found->value->byDisplay.empty()) {
        return std::nullopt;
    }
    const auto& entries = found->value->byDisplay;
    const auto count = static_cast<long long>(entries.size());
    // A value the list does not hold gives end, so its index is count and a step of 0 wraps to the
    // front. With 4 entries, step 1 from index 3 gives j=4 and the first entry; step -1 from index
    // 0 gives the last entry. A larger overshoot also lands on the first or last entry; it does
    // not wrap modulo the count.
    const auto at = std::find_if(entries.begin(), entries.end(), [current](const Entry& e) { return e.value == current; });
    const long long j = (at - entries.begin()) + static_cast<long long>(step);
    if (j >= count) {
        return entries.front().value;
    }
    if (j < 0) {
        return entries.back().value;
    }
    return entries[static_cast<size_t>(j)].value;
}
