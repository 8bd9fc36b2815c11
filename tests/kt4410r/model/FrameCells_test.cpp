/*
 * Tests how the standard table's dispatcher handles frame-level cells. These include free caption
 * and row-number cells, and menu items whose checked, disabled and hidden states follow the
 * settings, the frame and the recent files. They also include commands that reach the frame on key
 * 13 but not on a space, and popup items over the record beneath. Further cases cover drop-down
 * marks for a Qros channel, the Qros group address cell, and clone info lines decoded from the
 * identity block. Most tests go through Send and then read State() or capsule.output. Tests that
 * need a caption, link text, parent capsule or typed input build the cell and capsule by hand and
 * run indActiveCell directly.
 */
#include "DispatchFixture.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

using S = std::vector<std::string>;

// State() reads the flags the last request left on the member cell. The constants let expectations
// compare whole flag sets.
class FrameCellsTest : public DispatchTest {
protected:
    uint8_t State() const { return cell.stateFlags; }
    static constexpr uint8_t kChecked = cmcCellObj::kChecked;
    static constexpr uint8_t kHidden = cmcCellObj::kHidden;
    static constexpr uint8_t kDisabled = cmcCellObj::kDisabled;
    static constexpr uint8_t kReplaced = cmcCellObj::kCaptionReplaced;
};

TEST_F(FrameCellsTest, FreeCellsShowCaptionsAndRowNumbers)
{
    // The cell is built by hand because Send cannot set a caption.
    cell = cmcCellObj();
    cell.cellId = Flex0;
    cell.category = CT_Null;
    cell.SetCaption("Off");
    capsule = cmcCellCapsule();
    capsule.cell = &cell;
    indActiveCell(context, indCellTable::Standard()).Handle(capsule, false);
    EXPECT_EQ(capsule.output, "Off");
    // Index 6 shows "  7": rows are numbered from 1 and padded to three characters.
    Send(CT_Null, FlexCHSelNum, 6);
    EXPECT_EQ(capsule.output, "  7");
}

// The cells that number their row from 1, and the second tone that looks at
// the code before its own, hold at the ends of int: no index a cell is given
// makes them overflow.
TEST_F(FrameCellsTest, RowNumbersHoldAtEveryIndex)
{
    struct Case {
        int category;
        int cellId;
        int index;
        const char* shown;
    };
    // INT_MAX shows 2147483648 and INT_MIN shows -2147483647, one more than each index, with no
    // wraparound. The second-tone frequency cell shows nothing at either end.
    const Case cases[] = {
        {CT_Null, FlexCHSelNum, INT_MAX, "2147483648"},       {CT_Null, FlexZoneSelNum, INT_MIN, "-2147483647"},
        {CT_BankOp, CL_Misc_ChNo_1Base, INT_MAX, "2147483648"}, {CT_Null, CL_Misc_ChNo_1Base, INT_MIN, "-2147483647"},
        {CT_DTMF, CL_Dtmf_ChNo, INT_MAX, "2147483648"},        {CT_DTMF, CL_Dtmf_ChNo, INT_MIN, "-2147483647"},
        {CT_2ToneTX_Common, CL_2TTx_Freq_2nd, INT_MIN, ""},    {CT_2ToneTX_Common, CL_2TTx_Freq_2nd, INT_MAX, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.cellId) + " at " + std::to_string(c.index));
        Send(c.category, c.cellId, c.index);
        EXPECT_EQ(capsule.output, c.shown);
    }
}

TEST_F(FrameCellsTest, RecentFileCells)
{
    // With an empty recent list, entry 0 is only disabled while entry 3 is also hidden.
    Send(CT_PopupMenu, CL_Menu_File_Recent, 0);
    EXPECT_EQ(State(), kDisabled) << "an empty first entry stays visible";
    Send(CT_PopupMenu, CL_Menu_File_Recent, 3);
    EXPECT_EQ(State(), kDisabled | kHidden);
    recent.Append("/data/a.zqf");
    recent.Append("/other/b.zqf");
    // b.zqf sits outside the frame's folder /data/, so it shows its full path; a.zqf sits inside
    // it and shows only its name. The caption is replaced as well, and kReplaced is set.
    Send(CT_PopupMenu, CL_Menu_File_Recent, 1);
    EXPECT_EQ(State(), kReplaced);
    EXPECT_EQ(capsule.output, "&2 /other/b.zqf");
    EXPECT_EQ(cell.Caption(), "&2 /other/b.zqf");
    Send(CT_PopupMenu, CL_Menu_File_Recent, 0);
    EXPECT_EQ(capsule.output, "&1 a.zqf");
    EXPECT_TRUE(frame.calls.empty()) << "only Enter acts";
    // Enter on entry 1 loads that file. Enter on entry 3, which is empty, adds no call.
    Send(CT_PopupMenu, CL_Menu_File_Recent, 1, 13);
    Send(CT_PopupMenu, CL_Menu_File_Recent, 3, 13);
    EXPECT_EQ(frame.calls, (S{"LoadFile /other/b.zqf"}));
}

TEST_F(FrameCellsTest, CheckedStatesFollowTheSettings)
{
    struct Case {
        int cellId;
        int index;
        bool checked;
    };
    // Each case expects a check only where its index or item matches these settings, for example
    // port 5, font size 125 and model type 2 on the QrosPmr item.
    settings.comPort = 5;
    settings.fontSizePercent = 125;
    settings.highSpeed = 1;
    env.modelType = 2;
    frame.toolBar = true;
    for (const Case& c : {Case{CL_Menu_Port_Usb, 0, true}, Case{CL_Menu_Port_Com, 5, true},
                          Case{CL_Menu_Port_Com, 4, false}, Case{CL_Menu_View_FontSize, 125, true},
                          Case{CL_Menu_View_FontSize, 100, false}, Case{CL_Menu_Port_SpeedHigh, 1, true},
                          Case{CL_Menu_Port_SpeedHigh, 0, false}, Case{CL_Model_QrosPmr, 0, true},
                          Case{CL_Model_Pmr, 0, false}, Case{CL_Menu_View_ToolBar, 0, true}}) {
        Send(CT_PopupMenu, c.cellId, c.index);
        EXPECT_EQ(State(), c.checked ? kChecked : 0) << c.cellId << "[" << c.index << "]";
    }
    // With comPort at 4, the USB item loses the check it showed at port 5.
    settings.comPort = 4;
    Send(CT_PopupMenu, CL_Menu_Port_Usb, 0);
    EXPECT_EQ(State(), 0);
}

TEST_F(FrameCellsTest, MenuCommandsReachTheFrameOnEnterOnly)
{
    struct Case {
        int cellId;
        int index;
        const char* call;
    };
    // Each item is sent first with a space, which must call nothing, then with 13, which must make
    // exactly the one call given. Help joins ProgramFolder with the GI_Sys_MyHelpFile text and
    // passes command 11 and context 0.
    for (const Case& c : {Case{CL_Menu_File_New, 0, "FileNew"}, Case{CL_Menu_File_Open, 0, "FileOpen"},
                          Case{CL_Menu_File_Save, 0, "SaveFile /data/radio.zqf"},
                          Case{CL_Menu_File_SaveAs, 0, "FileSaveAs"}, Case{CL_Menu_File_Print_Current, 0, "StartPrint 0"},
                          Case{CL_Menu_File_Print_All, 0, "StartPrint 1"}, Case{CL_Menu_File_Exit, 0, "Close"},
                          Case{CL_Menu_View_ToolBar, 0, "ToggleToolBar"}, Case{CL_Menu_Port_Usb, 0, "ComNumberDialog"},
                          Case{CL_Menu_Clone_Read, 0, "CloneRead"}, Case{CL_Menu_Clone_Write, 0, "CloneWrite"},
                          Case{CL_Menu_Clone_Info, 0, "CloneInfo"}, Case{CL_Model_DPmr446, 0, "ChangeModel 3"},
                          Case{CL_Help_Contents, 0, "Help /opt/kt/kt.hlp 11 0"},
                          Case{CL_Menu_View_FontSize, 150, "RefreshView"}}) {
        frame.calls.clear();
        Send(CT_PopupMenu, c.cellId, c.index, ' ');
        EXPECT_TRUE(frame.calls.empty()) << c.call;
        Send(CT_PopupMenu, c.cellId, c.index, 13);
        EXPECT_EQ(frame.calls, (S{c.call}));
    }
    // The font size item at 150 also stores that size in the settings.
    EXPECT_EQ(settings.fontSizePercent, 150);
    frame.calls.clear();
    frame.untitled = true;
    // An untitled file makes Save call FileSaveAs instead of SaveFile.
    Send(CT_PopupMenu, CL_Menu_File_Save, 0, 13);
    EXPECT_EQ(frame.calls, (S{"FileSaveAs"}));
}

TEST_F(FrameCellsTest, PortAboutAndSheetCells)
{
    Send(CT_PopupMenu, CL_Menu_Port_Com, 3, 13);
    // The Com item's index becomes the port number.
    EXPECT_EQ(settings.comPort, 3);
    Send(CT_PopupMenu, CL_Help_About, 0, 13);
    // About delivers event 2 directly and then queues event 3, both with object 0 and value 0.
    EXPECT_EQ(TakeEvents(), (S{"2:0:0", "3:0:0q"}));
    frame.calls.clear();
    cell = cmcCellObj();
    cell.cellId = CallSheet;
    cell.category = CT_Null;
    // The sheet cell passes its link text to OpenSheet unchanged.
    cell.linkText = "[St_Common]GI_Sheet_Common";
    capsule = cmcCellCapsule();
    capsule.cell = &cell;
    capsule.command = 13;
    indActiveCell(context, indCellTable::Standard()).Handle(capsule, false);
    EXPECT_EQ(frame.calls, (S{"OpenSheet [St_Common]GI_Sheet_Common"}));
}

TEST_F(FrameCellsTest, PrintCurrentIsDisabledWithoutAPrintableSheet)
{
    frame.printable = false;
    // With CanPrintCurrent false, the print-current item is disabled.
    Send(CT_PopupMenu, CL_Menu_File_Print_Current, 0);
    EXPECT_EQ(State(), kDisabled);
}

TEST_F(FrameCellsTest, EditMenuGetsItsPlaceholderOnlyWhileEmpty)
{
    for (int items : {-1, 0, 1, 3}) {
        frame.editItems = items;
        Send(CT_PopupMenu, CL_Menu_Edit_Top, 0);
        // The Edit menu's top item queues event 11, with the menu handle as object and 22 as
        // value. This happens only when the menu has no items; counts of -1, 1 and 3 post nothing.
        const S expected = items == 0 ? S{"11:" + std::to_string(reinterpret_cast<intptr_t>(&frame.editItems)) + ":22q"}
                                      : S{};
        EXPECT_EQ(TakeEvents(), expected) << items << " items";
    }
    for (int items : {0, 1, 2}) {
        frame.editItems = items;
        Send(CT_PopupMenu, CL_PMenu_NoItem, 0);
        // The placeholder item is disabled only, and so shown, when the menu holds exactly one
        // item. It is also hidden at 0 and 2.
        EXPECT_EQ(State(), items == 1 ? kDisabled : kDisabled | kHidden);
    }
}

// Popup item states over the record under the popup.
struct PopupCase {
    // Used as the suffix of the test name.
    const char* name;
    int category;  // of the cell under the popup
    int index;
    // Cell id of the popup item whose state is checked.
    int item;
    // When set, the clipboard receives a record of the category's kind before the request.
    bool clipboardHolds;
    // Expected state of the kDisabled bit.
    bool disabled;
};

class PopupStates : public FrameCellsTest, public ::testing::WithParamInterface<PopupCase> {};

TEST_P(PopupStates, FollowTheRecordUnderThePopup)
{
    const PopupCase& c = GetParam();
    // Bank 0 holds channels 0-3 and bank 1 holds channels 4-6. Answering 1 puts bank 1 in front,
    // so 4 is its first row, 6 its last, and 7 lies past it.
    Banks({4, 3});  // bank 1 in front: channels 4-6
    askBank = 1;
    if (c.clipboardHolds) {
        clipboard.Copy(&image, RecordKindOf(c.category, 0), 1, 1);
    }
    cmcCellObj under;
    under.category = c.category;
    under.index = c.index;
    cmcCellCapsule underCapsule;
    underCapsule.cell = &under;
    cell = cmcCellObj();
    cell.category = CT_PopupMenu;
    cell.cellId = c.item;
    capsule = cmcCellCapsule();
    capsule.cell = &cell;
    // The item's capsule reaches the record under the popup through parent. That record's category
    // and index decide the item's state.
    capsule.parent = &underCapsule;
    indActiveCell(context, indCellTable::Standard()).Handle(capsule, false);
    // Only the kDisabled bit is compared; other flags may vary.
    EXPECT_EQ((State() & kDisabled) != 0, c.disabled);
}

// In the scan list cases, up is disabled at row 0 and down at row 10, while down at row 9 stays
// enabled.
INSTANTIATE_TEST_SUITE_P(
    Items, PopupStates,
    ::testing::Values(PopupCase{"CopyInBank", CT_Mch, 5, CL_PMenu_Copy, false, false},
                      PopupCase{"CopyPastBank", CT_Mch, 7, CL_PMenu_Delete, false, true},
                      PopupCase{"CodeRecordZero", CT_RX_Code, 0, CL_PMenu_Clear, false, true},
                      PopupCase{"StatusRow23", CT_MSK_Msg_Status, 22, CL_PMenu_Copy, false, false},
                      PopupCase{"PasteEmptyClipboard", CT_Mch, 5, CL_PMenu_Paste, false, true},
                      PopupCase{"PasteHeld", CT_Mch, 5, CL_PMenu_Paste, true, false},
                      PopupCase{"PasteOtherKind", CT_Scan, 2, CL_PMenu_Paste, false, true},
                      PopupCase{"UpAtBankFirst", CT_Mch, 4, CL_PMenu_CarryUp, false, true},
                      PopupCase{"UpInBank", CT_Mch, 5, CL_PMenu_CarryUp, false, false},
                      PopupCase{"DownAtBankLast", CT_Mch, 6, CL_PMenu_CarryDown, false, true},
                      PopupCase{"DownInBank", CT_Mch, 5, CL_PMenu_CarryDown, false, false},
                      PopupCase{"UpAtListFirst", CT_Scan, 0, CL_PMenu_CarryUp, false, true},
                      PopupCase{"DownAtListLast", CT_Scan, 10, CL_PMenu_CarryDown, false, true},
                      PopupCase{"DownInList", CT_Scan, 9, CL_PMenu_CarryDown, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FrameCellsTest, DropDownRowsOfAQrosChannelAreMarked)
{
    env.modelType = 2;
    Banks({4});
    datCh ch(&image);
    ch.Read(LK_ChannelQros, 2);
    // Sets bit 0 of channel 2's signalling in the Qros channel records, the kind used by model
    // type 2.
    ch.signalling |= 0x01;
    ch.Write(LK_ChannelQros, 2);
    struct Case {
        int owner;
        int channel;
        int entry;
        uint8_t marks;
    };
    constexpr uint8_t W = cmcCellCapsule::kWarning;
    constexpr uint8_t E = cmcCellCapsule::kError;
    // With that bit set, some rows are marked: mute entry 0 and monitor entry 5 get a warning,
    // while select entry 0 and call entry 1 get an error. PTT entry 0, and channel 1, which lacks
    // the bit, get no mark.
    for (const Case& c : {Case{CL_Mch_CH_Mute, 2, 0, W}, Case{CL_Mch_CH_Mute, 2, 1, 0}, Case{CL_Mch_Moni_Pmr, 2, 5, W},
                          Case{CL_Mch_Moni_Pmr, 2, 6, 0}, Case{CL_Mch_Sel_Pmr, 2, 0, E}, Case{CL_Mch_Sel_Pmr, 2, 1, 0},
                          Case{CL_Mch_Call_Pmr, 2, 1, E}, Case{CL_Mch_PTT_Pmr, 2, 0, 0},
                          Case{CL_Mch_Sel_Pmr, 1, 0, 0}}) {
        cmcCellObj owner;
        owner.category = CT_Mch;
        owner.cellId = c.owner;
        owner.index = c.channel;
        cmcCellCapsule ownerCapsule;
        ownerCapsule.cell = &owner;
        cell = cmcCellObj();
        cell.category = CT_Null;
        cell.cellId = FlexMark;
        cell.index = c.entry;
        capsule = cmcCellCapsule();
        capsule.cell = &cell;
        // The FlexMark row finds its owner cell through parent, and the marks land in
        // capsule.flags.
        capsule.parent = &ownerCapsule;
        indActiveCell(context, indCellTable::Standard()).Handle(capsule, false);
        EXPECT_EQ(capsule.flags, c.marks) << c.owner << " channel " << c.channel << " entry " << c.entry;
    }
}

TEST_F(FrameCellsTest, QrosGroupAddressCell)
{
    // The count is stored high byte first: 0x0F then 0xFF make 4095.
    image.SetByte(addr::kQrosAddressCount, 0x0F);
    image.SetByte(addr::kQrosAddressCount + 1, 0xFF);
    Send(CT_MSK_AdrRange, CL_Msk_AdrRange_Group, 0);
    EXPECT_EQ(capsule.output, "4095");
    // Typed values of 4096, -1 and 99999 are all refused, and the stored 4095 stays.
    for (const char* typed : {"4096", "-1", "99999"}) {
        cell.index = 0;
        capsule = cmcCellCapsule();
        capsule.cell = &cell;
        capsule.mode = cmcCellCapsule::kTyped;
        capsule.input = typed;
        indActiveCell(context, indCellTable::Standard()).Handle(capsule, false);
        EXPECT_EQ(image.GetWord(addr::kQrosAddressCount), 4095) << typed;
    }
    int flags = 0;
    capsule.input = "300";
    // The redraw callback copies its flags into the local int, so the test can see what the
    // notifying request asked for.
    capsule.redraw = [](void* ctx, cmcCellCapsule&, int f) { *static_cast<int*>(ctx) = f; };
    capsule.redrawContext = &flags;
    indActiveCell(context, indCellTable::Standard()).Handle(capsule, true);
    // Typed 300 is 0x012C, stored as 0x01 then 0x2C. The notify run also sets bit 0x20 in the
    // redraw flags.
    EXPECT_EQ(image.GetByte(addr::kQrosAddressCount), 0x01);
    EXPECT_EQ(image.GetByte(addr::kQrosAddressCount + 1), 0x2C);
    EXPECT_EQ(flags & 0x20, 0x20);
    Send(CT_MSK_AdrRange, CL_Msk_AdrRange_Group, 1);
    // Index 1 shows the same count, marked as not editable.
    EXPECT_EQ(capsule.output, "4095 (No Edit)");
}

class CloneInfoTest : public FrameCellsTest {
protected:
    CloneInfoTest()
    {
        // Each option's text is its own key suffix, so the output names the bits that produced it.
        texts.entries["GI_AppInd_Model"] = {"M0", "M1", "M2", "M3"};
        texts.entries["GI_Mess_CloneInfo_TenKey"] = {"Plain", "TenKey"};
        texts.entries["GI_Mess_CloneInfo_OverVolt"] = {"OverVolt"};
        for (const char* opt : {"Mb126", "Mb173", "Mb158", "Mb204", "Mb192", "Mb165", "Mb148", "Mb219", "Mb137"}) {
            texts.entries[std::string("GI_Mess_CloneInfo_Opt_") + opt] = {opt};
        }
    }
    std::string Line(int cellId)
    {
        // Renders the cell at index 0 and returns the text it shows.
        Send(CT_Null, cellId, 0);
        return capsule.output;
    }
    // Copies each character as a byte into identity, starting at offset at.
    void Put(int at, const std::string& chars)
    {
        for (size_t i = 0; i < chars.size(); ++i) {
            identity[static_cast<size_t>(at) + i] = static_cast<uint8_t>(chars[i]);
        }
    }
};

TEST_F(CloneInfoTest, ModelLineFromTheModelBits)
{
    struct Case {
        uint8_t b54;
        uint8_t b55;
        const char* model;
    };
    // The model comes from bytes 54 and 55. For example, 0x60 in byte 54 gives M2, while 0x20
    // alone, or bit 0 of byte 55, gives M0.
    for (const Case& c : {Case{0x80, 0, "M0"}, Case{0x60, 0, "M2"}, Case{0x40, 0, "M1"}, Case{0x04, 0, "M3"},
                          Case{0x20, 0, "M0"}, Case{0, 0x01, "M0"}}) {
        identity[54] = c.b54;
        identity[55] = c.b55;
        EXPECT_EQ(Line(CL_CloneInfo_Model), std::string(c.model) + "\nPlain") << int(c.b54);
    }
    // Bit 0x40 of byte 50 switches the second line from "Plain" to "TenKey".
    identity[50] = 0x40;
    EXPECT_EQ(Line(CL_CloneInfo_Model), "M0\nTenKey");
}

TEST_F(CloneInfoTest, NumbersAndTexts)
{
    identity[34] = 0x27;
    // Byte 34 at 0x27 shows as "2.7", its high and low nibbles joined by a dot.
    EXPECT_EQ(Line(CL_CloneInfo_Revision), "2.7");
    // The ESN is three hex text fields of 4, 2 and 6 characters, each shown in decimal and joined.
    // Here 04D2, 0C and 00303A become 1234, 12 and 12346.
    Put(37, "04D2" "0C" "00303A");  // 1234, 12, 12346
    EXPECT_EQ(Line(CL_CloneInfo_Esn), "12341212346");
    Put(37, "04D2" "0C" "00303G");
    // A character that is not hex in any field shows a single blank.
    EXPECT_EQ(Line(CL_CloneInfo_Esn), " ");
    Put(62, "beef");
    // Four hex characters at offset 62 are shown in upper case after "$".
    EXPECT_EQ(Line(CL_CloneInfo_CheckSum), "$BEEF");
    Put(2, "Comment one     ");
    // Trailing blanks of the 16-byte comment at offset 2 are dropped.
    EXPECT_EQ(Line(CL_CloneInfo_Comment1), "Comment one");
    EXPECT_EQ(Line(CL_CloneInfo_OverVolt), "");
    // Bit 0x20 of byte 53 shows the over-volt text; without it the line is empty.
    identity[53] = 0x20;
    EXPECT_EQ(Line(CL_CloneInfo_OverVolt), "OverVolt");
    EXPECT_EQ(Line(CL_CloneInfo_KeyBoard), "54 *Yet*");
}

// The radio pads its comments with zero bytes; they read as blanks.
TEST_F(CloneInfoTest, ZeroBytesInTheCommentsAreBlanks)
{
    Put(18, std::string("Depot\0\0north\0\0\0\0\0\0", 16));
    // Zero bytes inside the comment become blanks, and trailing ones are dropped like trailing
    // blanks.
    EXPECT_EQ(Line(CL_CloneInfo_Comment2), "Depot  north");
    Put(2, std::string(16, '\0'));
    EXPECT_EQ(Line(CL_CloneInfo_Comment1), "");
    Put(2, std::string("\x01Tab\tend\x7F") + std::string(8, ' '));
    // Control bytes such as 0x01, tab and 0x7F also read as blanks, and a leading blank is kept.
    EXPECT_EQ(Line(CL_CloneInfo_Comment1), " Tab end");
}

TEST_F(CloneInfoTest, OptionLinesInOrder)
{
    EXPECT_EQ(Line(CL_CloneInfo_Option), "");
    identity[49] = 0x02;
    identity[50] = 0x20 | 0x10 | 0x04 | 0x08 | 0x02;
    identity[51] = 0x40 | 0x10;
    identity[74] = 0x13;
    Put(76, "00A1");
    // Option texts appear one per line, each ending with a newline. The list ends with a revision
    // line made of byte 74's nibbles and the four hex characters at offset 76.
    EXPECT_EQ(Line(CL_CloneInfo_Option), "Mb126\nMb204\nMb165\nMb219\nMb137\nRev:1.3:$00A1\n");
    identity[49] = 0x01;
    identity[50] = 0x20;
    // Bit 0 of byte 51 leaves out the revision line.
    identity[51] = 0x31;  // bit 0 set: no revision line
    EXPECT_EQ(Line(CL_CloneInfo_Option), "Mb173\nMb148\n");
}

TEST_F(CloneInfoTest, ShortOrMissingIdentityBlockReadsAsZeros)
{
    // Offsets past the end of a short block read as zero, so the revision shows "0.0".
    identity.resize(10);
    EXPECT_EQ(Line(CL_CloneInfo_Revision), "0.0");
    // A null identity pointer also reads as zeros, so the checksum shows "$0000".
    context.identity = nullptr;
    EXPECT_EQ(Line(CL_CloneInfo_CheckSum), "$0000");
}
