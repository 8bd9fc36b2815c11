/*
 * Drives the maker-mode cells through the setting-cells fixture, which renders, types, presses and
 * chooses on a cell and reads and writes the image bytes the cells map to. The tests check that
 * these cells show and accept nothing while maker mode is off. They check that threshold cells
 * keep a fixed distance from their neighbour bytes and that voltage ranges are only shown. They
 * also check that decode codes show 11 above their byte, that reference frequencies sit in four
 * bytes as signed values cut to steps, and that the extended-mode choice raises an image-changed
 * event.
 */
#include "SettingCellsFixture.h"

#include <gtest/gtest.h>

namespace {

class MakerCellsTest : public SettingCellsTest {
protected:
    MakerCellsTest() { settings.makerMode = true; }
    // R renders a cell and returns its text; T types text into it and returns what the cell shows
    // afterwards.
    std::string R(int cellId) { return Render(CT_Null, cellId); }
    std::string T(int cellId, std::string text) { return Type(CT_Null, cellId, 0, std::move(text)); }
};

TEST_F(MakerCellsTest, OutsideTheMakerModeEveryCellIsEmptyAndInert)
{
    for (int a = 0; a < 64; ++a) {
        image.SetByte(a, static_cast<uint8_t>(0x5A + a));
    }
    // Bytes 48 to 50 get ordered thresholds; the loop below expects every byte, these included, to
    // be unchanged afterwards.
    image.SetByte(48, 200);
    image.SetByte(49, 180);
    image.SetByte(50, 100);
    settings.makerMode = false;
    int withEntry = 0;
    for (int id = CL_Maker_SqlDelay_Op; id <= CL_Maker_Stone_5tone; ++id) {
        // Cells that show "*Yet*" even outside maker mode are skipped; the 52 others must show
        // nothing and ignore typing, space and a choice.
        if (R(id).find("*Yet*") != std::string::npos) {
            continue;
        }
        ++withEntry;
        EXPECT_EQ(capsule.output, "") << id;
        Type(CT_Null, id, 0, "1");
        Press(CT_Null, id, 0, ' ');
        Choose(CT_Null, id, 0, 1);
    }
    EXPECT_EQ(withEntry, 52);
    for (int a = 0; a < 64; ++a) {
        const int expected = a == 48 ? 200 : a == 49 ? 180 : a == 50 ? 100 : (0x5A + a) & 0xFF;
        EXPECT_EQ(image.GetByte(a), expected) << "byte " << a;
    }
    settings.makerMode = true;
    // Back in maker mode the same cell shows its byte as filled above, 0x5A + 32 = 122.
    EXPECT_EQ(R(CL_Maker_CtcssDec_Attack), std::to_string(0x5A + 32));
}

TEST_F(MakerCellsTest, ThresholdsKeepTheirDistanceToTheNeighbours)
{
    image.SetByte(48, 200);
    image.SetByte(49, 180);
    image.SetByte(50, 100);
    // With Low2 at 180, Low1 may go no lower than 187, seven above it, and "250" is cut to 245.
    EXPECT_EQ(T(CL_Maker_Liion_Normal_Low1, "187"), "187");
    EXPECT_EQ(T(CL_Maker_Liion_Normal_Low1, "186"), "187");
    EXPECT_EQ(T(CL_Maker_Liion_Normal_Low1, "250"), "245");
    image.SetByte(48, 200);
    // Low2 stays at least seven below Low1, 200 - 7 = 193, and at least one above Low3 at 100, so
    // "50" becomes 101.
    EXPECT_EQ(T(CL_Maker_Liion_Normal_Low2, "193"), "193");
    EXPECT_EQ(T(CL_Maker_Liion_Normal_Low2, "194"), "193");
    EXPECT_EQ(T(CL_Maker_Liion_Normal_Low2, "50"), "101");
    EXPECT_EQ(T(CL_Maker_Liion_Normal_Low3, "120"), "100") << "Low2 is now 101";
    EXPECT_EQ(T(CL_Maker_Liion_Normal_Low3, "60"), "60");
    EXPECT_EQ(image.GetByte(50), 60);
    EXPECT_TRUE((flagsSeen & indCellRequest::kFlagEverything) == 0) << "a render asks for nothing";
    image.SetByte(51, 200);
    image.SetByte(52, 100);
    image.SetByte(53, 50);
    // With bytes 51 to 53 at 200, 100 and 50, Low2 of this group is cut from 180 to 175.
    EXPECT_EQ(T(CL_Maker_Liion_Low_Low2, "180"), "175");
    Request(CT_Null, CL_Maker_Liion_Low_Low2, 0, 0, cmcCellCapsule::kTyped, "90");
    EXPECT_TRUE((flagsSeen & indCellRequest::kFlagEverything) != 0) << "a change redraws the display ranges";
}

TEST_F(MakerCellsTest, ThresholdsWithoutRoomAreOnlyShown)
{
    // A damaged image: Low1 at 3 leaves Low2 no room below it, and a typed
    // value must not wrap around the byte.
    image.SetByte(48, 3);
    image.SetByte(49, 2);
    image.SetByte(50, 0);
    // Low2 would need to lie seven below Low1, which is under 0, and one above Low3, so no value
    // fits; typing and space both leave the byte at 2.
    EXPECT_EQ(T(CL_Maker_Liion_Normal_Low2, "1"), "2");
    EXPECT_EQ(image.GetByte(49), 2);
    Press(CT_Null, CL_Maker_Liion_Normal_Low2, 0, ' ');
    EXPECT_EQ(image.GetByte(49), 2);
    image.SetByte(55, 250);
    EXPECT_EQ(T(CL_Maker_Liion_Dry_Low1, "100"), "0") << "no room above 257";
}

TEST_F(MakerCellsTest, VoltageRanges)
{
    image.SetByte(48, 200);
    image.SetByte(49, 180);
    image.SetByte(50, 153);
    image.SetByte(55, 99);
    EXPECT_EQ(R(CL_Maker_Liion_Normal_DispNormal), "[9.84V] - [7.88V]");
    EXPECT_EQ(R(CL_Maker_Liion_Normal_DispLow1), "[8.00V] - [7.10V]");
    EXPECT_EQ(R(CL_Maker_Liion_Normal_DispLow3), "[6.00V] - [0.00V]");
    EXPECT_EQ(R(CL_Maker_Liion_Dry_DispLow2), "[4.08V] - [0.00V]");
    Type(CT_Null, CL_Maker_Liion_Normal_DispLow3, 0, "1");
    EXPECT_EQ(image.GetByte(50), 153) << "ranges are shown only";
}

TEST_F(MakerCellsTest, DecodeCodesAreShiftedByEleven)
{
    image.SetByte(35, 1);
    // Byte 1 shows as 12 and typing 23 stores 12, so the shown code is the byte plus 11. Shown
    // codes are held between 12 and 23: "30" becomes 23 and "5" becomes 12.
    EXPECT_EQ(R(CL_Maker_Dtcs_Decode), "12");
    EXPECT_EQ(T(CL_Maker_Dtcs_Decode, "23"), "23");
    EXPECT_EQ(image.GetByte(35), 12);
    EXPECT_EQ(T(CL_Maker_Dtcs_Decode, "30"), "23");
    EXPECT_EQ(T(CL_Maker_Dtcs_Decode, "5"), "12");
    EXPECT_EQ(image.GetByte(35), 1);
}

TEST_F(MakerCellsTest, ReferenceFrequenciesAreSignedLongsInSteps)
{
    // The value is stored in millionths of the shown number as a signed 32-bit value, high byte
    // first, in bytes 16 to 19.
    EXPECT_EQ(T(CL_Maker_IfFreq, "-45.1"), "-45.1000");
    EXPECT_EQ(image.GetByte(16), 0xFD);  // -45,100,000
    EXPECT_EQ(image.GetByte(17), 0x4F);
    EXPECT_EQ(image.GetByte(18), 0xD4);
    EXPECT_EQ(image.GetByte(19), 0x20);
    EXPECT_EQ(R(CL_Maker_IfFreq), "-45.1000");
    // 12.34567 is 12,345,670 millionths; divided by 25,000 that is 493.8, cut to 493 steps, or
    // 12,325,000.
    EXPECT_EQ(T(CL_Maker_IfFreq, "12.34567"), " 12.3250") << "cut to 25 kHz steps";
    // Out-of-range input is held to 0 and to 99.975, the last step below 100.
    EXPECT_EQ(T(CL_Maker_Pll_Reference, "-5"), "  0.0000");
    EXPECT_EQ(T(CL_Maker_Pll_Reference, "150"), " 99.9750");
}

TEST_F(MakerCellsTest, ExtendedModeSwitchRebuildsTheSheets)
{
    // Clears earlier events so that only those raised by the choice below are checked.
    TakeEvents();
    Choose(CT_Null, CL_Maker_ExtModeAccess, 0, 1);
    EXPECT_EQ(image.GetByte(11), 0x10);
    bool rebuilt = false;
    for (const std::string& e : TakeEvents()) {
        // Each event is text beginning with its code and a colon.
        rebuilt = rebuilt || e.starts_with(std::to_string(EV_ImageChanged) + ":");
    }
    EXPECT_TRUE(rebuilt);
    Choose(CT_Null, CL_Maker_Pll_Type, 0, 3);
    // Pll_Type row 3 sets the low bits of the same byte and keeps the 0x10 set by the mode switch.
    EXPECT_EQ(image.GetByte(11), 0x13);
    EXPECT_EQ(R(CL_Maker_MuteTimer_Rx), "  0.000");
    EXPECT_EQ(R(CL_Maker_mSFBW), "738 *Yet*");
}

}  // namespace
