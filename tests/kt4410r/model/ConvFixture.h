/*
 * Gives tests a converter environment built from a FakeOverlay of hand-set entries, the real
 * mark-up and name vocabulary, a list cache, and an eeprom image sized to the working image.
 * RecordingWindows takes the place of the windows a converter would open: each call becomes an
 * Opened record, in call order, that tests compare. The capsule helpers build a plain render, a
 * key press, typed text or a list choice. Choice writes into the fixture's chosen and parent
 * members, so the capsule it returns points into the fixture and each Choice call reuses the same
 * two objects.
 */
#pragma once
#include "ConvFakes.h"
#include "core/cmcCellCapsule.h"
#include "core/cmcCellMarkup.h"
#include "core/cmcEeprom.h"
#include "core/cmcFCache.h"
#include "model/CellId.h"
#include "model/ConvEnv.h"
#include "model/ConvWindows.h"
#include "model/ImageLayout.h"
#include "model/ModelCellNames.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

// Records what a converter opened instead of opening it.
class RecordingWindows : public ConvWindows {
public:
    // The meaning of the fields depends on what. For "bits", cell holds the heading, row the
    // value, and bytes lo and hi. For "segtext", cell holds the length, row the size of user, and
    // bytes the text.
    struct Opened {
        std::string what;  // "list", "channels", "bits", "segtext", "char"
        std::string list;
        int cell = 0;
        int row = 0;  // current row, bank, value or pattern
        std::vector<uint8_t> bytes;
    };
    void OpenList(const cmcCellCapsule&, std::string_view list, int cell, int row) override
    {
        opened.push_back({"list", std::string(list), cell, row, {}});
    }
    void OpenChannelList(const cmcCellCapsule&, std::string_view list, int cell, int bank, int row) override
    {
        // Bank and row are folded into one number, bank * 1000 + row, so bank 2 row 5 is recorded
        // as 2005. This keeps them apart only while row is below 1000.
        opened.push_back({"channels", std::string(list), cell, bank * 1000 + row, {}});
    }
    void OpenBitField(const cmcCellCapsule&, int value, int lo, int hi, int heading, std::string_view table) override
    {
        // lo and hi are narrowed to uint8_t to fit in bytes.
        opened.push_back({"bits", std::string(table), heading, value, {uint8_t(lo), uint8_t(hi)}});
    }
    void OpenSegTextEditor(const cmcCellCapsule&, int length, std::span<const uint8_t> user,
                           std::span<const uint8_t> text) override
    {
        // The text span is copied into the vector, because the span itself would not outlive the
        // call.
        opened.push_back({"segtext", "", length, int(user.size()), {text.begin(), text.end()}});
    }
    void OpenCharEditor(const cmcCellCapsule&, int pattern) override
    {
        opened.push_back({"char", "", 0, pattern, {}});
    }
    std::vector<Opened> opened;
};

// Converters over a small overlay, the real mark-up and vocabulary, and a
// working image.
class ConvTest : public ::testing::Test {
protected:
    ConvTest()
    {
        // The image is sized before any test reads or writes addresses in it.
        image.Resize(kWorkingImageSize);
        // A two-column list: rows 0-2 left, 3-4 right; shown down the columns.
        texts.entries["GI_Sheet_Sel_Test_Cells"] = {
            "{(%Flex0[0])}Off|{(%Flex0[3])}Three",
            "{(%Flex0[1])}One|{(%Flex0[4])}Four",
            "{(%Flex0[2])}Two",
            "#",
        };
        texts.entries["GI_Sheet_Sel_UserSetEnable_Cells"] = {"{(%Flex0[0])}Disable|{(%Flex0[1])}Enable", "#"};
    }

    cmcCellCapsule Render()
    {
        cmcCellCapsule c;
        return c;
    }
    cmcCellCapsule KeyPress(int key)
    {
        cmcCellCapsule c;
        c.command = key;
        return c;
    }
    cmcCellCapsule Typed(std::string text)
    {
        cmcCellCapsule c;
        c.mode = cmcCellCapsule::kTyped;
        c.input = std::move(text);
        return c;
    }
    // A choice of row index in the drop-down cellId; text is what an editor
    // hands back.
    cmcCellCapsule Choice(int cellId, int index, std::string text = {})
    {
        // Both chosen and parent are fixture members. The returned capsule reaches the chosen row
        // through parent.cell, so it stays valid for the life of the fixture.
        chosen.cellId = cellId;
        chosen.index = index;
        parent.cell = &chosen;
        cmcCellCapsule c;
        c.mode = cmcCellCapsule::kListChoice;
        c.parent = &parent;
        c.input = std::move(text);
        return c;
    }

    FakeOverlay texts;
    ModelCellNames names;
    // markup and lists keep references to the members above. Declaration order constructs texts
    // and names first, and the tests depend on that.
    cmcCellMarkup markup{names, texts};
    cmcFCache lists{markup, texts};
    RecordingWindows windows;
    cmcEeprom image;
    // env keeps the address of image, so tests change the image the converters see by writing to
    // image.
    ConvEnv env{texts, lists, markup, windows, nullptr, &image, 0, nullptr};
    cmcCellObj chosen;
    cmcCellCapsule parent;
};
