/*
 * Runs the rig's operation class through the AdjustRig harness. It checks the 18-item console
 * table the class builds and the parameter-table lookups in the EEPROM image. It also checks the
 * sub-code test, the scale helpers and the temperature border, and that command buttons and port
 * changes act only in the states that allow them.
 */
#include "AdjustRig.h"

using namespace kt4411r;
using namespace adjusttest;

TEST(clsIndOp_RigL71G, ItemTable)
{
    AdjustRig rig;
    const auto& c = rig.console();
    ASSERT_EQ(c.ListCount(), 18);
    // Each row gives the title, the EEPROM address (-1 for none), the command, the max, whether a
    // bar is drawn and whether stepping wraps, and then the Disp and Enter event numbers (-1 for
    // none).
    struct Row {
        const char* title;
        int32_t address;
        int command, max;
        bool bar, wrap;
        int disp, enter;
    } rows[] = {
        {"    CH No.", -1, 0, 0, false, true, 0, -1},      {" Power(Hi)", 0xA8, 9, 255, true, false, -1, -1},
        {" Power(L2)", 0xA7, 10, 255, true, false, -1, -1}, {" Power(L1)", 0xA6, 11, 255, true, false, -1, -1},
        {"       BAL", 0x6A, 17, 255, true, false, -1, -1},  {"     MOD N", 0x69, 13, 255, true, false, -1, -1},
        {" MOD Ratio", -1, -1, 255, true, false, -1, -1},    {" CTCS/DTCS", 0x53, 15, 255, true, false, -1, -1},
        {"       SQL", 0x131, 8, 255, true, false, -1, -1},  {"       REF", 0xAD, 5, 255, true, false, -1, -1},
        {"   BPF ALL", -1, -1, 255, false, false, 2, 7},     {"    BPF T1", 0x54, 19, 255, true, false, 3, 3},
        {"    BPF T2", 0x55, 20, 255, true, false, 3, 4},    {"    RX LVA", 0x5C, 6, 255, true, false, 6, 8},
        {"    TX LVA", 0x5D, 7, 255, true, false, 6, 9},     {"LV(RX LVA)", -1, -1, 255, true, false, 7, -1},
        {"LV(TX LVA)", -1, -1, 255, true, false, 7, -1},     {"      RSSI", -1, -1, 255, false, false, 4, 1},
    };
    for (int i = 0; i < 18; ++i) {
        const auto& it = c.item(i);
        const auto& r = rows[i];
        EXPECT_EQ(it.Title, r.title);
        EXPECT_EQ(it.Title.size(), 10u);
        EXPECT_EQ(it.EeAdr, r.address) << r.title;
        EXPECT_EQ(it.E8Command, r.command) << r.title;
        EXPECT_EQ(it.Max, r.max) << r.title;
        EXPECT_EQ(it.BarExist, r.bar) << r.title;
        EXPECT_EQ(it.LoopVal, r.wrap) << r.title;
        EXPECT_EQ(it.Event_Disp, r.disp) << r.title;
        EXPECT_EQ(it.Event_Enter, r.enter) << r.title;
        // Only the channel item has a Send event.
        EXPECT_EQ(it.Event_SendE8, i == 0 ? 0 : -1) << r.title;
    }
    // The two BPF items wait 200 ms after sending and the two LVA items wait 500 ms.
    EXPECT_EQ(c.item(11).WaitAfterE8, 200);
    EXPECT_EQ(c.item(12).WaitAfterE8, 200);
    EXPECT_EQ(c.item(13).WaitAfterE8, 500);
    EXPECT_EQ(c.item(14).WaitAfterE8, 500);
    EXPECT_EQ(rig.view.console.Line(17), "      RSSI: [Enter] to Start");
    EXPECT_EQ(rig.view.console.Line(10), "   BPF ALL: [Enter] to Sweep");
    EXPECT_EQ(rig.view.lbo01(0).Count(), 6);
    EXPECT_EQ(rig.view.lbo01(1).Count(), 10);
    EXPECT_EQ(rig.view.cmd[1].caption, "Reload(F5)");
}

TEST(clsIndOp_RigL71G, ParameterTableLookups)
{
    AdjustRig rig;
    auto& image = rig.app.radio.eepImage();
    // Writes a 16-bit value high byte first.
    auto word = [&](int at, int v) { image.WriteBlock(at, Bytes{static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v)}); };
    word(0x122, 8);
    word(0x124, 2);
    word(0x126, 0x8000);  // words are unsigned: an entry high in the address space
    // The header words are written again after resizing, so they are present in the enlarged
    // image, which now also holds the table at 0x8000.
    image.SetEeSize(0x9000);
    word(0x122, 8);
    word(0x124, 2);
    word(0x126, 0x8000);
    // Each 8-byte entry holds id, size, number and address. The header gives an entry size of 8 at
    // 0x122, a count of 2 at 0x124 and the table start at 0x126.
    const int entries[][4] = {{6, 64, 1, 0x1700}, {2, 32, 42, 0x1000}, {6, 0xFFFF, 2, 0x1800}};
    for (int e = 0; e < 3; ++e) {
        for (int f = 0; f < 4; ++f) word(0x8000 + 8 * e + 2 * f, entries[e][f]);
    }
    auto& op = rig.op();
    // Id 2 is in the second entry, at 0x8000 + 8.
    EXPECT_EQ(op.RigL71GFunc_Ptbl_Search(2), 0x8008);
    EXPECT_EQ(op.RigL71GFunc_Ptbl_Search(6), 0x8010) << "the later entry wins; count 2 looks at three entries";
    EXPECT_EQ(op.RigL71GFunc_Obj_Size(6), 0xFFFF);
    EXPECT_EQ(op.RigL71GFunc_Obj_Number(2), 42);
    EXPECT_EQ(op.RigL71GFunc_Obj_Address(2), 0x1000);
    EXPECT_FALSE(op.RigL71GFunc_Obj_Address(3).has_value()) << "an absent object is no address";
    word(0x124, 1);
    // With a count of 1 only entries 0 and 1 are searched, so id 6 resolves to the first entry.
    EXPECT_EQ(op.RigL71GFunc_Ptbl_Search(6), 0x8000);
}

TEST(clsIndOp_RigL71G, SubCodesAndScales)
{
    AdjustRig rig;
    // Codes up to "0100" pass, and so do short and empty ones.
    const std::pair<const char*, bool> subs[] = {{"0100", true}, {"0099", true}, {"0101", false}, {"0200", false},
                                                 {"01", true},   {"", true}};
    for (const auto& [sub, legal] : subs) EXPECT_EQ(rig.op().RigOpFunc_CheckSubNameLegal(sub), legal) << sub;
    // 160 scaled by 128 gives 80, and ScaleToImage(128, 80) gives back 160. 0 stays 0, and 255
    // stays 255 in both directions.
    EXPECT_EQ(clsIndOp_RigL71G::ScaleFromImage(160, 128), 80);
    EXPECT_EQ(clsIndOp_RigL71G::ScaleFromImage(0, 128), 0);
    EXPECT_EQ(clsIndOp_RigL71G::ScaleFromImage(255, 1), 255);
    EXPECT_EQ(clsIndOp_RigL71G::ScaleToImage(128, 80), 160);
    EXPECT_EQ(clsIndOp_RigL71G::ScaleToImage(255, 255), 255);
    // Up to 20 the border table gives 255, and from 21 it gives 0.
    EXPECT_EQ(rig.op().RigL71GOp_Table_Txf_TempBorder(20), 255);
    EXPECT_EQ(rig.op().RigL71GOp_Table_Txf_TempBorder(21), 0);
}

TEST(clsIndOp_RigL71G, ButtonsOutsideTheEditStatesDoNothing)
{
    AdjustRig rig;
    // Outside an edit state, Reload and the next button change nothing: the task state stays 0, no
    // adjustment reaches the radio and the port stays closed.
    rig.app.main.ClickCmd(1);
    rig.app.main.ClickCmd(2);
    rig.Settle(500);
    EXPECT_EQ(rig.op().TaskState(), 0);
    EXPECT_TRUE(rig.radio.Adjusts().empty());
    EXPECT_FALSE(rig.port.IsOpen());
    EXPECT_TRUE(rig.view.frames[0]);
    EXPECT_FALSE(rig.view.cmd[1].enabled);
    // The same port again leaves the console alone.
    rig.console().SetValue(1, 77);
    // Choosing the port already selected keeps the console values. A different port resets
    // Power(Hi) to 0.
    rig.app.main.SetComPortNo(1);
    EXPECT_EQ(rig.Value("Power(Hi)"), 77);
    rig.app.main.SetComPortNo(2);
    EXPECT_EQ(rig.Value("Power(Hi)"), 0);
}
