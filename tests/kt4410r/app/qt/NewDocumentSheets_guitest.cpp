// A new document as a technician first meets it in the main form: no sheet
// or tree node shows an error or warning mark, every number it shows is in
// its cell's range, the unset entries of the Qros call list show as unset
// and stay so through a save, and the maker's battery levels are in order and
// open to editing.
#include "TypingMainForm.h"
#include "model/CellId.h"
#include "model/CellVocabulary.h"
#include "model/ImageLayout.h"
#include "ui/qt/cuiFlector.h"
#include "ui/qt/cuiImageList.h"
#include "ui/qt/cuiTree.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int kEnterKey = 13;
constexpr int kBlankKey = 32;
constexpr int kWarningMark = 8;
constexpr int kErrorMark = 9;
constexpr int kCallListEntries = 32;

class NewDocumentSheets : public TypingMainForm {
protected:
    // The cells of the open sheet that show an error or warning mark, or
    // the text a value its list does not hold shows ("error"), as where and
    // what.
    static std::vector<std::string> Marks(cuiSheet& sheet)
    {
        std::vector<std::string> marked;
        for (int row = 0; row < sheet.RowCount(); ++row) {
            for (int col = 0; col < sheet.ColCount(); ++col) {
                const std::string where = sheet.LayoutName() + " " + std::to_string(col) + "," + std::to_string(row);
                const std::string shown = Shown(sheet, col, row);
                if (const int mark = MarkOf(sheet, col, row); mark == kErrorMark || mark == kWarningMark) {
                    marked.push_back(where + ": " + shown + (mark == kErrorMark ? " (error)" : " (warning)"));
                } else if (shown == "error") {
                    marked.push_back(where + ": \"error\" (no mark)");
                }
            }
        }
        return marked;
    }
};

// A new document holds nothing the data check doubts: no error and no
// warning, on no sheet and on no tree node, and no cell holds a value its
// list has no text for.
TEST_F(NewDocumentSheets, NoSheetOfANewDocumentShowsAnErrorOrWarningMark)
{
    struct Start {
        int modelType;
        bool maker;
    };
    for (const Start s : {Start{0, false}, Start{1, false}, Start{2, false}, Start{3, false}, Start{2, true}}) {
        SCOPED_TRACE("model type " + std::to_string(s.modelType) + (s.maker ? " maker mode" : ""));
        StartAs(s.modelType, s.maker);
        int errors = -1;
        int warnings = -1;
        Main().CountDataErrors(&errors, &warnings);
        EXPECT_EQ(errors, 0);
        EXPECT_EQ(warnings, 0);
        std::vector<std::string> marked;
        for (const std::string& link : OfferedSheetLinks()) {
            if (!ClickTreeNodeByLink(link) || form->Sheet() == nullptr) {
                ADD_FAILURE() << link << " does not open";
                continue;
            }
            EXPECT_EQ(cuiTree::NodeOverlay(FindTreeNodeByLink(link)), -1) << link;
            for (const std::string& m : Marks(*form->Sheet())) {
                marked.push_back(m);
            }
        }
        EXPECT_TRUE(marked.empty()) << marked.size() << " marked, first: " << marked.front();
        for (QTreeWidgetItem* node : TreeNodes()) {
            EXPECT_EQ(cuiTree::NodeOverlay(node), -1) << node->text(0).toStdString();
        }
    }
}

// Every number a new document shows on a settings sheet is one its cell
// takes: typed back as shown it changes nothing, also after a step key moved
// the value on (a value outside the cell's range steps to the range and is
// then refused or clamped when typed back). Shown words ("Off", "----") and
// cells that take no typing are left out.
TEST_F(NewDocumentSheets, EveryNumberANewDocumentShowsIsOneItsCellTakes)
{
    // Reviewed: tones that are not set up. A tone of 0 Hz, and the timing of
    // such a tone, mark it as unused; the cells let a user type only real
    // tones and timings.
    const std::vector<int> kNoneAsZero = {CL_2T_RxFreq_1st,  CL_2T_RxFreq_2nd,     CL_2TTx_Freq_1st, CL_2T_NotoneTimer,
                                          CL_Exp_UserCtcss,  CL_UTone_Encode,      CL_UTone_Dec_Low, CL_UTone_Dec_High,
                                          CL_UTone_NotoneTimer, CL_UTone_Length};
    std::vector<std::string> refused;
    for (int modelType = 0; modelType < 4; ++modelType) {
        StartAs(modelType, true);
        for (const std::string& link : OfferedSheetLinks()) {
            // A key in a bank's new-channel row makes a channel: the bank
            // sheets are left to their own tests.
            if (!link.starts_with("[St_Common]") || !ClickTreeNodeByLink(link) || form->Sheet() == nullptr) {
                continue;
            }
            cuiSheet& sheet = *form->Sheet();
            for (int row = 0; row < sheet.RowCount(); ++row) {
                for (int col = 0; col < sheet.ColCount(); ++col) {
                    const cmcCellObj& cell = sheet.CellAt(col, row);
                    const std::string shown = Shown(sheet, col, row);
                    if (cell.cellId <= CL_Mch_No || cell.cellId == kNoCell ||
                        (cell.stateFlags & cmcCellObj::kDisabled) != 0 ||
                        shown.find_first_of("0123456789") == std::string::npos ||
                        std::count(kNoneAsZero.begin(), kNoneAsZero.end(), cell.cellId) != 0) {
                        continue;
                    }
                    const cmcEeprom image = Working();
                    const auto closeWindows = [&] {
                        if (sheet.Editor() != nullptr) {
                            sheet.Editor()->hide();
                        }
                        if (auto* list = OpenWindow<cuiFlector>()) {
                            list->close();
                        }
                    };
                    sheet.SendCommand(col, row, kEnterKey);
                    const bool typing = sheet.Editor() != nullptr && sheet.Editor()->isVisible();
                    closeWindows();
                    if (typing && Working().Equals(image)) {
                        sheet.SendCommand(col, row, kBlankKey);
                        closeWindows();
                        sheet.SendCommand(col, row, 0, 0, &shown);
                        if (!Working().Equals(image) || Shown(sheet, col, row) != shown) {
                            refused.push_back("model type " + std::to_string(modelType) + " " + link + " " +
                                              std::string(CellNameOf(cell.cellId)) + "[" +
                                              std::to_string(cell.index) + "] \"" + shown + "\" typed back: \"" +
                                              Shown(sheet, col, row) + "\"");
                        }
                    }
                    Working() = image;
                }
            }
        }
    }
    EXPECT_TRUE(refused.empty()) << refused.size() << " cells, first: " << refused.front();
    for (const std::string& r : refused) {
        ADD_FAILURE() << r;
    }
}

// Entries of the call list that were never given an address show "----",
// keep their bytes FF through a save, and an address typed into one entry
// changes that entry only.
TEST_F(NewDocumentSheets, UnsetCallListEntriesShowUnsetWithoutAMarkAndStaySoThroughASave)
{
    Start(2);
    const std::string layout = "GI_Sheet_Msk_CallList";
    const auto addressCells = [&](cuiSheet& sheet) {
        std::vector<std::pair<int, int>> cells(kCallListEntries, {-1, -1});
        for (int entry = 0; entry < kCallListEntries; ++entry) {
            EXPECT_TRUE(Find(sheet, CL_Msk_CallList_Adr, entry, cells[entry].first, cells[entry].second)) << entry;
        }
        return cells;
    };
    const auto bytesOf = [&](int entry) {
        std::string hex;
        for (int i = 0; i < 4; ++i) {
            char b[4];
            std::snprintf(b, sizeof b, "%02X", Working().GetByte(area::kCallListDigits.At(entry) + i));
            hex += b;
        }
        return hex;
    };

    cuiSheet* sheet = OpenFromTree(layout);
    ASSERT_NE(sheet, nullptr);
    auto cells = addressCells(*sheet);
    for (int entry = 0; entry < kCallListEntries; ++entry) {
        const auto [col, row] = cells[entry];
        EXPECT_EQ(Shown(*sheet, col, row), "----") << entry;
        EXPECT_EQ(MarkOf(*sheet, col, row), 0) << entry;
    }
    const auto [col1, row1] = cells[1];
    TypeOver(*sheet, col1, row1, "30");
    EXPECT_EQ(Shown(*sheet, col1, row1), "0030");

    SaveNewAndReopen("calllist.zqf");
    sheet = OpenFromTree(layout);
    ASSERT_NE(sheet, nullptr);
    cells = addressCells(*sheet);
    for (int entry = 0; entry < kCallListEntries; ++entry) {
        const auto [col, row] = cells[entry];
        SCOPED_TRACE("entry " + std::to_string(entry));
        EXPECT_EQ(MarkOf(*sheet, col, row), 0);
        if (entry == 1) {
            EXPECT_EQ(Shown(*sheet, col, row), "0030");
            EXPECT_EQ(bytesOf(entry), "0030FFFF");
        } else {
            EXPECT_EQ(Shown(*sheet, col, row), "----");
            EXPECT_EQ(bytesOf(entry), "FFFFFFFF");
        }
    }
}

// The battery sheet of the maker mode: each level's range runs downwards and
// ends below where the level above it ends, and each threshold takes its own
// value back unchanged (its neighbours leave it room).
TEST_F(NewDocumentSheets, TheMakersBatteryLevelsRunDownwardsAndEveryThresholdTakesInput)
{
    struct Level {
        int rangeCell;
        int thresholdCell;  // 0: the level has none of its own
    };
    const std::vector<std::vector<Level>> kinds = {
        {{CL_Maker_Liion_Normal_DispNormal, CL_Maker_Liion_Normal_Low1},
         {CL_Maker_Liion_Normal_DispLow1, CL_Maker_Liion_Normal_Low2},
         {CL_Maker_Liion_Normal_DispLow2, CL_Maker_Liion_Normal_Low3},
         {CL_Maker_Liion_Normal_DispLow3, 0}},
        {{CL_Maker_Liion_Low_DispNormal, CL_Maker_Liion_Low_Low1},
         {CL_Maker_Liion_Low_DispLow1, CL_Maker_Liion_Low_Low2},
         {CL_Maker_Liion_Low_DispLow2, CL_Maker_Liion_Low_Low3},
         {CL_Maker_Liion_Low_DispLow3, 0}},
        {{CL_Maker_Liion_Dry_DispNormal, CL_Maker_Liion_Dry_Low1},
         {CL_Maker_Liion_Dry_DispLow1, CL_Maker_Liion_Dry_Low2},
         {CL_Maker_Liion_Dry_DispLow2, 0}},
    };
    for (int modelType = 0; modelType < 4; ++modelType) {
        SCOPED_TRACE("model type " + std::to_string(modelType));
        StartAs(modelType, true);
        cuiSheet* sheet = OpenFromTree("GI_Sheet_MakerBatt");
        ASSERT_NE(sheet, nullptr);
        for (const auto& levels : kinds) {
            double previousBottom = 1e9;
            for (const Level& level : levels) {
                int col = 0;
                int row = 0;
                ASSERT_TRUE(Find(*sheet, level.rangeCell, 0, col, row)) << level.rangeCell;
                const std::string text = Shown(*sheet, col, row);
                SCOPED_TRACE(text);
                double top = 0;
                double bottom = 0;
                ASSERT_EQ(std::sscanf(text.c_str(), "[%lfV] - [%lfV]", &top, &bottom), 2);
                EXPECT_GT(top, bottom);
                EXPECT_LT(bottom, previousBottom);
                previousBottom = bottom;
            }
        }
        for (const auto& levels : kinds) {
            for (const Level& level : levels) {
                if (level.thresholdCell == 0) {
                    continue;
                }
                int col = 0;
                int row = 0;
                ASSERT_TRUE(Find(*sheet, level.thresholdCell, 0, col, row)) << level.thresholdCell;
                const std::string value = Shown(*sheet, col, row);
                SCOPED_TRACE(std::string(CellNameOf(level.thresholdCell)) + " " + value);
                const cmcEeprom before = Working();
                TypeOver(*sheet, col, row, value);
                EXPECT_EQ(Shown(*sheet, col, row), value);
                EXPECT_TRUE(Working().Equals(before));
            }
        }
    }
}

}  // namespace
