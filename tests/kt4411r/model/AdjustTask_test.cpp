/*
 * Drives the complete adjust utility through AdjustRig. It covers connecting (clone read, channel
 * set-up and the first polling cycle), stepping console items with keys, the automatic BPF, LVA
 * and RSSI procedures, the parameter listing, error boxes on link and data faults, and the main
 * window's profile options and error texts. Results are checked at three ends: the command/value
 * pairs the simulated radio received, the bytes of the app's image copy, and the strings the
 * memory view shows. Time moves only through Settle and Run, so each check sees whole task cycles.
 */
#include "AdjustRig.h"

using namespace kt4411r;
using namespace adjusttest;
using Adjust = AdjustRadioSim::Adjust;

// Connecting shows no box, fills the 32-mark progress bar, and sends the adjust values taken from
// the read image in a fixed order. The image stays identical to the radio's memory, so set-up
// writes nothing back.
TEST(AdjustTask, ConnectReadsSetsUpAndSendsTheImagesOwnBytes)
{
    AdjustRig rig;
    ASSERT_TRUE(rig.Connect());
    EXPECT_TRUE(rig.boxes.History().empty());
    EXPECT_EQ(rig.view.progress, std::string(32, 'o'));
    EXPECT_EQ(rig.op().AppearingChannels(), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(rig.console().item(0).Max, 3);
    EXPECT_EQ(rig.Value("Power(Hi)"), 200);
    EXPECT_EQ(rig.Value("MOD Ratio"), 80);  // Mid: 0x70 (160) over 0x69 (128)
    EXPECT_EQ(rig.Value("LV(RX LVA)"), 128);
    // EXPECT_EQ compares the whole vector, so the order of the commands is checked as well as
    // their values.
    const std::vector<Adjust> golden = {
        {2, 1},                                               // after the first A/D polls
        {0, 1},                                               // CH No.: the first appearing channel, as 1
        {9, 200}, {10, 150}, {11, 100}, {17, 120}, {13, 128},  // Power, BAL, MOD N
        {14, 160},                                            // MOD Ratio: the image's own byte
        {15, 70}, {8, 88}, {5, 99}, {19, 40}, {20, 41}, {6, 60}, {7, 61},
    };
    EXPECT_EQ(rig.AdjustsExceptPolls(), golden);
    // Connecting alone changed nothing in the radio or in the image.
    const auto image = rig.app.radio.eepImage().ReadBlock(0, 32112);
    EXPECT_TRUE(std::equal(image.begin(), image.end(), rig.radio.Memory().begin()));
    // The first cycle polled every A/D and D/A slot.
    std::vector<int> polled;
    for (const auto& a : rig.radio.Adjusts()) {
        if (a.command == 3) polled.push_back(a.value);
    }
    // Values are slot numbers in polling order. The first group of five appears twice before the
    // other nine.
    EXPECT_EQ(polled, (std::vector<int>{0, 3, 5, 4, 0, 0, 3, 5, 4, 0, 16, 17, 18, 19, 12, 13, 14, 11, 15}));
    // Panel lines show name, raw decimal, raw hex and the scaled value. 180 is B4h and reads 180 ×
    // 10 / 255 = 7.06 V; likewise 208 on the MOD BAL line gives 208 × 100 / 255 = 81.57 %.
    EXPECT_EQ(rig.view.panels[0].Line(1), "VIN  :180:B4h:  7.06V");
    EXPECT_EQ(rig.view.panels[0].Line(2).substr(0, 15), "TEMPS:128:80h: ");
    EXPECT_EQ(rig.view.panels[0].Line(5), "");
    EXPECT_EQ(rig.view.panels[1].Line(1), "T1/POW :  0:00h:  0.00V");
    EXPECT_EQ(rig.view.panels[1].Line(6), "MOD BAL:208:D0h: 81.57%");
    EXPECT_NE(rig.view.title.find("model 2926, sub-code 0100"), std::string::npos);
    EXPECT_TRUE(rig.view.frames[1]);
    EXPECT_EQ(rig.view.focus, "console");
    EXPECT_EQ(rig.view.comBusy, "COM1: OPEN");
}

// Setting the console value directly renders each channel's line from the image's channel records
// without contacting the radio.
TEST(AdjustTask, ChannelLines)
{
    AdjustRig rig;
    ASSERT_TRUE(rig.Connect());
    const char* lines[] = {
        "    CH No.: 01 RX = 155.500000, TX =   <-        RF Power: High  Mode: Wide",
        "    CH No.: 02 RX = 156.000000, TX = 156.600000  RF Power: Low2  Mode: Narrow",
        "    CH No.: 03 RX = Inhibit   , TX = 150.012500  RF Power: Low1  Mode: Wide",
        "    CH No.: 04 RX = 440.025000, TX = 445.025000  RF Power: Low1  Mode: Wide",
    };
    for (int v = 0; v < 4; ++v) {
        rig.console().SetValue(0, v);
        EXPECT_EQ(rig.view.console.Line(0), lines[v]);
    }
    rig.radio.ClearAdjusts();
    rig.Key("CH No.", 39);  // wraps from the last channel to the first
    rig.Settle(1000);
    EXPECT_EQ(rig.Value("CH No."), 0);
    // Only the channel command is sent, carrying the one-based channel number, 1 for channel 0.
    EXPECT_EQ(rig.AdjustsExceptPolls(), (std::vector<Adjust>{{0, 1}}));
}

// A plain step moves Power(Hi) by 1 (200 to 201) and a shifted step moves Power(L1) by 5 (100 to
// 105). Each new value reaches both the radio and its image byte, 0xA8 and 0xA6.
TEST(AdjustTask, SteppedItemsReachTheRadio)
{
    AdjustRig rig;
    ASSERT_TRUE(rig.Connect());
    rig.radio.ClearAdjusts();
    rig.Key("Power(Hi)", 39);
    rig.Key("Power(L1)", 39, true);
    rig.Settle(1000);
    EXPECT_EQ(rig.AdjustsExceptPolls(), (std::vector<Adjust>{{9, 201}, {11, 105}}));
    EXPECT_EQ(rig.app.radio.eepImage().ReadByte(0xA8), 201);
    EXPECT_EQ(rig.app.radio.eepImage().ReadByte(0xA6), 105);
}

TEST(AdjustTask, ModAndBalFollowers)
{
    AdjustRig rig;
    ASSERT_TRUE(rig.Connect());
    rig.radio.ClearAdjusts();
    rig.Key("MOD N", 39);  // 129
    rig.Settle(3000);
    // MOD N, the Mid level from the Mid ratio, MOD N again, then the ratio item's level.
    const std::vector<Adjust> mod = {{13, 129}, {14, 161}, {13, 129}, {14, 161}};
    // The level follows MOD N at the ratio of 80: 128 gave 160 at connect, and 129 now gives 161.
    EXPECT_EQ(rig.AdjustsExceptPolls(), mod);
    rig.radio.ClearAdjusts();
    // A BAL change goes out to three more commands (18, 16 and 27), with BAL itself sent again
    // between them, and all four image bytes end at 119.
    rig.Key("BAL", 37);  // 119
    rig.Settle(3000);
    const std::vector<Adjust> bal = {{17, 119}, {18, 119}, {17, 119}, {16, 119}, {17, 119}, {27, 119}, {17, 119}};
    EXPECT_EQ(rig.AdjustsExceptPolls(), bal);
    for (int at : {0x6A, 0x71, 0x63, 0x78}) EXPECT_EQ(rig.app.radio.eepImage().ReadByte(at), 119) << at;
}

// A malformed poll answer after connecting ends in one generic failure box, task state 0, frame 0
// shown again and the port closed.
TEST(AdjustTask, ABadPollAnswerEndsInCommunicationFailed)
{
    AdjustRig rig;
    ASSERT_TRUE(rig.Connect());
    rig.radio.badPollAnswer = true;
    rig.app.main.WindowKey(116);  // F5: poll every panel again
    rig.Settle(2000);
    ASSERT_EQ(rig.boxes.History().size(), 1u);
    EXPECT_EQ(rig.boxes.History()[0].text,
              "Communication failed.\r\n\r\nCheck the following:\r\n- Cloning cable connections.\r\n"
              "- Transceiver power is ON.");
    EXPECT_EQ(rig.op().TaskState(), 0);
    EXPECT_TRUE(rig.view.frames[0]);
    EXPECT_FALSE(rig.port.IsOpen());
}

// Without any answer, the connect attempt shows the link box under the app's caption and leaves
// the port shown as closed.
TEST(AdjustTask, ASilentRadioGivesTheLinkErrorBox)
{
    AdjustRig rig;
    rig.radio.answers = false;
    rig.app.main.ClickCmd(0);
    rig.Settle(5000);
    ASSERT_EQ(rig.boxes.History().size(), 1u);
    EXPECT_EQ(rig.boxes.History()[0].caption, "QS-L7410 ADJ Rev.1.0");
    EXPECT_EQ(rig.boxes.History()[0].text,
              "No answer from transceiver.\r\n\r\nCheck the following:\r\n- The COM port settings.\r\n"
              "- Cloning cable connections.\r\n- Transceiver power is ON.");
    EXPECT_EQ(rig.view.comBusy, "COM1: CLOSE");
    EXPECT_EQ(rig.op().TaskState(), 0);
}

// Both corruptions of the image's parameter table must end in an illegal-data box with the task
// stopped. The long settle gives the whole read time to finish first.
TEST(AdjustTask, AnImageWithoutItsParameterTableIsIllegalData)
{
    const std::pair<const char*, std::function<void(std::vector<uint8_t>&)>> cases[] = {
        {"an object missing", [](std::vector<uint8_t>& m) { m[0x200 + 16 + 1] = 9; }},
        // Start, count and entry size all 0xFFFF: the walk runs far past the image.
        {"a table of 0xFF bytes", [](std::vector<uint8_t>& m) { std::fill(m.begin() + 0x122, m.begin() + 0x128, 0xFF); }},
    };
    for (const auto& [what, spoil] : cases) {
        AdjustRig rig;
        spoil(rig.radio.Memory());
        rig.app.main.ClickCmd(0);
        rig.Settle(90000);
        ASSERT_EQ(rig.boxes.History().size(), 1u) << what;
        // The first 14 characters are compared, so only the leading text and its carriage return
        // are fixed.
        EXPECT_EQ(rig.boxes.History()[0].text.substr(0, 14), "Illegal data.\r") << what;
        EXPECT_EQ(rig.op().TaskState(), 0) << what;
    }
}

// Enter starts the BPF sweep, and the line shows Sweeping while it runs. When it ends, the item
// sits at 95, the middle of the simulator's plateau, with one beep and the item's wait after each
// E8 command set to 200.
TEST(AdjustTask, BpfSweepLandsInTheMiddleOfThePlateau)
{
    AdjustRig rig;
    ASSERT_TRUE(rig.Connect());
    rig.Key("BPF T1", 13);
    rig.Run([&] { return rig.op().AutoState() != 0; }, 2000);
    EXPECT_NE(rig.Line("BPF T1").find(" Sweeping"), std::string::npos);
    ASSERT_TRUE(rig.Run([&] { return rig.op().AutoState() == 0; }, 300000));
    rig.Settle(1000);
    EXPECT_EQ(rig.Value("BPF T1"), 95);
    EXPECT_EQ(rig.radio.LastValue(19), 95);
    EXPECT_EQ(rig.view.beeps, 1);
    EXPECT_EQ(rig.console().item(rig.Item("BPF T1")).WaitAfterE8, 200);
    EXPECT_NE(rig.Line("BPF T1").find("[Enter] to Sweep"), std::string::npos);
}

TEST(AdjustTask, BpfAllStartsAt64AndStepsByTwo)
{
    AdjustRig rig;
    ASSERT_TRUE(rig.Connect());
    rig.radio.ClearAdjusts();
    rig.Key("BPF ALL", 13);
    rig.Run([&] { return rig.op().AutoState() != 0; }, 2000);
    EXPECT_EQ(rig.Line("BPF ALL"), "   BPF ALL: Sweeping");
    ASSERT_TRUE(rig.Run([&] { return rig.op().AutoState() == 0; }, 300000));
    rig.Settle(1000);
    // Repeated values are collapsed so t1 lists each probe once. The sweep starts at 64 and steps
    // by 2; the second-last entry, 128, is the last probe, and the final entry is the 95 that gets
    // set.
    std::vector<int> t1;
    for (const auto& a : rig.radio.Adjusts()) {
        if (a.command == 19 && (t1.empty() || t1.back() != a.value)) t1.push_back(a.value);
    }
    ASSERT_GE(t1.size(), 3u);
    EXPECT_EQ(t1[0], 64);
    EXPECT_EQ(t1[1], 66);
    EXPECT_EQ(t1[t1.size() - 2], 128) << "the last probe is the first above 126";
    EXPECT_EQ(rig.Value("BPF T1"), 95);
    EXPECT_EQ(rig.Value("BPF T2"), 95);
}

// Any button press during the sweep stops it and puts BPF T1 back to 40, its value before the
// sweep, both in the console and in the radio.
TEST(AdjustTask, AnAbortedSweepRestoresTheItem)
{
    // Stopped before the sweep has touched the item, and part-way through it.
    struct Case {
        const char* when;
        std::function<bool(AdjustRig&)> reached;
    } cases[] = {
        {"before the set-up", [](AdjustRig& r) { return r.op().AutoState() == 13; }},
        {"part-way", [](AdjustRig& r) { return r.radio.LastValue(19) == 20; }},
    };
    for (const auto& c : cases) {
        AdjustRig rig;
        ASSERT_TRUE(rig.Connect());
        rig.Key("BPF T1", 13);
        ASSERT_TRUE(rig.Run([&] { return c.reached(rig); }, 60000)) << c.when;
        rig.app.main.ClickCmd(1);  // any button stops it
        rig.Settle(2000);
        EXPECT_EQ(rig.op().AutoState(), 0) << c.when;
        EXPECT_EQ(rig.Value("BPF T1"), 40) << c.when;
        EXPECT_EQ(rig.radio.LastValue(19), 40) << c.when;
    }
}

// The search must stop within 2 of LVA 144, where 20 + 108 gives the target 128, and the radio
// must hold the same value as the item.
TEST(AdjustTask, LvaSearchConvergesOnTheTarget)
{
    AdjustRig rig;
    ASSERT_TRUE(rig.Connect());
    rig.Key("RX LVA", 13);
    ASSERT_TRUE(rig.Run([&] { return rig.op().AutoState() != 0; }, 2000));
    ASSERT_TRUE(rig.Run([&] { return rig.op().AutoState() == 0; }, 300000));
    rig.Settle(1000);
    // LVIN = 20 + 3/4 LVA; the target reading 128 lies at LVA 144.
    EXPECT_NEAR(rig.Value("RX LVA"), 144, 2);
    EXPECT_EQ(rig.radio.LastValue(6), rig.Value("RX LVA"));
    EXPECT_EQ(rig.Line("RX LVA").find("Failed"), std::string::npos);
    EXPECT_EQ(rig.view.beeps, 1);
}

// With LV(TX LVA) at 250 the target is out of reach, so the search fails, restores TX LVA to 61,
// its starting value, and marks the line. The level line shows 250 as 250 × 5 / 255 = 4.90 V.
TEST(AdjustTask, LvaSearchOutsideTheReachFailsAndRestores)
{
    AdjustRig rig;
    ASSERT_TRUE(rig.Connect());
    rig.console().SetValue(rig.Item("LV(TX LVA)"), 250);  // LVIN never gets there
    rig.Key("TX LVA", 13);
    ASSERT_TRUE(rig.Run([&] { return rig.op().AutoState() != 0; }, 2000));
    ASSERT_TRUE(rig.Run([&] { return rig.op().AutoState() == 0; }, 300000));
    rig.Settle(1000);
    EXPECT_EQ(rig.Value("TX LVA"), 61);
    EXPECT_EQ(rig.radio.LastValue(7), 61);
    EXPECT_NE(rig.Line("TX LVA").find(" [Enter] to Sweep (Auto Adjust Failed)"), std::string::npos);
    EXPECT_EQ(rig.Line("LV(TX LVA)").substr(10), ": 250 [####################] [4.90V]");
}

// The first Enter asks for S3. The second stores the reading of slot 4 as S3 (77, command 22, byte
// 0xAA) and asks for S1. The third stores S1 (33, command 21, byte 0xA9), returns the line to its
// start text and beeps once.
TEST(AdjustTask, RssiStoresS3ThenS1)
{
    AdjustRig rig;
    ASSERT_TRUE(rig.Connect());
    rig.radio.channelReading = [](int ch) { return ch == 4 ? 77 : 10; };
    rig.radio.ClearAdjusts();
    rig.Key("RSSI", 13);
    rig.Settle(1000);
    EXPECT_EQ(rig.Line("RSSI"), "      RSSI: RSSI S3 Level ");
    rig.Key("RSSI", 13);
    rig.Settle(1500);
    EXPECT_EQ(rig.Line("RSSI"), "      RSSI: RSSI S1 Level ");
    rig.radio.channelReading = [](int ch) { return ch == 4 ? 33 : 10; };
    rig.Key("RSSI", 13);
    rig.Settle(1500);
    EXPECT_EQ(rig.AdjustsExceptPolls(), (std::vector<Adjust>{{22, 77}, {21, 33}}));
    EXPECT_EQ(rig.app.radio.eepImage().ReadByte(0xAA), 77);
    EXPECT_EQ(rig.app.radio.eepImage().ReadByte(0xA9), 33);
    EXPECT_EQ(rig.Line("RSSI"), "      RSSI: [Enter] to Start");
    EXPECT_EQ(rig.view.beeps, 1);
}

// Button 2 toggles the parameter listing: it shows frame 3 and disables button 0, and a second
// press returns to edit mode.
TEST(AdjustTask, DispParaShowsTheListingAndReturns)
{
    AdjustRig rig;
    ASSERT_TRUE(rig.Connect());
    rig.app.main.ClickCmd(2);
    rig.Settle(500);
    EXPECT_TRUE(rig.op().RigL71GProp_DispPara());
    EXPECT_TRUE(rig.view.frames[3]);
    EXPECT_EQ(rig.view.dispPara.substr(0, 35), "                POW HI Level:  200\r");
    EXPECT_FALSE(rig.view.cmd[0].enabled);
    rig.app.main.ClickCmd(2);
    rig.Settle(500);
    EXPECT_TRUE(rig.op().RigL71GProp_EditEnabled());
    EXPECT_EQ(rig.view.focus, "console") << "the console takes the focus back with its frame";
}

// ComPort and ComAutoRelease are read from [OPTION], and a release of 2 becomes a 2000 ms hold.
// Saving rewrites only the changed value and keeps the other sections. Out-of-range values fall
// back to port 1 and release 0.
TEST(frmMain, ProfileOptionsAreLoadedClampedAndSaved)
{
    {
        AdjustRig rig("[OPTION]\r\nComPort=3\r\nComAutoRelease=2\r\n[Other]\r\nx=1\r\n");
        rig.Settle(100);
        EXPECT_EQ(rig.view.checkedPort, 3);
        EXPECT_EQ(rig.view.checkedRelease, 2);
        EXPECT_EQ(rig.app.sequence.comHoldReload(), 2000);
        rig.app.main.SetComAutoRelease(4);
        rig.app.Shutdown();
        std::ifstream in(rig.folder / "KT4411R.rs");
        std::stringstream text;
        text << in.rdbuf();
        EXPECT_EQ(text.str(), "[OPTION]\r\nComPort=3\r\nComAutoRelease=4\r\n[Other]\r\nx=1\r\n");
    }
    AdjustRig rig("[OPTION]\r\nComPort=99\r\nComAutoRelease=-4\r\n");
    EXPECT_EQ(rig.app.main.ComPortNo(), 1);
    EXPECT_EQ(rig.app.main.ComAutoRelease(), 0);
}

TEST(frmMain, APortTheHostCannotOpenFallsBackToTheFirst)
{
    // The serial host takes ports 1 to 10 only; any other number leaves the
    // link on port 1, so that is the port the window shows and uses.
    const std::pair<const char*, int> cases[] = {{"0", 1}, {"11", 1}, {"99", 1}, {"-2", 1},
                                                 {"10", 10}, {"5", 5}, {"abc", 1}};
    for (const auto& [text, port] : cases) {
        AdjustRig rig(std::string("[OPTION]\r\nComPort=") + text + "\r\n");
        rig.Settle(100);
        EXPECT_EQ(rig.app.main.ComPortNo(), port) << text;
        EXPECT_EQ(rig.view.comBusy, "COM" + std::to_string(port) + ": CLOSE") << text;
        rig.app.main.ClickCmd(0);
        rig.Settle(100);
        EXPECT_EQ(rig.port.openedPort, port) << text;
    }
}

// With a 2 s auto release, the port closes once polling stops after the first cycle. A key on REF
// reopens it to send the new value, 99 to 100.
TEST(frmMain, PortReleaseAfterEachOperation)
{
    AdjustRig rig("[OPTION]\r\nComAutoRelease=2\r\n");
    ASSERT_TRUE(rig.Connect());
    rig.Settle(3000);
    EXPECT_FALSE(rig.port.IsOpen()) << "nothing is polled after the first cycle, so the port is released";
    EXPECT_EQ(rig.view.comBusy, "COM1: CLOSE");
    rig.Key("REF", 39);
    rig.Settle(100);
    EXPECT_TRUE(rig.port.IsOpen());
    EXPECT_EQ(rig.radio.LastValue(5), 100);
}

TEST(frmMain, ErrorTexts)
{
    AdjustRig rig;
    auto& drv = rig.app.com.zqf3D();
    const std::pair<int, const char*> cases[] = {
        {1, "Cannot access COM port\r\n\r\nCheck the following:\r\n- The COM port settings."},
        {3, "Illegal data.\r\n"},
        {4, "Data counter error.\r\n"},
        {5, "Data overflow.\r\n"},
        {7, "Cannot write cloning data.\r\n\r\nCheck the following:\r\n- Cloning cable"},
        {9, "Cannot Clone.\r\n\r\nCheck the following:\r\n\r\n- The COM port settings."},
    };
    // rfind at position 0 can only match at the start, so each check is a prefix test on the box
    // text for that driver error code.
    for (const auto& [code, start] : cases) {
        drv.SetLastError(static_cast<int16_t>(code));
        EXPECT_EQ(rig.app.main.CloneErrorText(rig.app.sequence).rfind(start, 0), 0u) << code;
    }
    // With no driver error, the cannot-open flag selects a text that names the current port, here
    // COM4.
    drv.SetLastError(0);
    rig.app.com.SetErrCannotOpen(true);
    rig.app.com.SetComPortNum(4);
    EXPECT_EQ(rig.app.main.CloneErrorText(rig.app.sequence).rfind("Cannot access COM4.\r\n\r\n", 0), 0u);
}

// Focusing the console selects item 0. From 100, the shifted step gives 105 and the other key
// takes it to 104. Key 108 sets the item's Enter flag, and an unhandled key returns false.
TEST(frmMain, ConsoleKeys)
{
    AdjustRig rig;
    rig.app.main.ConsoleFocused();
    EXPECT_EQ(rig.view.console.selected, 0);
    rig.console().SetValue(rig.Item("SQL"), 100);
    rig.Key("SQL", 39, true);
    EXPECT_EQ(rig.Value("SQL"), 105);
    rig.Key("SQL", 37);
    EXPECT_EQ(rig.Value("SQL"), 104);
    rig.Key("RSSI", 108);
    EXPECT_TRUE(rig.console().item(rig.Item("RSSI")).flgEnterOn);
    EXPECT_FALSE(rig.app.main.ConsoleKey(65, false));
}

// At the limits, 255 reads full scale (10.00 V and 100.00 %), 0 on the temperature slot shows
// *Error, and 10 on SQL gives 10 × 100 / 255 = 3.92 %.
TEST(AdjustTask, PanelReadingsAtTheirLimits)
{
    AdjustRig rig;
    rig.radio.channelReading = [](int ch) { return ch == 3 ? 0 : ch == 13 ? 255 : ch == 0 ? 255 : 10; };
    ASSERT_TRUE(rig.Connect());
    EXPECT_EQ(rig.view.panels[0].Line(1), "VIN  :255:FFh: 10.00V");
    EXPECT_EQ(rig.view.panels[0].Line(2), "TEMPS:  0:00h:*Error");
    EXPECT_EQ(rig.view.panels[1].Line(6), "MOD BAL:255:FFh:100.00%");
    EXPECT_EQ(rig.view.panels[1].Line(9), "SQL Lev: 10:0Ah:  3.92%");
}

// Zeroing 42 records of 32 bytes from 0x1000 leaves no channel. Channel 0 is still offered, the
// console maximum becomes 0, and 1 is sent as the channel.
TEST(AdjustTask, ARadioWithoutChannelsOffersChannelZeroOnly)
{
    AdjustRig rig;
    auto& memory = rig.radio.Memory();
    std::fill(memory.begin() + 0x1000, memory.begin() + 0x1000 + 42 * 32, 0);
    ASSERT_TRUE(rig.Connect());
    EXPECT_EQ(rig.op().AppearingChannels(), std::vector<int>{0});
    EXPECT_EQ(rig.console().item(0).Max, 0);
    EXPECT_EQ(rig.radio.LastValue(0), 1);
}

// Once the read passes address 16000 of 32112, about 16 of 32 marks, the bar shows 16 to 18 done
// marks followed directly by the first pending one.
TEST(AdjustTask, ProgressWhileReading)
{
    AdjustRig rig;
    rig.app.main.ClickCmd(0);
    ASSERT_TRUE(rig.Run([&] { return rig.app.com.zqf3D().lastEeAdr() > 16000; }, 120000));
    rig.Settle(50);
    const std::string& bar = rig.view.progress;
    ASSERT_EQ(bar.size(), 32u);
    const auto done = std::count(bar.begin(), bar.end(), 'o');
    EXPECT_GE(done, 16);
    EXPECT_LE(done, 18);
    EXPECT_EQ(bar.find('.'), static_cast<size_t>(done));
}
