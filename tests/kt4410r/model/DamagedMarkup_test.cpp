/*
 * Garbles mark-up lines from the shipped overlay at random and parses each one, cell by cell,
 * until nothing is left. Each round picks one line and makes one to three edits to it: an insert,
 * a delete or a replacement, using characters drawn from mark-up syntax. Every seventh round the
 * line is also cut to a random length. FatalThrows turns the program's fatal box into a
 * platform::FatalFailure, so fatal rounds are counted rather than ending the run. The seed is
 * fixed at 975, so every run makes the same edits.
 */
#include "core/cmcCellMarkup.h"
#include "core/cmcGTex.h"
#include "model/ModelCellNames.h"
#include "testsupport/FatalThrows.h"

#include <gtest/gtest.h>

#include <fstream>
#include <random>

namespace {

// Every cell mark-up line of the shipped overlay.
std::vector<std::string> ShippedMarkupLines()
{
    // The overlay path comes from the RS_BIN_DIR build macro. If the file cannot be opened, the
    // list is empty, and the ASSERT_GT below stops the test.
    std::ifstream in(std::string(RS_BIN_DIR) + "/KT4410R.OVL", std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        if (line.find("{(") != std::string::npos) {
            lines.push_back(line);
        }
    }
    return lines;
}

// A mark-up line changed by a hand edit of the overlay, however garbled, is
// read cell by cell to its end or ends in the program's fatal box; it never
// reads outside the line or loops.
TEST(DamagedMarkup, EveryGarbledLineEndsOrIsFatal)
{
    const std::vector<std::string> lines = ShippedMarkupLines();
    ASSERT_GT(lines.size(), 100u);
    // The guard must live across the whole loop, so that any fatal raised inside Parse arrives as
    // an exception.
    testsupport::FatalThrows fatalThrows;
    ModelCellNames names;
    cmcGTex texts;
    ASSERT_TRUE(texts.Open(std::string(RS_BIN_DIR) + "/KT4410R.OVL"));
    cmcCellMarkup markup(names, texts);
    std::mt19937 random(975);
    // When n is 0, pick returns 0 instead of taking a modulo by zero.
    auto pick = [&random](size_t n) { return n == 0 ? size_t{0} : static_cast<size_t>(random() % n); };
    static const char kMarkupCharacters[] = "{}()[]|%.@+-\\$:^,=#~!0123456789 ch";
    int parsed = 0;
    int fatal = 0;
    for (int round = 0; round < 3000; ++round) {
        std::string line = lines[pick(lines.size())];
        for (size_t k = 0, n = 1 + pick(3); k < n; ++k) {
            const size_t at = pick(line.size() + 1);
            // Subtracting 1 leaves out the array's terminating NUL.
            const char c = kMarkupCharacters[pick(sizeof kMarkupCharacters - 1)];
            switch (pick(3)) {
            case 0: line.insert(at, 1, c); break;
            // erase at the end position, or with a count longer than the tail, removes only what
            // is there.
            case 1: line.erase(at, 1 + pick(4)); break;
            default:
                // A replace at the end position has no character to overwrite, so that edit is
                // skipped.
                if (at < line.size()) line[at] = c;
                break;
            }
        }
        if (round % 7 == 0) {
            line.resize(pick(line.size() + 1));
        }
        try {
            cmcCellCounters counters{};
            cmcCellObj parent;
            std::string_view rest = line;
            size_t cells = 0;
            do {
                cmcCellObj cell;
                // Parse returns the unread rest of the line, and the loop stops when the rest is
                // empty.
                rest = cell.Parse(markup, rest, &parent, &counters, false);
                // There can be no more cells than characters plus one. Passing that cap means the
                // parser has stopped consuming, and the ASSERT then ends the test instead of
                // looping.
                ASSERT_LE(++cells, line.size() + 1) << line;
            } while (!rest.empty());
            ++parsed;
        } catch (const platform::FatalFailure&) {
            ++fatal;
        }
    }
    // Both counts must pass 100, so the edits exercise the clean path and the fatal path alike.
    EXPECT_GT(parsed, 100);
    EXPECT_GT(fatal, 100);
}

}  // namespace
