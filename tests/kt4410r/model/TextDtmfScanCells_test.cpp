/*
 * Drives the DTMF, scan-list, common scan, user-character and tone-table cells through the
 * SettingCellsTest helpers (Render, Type, Press, Choose, Request). The tests then check the bytes
 * in the fixture's image, or records read back with datCh. Scan records are changed by reading a
 * datCh, editing its fields and storing it, before cells are exercised on that list.
 */
#include "SettingCellsFixture.h"
#include "model/ImageLayout.h"

#include <gtest/gtest.h>

namespace {

class TextDtmfScanCellsTest : public SettingCellsTest {
protected:
    // Reads scan list i from the image into a fresh record.
    datCh ScanList(int i) { return datCh(&image).Read(LK_Scan, i); }
    void StoreScanList(const datCh& s)
    {
        // The record is stored from a copy, so a const reference can be passed in.
        datCh copy = s;
        copy.Store();
    }
};

TEST_F(TextDtmfScanCellsTest, DtmfRowNumbersNameTheSpecialMemories)
{
    struct Case {
        int modelType;
        int row;
        const char* shown;
    };
    // Row 0 is Autodial on every model tested. Only model 0 names rows 6 and 7; the other models
    // show the one-based row number.
    for (const Case& c : {Case{0, 0, "Autodial"}, Case{1, 0, "Autodial"}, Case{3, 0, "Autodial"}, Case{0, 6, "Emergency"},
                          Case{0, 7, "Log/ID"}, Case{1, 6, "7"}, Case{2, 7, "8"}, Case{0, 3, "4"}}) {
        env.modelType = c.modelType;
        EXPECT_EQ(Render(CT_DTMF, CL_Dtmf_ChNo, c.row), c.shown) << "model " << c.modelType << " row " << c.row;
    }
}

TEST_F(TextDtmfScanCellsTest, DtmfCodesAreStoredDigitByDigit)
{
    // Here each DTMF digit takes a byte of its own: 'A' is stored as 0x0A, '*' as 0x0E and '#' as
    // 0x0F.
    EXPECT_EQ(Type(CT_DTMF, CL_Dtmf_Code, 2, "12A*#0"), "12A*#0");
    const datCh m = datCh(&image).Read(LK_Dtmf, 2);
    EXPECT_EQ(m.dtmfLength, 6);
    EXPECT_EQ(m.dtmfDigits[0], 1);
    EXPECT_EQ(m.dtmfDigits[2], 0x0A);
    EXPECT_EQ(m.dtmfDigits[3], 0x0E);
    EXPECT_EQ(m.dtmfDigits[4], 0x0F);
    EXPECT_EQ(Render(CT_DTMF, CL_Dtmf_CodeEmer, 2), "12A*#0") << "the three code cells show the same code";
    EXPECT_EQ(Render(CT_DTMF, CL_Dtmf_CodeID, 1), "");
    EXPECT_EQ(datCh(&image).Read(LK_Dtmf, 1).dtmfLength, 0) << "the next memory stays";
}

TEST_F(TextDtmfScanCellsTest, TimerBytesStayWithinAByte)
{
    // A timer is kept in one byte, so a value too large is held at 255.
    EXPECT_EQ(Type(CT_Null, CL_ScanComm_ScanTimer_Fast, 0, "1"), "  0.255");
    EXPECT_EQ(image.GetByte(40452), 255);
    EXPECT_EQ(Type(CT_Null, CL_Dtmf_MarkTimer, 0, "0.08"), "  0.080");
    EXPECT_EQ(image.GetByte(40463), 8);
}

TEST_F(TextDtmfScanCellsTest, TypeDependentCellsOfAnUnusedScanListTakeNoInput)
{
    datCh s = ScanList(4);
    s.scanType = 0;
    s.cancelMode = 1;
    s.txMode = 1;
    StoreScanList(s);
    // The first 18 bytes of list 4's record are saved, so any write by a refused cell shows up as
    // a change.
    const int first = area::kScanLists.At(4);
    std::vector<uint8_t> before;
    for (int a = first; a < first + 18; ++a) {
        before.push_back(image.GetByte(a));
    }
    for (int id : {CL_ScanList_Prio1_CH, CL_ScanList_Prio2_CH, CL_ScanList_TX_CH, CL_ScanList_TX_TalkBack,
                   CL_ScanList_TX_Action, CL_ScanList_Cancel_CH, CL_ScanList_Cancel_TalkBack, CL_ScanList_DispText,
                   CL_ScanList_PwrSave}) {
        EXPECT_EQ(Render(CT_Scan, id, 4), "----") << id;
        EXPECT_TRUE(Greyed()) << id;
        // Typing, pressing blank and choosing are all tried, so no input path of the cell may
        // write.
        Type(CT_Scan, id, 4, "1");
        Press(CT_Scan, id, 4, ' ');
        Choose(CT_Scan, id, 4, 1);
    }
    for (int a = first; a < first + 18; ++a) {
        EXPECT_EQ(image.GetByte(a), before[static_cast<size_t>(a - first)]) << "byte " << a - first;
    }
    EXPECT_NE(Render(CT_Scan, CL_ScanList_ScanType, 4), "----") << "the type itself stays editable";
}

TEST_F(TextDtmfScanCellsTest, PriorityChannelsApplyOnlyToPriorityScans)
{
    datCh s = ScanList(1);
    s.scanType = 1;
    StoreScanList(s);
    EXPECT_EQ(Render(CT_Scan, CL_ScanList_Prio1_CH, 1), "----");
    EXPECT_NE(Render(CT_Scan, CL_ScanList_TX_CH, 1), "----");
    // The transmit talk-back cell stays closed while the list has no transmit channel.
    EXPECT_EQ(Render(CT_Scan, CL_ScanList_TX_TalkBack, 1), "----") << "no transmit channel yet";
    Choose(CT_Scan, CL_ScanList_ScanType, 1, 2);
    EXPECT_NE(Render(CT_Scan, CL_ScanList_Prio1_CH, 1), "----");
}

TEST_F(TextDtmfScanCellsTest, ScanModeFollowsTheListSettings)
{
    datCh s = ScanList(0);
    s.scanType = 0;
    s.txMode = 0;
    s.cancelMode = 0;
    s.cancelExtra = false;
    s.scanMode = 0;
    StoreScanList(s);
    Choose(CT_Scan, CL_ScanList_ScanType, 0, 1);
    EXPECT_EQ(ScanList(0).scanType, 1);
    // Choosing a scan type also rewrites the low five bits of the scan mode: type 1 gives 1 here,
    // and choosing a transmit channel sets them back to 0.
    EXPECT_EQ(ScanList(0).scanMode & 0x1F, 1);
    Choose(CT_Scan, CL_ScanList_TX_CH, 0, 1);
    EXPECT_EQ(ScanList(0).txMode, 1);
    EXPECT_EQ(ScanList(0).scanMode & 0x1F, 0);
    EXPECT_NE(Render(CT_Scan, CL_ScanList_TX_TalkBack, 0), "----");
}

TEST_F(TextDtmfScanCellsTest, ComposedScanValuesWriteEveryPart)
{
    datCh s = ScanList(2);
    s.scanType = 1;
    StoreScanList(s);
    Choose(CT_Scan, CL_ScanList_Cancel_CH, 2, 49);  // channel 1, further flag, talk-back
    s = ScanList(2);
    EXPECT_EQ(s.cancelMode, 1);
    EXPECT_TRUE(s.cancelExtra);
    EXPECT_TRUE(s.cancelTalkBack);
    EXPECT_EQ(Render(CT_Scan, CL_ScanList_Cancel_CH, 2), "Selected+ (talk-back)");
    // A plain choice of 2 clears both the extra flag and talk-back, which choice 49 had set.
    Choose(CT_Scan, CL_ScanList_Cancel_CH, 2, 2);
    s = ScanList(2);
    EXPECT_EQ(s.cancelMode, 2);
    EXPECT_FALSE(s.cancelExtra);
    EXPECT_FALSE(s.cancelTalkBack);
    EXPECT_EQ(Render(CT_Scan, CL_ScanList_Cancel_TalkBack, 2), "Off");

    Choose(CT_Scan, CL_ScanList_ScanMode, 2, 131);
    // Only the low five bits of the stored scan mode are checked.
    EXPECT_EQ(ScanList(2).scanMode & 0x1F, 0x13);
    EXPECT_EQ(Render(CT_Scan, CL_ScanList_ScanMode, 2), "Dual/selected");
}

TEST_F(TextDtmfScanCellsTest, CommonScanSettings)
{
    image.SetByte(40447, 0x00);
    image.SetByte(40520, 0xFF);
    // One choice writes two bytes: it sets bit 7 of 40447 and clears bit 1 of 40520, which goes
    // from 0xFF to 0xFD.
    Choose(CT_Null, CL_ScanComm_PwrOnScan, 0, 2);
    EXPECT_EQ(image.GetByte(40447), 0x80);
    EXPECT_EQ(image.GetByte(40520), 0xFD);
    EXPECT_EQ(Render(CT_Null, CL_ScanComm_PwrOnScan), "Start");
    // One switch per scan list, in the list's record.
    Choose(CT_Null, CL_ScanComm_ModeType_Sel, 3, 1);
    EXPECT_EQ(image.GetByte(40828 + 54), 0x80);
    EXPECT_EQ(Render(CT_Null, CL_ScanComm_ModeType_Sel, 3), "On");
    EXPECT_EQ(Render(CT_Null, CL_ScanComm_ModeType_Sel, 11), "") << "there are 11 lists";
}

TEST_F(TextDtmfScanCellsTest, UserCharacterPatternsComeFromTheEditor)
{
    // The editor returns "4660", which is 0x1234; character 3's pattern is stored high byte first.
    Request(CT_CEdit, CL_CEdit, 3, 0, cmcCellCapsule::kListChoice, "4660", 0);
    EXPECT_EQ(image.GetByte(area::kUserCharacters.At(3)), 0x12);
    EXPECT_EQ(image.GetByte(area::kUserCharacters.At(3) + 1), 0x34);
}

TEST_F(TextDtmfScanCellsTest, ToneTableRowsKeepBothSides)
{
    Choose(CT_CTone, CL_CTone_RX, 5, 13);  // 100.0 Hz
    datCh row = datCh(&image).Read(LK_CTone, 5);
    EXPECT_TRUE(row.rxTone.on);
    EXPECT_EQ(row.rxTone.ctcssIndex, 13);
    EXPECT_EQ(Render(CT_CTone, CL_CTone_RX, 5), "100.0");
    // Only the receive tone was chosen, yet the transmit side shows "<-", following the receive
    // side.
    EXPECT_EQ(Render(CT_CTone, CL_CTone_TX, 5), "<-") << "the transmit side followed the receive side";
    Choose(CT_CTone, CL_CTone_TX, 5, 26);
    EXPECT_EQ(Render(CT_CTone, CL_CTone_TX, 5), "151.4");
    EXPECT_EQ(datCh(&image).Read(LK_CTone, 5).rxTone.ctcssIndex, 13);
    EXPECT_EQ(datCh(&image).Read(LK_CTone, 4).rxTone.ctcssIndex, 0) << "the row above stays";
    EXPECT_EQ(datCh(&image).Read(LK_CTone, 6).txTone.ctcssIndex, 0) << "the row below stays";
}

}  // namespace
