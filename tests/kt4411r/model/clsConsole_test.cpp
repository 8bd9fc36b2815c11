/*
 * Checks the console model. A fixture connects an in-memory list view, a recording event sink and
 * an EEPROM image to a console with three items. Only item 0 gets a title and a bar. Each test
 * then sets values, limits, stepping, image reads and writes, or event hooks, and compares the
 * rendered list lines and the item fields. The recorded item indexes show which hook ran.
 */
#include "model/MemoryMainView.h"
#include "model/clsConsole.h"

#include <gtest/gtest.h>

using namespace kt4411r;

namespace {

// Builds the display text from the item index, the event number and the value, so a line that
// matches it proves the Disp hook replaced the default text. Send and Enter only record the index.
class RecordingEvents : public ConsoleEvents {
public:
    std::string ConsEv_Disp(clsConsole&, int16_t& index, int16_t evNo, int16_t value) override
    {
        return "event " + std::to_string(index) + "/" + std::to_string(evNo) + "=" + std::to_string(value);
    }
    void ConsEv_SendE8(clsConsole&, int16_t& index, int16_t, int16_t) override { sent.push_back(index); }
    void ConsEv_Enter(clsConsole&, int16_t& index, int16_t, int16_t) override { entered.push_back(index); }
    void SetWaitE8Required(int32_t ms) override { wait = ms; }
    std::vector<int> sent, entered;
    int32_t wait = -1;
};

struct ConsoleFixture : ::testing::Test {
    ConsoleFixture()
    {
        console.myListBox = &list;
        console.myEventClass = &events;
        console.myEeprom = &image;
        // Three items are enough, because the tests use indexes 0 to 2 and also check that 3, 7
        // and -1 are ignored.
        for (int i = 0; i < 3; ++i) console.AddItem();
        console.SetTitle(0, " Power(Hi)");
        console.SetBarExist(0, true);
    }
    MemoryListView list;
    RecordingEvents events;
    clsCmcEeprom image;
    clsConsole console;
};

}  // namespace

TEST_F(ConsoleFixture, LinesShowTitleValueAndBar)
{
    EXPECT_EQ(list.Count(), 3);
    console.SetValue(0, 128);
    // 128 of 0..255 fills half of the 20-cell bar, which is 10 hashes.
    EXPECT_EQ(list.Line(0), " Power(Hi): 128 [##########----------]");
    // These pairs expect rounding to the nearest cell: 7*20/255 is about 0.55 and gives one hash,
    // while 6 gives 0.47 and none. 83 gives 6.5, which rounds to 7. The length 23 is " [" plus 20
    // cells plus "]".
    const std::pair<int, int> bars[] = {{0, 0}, {255, 20}, {6, 0}, {7, 1}, {19, 1}, {20, 2}, {83, 7}};
    for (const auto& [value, hashes] : bars) {
        console.SetValue(0, value);
        const std::string bar = console.BarString(0);
        EXPECT_EQ(std::count(bar.begin(), bar.end(), '#'), hashes) << value;
        EXPECT_EQ(bar.size(), 23u);
    }
    console.SetMax(0, 20000);
    console.SetValue(0, 12345);
    // After the colon the expected text keeps four digit positions, so the five-digit value shows
    // as 2345.
    EXPECT_EQ(console.DefaultString(0).substr(0, 15), " Power(Hi):2345");
}

TEST_F(ConsoleFixture, ABarWhoseLimitsMeetDoesNotDivideByZero)
{
    // Min and max both become 7, so the value is clamped to 7 and the zero-width range draws an
    // empty bar.
    console.SetMin(0, 7);
    console.SetMax(0, 7);
    EXPECT_EQ(console.item(0).Value, 7);
    EXPECT_EQ(console.BarString(0), " [--------------------]");
}

TEST_F(ConsoleFixture, SignedImageBytesRoundTrip)
{
    // Item 1 has no title, so its line starts directly with the colon.
    console.SetEeAdr(1, 0x5A);
    console.SetEeDataSigned(1, true);
    console.SetMin(1, -128);
    console.SetMax(1, 127);
    image.WriteByte(0x5A, 0xF4);
    // With the signed flag set, the byte 0xF4 (244) is read as 244 - 256 = -12.
    console.ReadFromEe(1);
    EXPECT_EQ(console.item(1).Value, -12);
    EXPECT_EQ(list.Line(1), ": -12");
    // The byte is cleared first, so the final check proves that WriteToEe stored -12 as 0xF4
    // again.
    image.WriteByte(0x5A, 0);
    console.WriteToEe(1);
    EXPECT_EQ(image.ReadByte(0x5A), 0xF4);
}

TEST_F(ConsoleFixture, SteppingWrapsOnlyWithLoopAndOtherwiseStopsAtTheLimit)
{
    // With loop on, 9+5 wraps to min 0 and 0-1 wraps to max 9, while 4+5 lands exactly on 9. With
    // loop off, 250+10 stops at 255 and 3-5 stops at 0.
    struct Case {
        bool loop;
        int min, max, value, step, result;
    } cases[] = {
        {true, 0, 9, 9, 5, 0},   {true, 0, 9, 0, -1, 9},  {true, 0, 9, 4, 5, 9},
        {false, 0, 255, 250, 10, 255}, {false, 0, 255, 3, -5, 0}, {false, 0, 255, 3, 5, 8},
    };
    for (const auto& c : cases) {
        console.SetLoopVal(2, c.loop);
        console.SetMin(2, c.min);
        console.SetMax(2, c.max);
        // The value is set after the limits, so the previous case's limits cannot clamp it.
        console.SetValue(2, c.value);
        console.UpDown(2, c.step);
        EXPECT_EQ(console.item(2).Value, c.result) << c.value << " + " << c.step;
        // Every step marks the item changed, even when the result was clamped or wrapped.
        EXPECT_TRUE(console.item(2).flgChanged);
    }
}

TEST_F(ConsoleFixture, LimitsPushEachOtherAndClampTheValue)
{
    console.SetMin(2, 10);
    console.SetMax(2, 50);
    console.SetValue(2, 40);
    // Lowering max below min drags min down to 5 and clamps the value. Later, raising min above
    // max pushes max up in the same way.
    console.SetMax(2, 5);
    EXPECT_EQ(console.item(2).Min, 5);
    EXPECT_EQ(console.item(2).Value, 5);
    console.SetMin(2, 60);
    EXPECT_EQ(console.item(2).Max, 60);
    EXPECT_EQ(console.item(2).Value, 60);
}

TEST_F(ConsoleFixture, EventsTakeOverDisplaySendAndEnter)
{
    // Event number 4 hands the line's text to the Disp hook.
    console.SetEvent_Disp(1, 4);
    console.SetValue(1, 9);
    EXPECT_EQ(list.Line(1), "event 1/4=9");
    console.SetEvent_SendE8(1, 0);
    console.SetEeAdr(1, 0x10);
    console.SendE8(1);
    EXPECT_EQ(events.sent, std::vector<int>{1});
    // The image byte at the item's address takes the value even when a Send hook is set.
    EXPECT_EQ(image.ReadByte(0x10), 9) << "the image follows the value in every case";
    console.SetEvent_Enter(1, 3);
    // Item 0 has no Enter event, so pressing Enter on it sets no flag.
    console.EnterPushed(0);
    console.EnterPushed(1);
    EXPECT_FALSE(console.item(0).flgEnterOn);
    EXPECT_TRUE(console.item(1).flgEnterOn);
    console.EnterExec(0);  // no Enter event: nothing
    console.EnterExec(1);
    EXPECT_EQ(events.entered, std::vector<int>{1});
    // Indexes outside the list are harmless.
    console.SetValue(7, 1);
    console.UpDown(-1, 1);
    console.SendE8(3);
    EXPECT_EQ(console.ListCount(), 3);
}
