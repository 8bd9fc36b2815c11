/*
 * Gives the converters the working image's user characters and reads layout and overlay entries
 * from the text source line by line, stopping only at the first line that begins with "#".
 * ForEachLayoutCell parses each line into cells with the shared mark-up and hands every cell, with
 * its line number, to a callback; ReadLayoutCells, FirstListIndex and LastListIndex are built on
 * it. EntryLines reads an entry's lines in the same way, and ConfirmBox joins them into one
 * warning box.
 */
#include "model/ConvEnv.h"

#include "core/cmcCellMarkup.h"
#include "core/cmcEeprom.h"
#include "core/cmcTextSource.h"
#include "model/ImageLayout.h"
#include "platform/MessageBoxService.h"

#include <climits>

std::span<const uint8_t> ConvEnv::UserCharacters() const
{
    // Two bytes per character, for indices 0 through last; with last at 15 this is 32 bytes.
    const int n = 2 * (area::kUserCharacters.last + 1);
    // No image, or a block that does not lie wholly inside it, gives an empty span, so callers
    // never read past the image's data.
    if (image == nullptr || !image->IsBlockInside(area::kUserCharacters.base, n)) {
        return {};
    }
    return {image->Data() + area::kUserCharacters.base, static_cast<size_t>(n)};
}

namespace {

// Calls visit(line number, cell) for every cell of the layout's lines.
template <typename Visit>
void ForEachLayoutCell(const ConvEnv& env, std::string_view listName, Visit visit)
{
    const std::string key = std::string(listName) + "_Cells";
    // One counter set serves every Parse call of the entry, so whatever it counts carries on from
    // one line to the next.
    cmcCellCounters counters{};
    for (int n = 0;; ++n) {
        const std::string line = env.texts.GetLine(key, n);
        if (line.starts_with('#')) {
            return;
        }
        std::string_view rest = line;
        // The do-while parses even an empty line once, so every line yields at least one cell;
        // Parse returns the unparsed rest of the line.
        do {
            cmcCellObj cell;
            rest = env.markup.Parse(cell, rest, nullptr, &counters, false);
            visit(n, cell);
        } while (!rest.empty());
    }
}

}  // namespace

std::vector<LayoutCell> ReadLayoutCells(const ConvEnv& env, std::string_view listName)
{
    std::vector<LayoutCell> cells;
    ForEachLayoutCell(env, listName, [&](int, const cmcCellObj& cell) {
        std::string text = cell.Caption();
        // The link text is used only when the caption is empty and a link text exists.
        if (text.empty() && cell.linkText) {
            text = *cell.linkText;
        }
        cells.push_back({cell.cellId, cell.index, text});
    });
    return cells;
}

int FirstListIndex(const ConvEnv& env, std::string_view listName, int cellId)
{
    int found = 0;
    int lastLine = -1;
    ForEachLayoutCell(env, listName, [&](int line, const cmcCellObj& cell) {
        if (cell.cellId == cellId && line != lastLine) {
            found = cell.index;
            lastLine = line;
        }
    });
    return found;
}

int LastListIndex(const ConvEnv& env, std::string_view listName, int cellId)
{
    int found = 0;
    bool any = false;
    int lineDone = -1;
    ForEachLayoutCell(env, listName, [&](int line, const cmcCellObj& cell) {
        // A cell is taken only if it beats the best so far and nothing on its line has been taken
        // yet. For lines {5,6} and {2,8}, 5 is taken and 6 skipped; 2 is not larger, so 8 is
        // taken, giving 8.
        if (cell.cellId == cellId && line != lineDone && (!any || cell.index > found)) {
            found = cell.index;
            any = true;
            lineDone = line;
        }
    });
    return found;
}

std::vector<std::string> EntryLines(const ConvEnv& env, std::string_view key)
{
    std::vector<std::string> lines;
    for (int n = 0;; ++n) {
        std::string line = env.texts.GetLine(key, n);
        if (line.starts_with('#')) {
            return lines;
        }
        lines.push_back(std::move(line));
    }
}

int ConfirmBox(const ConvEnv& env, std::string_view key)
{
    std::string text;
    for (const auto& line : EntryLines(env, key)) {
        // A newline goes between lines, with none before the first.
        text += (text.empty() ? "" : "\n") + line;
    }
    const auto answer = platform::MessageBoxes().Show(env.texts.GetLine("GI_Sys_AppTitle", 0), text,
                                                      platform::MsgIcon::Warning, platform::MsgButtons::OkCancel);
    // Any answer other than OK, including closing the box, reads as Cancel.
    return answer == platform::MsgResult::Ok ? 1 : 2;
}
