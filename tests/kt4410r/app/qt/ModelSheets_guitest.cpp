// The model's sheets and tree over the shipped layouts, a shipped initial
// image and the real cell dispatcher.
#include "../../model/DispatchFixture.h"
#include "app/indRadioLayout.h"
#include "app/qt/iuiSh_ChBank.h"
#include "app/qt/iuiSh_Common.h"
#include "app/qt/iuiSheetFactory.h"
#include "app/qt/iuiTree.h"
#include "core/TextStores.h"
#include "core/cmcGTex.h"
#include "core/cmcZqfFile.h"
#include "model/CellVocabulary.h"
#include "model/TextConverters.h"
#include "testsupport/QtTestApp.h"
#include "ui/qt/cuiGrid.h"
#include "ui/qt/cuiImageList.h"

#include <QLabel>
#include <QPixmap>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <random>
#include <set>

namespace {

const char* const kInitialFiles[] = {"KT4410R_Lmr.zqf", "KT4410R_Pmr.zqf", "KT4410R_QrosPmr.zqf", "KT4410R_DPmr446.zqf"};

// Fixture that opens sheets and trees over the dispatch fixture's image, bus, host and env. It
// copies the shipped overlay texts in and fills a ten-entry image list, so sheets read real
// layouts and nodes have pictures to index.
class ModelSheetsTest : public DispatchTest {
protected:
    // The texts are copied before any sheet opens because Open builds layouts from them. The ten
    // 16x16 pixmaps have red running 0, 25, … 225, so each image index draws a distinct colour.
    ModelSheetsTest()
    {
        CopyShippedTexts();
        for (int i = 0; i < 10; ++i) {
            QPixmap p(16, 16);
            p.fill(QColor(i * 25, 40, 0));
            images.Add(p);
        }
    }

    // Every entry of the shipped overlay, so that layouts and converter
    // lists are the ones the program reads.
    void CopyShippedTexts()
    {
        // The overlay is read from the test binary's directory, as the program reads it beside its
        // own executable.
        const std::string bin = std::string(RS_BIN_DIR) + "/";
        // The overlay is opened twice. The cmcGTex serves an entry's lines by key, and the plain
        // stream below only lists the keys.
        shipped.Open(texts::OverlayPath(bin, texts::kDataId));
        std::ifstream file(texts::OverlayPath(bin, texts::kDataId));
        ASSERT_TRUE(file.good());
        std::string line;
        while (std::getline(file, line)) {
            // Only lines of the form "#key" start an entry. Lines shorter than two characters,
            // "#//" lines and the "#End_Of_Ovl" terminator are skipped. Lines without '#' are body
            // text that GetLine already returns under their key.
            if (line.size() < 2 || line[0] != '#' || line.starts_with("#//") || line == "#End_Of_Ovl") {
                continue;
            }
            const std::string key = line.substr(1);
            std::vector<std::string> lines;
            // Takes the entry's lines up to and including the first one starting with '#', so that
            // line is stored too. An entry with three body lines stores four. The cap of 400 stops
            // the loop on an entry that never ends.
            for (int n = 0; n < 400; ++n) {
                std::string text = shipped.GetLine(key, n);
                const bool end = text.starts_with("#");
                lines.push_back(std::move(text));
                if (end) {
                    break;
                }
            }
            // A key seen twice keeps only its last reading.
            texts.entries[key] = std::move(lines);
        }
    }

    // env.modelType is set before the read, so the sheet environment's model-type getter answers
    // for this image. The type also picks the file from kInitialFiles.
    void LoadInitialImage(int modelType)
    {
        env.modelType = modelType;
        cmcZqfFile file;
        file.AttachImage(image);
        file.SetModelId(0x2926);
        file.SetSubId(0);
        // Both callbacks answer true, so the read goes ahead whatever map revision or header the
        // file reports. A nonzero result from Read fails the test.
        file.SetMapRevCallback([](void*, int) { return true; }, nullptr);
        file.SetHeaderCallback([](void*, int, int, int&) { return true; }, nullptr);
        ASSERT_EQ(file.Read(std::string(RS_BIN_DIR) + "/" + kInitialFiles[modelType], nullptr), 0);
        // The editor works on the unpacked layout, as the program does after
        // loading the initial file.
        indRadioLayout::UnpackRadioLayout(image);
    }

    // The sheet is parented to form, sized, built and shown before it is returned. Tests then plan
    // cells and send keys to a visible grid, and the caller owns the sheet.
    std::unique_ptr<cuiSheet> Open(const std::string& link)
    {
        auto sheet = iuiSheetFactory::Make(&form, sheetEnv, image, link, &images);
        sheet->resize(900, 600);
        sheet->Build();
        sheet->show();
        return sheet;
    }

    // The text the cell shows.
    static std::string Shown(cuiSheet& sheet, int column, int row)
    {
        // The text comes from the cell's paint plan, so it is exactly what would be drawn, padding
        // included; the first channel number reads "1-  1".
        return sheet.PlanCell(column, row, false).text;
    }

    QApplication& app = testsupport::QtTestApp();
    cmcGTex shipped;
    // The cell dispatcher uses the standard cell table over the fixture's context. Sheets reach it
    // only through sheetEnv's handler.
    indActiveCell dispatcher{context, indCellTable::Standard()};
    // Each cell command a sheet sends goes to the dispatcher. The model type is read from env on
    // each call, so a later LoadInitialImage changes what newly opened sheets see.
    cuiSheetEnv sheetEnv{texts, markup,
                         [this](cmcCellCapsule& c, bool notify) { return dispatcher.Handle(c, notify); }, &bus,
                         [this] { return env.modelType; }, 100, {}, nullptr};
    cuiImageList images;
    QWidget form;
};

TEST_F(ModelSheetsTest, BankSheetShowsTheBankChannelsAndANewChannelRow)
{
    LoadInitialImage(0);
    // With five channels the sheet has 5 heading rows, 5 channel rows and the new-channel row: 11
    // rows, with the new-channel row at 10.
    const int channels = 5;
    SetBankSize(image, 0, channels);
    auto sheet = Open("[St_ChBank]GI_Sheet_Mch_Lmr,Bank 0");
    auto* bank = dynamic_cast<iuiSh_ChBank*>(sheet.get());
    ASSERT_NE(bank, nullptr);
    EXPECT_EQ(bank->Bank(), 0);
    // Five heading rows, one row per channel and the new-channel row.
    const int top = bank->LoopStartRow();
    ASSERT_EQ(top, 5);
    ASSERT_EQ(sheet->RowCount(), top + channels + 1);
    EXPECT_EQ(bank->NewChannelRow(), top + channels);
    EXPECT_EQ(Shown(*sheet, 0, 1), "No.");
    EXPECT_EQ(Shown(*sheet, 0, top), "1-  1");
    char last[16];
    // "%3d" pads the channel number to three places, so five channels give "1-  5" on the last
    // channel row.
    std::snprintf(last, sizeof last, "1-%3d", channels);
    EXPECT_EQ(Shown(*sheet, 0, top + channels - 1), last);
    EXPECT_EQ(Shown(*sheet, 0, top + channels), "(new)");
    EXPECT_TRUE(sheet->IsPrintable());
    EXPECT_EQ(sheet->TitleString().substr(0, 7), "Bank 1:");
    const std::string header = sheet->TitleLabel()->text().toStdString();
    // The header counts the channels still free out of 128 across the whole image, not only this
    // bank.
    EXPECT_NE(header.find("(Left CH - " + std::to_string(128 - TotalChannels(image)) + ")"), std::string::npos)
        << header;
}

// Channel rows take part in multi-selection, so a run of channels can be
// copied or deleted at once; the new-channel row does not, also after the
// bank grew or shrank.
TEST_F(ModelSheetsTest, ChannelRowsButNotTheNewRowTakePartInMultiSelection)
{
    LoadInitialImage(0);
    SetBankSize(image, 0, 3);
    auto sheet = Open("[St_ChBank]GI_Sheet_Mch_Lmr,Bank 0");
    auto& bank = dynamic_cast<iuiSh_ChBank&>(*sheet);
    const int top = bank.LoopStartRow();
    // The flag is read from column 1's cell slot, the column holding the frequency cell in these
    // rows.
    const auto multi = [&](int row) { return (sheet->CellSlot(1, row).flags & clsSheetCellId::kMulti) != 0; };
    for (int row = top; row < top + 3; ++row) {
        EXPECT_TRUE(multi(row)) << row;
    }
    EXPECT_FALSE(multi(top + 3)) << "the new-channel row";
    EXPECT_EQ(bank.NewChannelRow(), top + 3);

    // Adding a row turns the former new-channel row into a channel row and puts a new one after
    // it. Removing reverses this, and the multi flags must follow each time.
    bus.Send(EV_AddBankRow, nullptr, 0);
    EXPECT_TRUE(multi(top + 3)) << "the former new-channel row holds a channel now";
    EXPECT_FALSE(multi(top + 4));
    bus.Send(EV_RemoveBankRow, nullptr, 0);
    EXPECT_FALSE(multi(top + 3));

    // Shift+Down from the first channel selects a run of two.
    sheet->SetCurrent(1, top);
    // The window is activated and the grid focused so that the simulated Shift+Down reaches the
    // grid's key handling.
    sheet->activateWindow();
    sheet->GridControl()->setFocus();
    QTest::keyClick(sheet->GridControl(), Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(sheet->CursorRow(), top + 1);
    EXPECT_TRUE(sheet->SelectionActive());
}

TEST_F(ModelSheetsTest, BankHeaderNamesATrunkingBankInItsOwnColour)
{
    LoadInitialImage(0);
    auto sheet = Open("[St_ChBank]GI_Sheet_Mch_Lmr,Bank 0");
    const QColor plain = sheet->TitleLabel()->palette().color(QPalette::WindowText);
    EXPECT_EQ(sheet->TitleLabel()->text().toStdString().find("(trunking)"), std::string::npos);
    // Trunking is set in the image only. The header changes only after EV_RefreshBankHeader asks
    // the sheet to redraw it.
    SetBankCorvalink(image, 0, 1);
    bus.Send(EV_RefreshBankHeader, nullptr, 0);
    const std::string header = sheet->TitleLabel()->text().toStdString();
    EXPECT_EQ(header.rfind("Bank 1:", 0), 0u) << header;
    EXPECT_NE(header.find("(trunking) (Left CH - "), std::string::npos) << header;
    EXPECT_NE(sheet->TitleString().find("(trunking)"), std::string::npos);
    // A trunking bank's title is drawn in cyan, and the plain title checked below is yellow.
    EXPECT_EQ(sheet->TitleLabel()->palette().color(QPalette::WindowText), QColor(0, 0xFF, 0xFF));
    EXPECT_EQ(plain, QColor(0xFF, 0xFF, 0));
}

TEST_F(ModelSheetsTest, TypingAFrequencyThroughTheBankSheetMakesTheChannel)
{
    LoadInitialImage(0);
    SetBankSize(image, 0, 3);
    auto sheet = Open("[St_ChBank]GI_Sheet_Mch_Lmr,Bank 0");
    const int top = dynamic_cast<iuiSh_ChBank&>(*sheet).LoopStartRow();
    const int row = top + 1;
    const int first = BankFirstChannel(image, 0);
    ASSERT_EQ(sheet->CellAt(1, row).index, first + 1);
    datCh ch(&image);
    ch.Read(Kind(), first + 1);
    ASSERT_FALSE(ch.used) << "the initial image's channels are empty";
    EXPECT_EQ(Shown(*sheet, 3, row), "") << "an empty channel shows nothing";

    sheet->SetCurrent(1, row);
    const std::string typed = "450.0125";
    // The typed text goes through SendCommand as an edit of column 1. host.Advance lets the queued
    // dispatcher work and redraw run before the image is read.
    sheet->SendCommand(1, row, 0, 0, &typed);
    host.Advance(20);
    ch.Read(Kind(), first + 1);
    EXPECT_TRUE(ch.used);
    // "450.0125" is stored as whole units of a millionth: 450.0125 × 1,000,000 = 450012500.
    EXPECT_EQ(ch.rxFreq, 450012500u);
    EXPECT_NE(Shown(*sheet, 1, row).find("450.0125"), std::string::npos) << Shown(*sheet, 1, row);
    EXPECT_NE(Shown(*sheet, 2, row), "");
    // The rows around it stay empty.
    EXPECT_EQ(Shown(*sheet, 1, row - 1), "");
    EXPECT_EQ(Shown(*sheet, 1, row + 1), "");
    // The picture is saved only for a person to look at; nothing reads it back.
    sheet->grab().save("/tmp/kt4410r_bank_sheet.png");
}

TEST_F(ModelSheetsTest, EmptyBankShowsOneRowAndIsNotPrinted)
{
    LoadInitialImage(0);
    int empty = -1;
    // Banks are searched from the highest down, and the loop stops at the first empty one. If none
    // is empty, the ASSERT below ends the test.
    for (int b = kBankCount - 1; b >= 0 && empty < 0; --b) {
        if (BankSize(image, b) == 0) {
            empty = b;
        }
    }
    ASSERT_GE(empty, 0);
    auto sheet = Open("[St_ChBank]GI_Sheet_Mch_Lmr,Bank " + std::to_string(empty));
    const int top = dynamic_cast<iuiSh_ChBank&>(*sheet).LoopStartRow();
    // An empty bank has only the new-channel row below its headings, which is also why it is not
    // printable.
    EXPECT_EQ(sheet->RowCount(), top + 1);
    EXPECT_EQ(Shown(*sheet, 0, top), "(new)");
    EXPECT_FALSE(sheet->IsPrintable());
}

TEST_F(ModelSheetsTest, BankSheetAnswersTheBankAndGrowsAndShrinksByEvents)
{
    LoadInitialImage(0);
    auto sheet = Open("[St_ChBank]GI_Sheet_Mch_Lmr,Bank 0");
    // EV_AskBank answers with the open sheet's bank in value and that bank's first channel in the
    // object.
    const cmcEvAns* answer = bus.Ask(EV_AskBank, nullptr, 0);
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(answer->value, 0);
    EXPECT_EQ(cmcEvValue(answer->object), BankFirstChannel(image, 0));

    const int rows = sheet->RowCount();
    bus.Send(EV_AddBankRow, nullptr, 0);
    ASSERT_EQ(sheet->RowCount(), rows + 1);
    // The appended row takes the height of the row above it, so the grid keeps a uniform
    // channel-row height.
    EXPECT_EQ(sheet->Grid().RowHeight(rows), sheet->Grid().RowHeight(rows - 1));
    // Both the row that became a channel row and the new-channel row after
    // it stay reachable: the next channel is typed there.
    EXPECT_TRUE(sheet->IsSelectable(1, rows - 1));
    EXPECT_TRUE(sheet->IsSelectable(1, rows));
    // The new last row continues the channel numbers.
    EXPECT_EQ(sheet->CellAt(1, rows).index, sheet->CellAt(1, rows - 1).index + 1);

    sheet->SetCurrent(1, rows - 1);
    // The cursor sat on the last channel row that is being removed. It moves up one row to rows -
    // 2 rather than pointing past the grid.
    bus.Send(EV_RemoveBankRow, nullptr, 0);
    EXPECT_EQ(sheet->RowCount(), rows);
    EXPECT_EQ(sheet->CursorRow(), rows - 2);
    EXPECT_TRUE(sheet->IsSelectable(1, rows - 1));
}

TEST_F(ModelSheetsTest, CommonSheetLeavesOutRowsOfOtherModels)
{
    struct Case {
        int modelType;
        bool extendedAccess;
        std::set<int> shown;
        std::set<int> left;
    };
    // The time-out identity is sent by data in the PMR types and by DTMF in
    // the land-mobile type; the digital type has its own lockout and serial
    // port; the time-out switch shows only when the maker opened the
    // extended settings.
    const Case cases[] = {
        {0, false, {CL_Comm_Tot_Dtmf_ID_Out, CL_Comm_RS232C_SPPED},
         {CL_Comm_Tot, CL_Comm_Tot_ID_Out, CL_Comm_LockoutDig, CL_Comm_Dig_Rs232c_Speed}},
        {1, false, {CL_Comm_Tot_ID_Out, CL_Comm_RS232C_SPPED}, {CL_Comm_Tot_Dtmf_ID_Out, CL_Comm_LockoutDig}},
        {2, true, {CL_Comm_Tot, CL_Comm_Tot_ID_Out}, {CL_Comm_Tot_Dtmf_ID_Out, CL_Comm_Dig_Rs232c_Mode}},
        {3, false, {CL_Comm_LockoutDig, CL_Comm_Dig_Rs232c_Speed, CL_Comm_Dig_Rs232c_Mode},
         {CL_Comm_Tot_ID_Out, CL_Comm_Tot_Dtmf_ID_Out, CL_Comm_RS232C_SPPED, CL_Comm_RS232C_Mode}},
    };
    for (const Case& c : cases) {
        LoadInitialImage(c.modelType);
        // Byte 11 is written per case before the sheet opens, because the rows are chosen when the
        // sheet is built.
        image.SetByte(11, c.extendedAccess ? 0x10 : 0x00);
        auto sheet = Open("[St_Common]GI_Sheet_Common");
        ASSERT_NE(dynamic_cast<iuiSh_Common*>(sheet.get()), nullptr);
        std::set<int> cells;
        // Only column 1's cell ids are gathered, one per row, so a row left out for this model
        // leaves its id out of the set.
        for (int row = 0; row < sheet->RowCount(); ++row) {
            cells.insert(sheet->CellAt(1, row).cellId);
        }
        for (const int id : c.shown) {
            EXPECT_EQ(cells.count(id), 1u) << c.modelType << " " << CellNameOf(id);
        }
        for (const int id : c.left) {
            EXPECT_EQ(cells.count(id), 0u) << c.modelType << " " << CellNameOf(id);
        }
        // Rows for every model: the self identity, whose check marks this sheet.
        EXPECT_EQ(cells.count(CL_Comm_Msk_Mdc_SelfID), 1u) << c.modelType;
        EXPECT_EQ(cells.count(CL_Comm_UserPassword), 1u) << c.modelType;
        EXPECT_EQ(Shown(*sheet, 0, 0), "Passwords and access");
    }
}

TEST_F(ModelSheetsTest, EditingACommonSettingThroughTheSheetWritesTheImage)
{
    LoadInitialImage(0);
    auto sheet = Open("[St_Common]GI_Sheet_Common");
    int row = 0;
    // Searches for the penalty-timer row. If it is missing, row ends at RowCount and the ASSERT
    // below stops the test before row - 1 is used.
    while (row < sheet->RowCount() && sheet->CellAt(1, row).cellId != CL_Comm_Tot_PenaltyTimer) {
        ++row;
    }
    ASSERT_LT(row, sheet->RowCount());
    const std::string before = Shown(*sheet, 1, row);
    const std::string neighbour = Shown(*sheet, 1, row - 1);
    const std::string typed = "30";
    sheet->SetCurrent(1, row);
    sheet->SendCommand(1, row, 0, 0, &typed);
    host.Advance(20);
    ASSERT_EQ(Shown(*sheet, 0, row), "Penalty time (s)");
    // The typed 30 must arrive unchanged as that byte of the image, and the neighbouring row's
    // text must stay as it was.
    EXPECT_EQ(image.GetByte(40473), 30);
    EXPECT_NE(Shown(*sheet, 1, row), before);
    EXPECT_NE(Shown(*sheet, 1, row).find("30"), std::string::npos) << Shown(*sheet, 1, row);
    EXPECT_EQ(Shown(*sheet, 1, row - 1), neighbour);
}

// Every model type's bank sheet builds from the shipped overlay with five
// heading rows, and over channels holding every sort of value no text is
// wider than its cell.
TEST_F(ModelSheetsTest, EveryModelsBankSheetShowsItsValuesUnclipped)
{
    // The sheet-name words follow the model types in the same order as kInitialFiles.
    const char* const words[] = {"Lmr", "Pmr", "PmrB", "DPmr446"};
    // A fixed seed gives every run the same bytes, so a clipped text can be reproduced.
    std::mt19937 random(4410);
    for (int type = 0; type < 4; ++type) {
        LoadInitialImage(type);
        constexpr int kChannels = 40;
        // Bank 0 gets two channels before bank 2 gets forty, so bank 2's first channel is not
        // zero. The row check below compares against BankFirstChannel rather than a fixed number.
        SetBankSize(image, 0, 2);
        SetBankSize(image, 2, kChannels);
        const int first = BankFirstChannel(image, 2);
        for (int i = first; i < first + kChannels; ++i) {
            for (int b = 0; b < 22; ++b) {
                // Names hold the characters a user can type.
                const bool name = b >= 12 && b < 20;
                // Name bytes stay in 0x20 to 0x7E (0x20 plus a value up to 0x5E); the other bytes
                // of the 22-byte channel record take any value.
                const auto byte = static_cast<uint8_t>(name ? 0x20 + random() % 0x5F : random());
                image.SetByte(32640 + 22 * i + b, byte);
            }
            for (int b = 0; b < 12; ++b) {
                image.SetByte(38876 + 12 * i + b, static_cast<uint8_t>(random()));
            }
        }
        image.SetByte(40520, 0x04);  // channels carry a scan list
        auto sheet = Open(std::string("[St_ChBank]GI_Sheet_Mch_") + words[type] + ",Bank 2");
        auto& bank = dynamic_cast<iuiSh_ChBank&>(*sheet);
        ASSERT_EQ(bank.LoopStartRow(), 5) << words[type];
        ASSERT_EQ(sheet->RowCount(), 5 + kChannels + 1) << words[type];
        EXPECT_EQ(sheet->CellAt(1, 5).index, first);
        for (int row = 0; row < sheet->RowCount(); ++row) {
            for (int column = 0; column < sheet->ColCount(); ++column) {
                // Continued cells are skipped here because they are measured as part of the
                // heading to their left.
                if ((sheet->CellAt(column, row).layoutFlags & cmcCellObj::kContinued) != 0) {
                    continue;
                }
                const cuiCellPaint plan = sheet->PlanCell(column, row, false);
                const int left = plan.textRect.left;
                // A heading runs on over the "+" cells to its right.
                int right = plan.textRect.left + plan.textRect.width;
                // The right edge grows by the width of each continued column after this cell, so a
                // heading's room ends only at the first cell that is not continued.
                for (int c = column + 1;
                     c < sheet->ColCount() && (sheet->CellAt(c, row).layoutFlags & cmcCellObj::kContinued) != 0; ++c) {
                    right += sheet->Grid().ColWidth(c);
                }
                const int top = plan.rect.top;
                const int bottom = plan.rect.top + plan.rect.height;
                for (const cuiCellPaint::Line& line : plan.lines) {
                    if (line.text.empty()) {
                        continue;
                    }
                    // Each line that has text must lie inside the widened span, and each line's
                    // caption height must fit inside the cell's row rectangle.
                    EXPECT_TRUE(line.x >= left && line.x + line.width <= right)
                        << words[type] << " column " << column << " row " << row << ": \"" << line.text << "\" needs "
                        << line.width << " of " << plan.textRect.width;
                    const int height = sheet->CaptionExtent(*plan.cell, line.text).height;
                    EXPECT_TRUE(line.y >= top && line.y + height <= bottom)
                        << words[type] << " column " << column << " row " << row << ": \"" << line.text
                        << "\" is cut at the top or bottom";
                }
            }
        }
        // The sheet is widened to its natural width before the grab, so the saved picture shows
        // every column.
        sheet->resize(sheet->NaturalWidth(), 700);
        sheet->grab().save(QString("%1/kt4410r_bank_%2.png").arg(RS_BIN_DIR "/../Testing/Temporary", words[type]));
    }
}

class ModelTreeTest : public ModelSheetsTest {
protected:
    void MakeTree()
    {
        // The tree is built from the "GI_Tree_Main" layout over the same image and image list as
        // the sheets, and its commands reach the same dispatcher and bus.
        tree = std::make_unique<iuiTree>(&form, commands, "GI_Tree_Main", &images, image);
        tree->Build();
    }
    QTreeWidgetItem* BankNode(int bank)
    {
        return tree->FindNode("[St_ChBank]GI_Sheet_Mch_Lmr,Bank " + std::to_string(bank));
    }

    cuiCommandEnv commands{texts, markup, dispatcher.AsHandler(), &bus};
    std::unique_ptr<iuiTree> tree;
};

TEST_F(ModelTreeTest, BankNodesShowTrunkingAndChannelsAfterARefresh)
{
    LoadInitialImage(0);
    MakeTree();
    SetBankSize(image, 2, 0);
    SetBankCorvalink(image, 3, 1);
    bus.Send(EV_RefreshBankImages, nullptr, 0);
    for (int b = 0; b < kBankCount; ++b) {
        ASSERT_NE(BankNode(b), nullptr) << b;
        // A bank node's picture is 4, plus 2 for trunking, plus 1 when the bank has channels. Bank
        // 3 with trunking is 6 when empty and 7 otherwise.
        const int expected = 4 + 2 * GetBankCorvalink(image, b) + (BankSize(image, b) > 0 ? 1 : 0);
        EXPECT_EQ(iuiTree::NodeImage(BankNode(b)), expected) << b;
    }
    // Halving gives 3 for both 6 and 7, so this holds whether bank 3 has channels or not.
    EXPECT_EQ(iuiTree::NodeImage(BankNode(3)) / 2, 3);
    EXPECT_EQ(iuiTree::NodeImage(tree->View()->topLevelItem(0)), 0);
}

TEST_F(ModelTreeTest, BankLabelsAreSetOneBankPerQueuePass)
{
    LoadInitialImage(0);
    MakeTree();
    // The label is posted, not sent, so it shows only after host.Advance delivers the queue.
    bus.PostText(EV_BankLabel, nullptr, 4, "Five");
    host.Advance(20);
    EXPECT_EQ(BankNode(4)->text(0), "Five");

    // A first bank beyond the last, or past the banks, changes nothing.
    bus.Post(EV_BankLabelsFrom, cmcEvObject(5), 4);
    bus.Post(EV_BankLabelsFrom, cmcEvObject(8), 9);
    host.Advance(20);
    EXPECT_EQ(BankNode(4)->text(0), "Five");
    EXPECT_EQ(BankNode(5)->text(0), "Bank 6");

    // Banks 4 and 5 are relabelled one per pass, so five passes are more than enough. Bank 6 keeps
    // its default "Bank 7", which shows the range ends at 5 and that default labels count from 1.
    bus.Post(EV_BankLabelsFrom, cmcEvObject(4), 5);
    for (int pass = 0; pass < 5; ++pass) {
        host.Advance(20);
    }
    EXPECT_EQ(BankNode(4)->text(0).toStdString(), BankLabelText(image, 4));
    EXPECT_EQ(BankNode(5)->text(0).toStdString(), BankLabelText(image, 5));
    EXPECT_EQ(BankNode(6)->text(0), "Bank 7");
}

}  // namespace
