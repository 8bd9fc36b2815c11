/*
 * Test fixture that loads the shipped overlay's texts into the dispatcher's text table, then
 * drives one cell request at a time through a fresh dispatcher over the shared image. Render,
 * Request, Typed and Choose each first call Prepare, which rebuilds the cell and capsule from
 * scratch, then set a command or an input mode and call Handle. Handle dispatches through the
 * standard cell table and then advances host by 20. Results are read back from the capsule, from
 * image bytes through Byte, and from lastFlags, which the redraw callback fills.
 */
#pragma once
#include "DispatchFixture.h"
#include "testsupport/TempDir.h"

#include <sstream>
#include <string>

// The dispatcher over the edit fixture's image with every entry of the
// shipped overlay (the fixture's own short texts win), and requests as the
// sheets make them: render, key, typed text, list choice.
class CellGroupTest : public DispatchTest {
protected:
    CellGroupTest() { LoadShippedOverlay(); }

    // Reads the overlay up to #End_Of_Ovl. A line of '#' plus a name opens an entry and later
    // lines are appended to it, while lines starting #// are skipped anywhere. Lines before the
    // first header are dropped, and a repeated header appends to the same entry.
    void LoadShippedOverlay()
    {
        std::istringstream in(testsupport::TempDir::Read(std::string(RS_BIN_DIR) + "/KT4410R.OVL"));
        std::vector<std::string>* entry = nullptr;
        std::map<std::string, std::vector<std::string>, std::less<>> shipped;
        for (std::string line; std::getline(in, line);) {
            if (line == "#End_Of_Ovl") {
                break;
            }
            if (line.size() > 1 && line[0] == '#' && !line.starts_with("#//")) {
                entry = &shipped[line.substr(1)];
            } else if (entry != nullptr && !line.starts_with("#//")) {
                entry->push_back(line);
            }
        }
        // emplace leaves an entry already in texts.entries as it is, so the fixture's own texts
        // are kept.
        for (auto& [key, lines] : shipped) {
            texts.entries.emplace(key, std::move(lines));
        }
    }

    uint8_t Request(int cellId, int index, int command, int category = CT_Null)
    {
        Prepare(cellId, index, category);
        capsule.command = command;
        return Handle();
    }
    std::string Render(int cellId, int index = 0, int category = CT_Null)
    {
        Request(cellId, index, cmcCellCapsule::kRender, category);
        return capsule.output;
    }
    uint8_t Typed(int cellId, std::string text, int index = 0, int category = CT_Null)
    {
        Prepare(cellId, index, category);
        capsule.mode = cmcCellCapsule::kTyped;
        capsule.input = std::move(text);
        return Handle();
    }
    // The choice of row value in the drop-down dropDown (Flex0 unless said).
    uint8_t Choose(int cellId, int value, int index = 0, int category = CT_Null, int dropDown = Flex0)
    {
        Prepare(cellId, index, category);
        // chosen and parent are fixture members, so the pointers the capsule holds to them stay
        // valid through Handle.
        chosen = cmcCellObj();
        chosen.cellId = dropDown;
        chosen.index = value;
        parent = cmcCellCapsule();
        parent.cell = &chosen;
        capsule.mode = cmcCellCapsule::kListChoice;
        capsule.parent = &parent;
        return Handle();
    }

    uint8_t Byte(int address) const { return image.GetByte(address); }
    void SetByte(int address, int value) { image.SetByte(address, static_cast<uint8_t>(value)); }
    void SetText(int address, std::string_view text)
    {
        for (size_t i = 0; i < text.size(); ++i) {
            SetByte(address + static_cast<int>(i), static_cast<uint8_t>(text[i]));
        }
    }
    bool Greyed() const { return cell.font && cell.font->colour == indCellRequest::kGreyText; }
    bool Warning() const { return (capsule.flags & cmcCellCapsule::kWarning) != 0; }
    bool Error() const { return (capsule.flags & cmcCellCapsule::kError) != 0; }

    int lastFlags = 0;

private:
    void Prepare(int cellId, int index, int category)
    {
        // Each request gets a fresh cell and capsule. KeepFlags gets this through redrawContext
        // and copies the flags into lastFlags.
        cell = cmcCellObj();
        cell.category = category;
        cell.cellId = cellId;
        cell.index = index;
        capsule = cmcCellCapsule();
        capsule.cell = &cell;
        capsule.redraw = &CellGroupTest::KeepFlags;
        capsule.redrawContext = this;
    }
    uint8_t Handle()
    {
        indActiveCell dispatcher(context, indCellTable::Standard());
        const uint8_t result = dispatcher.Handle(capsule, true);
        host.Advance(20);
        return result;
    }
    static void KeepFlags(void* self, cmcCellCapsule&, int flags) { static_cast<CellGroupTest*>(self)->lastFlags = flags; }

};
