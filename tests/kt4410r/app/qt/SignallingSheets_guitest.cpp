// The signalling sheets over the shipped overlay and initial files: what the
// tree offers per model type, the cells the sheets place, text that fits,
// printing, and the data check's marks.
#include "ShippedMainForm.h"
#include "model/CellId.h"
#include "model/indCellTable.h"
#include "ui/qt/cuiImageList.h"

#include <QTemporaryDir>

#include <algorithm>
#include <map>

namespace {

// The sheets of the signalling group, by layout name.
const std::vector<std::string> kSignallingSheets = {
    "GI_Sheet_2Tone_Rx",    "GI_Sheet_2Tone_Tx",     "GI_Sheet_5Tone_Rx",   "GI_Sheet_5Tone_Tx",
    "GI_Sheet_SigTimer",    "GI_Sheet_UserTone",     "GI_Sheet_Msk_IdRange", "GI_Sheet_Msk_IdGroup",
    "GI_Sheet_Msk_CallList", "GI_Sheet_Msk_Status",  "GI_Sheet_Msk_ShortTxt", "GI_Sheet_Msk_Timing",
    "GI_Sheet_Msk_Config",  "GI_Sheet_Msk_Preset",   "GI_Sheet_Mdc_System", "GI_Sheet_Mdc_General",
    "GI_Sheet_Mdc_PttId",   "GI_Sheet_Mdc_Emg",      "GI_Sheet_Mdc_Remote", "GI_Sheet_Mdc_Alias",
    "GI_Sheet_Dig_ProgMes", "GI_Sheet_Dig_Status",   "GI_Sheet_Dig_Tim",
};

std::string LayoutOf(const std::string& link)
{
    // Takes what follows the first ']' (the whole link when there is none) and cuts it at the
    // first comma: "[St_Plain]GI_Sheet_EeDebugWin,x" gives "GI_Sheet_EeDebugWin"; a link with
    // neither mark comes back whole.
    const size_t close = link.find(']');
    std::string name = close == std::string::npos ? link : link.substr(close + 1);
    return name.substr(0, name.find(','));
}

bool IsSignallingSheet(const std::string& link)
{
    // The layout name must match a list entry exactly, so the bracketed part and any parameter
    // after the comma never change the result.
    return std::find(kSignallingSheets.begin(), kSignallingSheets.end(), LayoutOf(link)) != kSignallingSheets.end();
}

// The cell ranges of the signalling groups.
bool IsSignallingCell(int id)
{
    // Three inclusive id ranges; the last runs from CL_Mdc_System_List_Text up to kNoCell - 1, the
    // highest id the loops below visit.
    return (id >= CL_Msk_AdrRange_Individual && id <= CL_Dig_Tim_L0Level) || (id >= CL_2T_RxFreq_1st && id <= CL_UTone_Length) ||
           (id >= CL_Mdc_System_List_Text && id <= kNoCell - 1);
}

constexpr uint8_t kDigitalUnit = 0x10;

class SignallingSheets : public ShippedMainForm {
protected:
    // The sheet links the tree offers, without and with the digital unit.
    std::vector<std::string> OfferedWithAndWithoutDigitalUnit()
    {
        // Links offered in the current state come first; those that appear only once the digital
        // unit is set are appended, and the linear search skips duplicates. The unit stays set on
        // return, so every sheet the caller opens afterwards sees it.
        std::vector<std::string> links = OfferedSheetLinks();
        SetDigitalUnit(true);
        for (const std::string& link : OfferedSheetLinks()) {
            if (std::find(links.begin(), links.end(), link) == links.end()) {
                links.push_back(link);
            }
        }
        return links;
    }

    void SetDigitalUnit(bool on)
    {
        // Only the kDigitalUnit bit of byte 11 changes; the OR or the AND with its complement
        // keeps the other bits.
        const uint8_t old = Working().GetByte(11);
        Working().SetByte(11, static_cast<uint8_t>(on ? (old | kDigitalUnit) : (old & ~kDigitalUnit)));
        // The image-changed event and the event loop pass let the form rebuild what it offers
        // before OfferedSheetLinks is read again.
        context->Events().Send(EV_ImageChanged, nullptr, 0);
        QApplication::processEvents();
    }

    cuiSheet& Open(const std::string& link)
    {
        Main().OpenSheet(link);
        QApplication::processEvents();
        EXPECT_NE(form->Sheet(), nullptr) << link;
        return *form->Sheet();
    }
};

TEST_F(SignallingSheets, EveryHandledSignallingCellIsPlacedOnASheetTheTreeOffers)
{
    std::map<int, std::vector<std::string>> placedOn;
    // Placements are pooled over all four model types and both unit states, so a cell counts as
    // placed if any offered sheet of any model shows it.
    for (int model = 0; model < 4; ++model) {
        Start(model);
        ASSERT_EQ(Main().ModelType(), model);
        for (const std::string& link : OfferedWithAndWithoutDigitalUnit()) {
            cuiSheet& sheet = Open(link);
            for (const auto& [category, id, index] : PlacedCells(sheet)) {
                placedOn[id].push_back(link);
            }
        }
    }
    std::vector<int> missing;
    int handled = 0;
    for (int id = 0; id < kNoCell; ++id) {
        if (IsSignallingCell(id) && indCellTable::Standard().Handles(id)) {
            ++handled;
            if (placedOn.find(id) == placedOn.end()) {
                missing.push_back(id);
            }
        }
    }
    // Requiring more than 200 handled cells keeps the check from passing on empty ranges.
    EXPECT_GT(handled, 200);
    EXPECT_EQ(missing, std::vector<int>{}) << "handled cells on no sheet the tree offers";
}

class SignallingSheetsPerModel : public SignallingSheets, public ::testing::WithParamInterface<int> {};

TEST_P(SignallingSheetsPerModel, EveryOfferedSheetBuildsAndPrintsAndSignallingTextFits)
{
    Start(GetParam());
    const std::vector<std::string> links = OfferedWithAndWithoutDigitalUnit();
    int signalling = 0;
    int printable = 0;
    for (const std::string& link : links) {
        cuiSheet& sheet = Open(link);
        ASSERT_GT(sheet.RowCount(), 0) << link;
        // Counted over every offered sheet, signalling or not, as the lower bound for the PDF's
        // pages.
        printable += sheet.IsPrintable() ? 1 : 0;
        if (IsSignallingSheet(link)) {
            ++signalling;
            EXPECT_TRUE(sheet.IsPrintable()) << link;
            EXPECT_FALSE(sheet.TitleString().empty()) << link;
            // An empty list means no cell's text was cut off on this signalling sheet.
            EXPECT_EQ(ClippedCells(sheet), std::vector<std::string>{}) << link;
        }
    }
    EXPECT_GE(signalling, 8);
    QTemporaryDir pdfDir;
    const QString pdf = pdfDir.filePath(QStringLiteral("sheets.pdf"));
    const int pages = PrintToPdf(links, pdf);
    // Each printable sheet takes at least one page, and the count that printing reports must match
    // the pages found in the written file.
    EXPECT_GE(pages, printable);
    EXPECT_EQ(PdfPages(pdf), pages);
}

// With the shipped initial files as data of a radio of the newer level,
// every node the data check marks opens a sheet that shows a marked cell.
TEST_P(SignallingSheetsPerModel, CheckMarksSitOnSheetsThatShowTheMarkedCell)
{
    Start(GetParam());
    cmcEeprom& image = Main().Working();
    // Bit 0x10 of byte 40521 is set in the working image before the data check runs; the byte's
    // other bits are kept.
    image.SetByte(40521, static_cast<uint8_t>(image.GetByte(40521) | 0x10));
    int errors = 0;
    int warnings = 0;
    Main().CountDataErrors(&errors, &warnings);
    QTreeWidget* tree = form->Tree()->View();
    tree->expandAll();
    // Counted again after every node is expanded; the walk below reads each node's overlay index
    // and keeps the nodes at zero or above that carry a non-empty sheet link.
    Main().CountDataErrors(&errors, &warnings);
    int marked = 0;
    std::vector<std::string> links;
    for (QTreeWidgetItemIterator it(tree); *it != nullptr; ++it) {
        const cmcCellObj* cell = cuiTree::NodeCell(*it);
        if (cuiTree::NodeOverlay(*it) >= 0 && cell != nullptr && cell->linkText && !cell->linkText->empty()) {
            links.push_back(*cell->linkText);
        }
    }
    for (const std::string& link : links) {
        cuiSheet& sheet = Open(link);
        bool shown = false;
        // The !shown conditions stop both loops at the first cell with a non-zero mark.
        for (int row = 0; row < sheet.RowCount() && !shown; ++row) {
            for (int column = 0; column < sheet.ColCount() && !shown; ++column) {
                shown = sheet.PlanCell(column, row, false).mark != 0;
            }
        }
        EXPECT_TRUE(shown) << link << " is marked but shows no marked cell";
        ++marked;
    }
    // The shipped images leave every data-signalling system without its own
    // identity: with the newer radio's data-signalling unit the general sheet
    // of those systems carries the warning.
    EXPECT_NE(std::find(links.begin(), links.end(), "[St_Common]GI_Sheet_Mdc_General"), links.end());
    // Each collected link, duplicates included, was opened and counted once.
    EXPECT_EQ(marked, static_cast<int>(links.size()));
}

// The captions of the signalling nodes show whole in the tree's panel as the
// program opens it.
TEST_P(SignallingSheetsPerModel, SignallingNodeCaptionsFitTheTreePanel)
{
    Start(GetParam());
    QTreeWidget* view = TreeView();
    ASSERT_NE(view, nullptr);
    view->expandAll();
    Settle();
    const QFontMetrics metrics(view->font());
    // A 16-pixel icon width is assumed when the view's icon size is invalid.
    const int icon = view->iconSize().isValid() ? view->iconSize().width() : 16;
    int checked = 0;
    for (QTreeWidgetItem* node : TreeNodes()) {
        if (!IsSignallingSheet(NodeLink(node))) {
            continue;
        }
        const QRect rect = view->visualItemRect(node);
        // The caption's right edge is the item's left plus the icon, an 8-pixel gap and the text's
        // advance: left 40, icon 16 and text 120 give 184, which must not pass the viewport's
        // width.
        const int right = rect.left() + icon + 8 + metrics.horizontalAdvance(node->text(0));
        EXPECT_LE(right, view->viewport()->width()) << node->text(0).toStdString();
        ++checked;
    }
    EXPECT_GE(checked, 8);
}

INSTANTIATE_TEST_SUITE_P(ModelTypes, SignallingSheetsPerModel, ::testing::Values(0, 1, 2, 3));

}  // namespace
