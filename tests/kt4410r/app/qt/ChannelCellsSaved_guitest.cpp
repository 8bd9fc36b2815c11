// Channel values chosen or typed on a bank sheet go through File > Save and
// an open as the sheet showed them, and the file holds them: the save puts
// back only the radio's own bits of a channel. Where the model type keeps a
// value of its own (the digital PMR446 radio's priority channels), the cell
// does not offer it.
#include "TypingMainForm.h"
#include "app/indRadioLayout.h"
#include "app/qt/iuiSh_ChBank.h"
#include "core/cmcEeprom.h"
#include "core/cmcZqfFile.h"
#include "model/CellId.h"
#include "model/CellVocabulary.h"
#include "model/ImageLayout.h"
#include "model/datCh.h"
#include "ui/qt/cuiFlector.h"

#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include <algorithm>
#include <string>
#include <vector>

namespace {

const char* const kBankLayouts[] = {"GI_Sheet_Mch_Lmr", "GI_Sheet_Mch_Pmr", "GI_Sheet_Mch_PmrB",
                                    "GI_Sheet_Mch_DPmr446"};

class ChannelCellsSaved : public TypingMainForm {
protected:
    void SetUp() override { path = dir.File("channels.zqf"); }

    // Bank 1's sheet, opened from its tree node.
    iuiSh_ChBank* OpenBank1(int modelType)
    {
        const std::string link = std::string("[St_ChBank]") + kBankLayouts[modelType] + ",Bank 0";
        if (!ClickTreeNodeByLink(link)) {
            ADD_FAILURE() << "no tree node " << link;
            return nullptr;
        }
        auto* sheet = dynamic_cast<iuiSh_ChBank*>(form->Sheet());
        EXPECT_NE(sheet, nullptr) << link;
        return sheet;
    }

    // The program started for the model type, its new document saved once
    // (so that File > Save writes to that file), and bank 1 opened.
    iuiSh_ChBank* StartWithBank1(int modelType)
    {
        Start(modelType);
        EXPECT_EQ(Main().Document().SaveFile(path), FileResult::Done);
        Settle();
        return OpenBank1(modelType);
    }

    // Qros PMR with bank 1's first channel put in use (a channel not in use
    // has no values); bank 1's sheet, with top its first row and sig the
    // column of the channel's signalling (Analogue or Qros).
    iuiSh_ChBank* StartWithQrosPmrChannel()
    {
        iuiSh_ChBank* bank = StartWithBank1(2);
        if (bank == nullptr) {
            return nullptr;
        }
        top = bank->LoopStartRow();
        const int rx = ColumnOf(*bank, top, CL_Mch_FreqR);
        sig = ColumnOf(*bank, top, CL_Mch_Msk_Sig);
        EXPECT_GE(rx, 0);
        EXPECT_GE(sig, 0);
        if (rx < 0 || sig < 0) {
            return nullptr;
        }
        Type(*bank, rx, top, "145.5");
        EXPECT_EQ(Shown(*bank, rx, top), "145.500000");
        return bank;
    }

    // Enter on the cell: the drop-down list it opens, or null.
    cuiFlector* OpenList(cuiSheet& sheet, int col, int row)
    {
        Click(sheet, col, row);
        QTest::keyClick(sheet.GridControl(), Qt::Key_Return);
        Settle();
        return OpenWindow<cuiFlector>();
    }

    // The texts of the rows the cell's drop-down list offers; the list is
    // closed again with Escape.
    std::vector<std::string> Offered(cuiSheet& sheet, int col, int row)
    {
        std::vector<std::string> texts;
        cuiFlector* list = OpenList(sheet, col, row);
        if (list == nullptr) {
            ADD_FAILURE() << "Enter opens no list";
            return texts;
        }
        cuiSheet& rows = list->Sheet();
        for (int r = 0; r < rows.RowCount(); ++r) {
            for (int c = 0; c < rows.ColCount(); ++c) {
                if ((rows.CellAt(c, r).stateFlags & cmcCellObj::kSelectable) != 0) {
                    texts.push_back(rows.PlanCell(c, r, false).text);
                }
            }
        }
        QTest::keyClick(rows.GridControl(), Qt::Key_Escape);
        Settle();
        return texts;
    }

    // The row of the cell's drop-down list that shows text, clicked.
    void Choose(cuiSheet& sheet, int col, int row, const std::string& text)
    {
        cuiFlector* list = OpenList(sheet, col, row);
        ASSERT_NE(list, nullptr) << "Enter opens no list";
        cuiSheet& rows = list->Sheet();
        for (int r = 0; r < rows.RowCount(); ++r) {
            for (int c = 0; c < rows.ColCount(); ++c) {
                if ((rows.CellAt(c, r).stateFlags & cmcCellObj::kSelectable) != 0 &&
                    rows.PlanCell(c, r, false).text == text) {
                    QTest::mouseClick(rows.GridControl()->viewport(), Qt::LeftButton, {}, rows.CellCentre(c, r));
                    Settle();
                    ASSERT_EQ(OpenWindow<cuiFlector>(), nullptr) << "the list stayed open";
                    return;
                }
            }
        }
        FAIL() << "the list offers no \"" << text << "\"";
    }

    // Types into the cell: the first key opens its editor, the rest goes in,
    // Return commits.
    void Type(cuiSheet& sheet, int col, int row, const std::string& text)
    {
        Click(sheet, col, row);
        QTest::keyClick(sheet.GridControl(), text[0]);
        ASSERT_NE(sheet.Editor(), nullptr) << "the cell takes no typing";
        ASSERT_TRUE(sheet.Editor()->isVisible()) << "the cell takes no typing";
        QTest::keyClicks(sheet.Editor(), QString::fromStdString(text.substr(1)));
        QTest::keyClick(sheet.Editor(), Qt::Key_Return);
        Settle();
    }

    // File > Save from the menu bar, File > New, and the file opened again;
    // bank 1's sheet of the opened document.
    iuiSh_ChBank* SaveNewAndOpen(int modelType)
    {
        QAction* save = FileMenuItem("Save");
        EXPECT_NE(save, nullptr);
        if (save == nullptr) {
            return nullptr;
        }
        save->trigger();
        Settle();
        EXPECT_FALSE(Main().Document().IsModified()) << "File > Save saved nothing";
        Main().Document().FileNew();
        Settle();
        EXPECT_EQ(Main().Document().LoadFile(path), FileResult::Done);
        Settle();
        return OpenBank1(modelType);
    }

    QAction* FileMenuItem(const QString& item) const
    {
        for (QAction* top : form->menuBar()->actions()) {
            if (top->text().remove('&') == "File" && top->menu() != nullptr) {
                for (QAction* action : top->menu()->actions()) {
                    if (action->text().remove('&') == item) {
                        return action;
                    }
                }
            }
        }
        return nullptr;
    }

    // The working image as the saved file holds it: the radio's memory read
    // from the file and unpacked.
    cmcEeprom FileImage() const
    {
        cmcEeprom image;
        image.Resize(indRadioLayout::kImageSize);
        cmcZqfFile file;
        file.AttachRange(image, 0, indRadioLayout::kRadioSize - 1);
        file.SetMapRevCallback([](void*, int) { return true; }, nullptr);
        file.SetHeaderCallback([](void*, int, int, int&) { return true; }, nullptr);
        EXPECT_EQ(file.Read(path, nullptr), 0);
        indRadioLayout::UnpackRadioData(image);
        return image;
    }

    static int Ext(int channel) { return area::kChannelExtensions.At(channel); }

    std::string path;
    int top = 0;
    int sig = -1;
};

constexpr uint8_t kPositionBits = 0xC0;

// Qros PMR, a conventional channel: the position, the identity code and the
// identity tone are the channel's own, and stay through the save.
TEST_F(ChannelCellsSaved, AConventionalQrosPmrChannelKeepsItsPositionAndIdentity)
{
    iuiSh_ChBank* bank = StartWithQrosPmrChannel();
    ASSERT_NE(bank, nullptr);
    if (Shown(*bank, sig, top) != "Analogue") {
        Choose(*bank, sig, top, "Analogue");
    }
    ASSERT_EQ(Shown(*bank, sig, top), "Analogue");
    const cmcEeprom before = Working();

    struct Edit {
        int cellId;
        const char* typed;   // typed into the cell, or
        const char* chosen;  // chosen from its list
        const char* shown;
    };
    const Edit edits[] = {
        {CL_Mch_Pos_Pmr, nullptr, "Third", "Third"},
        {CL_Mch_Id_C_Pmr, "15", nullptr, "15"},
        {CL_Mch_Id_L_Pmr, nullptr, "Long", "Long"},
    };
    for (const Edit& e : edits) {
        SCOPED_TRACE(CellNameOf(e.cellId));
        const int col = ColumnOf(*bank, top, e.cellId);
        ASSERT_GE(col, 0);
        if (e.typed != nullptr) {
            Type(*bank, col, top, e.typed);
        } else {
            Choose(*bank, col, top, e.chosen);
        }
        ASSERT_EQ(Shown(*bank, col, top), e.shown);
    }
    const int ext = Ext(0);
    ASSERT_EQ(Working().GetByte(ext + 6) & kPositionBits, 0xC0);
    ASSERT_EQ(Working().GetByte(ext + 9), 0x80 | 15);

    bank = SaveNewAndOpen(2);
    ASSERT_NE(bank, nullptr);
    for (const Edit& e : edits) {
        SCOPED_TRACE(CellNameOf(e.cellId));
        EXPECT_EQ(Shown(*bank, ColumnOf(*bank, top, e.cellId), top), e.shown);
    }
    const cmcEeprom file = FileImage();
    EXPECT_EQ(file.GetByte(ext + 6) & kPositionBits, 0xC0) << "the position: third";
    EXPECT_EQ(file.GetByte(ext + 6) & 0x3F, before.GetByte(ext + 6) & 0x3F) << "the form and the radio's own bits";
    EXPECT_EQ(file.GetByte(ext + 9), 0x80 | 15) << "identity code 15, long tone";
}

// Qros PMR, a channel switched to Qros: its repeater code starts at 0, which
// the cell shows as "Off", and "off" typed into it stores 0 again: a value
// the cell itself makes is never shown as "error". It stays through the save.
TEST_F(ChannelCellsSaved, AQrosChannelsRepeaterCodeOfZeroShowsOff)
{
    iuiSh_ChBank* bank = StartWithQrosPmrChannel();
    ASSERT_NE(bank, nullptr);
    const int repeater = ColumnOf(*bank, top, CL_Mch_Msk_Rpt);
    ASSERT_GE(repeater, 0);
    Choose(*bank, sig, top, "Qros");
    ASSERT_EQ(Shown(*bank, sig, top), "Qros");
    EXPECT_EQ(Shown(*bank, repeater, top), "Off") << "a new Qros channel's repeater code";

    const std::vector<std::string> offered = Offered(*bank, repeater, top);
    EXPECT_EQ(std::count(offered.begin(), offered.end(), "Off"), 1);
    Choose(*bank, repeater, top, "None");
    ASSERT_EQ(Shown(*bank, repeater, top), "None");
    Type(*bank, repeater, top, "off");
    EXPECT_EQ(Shown(*bank, repeater, top), "Off") << "\"off\" typed";
    datCh channel(&Working());
    channel.Read(LK_ChannelQros, 0);
    EXPECT_EQ(channel.rptCode, 0);
    EXPECT_EQ(channel.signalling & 0x04, 0) << "\"none\" is cleared";

    bank = SaveNewAndOpen(2);
    ASSERT_NE(bank, nullptr);
    EXPECT_EQ(Shown(*bank, repeater, top), "Off") << "after the save and open";
    EXPECT_EQ(Shown(*bank, sig, top), "Qros");
}

// Qros PMR: the conventional codes a Qros channel locks (drawn centred) are
// drawn as laid out again the moment the channel is switched back, just as
// on a sheet opened afresh.
TEST_F(ChannelCellsSaved, CellsUnlockedBySwitchingBackToAnalogueAreAlignedAsLaidOut)
{
    iuiSh_ChBank* bank = StartWithQrosPmrChannel();
    ASSERT_NE(bank, nullptr);
    const int cells[] = {CL_Mch_Stn_L_Pmr, CL_Mch_Id_L_Pmr, CL_Mch_Pos_Pmr};
    const auto lineX = [&](cuiSheet& sheet, int col) {
        const cuiCellPaint paint = sheet.PlanCell(col, top, false);
        return paint.lines.empty() ? -1 : paint.lines.front().x - paint.textRect.left;
    };

    Choose(*bank, sig, top, "Qros");
    ASSERT_EQ(Shown(*bank, sig, top), "Qros");
    for (const int id : cells) {
        const int col = ColumnOf(*bank, top, id);
        ASSERT_GE(col, 0) << CellNameOf(id);
        EXPECT_EQ(Shown(*bank, col, top), "") << CellNameOf(id) << " is locked on a Qros channel";
        EXPECT_EQ(bank->CellAt(col, top).layoutFlags & cmcCellObj::kAlignHMask, 1) << CellNameOf(id);
    }
    Choose(*bank, sig, top, "Analogue");
    ASSERT_EQ(Shown(*bank, sig, top), "Analogue");
    std::vector<int> unlocked;
    for (const int id : cells) {
        const int col = ColumnOf(*bank, top, id);
        unlocked.push_back(lineX(*bank, col));
        EXPECT_EQ(bank->CellAt(col, top).layoutFlags & cmcCellObj::kAlignHMask, 0)
            << CellNameOf(id) << " is still centred after it unlocked";
    }

    // Away to the common settings and back: the bank sheet built afresh.
    ASSERT_TRUE(ClickTreeNodeByLink("[St_Common]GI_Sheet_Common"));
    bank = OpenBank1(2);
    ASSERT_NE(bank, nullptr);
    for (size_t i = 0; i < std::size(cells); ++i) {
        const int col = ColumnOf(*bank, top, cells[i]);
        EXPECT_NE(Shown(*bank, col, top), "") << CellNameOf(cells[i]);
        EXPECT_EQ(lineX(*bank, col), unlocked[i]) << CellNameOf(cells[i]) << " drawn apart from a sheet opened again";
    }
}

// The digital PMR446 radio keeps priority channels of its own: the mark cell
// offers no priority marks there, and shows none, while the other model types
// offer them and keep what is chosen. The marks it offers stay through the
// save.
TEST_F(ChannelCellsSaved, TheMarkCellOffersPriorityChannelsOnlyWhereTheSaveKeepsThem)
{
    for (int modelType = 0; modelType < 4; ++modelType) {
        SCOPED_TRACE("model type " + std::to_string(modelType));
        iuiSh_ChBank* bank = StartWithBank1(modelType);
        ASSERT_NE(bank, nullptr);
        const int top = bank->LoopStartRow();
        const int rx = ColumnOf(*bank, top, modelType == 1 ? CL_Mch_FreqR_Pmr : CL_Mch_FreqR);
        const int mark = ColumnOf(*bank, top, modelType == 1 ? CL_Mch_Atr_Pmr : CL_Mch_Atr);
        ASSERT_GE(rx, 0);
        ASSERT_GE(mark, 0);
        // A second channel in bank 1, made in its new-channel row.
        Click(*bank, rx, top + 1);
        QTest::keyClick(bank->GridControl(), modelType == 3 ? Qt::Key_Return : Qt::Key_1);
        Settle();
        if (cuiFlector* list = OpenWindow<cuiFlector>()) {
            QTest::keyClick(list->Sheet().GridControl(), Qt::Key_Return);
        } else if (bank->Editor() != nullptr && bank->Editor()->isVisible()) {
            QTest::keyClicks(bank->Editor(), "46.5");
            QTest::keyClick(bank->Editor(), Qt::Key_Return);
        }
        Settle();
        ASSERT_EQ(BankSize(Working(), 0), 2);

        const std::vector<std::string> offered = Offered(*bank, mark, top + 1);
        const bool priorities = modelType != 3;
        for (const char* row : {"Priority A", "Priority B"}) {
            EXPECT_EQ(std::count(offered.begin(), offered.end(), row), priorities ? 1 : 0) << row;
        }
        EXPECT_EQ(std::count(offered.begin(), offered.end(), "E mark"), 1);

        const std::string chosen = priorities ? "Priority A" : "E mark";
        const std::string shown = priorities ? "A" : "E";
        Choose(*bank, mark, top + 1, chosen);
        ASSERT_EQ(Shown(*bank, mark, top + 1), shown);
        const std::string firstShown = Shown(*bank, mark, top);
        if (!priorities) {
            EXPECT_EQ(firstShown.find_first_of("AB"), std::string::npos) << "channel 1 shows " << firstShown;
        }

        bank = SaveNewAndOpen(modelType);
        ASSERT_NE(bank, nullptr);
        EXPECT_EQ(Shown(*bank, mark, top + 1), shown);
        EXPECT_EQ(Shown(*bank, mark, top), firstShown);
        const cmcEeprom file = FileImage();
        if (priorities) {
            EXPECT_EQ(file.GetByte(addr::kPriorityChannelA), 1);
        } else {
            EXPECT_EQ(file.GetByte(addr::kEMarkChannel), 1);
            EXPECT_EQ(file.GetByte(addr::kPriorityChannelA), Main().Template().GetByte(addr::kPriorityChannelA));
            EXPECT_EQ(file.GetByte(addr::kPriorityChannelB), Main().Template().GetByte(addr::kPriorityChannelB));
        }
    }
}

}  // namespace
