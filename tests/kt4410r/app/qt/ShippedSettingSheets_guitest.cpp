// The radio settings sheets of the shipped overlay: every key, display,
// set-mode, common, emergency, extended, character, DTMF, tone, scan and
// maker cell that the dispatcher knows is on a sheet that the tree offers,
// every such sheet builds and prints, and no value is cut off on screen.
#include "ShippedMainForm.h"
#include "core/cmcEeprom.h"
#include "model/CellId.h"
#include "model/CellVocabulary.h"
#include "model/indCellTable.h"
#include "core/cmcCellCapsule.h"
#include "core/cmcEvCode.h"
#include "core/cmcEvMan.h"
#include "ui/qt/cuiCellEditor.h"
#include "ui/qt/cuiSheet.h"

#include <QDir>
#include <QTemporaryDir>

#include <algorithm>
#include <map>
#include <set>

namespace {

// In the maker runs both flag bits below are OR-ed into byte kMakerAccessByte of the working
// image, so its other bits stay as they were.
constexpr int kMakerAccessByte = 11;
constexpr uint8_t kSetModeAccess = 0x08;
constexpr uint8_t kExtendedAccess = 0x10;

// The cells whose sheets these layouts are.
bool SettingCell(int id)
{
    // Two inclusive id ranges, so this depends on the order of the cell ids. The second range is
    // exactly MakerCell's, which makes every maker cell a setting cell as well.
    return (id >= CL_KDisp_Key_Conv_RightUp && id <= CL_ScanComm_ModeType_Sel) ||
           (id >= CL_Maker_SqlDelay_Op && id <= CL_Maker_Stone_5tone);
}

bool MakerCell(int id)
{
    return id >= CL_Maker_SqlDelay_Op && id <= CL_Maker_Stone_5tone;
}

// The layouts of these sheets.
const std::set<std::string> kSettingLayouts = {
    "GI_Sheet_Common",   "GI_Sheet_KeyDisp", "GI_Sheet_SetMode",   "GI_Sheet_Emergency", "GI_Sheet_Extended",
    "GI_Sheet_CEdit",    "GI_Sheet_Dtmf",    "GI_Sheet_CTone",     "GI_Sheet_ScanList",  "GI_Sheet_ScanComm",
    "GI_Sheet_Maker",    "GI_Sheet_MakerBatt",
};

// Takes the text between the first ']' and the first ',' that follows it. For example,
// "[St_Common]GI_Sheet_Maker" has ']' at 10 and no comma, so the result is substr(11) =
// "GI_Sheet_Maker". For "[X]L,3", ']' is at 2 and the comma at 4, giving substr(3, 1) = "L". When
// there is no ']', it starts at 0.
std::string LayoutOf(const std::string& link)
{
    const size_t close = link.find(']');
    const size_t comma = link.find(',');
    const size_t from = close == std::string::npos ? 0 : close + 1;
    return link.substr(from, comma == std::string::npos ? std::string::npos : comma - from);
}

// Adds a folder for screenshots and a temporary folder for PDFs to the shipped main form.
class ShippedSettingSheets : public ShippedMainForm {
protected:
    static QString ShotFolder()
    {
        // Each call creates the folder if it is missing, so the saves that follow have somewhere
        // to write.
        const QString folder = QStringLiteral(RS_BIN_DIR "/../Testing/Temporary/settings_sheets");
        QDir().mkpath(folder);
        return folder;
    }

    // The PDFs are named after their layout, so a later run overwrites an earlier one. Each file
    // is read back right after it is printed.
    QTemporaryDir pdfDir;
};

TEST_F(ShippedSettingSheets, EveryCellIsOnASheetOfTheTreeAndEverySheetBuildsAndPrints)
{
    const indCellTable& table = indCellTable::Standard();
    // Collects every layout on which a cell id was seen, across all eight runs.
    std::map<int, std::set<std::string>> placed;  // cell -> "type/maker: layout"
    for (const bool maker : {false, true}) {
        // Each of the four model types is run once without the maker switch and once with it.
        for (int modelType = 0; modelType < 4; ++modelType) {
            SCOPED_TRACE("model type " + std::to_string(modelType) + (maker ? " maker" : ""));
            StartAs(modelType, maker);
            // Confirms that the restart really took the model type and the maker mode.
            ASSERT_EQ(context->Main().ModelType(), modelType);
            ASSERT_EQ(context->Main().MakerMode(), maker);
            if (maker) {
                // The maker opens the set mode and the extended settings to
                // the user: the rows that depend on them show.
                cmcEeprom& image = context->Main().Working();
                // Done before the tree's links are read, so the rows gated by these bits already
                // show when the sheets are walked.
                image.SetByte(kMakerAccessByte, image.GetByte(kMakerAccessByte) | kSetModeAccess | kExtendedAccess);
            }

            // The maker's folder and sheets are in the tree only in the maker mode.
            const std::vector<std::string> links = OfferedSheetLinks();
            for (const char* layout : {"GI_Sheet_Maker", "GI_Sheet_MakerBatt"}) {
                const bool offered =
                    std::find(links.begin(), links.end(), std::string("[St_Common]") + layout) != links.end();
                EXPECT_EQ(offered, maker) << layout;
            }
            EXPECT_EQ(FindTreeNodeByText("Maker") != nullptr, maker);
            int printed = 0;
            for (const std::string& link : links) {
                SCOPED_TRACE(link);
                context->Main().OpenSheet(link);
                cuiSheet* sheet = form->Sheet();
                ASSERT_NE(sheet, nullptr);
                ASSERT_EQ(sheet->LayoutName(), LayoutOf(link));
                for (int row = 0; row < sheet->RowCount(); ++row) {
                    for (int col = 0; col < sheet->ColCount(); ++col) {
                        const int id = sheet->CellAt(col, row).cellId;
                        // A maker cell is recorded only in a maker run. Ordinary setting cells
                        // count in every run.
                        if (SettingCell(id) && (maker || !MakerCell(id))) {
                            placed[id].insert(sheet->LayoutName());
                        }
                        // Positions holding kNoCell are skipped by both text checks.
                        if (id != kNoCell) {
                            const std::string shown = sheet->PlanCell(col, row, false).text;
                            EXPECT_EQ(shown.find("*Yet*"), std::string::npos)
                                << "a placeholder cell on the sheet: " << CellNameOf(id);
                            // The initial image holds only values its lists know.
                            if (kSettingLayouts.count(sheet->LayoutName()) != 0) {
                                // The "error" check applies only to the setting layouts. Other
                                // sheets the tree offers may legitimately show it.
                                EXPECT_NE(shown, "error") << CellNameOf(id);
                            }
                        }
                    }
                }
                // A look at each sheet, for the eye.
                form->grab().save(ShotFolder() + QString::fromStdString("/" + sheet->LayoutName() + "_" +
                                                                        std::to_string(modelType) +
                                                                        (maker ? "m" : "") + ".png"));
                // Each cut-off cell is reported as a failure of its own, with the geometry text
                // that ClippedCells builds.
                if (kSettingLayouts.count(sheet->LayoutName()) != 0) {
                    for (const std::string& cell : ClippedCells(*sheet)) {
                        ADD_FAILURE() << "cut off: " << cell;
                    }
                }
                // Only printable sheets are printed. The page count reported by the printer must
                // match the count read back from the PDF.
                if (sheet->IsPrintable()) {
                    const QString pdf = pdfDir.filePath(QString::fromStdString(sheet->LayoutName() + ".pdf"));
                    const int pages = PrintToPdf({link}, pdf);
                    EXPECT_GT(pages, 0);
                    EXPECT_EQ(PdfPages(pdf), pages);
                    printed += pages;
                }
            }
            // Each run must print at least one page across all of its sheets.
            EXPECT_GT(printed, 0);
        }
    }
    // Only layouts that placed some setting cell count here. A layout the tree shows without any
    // setting cell still counts as offered by no tree.
    std::set<std::string> offered;
    for (const auto& [id, layouts] : placed) {
        offered.insert(layouts.begin(), layouts.end());
    }
    for (const std::string& layout : kSettingLayouts) {
        EXPECT_EQ(offered.count(layout), 1u) << layout << " is offered by no tree";
    }
    // Walks every id below kNoCell. An id inside the ranges that the standard table lacks is not
    // required to appear on a sheet.
    for (int id = 0; id < kNoCell; ++id) {
        if (SettingCell(id) && table.Has(id)) {
            EXPECT_EQ(placed.count(id), 1u) << CellNameOf(id) << " is on no sheet of the tree";
        }
    }
}

// Every value a cell steps through (Space, as a user flips through a list)
// fits the column: the widest choice, not only the value the initial image
// holds.
TEST_F(ShippedSettingSheets, EveryValueACellStepsThroughFitsItsColumn)
{
    struct Run {
        int modelType;
        bool maker;
    };
    // Maker access is opened only for model types 0 and 3. Types 1 and 2 run as a plain user.
    for (const Run run : {Run{0, true}, Run{1, false}, Run{2, false}, Run{3, true}}) {
        SCOPED_TRACE("model type " + std::to_string(run.modelType));
        StartAs(run.modelType, run.maker);
        if (run.maker) {
            cmcEeprom& image = Working();
            image.SetByte(kMakerAccessByte, image.GetByte(kMakerAccessByte) | kSetModeAccess | kExtendedAccess);
        }
        int stepped = 0;
        for (const std::string& link : OfferedSheetLinks()) {
            // Only the setting layouts are stepped through. Other sheets the tree offers are
            // skipped.
            if (kSettingLayouts.count(LayoutOf(link)) == 0) {
                continue;
            }
            Main().OpenSheet(link);
            cuiSheet* sheet = form->Sheet();
            ASSERT_NE(sheet, nullptr);
            // Priority scanning on every list first: then every cell of a
            // list row has values to show.
            for (int row = 0; row < sheet->RowCount(); ++row) {
                for (int col = 0; col < sheet->ColCount(); ++col) {
                    // The two steps start from the value in the initial image. The expectation
                    // confirms that they land on "Priority".
                    if (sheet->CellAt(col, row).cellId == CL_ScanList_ScanType) {
                        sheet->SendCommand(col, row, cmcCellCapsule::kStepOn);
                        sheet->SendCommand(col, row, cmcCellCapsule::kStepOn);
                        EXPECT_EQ(sheet->PlanCell(col, row, false).text, "Priority");
                    }
                }
            }
            if (sheet->LayoutName() == "GI_Sheet_ScanList") {
                form->grab().save(ShotFolder() + QStringLiteral("/scan_lists_priority_%1.png").arg(run.modelType));
            }
            for (int row = 0; row < sheet->RowCount(); ++row) {
                for (int col = 0; col < sheet->ColCount(); ++col) {
                    // Cells that cannot be selected, and cells outside the setting ranges, are
                    // skipped.
                    if (!sheet->IsSelectable(col, row) || !SettingCell(sheet->CellAt(col, row).cellId)) {
                        continue;
                    }
                    sheet->SetCurrent(col, row);
                    const std::string first = sheet->PlanCell(col, row, false).text;
                    // At most 64 steps per cell. The loop stops early when the shown text returns
                    // to its first value or when a step leaves the list.
                    for (int step = 0; step < 64; ++step) {
                        // The number of top-level windows is counted before each step, so a step
                        // that opens a window shows up as a change in that count.
                        const auto windows = QApplication::topLevelWidgets().size();
                        sheet->SendCommand(col, row, cmcCellCapsule::kStepOn);
                        if (QApplication::topLevelWidgets().size() != windows ||
                            (sheet->Editor() != nullptr && sheet->Editor()->isVisible())) {
                            // Not a list: Space edits or opens a window,
                            // which is left as a user leaves it.
                            Main().Events().Send(EV_CommitEdits, nullptr, 0);
                            for (QWidget* w : QApplication::topLevelWidgets()) {
                                if (w != form.get() && w->isVisible()) {
                                    w->close();
                                }
                            }
                            QApplication::processEvents();
                            // Checks that the main form is enabled again after the windows close,
                            // and names the cell if it is not.
                            ASSERT_TRUE(form->isEnabled()) << CellNameOf(sheet->CellAt(col, row).cellId);
                            break;
                        }
                        const cuiCellPaint paint = sheet->PlanCell(col, row, false);
                        for (const cuiCellPaint::Line& line : paint.lines) {
                            // Each line's right edge must stay within the text rectangle, the same
                            // bound that ClippedCells uses.
                            EXPECT_LE(line.x + line.width, paint.textRect.Right() + 1)
                                << sheet->LayoutName() << " " << CellNameOf(sheet->CellAt(col, row).cellId)
                                << " \"" << line.text << "\"";
                        }
                        ++stepped;
                        // The step is counted before this check, so every stepped cell adds at
                        // least one. A list with a single value stops after one step.
                        if (paint.text == first) {
                            break;
                        }
                    }
                }
            }
        }
        form->grab().save(ShotFolder() + QStringLiteral("/stepped_%1.png").arg(run.modelType));
        // The whole run, over all of its setting sheets, must take more than 100 steps.
        EXPECT_GT(stepped, 100);
    }
}

}  // namespace
