/*
 * Drives one setting cell at a time through the dispatcher. Each request builds a fresh cell and
 * capsule, hands them to indActiveCell over the standard cell table, and then advances the host
 * clock by 20. The constructor loads the shipped overlay entries before any request and points the
 * context at the fixture's settings. Type, Press and Choose each end with a render, so the
 * capsule, the cell and the result flags read afterwards belong to that render, not to the input.
 */
#pragma once
#include "DispatchFixture.h"
#include "core/cmcFont.h"

#include <fstream>
#include <string>

// The dispatcher over a small working image with the choice lists as shipped,
// and requests of every kind on one cell: render, key, typed text, list
// choice. Each request keeps its capsule and the result flags it reported.
class SettingCellsTest : public DispatchTest {
protected:
    SettingCellsTest()
    {
        LoadShippedOverlay();
        context.settings = &settings;
    }

    // Every entry of the shipped overlay that the fixture has not set itself.
    void LoadShippedOverlay()
    {
        std::ifstream in(std::string(RS_BIN_DIR) + "/KT4410R.OVL");
        std::string line;
        std::vector<std::string>* entry = nullptr;
        std::map<std::string, std::vector<std::string>, std::less<>> shipped;
        while (std::getline(in, line)) {
            if (line == "#End_Of_Ovl") {
                break;
            }
            // A '#' line names a new entry unless it is a bare '#' or a '#//' comment. Lines
            // before the first name are dropped, and a repeated name appends to the same entry.
            if (line.size() > 1 && line[0] == '#' && !line.starts_with("#//")) {
                entry = &shipped[line.substr(1)];
            } else if (entry != nullptr && !line.starts_with("#//")) {
                entry->push_back(line);
            }
        }
        for (auto& [key, lines] : shipped) {
            // try_emplace leaves any entry the fixture already set untouched.
            texts.entries.try_emplace(key, lines);
        }
    }

    void Request(int category, int cellId, int index, int command, uint8_t mode, std::string input,
                 int choiceRow = -1)
    {
        cell = cmcCellObj();
        cell.category = category;
        cell.cellId = cellId;
        cell.index = index;
        capsule = cmcCellCapsule();
        capsule.cell = &cell;
        capsule.command = command;
        capsule.mode = mode;
        capsule.input = std::move(input);
        capsule.grid = grid;
        capsule.redraw = &SettingCellsTest::Redrawn;
        capsule.redrawContext = this;
        // A list choice arrives as a parent capsule whose cell is a Flex0 cell with the chosen row
        // as its index.
        if (choiceRow >= 0) {
            chosen = cmcCellObj();
            chosen.cellId = Flex0;
            chosen.index = choiceRow;
            parent = cmcCellCapsule();
            parent.cell = &chosen;
            capsule.parent = &parent;
        }
        // Reset so that flagsSeen reports only what Redrawn receives during this request.
        flagsSeen = 0;
        indActiveCell(context, indCellTable::Standard()).Handle(capsule, true);
        host.Advance(20);
    }
    std::string Render(int category, int cellId, int index = 0)
    {
        Request(category, cellId, index, 0, cmcCellCapsule::kDisplay, {});
        return capsule.output;
    }
    std::string Type(int category, int cellId, int index, std::string text)
    {
        Request(category, cellId, index, 0, cmcCellCapsule::kTyped, std::move(text));
        return Render(category, cellId, index);
    }
    std::string Press(int category, int cellId, int index, int key)
    {
        Request(category, cellId, index, key, cmcCellCapsule::kDisplay, {});
        return Render(category, cellId, index);
    }
    std::string Choose(int category, int cellId, int index, int row)
    {
        Request(category, cellId, index, 0, cmcCellCapsule::kListChoice, {}, row);
        return Render(category, cellId, index);
    }
    bool Greyed() const { return cell.font && cell.font->colour == 0xC0C0C0; }
    bool Warned() const { return (capsule.flags & cmcCellCapsule::kWarning) != 0; }

    static void Redrawn(void* self, cmcCellCapsule&, int flags) { static_cast<SettingCellsTest*>(self)->flagsSeen = flags; }

    void* grid = &gridStandIn;
    int gridStandIn = 0;
    int flagsSeen = 0;
};
